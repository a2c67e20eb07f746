// Draws the pictures that come with the installation: the paper-feed hints of the waybill
// preview and the picture of a record without a photo. Run once by make-install-files.sh.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

namespace {

enum class Printer { Inkjet, Laser };
enum class Paper { Envelope, Bill, Ems };
enum class Feed { Top, Bottom };

// One picture to draw: the file name under set/, the image size in pixels, and how the form goes
// into which printer.
struct FeedHint
{
    QString file;
    QSize size;
    Printer printer;
    Paper paper;
    bool upright;  // long side of the form goes into the printer first
    Feed feed;
    QString caption;
};

// The size is set in pixels, so a caption's height does not depend on the screen's dpi.
QFont captionFont(int pixels)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixels);
    return font;
}

// Draws a 4-pixel shaft, then a filled triangular head with its tip at `to`.
void drawArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(200, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // This line runs from the tip back toward `from`. Turning it by ±28° gives two 14-pixel wings
    // that fan back from the tip.
    const QLineF line(to, from);
    QLineF wing = line;
    wing.setLength(14);
    QPainterPath head;
    head.moveTo(to);
    wing.setAngle(line.angle() + 28);
    head.lineTo(wing.p2());
    wing.setAngle(line.angle() - 28);
    head.lineTo(wing.p2());
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(head);
}

// Draws the outline and the fill, then markings that turn with the form. Tall forms carry them
// along the long sides, and wide forms carry them across the top.
void drawForm(QPainter &p, const QRectF &r, Paper paper)
{
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(paper == Paper::Ems ? QColor(255, 250, 235) : QColor(255, 255, 255));
    p.drawRect(r);
    const bool tall = r.height() > r.width();
    // Markings scale with the short side, so a form keeps the same look whether it stands or lies.
    const qreal unit = std::min(r.width(), r.height());
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    switch (paper) {
    case Paper::Envelope: {
        // Postal code boxes and the stamp corner.
        for (int i = 0; i < 6; ++i) {
            const qreal box = unit * 0.1;
            // Six boxes, each 0.1 of the short side, at a pitch of 1.2 boxes. Upright in the
            // 220×300 picture, the short side is 83.6, so the boxes are 8.36 px. Standing, they
            // run down the right edge; lying, they run across the top-left.
            const QRectF cell = tall ? QRectF(r.right() - box * 1.6, r.top() + box * (0.6 + i * 1.2), box, box)
                                     : QRectF(r.left() + box * (0.6 + i * 1.2), r.top() + box * 0.6, box, box);
            p.drawRect(cell);
        }
        const qreal stamp = unit * 0.22;
        const QRectF stampBox = tall ? QRectF(r.left() + unit * 0.08, r.top() + unit * 0.08, stamp, stamp)
                                     : QRectF(r.right() - stamp - unit * 0.08, r.top() + unit * 0.08, stamp, stamp);
        p.setPen(QPen(QColor(200, 60, 60), 1.5, Qt::DashLine));
        p.drawRect(stampBox);
        break;
    }
    case Paper::Bill:
    case Paper::Ems: {
        if (paper == Paper::Ems) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 110, 60));
            // The green band is 12% of the short side: down the left edge when tall, along the top
            // when wide. The grey pen is restored afterwards for the lines.
            p.drawRect(tall ? QRectF(r.left(), r.top(), unit * 0.12, r.height())
                            : QRectF(r.left(), r.top(), r.width(), unit * 0.12));
            p.setPen(QPen(QColor(150, 150, 150), 1.5));
        }
        // Five rules at 0.32, 0.44, 0.56, 0.68 and 0.80 of the form's width (tall) or height
        // (wide).
        for (int i = 1; i < 6; ++i) {
            if (tall) {
                const qreal x = r.left() + r.width() * (0.2 + i * 0.12);
                p.drawLine(QPointF(x, r.top() + unit * 0.2), QPointF(x, r.bottom() - unit * 0.1));
            } else {
                const qreal y = r.top() + r.height() * (0.2 + i * 0.12);
                p.drawLine(QPointF(r.left() + unit * 0.1, y), QPointF(r.right() - unit * 0.2, y));
            }
        }
        break;
    }
    }
}

void drawPrinter(QPainter &p, const QRectF &body, Printer printer, Feed feed)
{
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(printer == Printer::Inkjet ? QColor(205, 215, 225) : QColor(225, 220, 205));
    p.drawRoundedRect(body, 10, 10);
    // The paper slot: on top for a top feed, a tray below otherwise.
    p.setBrush(QColor(70, 70, 70));
    // Both slots are 76% of the body's width and 8 px high: 6 px below the top edge, or 14 px
    // above the bottom one.
    const QRectF slot = feed == Feed::Top
        ? QRectF(body.left() + body.width() * 0.12, body.top() + 6, body.width() * 0.76, 8)
        : QRectF(body.left() + body.width() * 0.12, body.bottom() - 14, body.width() * 0.76, 8);
    p.drawRect(slot);
    p.setBrush(printer == Printer::Inkjet ? QColor(60, 140, 220) : QColor(90, 180, 90));
    p.setPen(Qt::NoPen);
    // The light sits 18 px from the right edge. The label's rectangle stops 30 px short of that
    // edge so the text does not run into it.
    p.drawEllipse(QPointF(body.right() - 18, body.center().y()), 6, 6);
    p.setPen(QColor(40, 40, 40));
    p.setFont(captionFont(int(body.height() * 0.22)));
    p.drawText(body.adjusted(10, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft,
               printer == Printer::Inkjet ? QStringLiteral("喷墨") : QStringLiteral("激光"));
}

// Lays out a printer, a form half inside it and an arrow above a 34-pixel caption strip. A top
// feed puts the printer low (62% of the drawing height) with the form above it; a bottom feed puts
// it high (18%) with the form below.
QImage feedHint(const FeedHint &hint)
{
    QImage image(hint.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = hint.size.width();
    const qreal h = hint.size.height();
    const qreal captionHeight = 34;
    const qreal drawHeight = h - captionHeight;

    // For 220×300 with a top feed: drawing height 266, body top 164.92, body height 69.16.
    const QRectF body(w * 0.1, hint.feed == Feed::Top ? drawHeight * 0.62 : drawHeight * 0.18,
                      w * 0.8, drawHeight * 0.26);
    const qreal formLong = hint.upright ? drawHeight * 0.5 : w * 0.6;
    const qreal formShort = hint.upright ? w * 0.38 : drawHeight * 0.34;
    // When the form is upright its long side is vertical. Continuing the example, the form is 83.6
    // × 133.
    const QSizeF formSize = hint.upright ? QSizeF(formShort, formLong) : QSizeF(formLong, formShort);
    QRectF form(QPointF(w / 2 - formSize.width() / 2, 0), formSize);
    // The form reaches 10 px into the body. It is drawn before the printer, so the body covers
    // that part and the form looks inserted. In the example, the form bottom is at 174.92 and its
    // top at 41.92.
    if (hint.feed == Feed::Top)
        form.moveBottom(body.top() + 10);
    else
        form.moveTop(body.bottom() - 10);

    drawForm(p, form, hint.paper);
    drawPrinter(p, body, hint.printer, hint.feed);
    // Midway between the form's right edge and the image's right edge: 151.8 and 220 give 185.9.
    const qreal arrowX = form.right() + (w - form.right()) / 2;
    // The arrow points toward the printer, down to just above the body for a top feed and up to
    // just below it for a bottom feed.
    if (hint.feed == Feed::Top)
        drawArrow(p, QPointF(arrowX, form.top() + 4), QPointF(arrowX, body.top() - 6));
    else
        drawArrow(p, QPointF(arrowX, form.bottom() - 4), QPointF(arrowX, body.bottom() + 6));

    p.setPen(QColor(30, 30, 30));
    p.setFont(captionFont(15));
    p.drawText(QRectF(0, drawHeight, w, captionHeight), Qt::AlignCenter, hint.caption);
    return image;
}

// A 120×160 grey placeholder: a head, shoulders and a caption in the bottom strip.
QImage noPhoto()
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 170, 170), 2));
    p.setBrush(Qt::NoBrush);
    // Inset by 1 px so the 2-pixel border stays inside the image.
    p.drawRect(QRectF(1, 1, 118, 158));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(60, 52), 22, 24);
    QPainterPath shoulders;
    shoulders.moveTo(18, 126);
    // The curve from one shoulder to the other, closed back along the baseline, gives a filled
    // dome.
    shoulders.cubicTo(22, 88, 98, 88, 102, 126);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setPen(QColor(120, 120, 120));
    p.setFont(captionFont(16));
    p.drawText(QRectF(0, 128, 120, 30), Qt::AlignCenter, QStringLiteral("无照片"));
    return image;
}

bool save(const QImage &image, const QString &path)
{
    // The format is given explicitly, so the file is written as JPEG at quality 90 regardless of
    // its name.
    if (image.save(path, "JPG", 90))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Painting text with QFont needs a QGuiApplication. It is made before the argument check.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <install folder>\n", argv[0]);
        // Exit 2 for wrong usage, 1 for any failure to write, 0 when everything was written.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates <install folder>/set, along with any missing parents. If it cannot be made, nothing
    // is drawn.
    if (!out.mkpath(QStringLiteral("set")))
        return 1;

    // Upright forms get the portrait size and lying forms the landscape one.
    const QSize side(220, 300);
    const QSize top(420, 200);
    const QList<FeedHint> hints = {
        {QStringLiteral("信封喷墨90.jpg"), side, Printer::Inkjet, Paper::Envelope, true, Feed::Top,
         QStringLiteral("喷墨打印机 信封竖放")},
        {QStringLiteral("信封激光90.jpg"), side, Printer::Laser, Paper::Envelope, true, Feed::Top,
         QStringLiteral("激光打印机 信封竖放")},
        {QStringLiteral("信封票据.jpg"), top, Printer::Inkjet, Paper::Bill, false, Feed::Top,
         QStringLiteral("单据横放 从上方进纸")},
        {QStringLiteral("信封票据90a.jpg"), side, Printer::Inkjet, Paper::Bill, true, Feed::Top,
         QStringLiteral("单据竖放 从上方进纸")},
        {QStringLiteral("信封激光下90.jpg"), side, Printer::Laser, Paper::Envelope, true, Feed::Bottom,
         QStringLiteral("激光打印机 下方纸盒")},
        {QStringLiteral("ems.jpg"), top, Printer::Inkjet, Paper::Ems, false, Feed::Top,
         QStringLiteral("特快专递单横放 从上方进纸")},
    };
    bool ok = true;
    for (const FeedHint &hint : hints)
        ok = save(feedHint(hint), out.filePath(QStringLiteral("set/") + hint.file)) && ok;
    // The no-photo picture goes into the install folder itself, not set/.
    ok = save(noPhoto(), out.filePath(QStringLiteral("tbkong.jpg"))) && ok;
    return ok ? 0 : 1;
}
