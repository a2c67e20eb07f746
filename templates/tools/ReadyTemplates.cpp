// Writes the templates that come with the installation into <install>/danju, with background
// pictures drawn here, and lists them in <install>/set/xinfeng_TreeView.List. Items are laid out
// in millimetres and stored as designer pixels at the fine scale, which every one of these
// templates opens with (each has a picture).

#include "DesignerScale.h"
#include "TemplateRecord.h"
#include "TemplateTree.h"

#include "ProgramDir.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <optional>

using namespace jianjie::templates;
using jianjie::settings::ProgramDir;
using jianjie::settings::TreeLine;

namespace {

// Every position and picture dimension below is multiplied by this scale, so items and the
// background stay aligned in designer pixels.
constexpr double scale = DesignerScale::Fine;
const QString face = QStringLiteral("宋体");

int pixels(double mm)
{
    // Millimetres become designer pixels at the fine scale, rounded by DesignerScale's own rule.
    return DesignerScale::round(mm * scale);
}

TemplateRecord::Point at(double xMm, double yMm)
{
    return {pixels(xMm), pixels(yMm)};
}

// One text item of a template; x and y are millimetres from the paper's top-left corner.
struct Item
{
    QString field;
    double x;  // mm
    double y;
    int points;
    // Tenths of a millimetre measured in from the paper's right edge: on the 230 mm express
    // waybill, 1170 means lines wrap at 113 mm.
    int wrapMargin = 0;  // 0.1 mm from the paper's right edge
    int lineGap = 2;     // pixels
};

struct DigitRow
{
    QString field;
    double x;  // first digit, mm
    double y;
    int points;
    // Distance between consecutive digits in tenths of a millimetre: 70 is 7 mm.
    int pitch;  // 0.1 mm
};

// The money order's row of amount digits; it has no field name of its own.
struct Amount
{
    double x;  // leftmost digit, mm
    double y;
    int points;
    int pitch;  // 0.1 mm
};

// Draws on the picture in millimetres.
class Sheet
{
public:
    explicit Sheet(QPainter &painter) : m_p(painter) {}

    void fill(QColor colour)
    {
        m_p.fillRect(QRectF(QPointF(0, 0), QSizeF(m_p.device()->width(), m_p.device()->height())), colour);
    }
    void line(double x1, double y1, double x2, double y2, QColor colour, double widthMm = 0.3,
              Qt::PenStyle style = Qt::SolidLine)
    {
        // Pen widths are given in millimetres and scaled to pixels like the coordinates.
        m_p.setPen(QPen(colour, widthMm * scale, style));
        m_p.drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale));
    }
    void box(double x, double y, double w, double h, QColor colour, double widthMm = 0.3,
             Qt::PenStyle style = Qt::SolidLine, double radiusMm = 0)
    {
        m_p.setPen(QPen(colour, widthMm * scale, style));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRoundedRect(QRectF(x * scale, y * scale, w * scale, h * scale), radiusMm * scale,
                            radiusMm * scale);
    }
    void band(double x, double y, double w, double h, QColor colour)
    {
        m_p.fillRect(QRectF(x * scale, y * scale, w * scale, h * scale), colour);
    }
    // Text with its top-left corner at (x, y).
    void text(double x, double y, const QString &text, double points, QColor colour, bool bold = false)
    {
        // A 1000 × 1000 mm box is far larger than any sheet here, so a plain text is neither
        // wrapped nor cut.
        textIn(x, y, 1000, 1000, text, points, colour, Qt::AlignLeft | Qt::AlignTop, bold);
    }
    void textIn(double x, double y, double w, double h, const QString &text, double points,
                QColor colour, Qt::Alignment align, bool bold = false)
    {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        // Points are converted to pixels at 96 per inch: 8 pt gives qRound(10.67) = 11 px.
        font.setPixelSize(qRound(points * 96 / 72));
        font.setBold(bold);
        m_p.setFont(font);
        m_p.setPen(colour);
        m_p.drawText(QRectF(x * scale, y * scale, w * scale, h * scale), int(align), text);
    }
    // One character per line, for the captions that run down a strip.
    void column(double x, double y, double w, double h, const QString &text, double points,
                QColor colour)
    {
        QString stacked;
        for (const QChar c : text)
            stacked += QString(c) + u'\n';
        // Drops the newline after the last character, so "寄件人" becomes "寄\n件\n人".
        stacked.chop(1);
        textIn(x, y, w, h, stacked, points, colour, Qt::AlignCenter, true);
    }

private:
    QPainter &m_p;
};

// One template to install: paper size in tenths of a millimetre, items, optional postal rows and
// amount, and a routine that paints its background picture.
struct ReadyTemplate
{
    QString name;
    int length;  // 0.1 mm
    int height;
    TemplateRecord::FeedDirection feed;
    QList<Item> recipient;
    QList<Item> sender;
    std::optional<DigitRow> recipientCode;
    std::optional<DigitRow> senderCode;
    std::optional<Amount> amount;
    // Assigned after construction, since the lambda captures the postal rows and amount defined
    // next to it.
    std::function<void(Sheet &)> draw;
};

TemplateRecord::FontBlock font(int points)
{
    return {face, points, 0, 0, 0};
}

TemplateRecord::PostBlock postBlock(const DigitRow &row)
{
    return {at(row.x, row.y), row.field, font(row.points)};
}

// Any value the record refuses to store ends the tool with exit code 1, naming the value that
// failed, so no partial template is written.
void check(TemplateRecord::TextStore store, const QString &what)
{
    if (store != TemplateRecord::TextStore::Stored) {
        std::fprintf(stderr, "cannot store %s\n", qPrintable(what));
        std::exit(1);
    }
}

TemplateRecord record(const ReadyTemplate &t)
{
    TemplateRecord r;
    r.setChangDu(t.length);
    r.setGaoDu(t.height);
    r.setJinZhiFangXiang(t.feed);
    r.setAutoPrinter(true);
    // Items are numbered from 1 in the record; the item count is set once all items are placed.
    for (int k = 1; k <= t.recipient.size(); ++k) {
        const Item &item = t.recipient.at(k - 1);
        r.setSxrPos(k, at(item.x, item.y));
        check(r.setSxrName(k, item.field), item.field);
        check(r.setSxrFont(k, font(item.points)), face);
        r.setSxrZheHang(k, {item.wrapMargin, item.lineGap});
        check(r.setSxrDuiQi(k, TemplateRecord::leftAligned), TemplateRecord::leftAligned);
    }
    r.setSxrCount(int(t.recipient.size()));
    for (int k = 1; k <= t.sender.size(); ++k) {
        const Item &item = t.sender.at(k - 1);
        r.setFxrPos(k, at(item.x, item.y));
        check(r.setFxrName(k, item.field), item.field);
        check(r.setFxrFont(k, font(item.points)), face);
        r.setFxrZheHang(k, {item.wrapMargin, item.lineGap});
    }
    r.setFxrCount(int(t.sender.size()));
    // Postal rows and the amount are written only when the template has them; the address label
    // has none.
    if (t.recipientCode) {
        check(r.setSxrPost(postBlock(*t.recipientCode)), t.recipientCode->field);
        r.setSxrPostJianJu(t.recipientCode->pitch);
    }
    if (t.senderCode) {
        check(r.setFxrPost(postBlock(*t.senderCode)), t.senderCode->field);
        r.setFxrPostJianJu(t.senderCode->pitch);
    }
    if (t.amount) {
        r.setJinEPos(at(t.amount->x, t.amount->y));
        r.setJinEJianJu(t.amount->pitch);
        check(r.setJinEFontName(face), face);
        r.setJinEFontSize(t.amount->points);
    }
    return r;
}

// Six boxes for a postal code whose digits print from (x, y) at the given pitch.
void codeBoxes(Sheet &s, const DigitRow &row, double w, double h, QColor colour)
{
    // Each box starts 1.7 mm left of and 0.8 mm above its digit: for the express sender code, the
    // first box spans 22.0–28.0 mm and the next starts 7 mm on, leaving a 1 mm gap.
    const double pitch = row.pitch / 10.0;
    for (int n = 0; n < 6; ++n)
        s.box(row.x - 1.7 + n * pitch, row.y - 0.8, w, h, colour, 0.35);
}

ReadyTemplate expressWaybill()
{
    // Sender on the left half, recipient on the right, goods and signatures below.
    const DigitRow senderCode{QStringLiteral("邮政编码"), 23.7, 52.3, 14, 70};
    const DigitRow recipientCode{QStringLiteral("邮政编码"), 135.7, 52.3, 14, 70};
    ReadyTemplate t{
        QStringLiteral("快递单"), 2300, 1270, TemplateRecord::FeedDirection::Horizontal,
        {
            {QStringLiteral("联系人"), 134, 16.5, 12},
            {QStringLiteral("手机"), 183, 16.5, 12},
            {QStringLiteral("公司名称"), 134, 25.5, 11},
            {QStringLiteral("公司地址"), 134, 34.5, 11, 40, 6},
            {QStringLiteral("电话"), 134, 63.5, 11},
            {QStringLiteral("省市"), 180, 5.2, 16},
            {QStringLiteral("订单编号"), 140, 74.5, 11},
            {QStringLiteral("商品名称"), 22, 74.5, 10, 1520, 4},
            {QStringLiteral("数量"), 96, 74.5, 10},
            {QStringLiteral("金额小写"), 22, 86.5, 11},
            {QStringLiteral("运费"), 96, 86.5, 11},
        },
        {
            {QStringLiteral("联系人"), 22, 16.5, 12},
            {QStringLiteral("手机"), 71, 16.5, 12},
            {QStringLiteral("公司名称"), 22, 25.5, 11},
            {QStringLiteral("公司地址"), 22, 34.5, 11, 1170, 6},
            {QStringLiteral("店铺名称"), 22, 63.5, 11},
        },
        recipientCode, senderCode, std::nullopt, {}};
    // Captures the postal rows by value so codeBoxes lines up with the digits stored in the
    // record.
    t.draw = [=](Sheet &s) {
        const QColor ink(186, 58, 46);
        const QColor caption(120, 60, 50);
        s.fill(QColor(255, 252, 242));
        s.box(3, 3, 224, 121, ink, 0.6);
        s.textIn(3, 3, 60, 11, QStringLiteral("快 递 运 单"), 16, ink, Qt::AlignCenter, true);
        s.line(3, 14, 227, 14, ink, 0.5);
        s.line(160, 3, 160, 14, ink);
        s.text(162, 4, QStringLiteral("目的地"), 8, caption);
        // The divider at 115 mm splits sender (left) from recipient (right); the sender address's
        // wrap margin of 117 mm stops its lines at 113 mm, before this line.
        s.line(115, 14, 115, 124, ink, 0.5);
        s.line(3, 72, 227, 72, ink, 0.5);
        // Both halves share one layout; x0 below 100 selects the sender half, its caption and its
        // postal row.
        for (const double x0 : {3.0, 115.0}) {
            const bool sender = x0 < 100;
            s.band(x0, 14, 7, 58, QColor(246, 226, 214));
            s.line(x0 + 7, 14, x0 + 7, 72, ink);
            s.column(x0, 14, 7, 58, sender ? QStringLiteral("寄件人") : QStringLiteral("收件人"), 11, ink);
            for (const double y : {23.0, 32.0, 50.0, 61.0})
                s.line(x0 + 7, y, x0 + 112, y, ink, 0.25);
            s.text(x0 + 9, 17, QStringLiteral("姓名"), 8, caption);
            s.text(x0 + 58, 17, QStringLiteral("电话"), 8, caption);
            s.text(x0 + 9, 26, QStringLiteral("单位"), 8, caption);
            s.text(x0 + 9, 35, QStringLiteral("地址"), 8, caption);
            s.text(x0 + 9, 54, QStringLiteral("邮编"), 8, caption);
            s.text(x0 + 9, 64, sender ? QStringLiteral("店铺") : QStringLiteral("固话"), 8, caption);
            codeBoxes(s, sender ? senderCode : recipientCode, 6, 8, ink);
        }
        for (const double y : {84.0, 96.0})
            s.line(3, y, 115, y, ink, 0.25);
        s.text(5, 75, QStringLiteral("物品名称"), 8, caption);
        s.text(85, 75, QStringLiteral("数量"), 8, caption);
        s.text(5, 87, QStringLiteral("代收金额"), 8, caption);
        s.text(85, 87, QStringLiteral("运费"), 8, caption);
        s.text(5, 99, QStringLiteral("寄件人签名："), 8, caption);
        s.text(60, 116, QStringLiteral("年    月    日"), 8, caption);
        s.line(115, 84, 227, 84, ink, 0.25);
        s.text(117, 75, QStringLiteral("订单号"), 8, caption);
        s.text(117, 87, QStringLiteral("收件人签收："), 8, caption);
        s.text(117, 104, QStringLiteral("本人已验收，物品完好。"), 8, caption);
        s.text(172, 116, QStringLiteral("年    月    日    时"), 8, caption);
    };
    return t;
}

ReadyTemplate envelope()
{
    // Postal code boxes top left, stamp top right, address in the middle, sender bottom right.
    const DigitRow recipientCode{QStringLiteral("邮政编码"), 14.6, 10.8, 16, 100};
    // A pitch of 45 puts the sender digits 4.5 mm apart, matching the 3.5 mm underlines drawn from
    // 167.5 mm at the bottom right.
    const DigitRow senderCode{QStringLiteral("邮政编码"), 168, 99.5, 10, 45};
    ReadyTemplate t{
        QStringLiteral("信封"), 2200, 1100, TemplateRecord::FeedDirection::Horizontal,
        {
            {QStringLiteral("公司地址"), 25, 35, 14, 200, 4},
            {QStringLiteral("公司名称"), 25, 50, 14},
            {QStringLiteral("联系人"), 60, 62, 20},
            {QStringLiteral("手机"), 37, 77.5, 12},
        },
        {
            {QStringLiteral("公司地址"), 100, 85, 10, 100, 2},
            {QStringLiteral("联系人"), 100, 93, 10},
            {QStringLiteral("手机"), 130, 93, 10},
        },
        recipientCode, senderCode, std::nullopt, {}};
    t.draw = [=](Sheet &s) {
        const QColor red(210, 40, 40);
        const QColor grey(150, 150, 150);
        s.fill(QColor(255, 255, 255));
        s.box(0.5, 0.5, 219, 109, QColor(200, 200, 200), 0.3);
        for (int n = 0; n < 6; ++n)
            s.box(12 + n * 10, 10, 8, 9, red, 0.5);
        s.box(188, 8, 22, 26, red, 0.4, Qt::DashLine);
        s.textIn(188, 8, 22, 26, QStringLiteral("贴邮票处"), 7, red, Qt::AlignCenter);
        for (const double y : {44.0, 57.0, 73.0})
            s.line(20, y, 200, y, grey, 0.2);
        s.text(25, 78, QStringLiteral("电话"), 9, grey);
        s.line(95, 91.5, 210, 91.5, grey, 0.2);
        s.line(95, 98.5, 210, 98.5, grey, 0.2);
        s.text(148, 100, QStringLiteral("邮政编码"), 8, red);
        for (int n = 0; n < 6; ++n)
            s.line(167.5 + n * 4.5, 104.5, 171 + n * 4.5, 104.5, red, 0.3);
    };
    return t;
}

ReadyTemplate moneyOrder()
{
    const DigitRow recipientCode{QStringLiteral("邮政编码"), 29.7, 56.3, 14, 70};
    const DigitRow senderCode{QStringLiteral("邮政编码"), 29.7, 90.3, 14, 70};
    // Nine digits 9 mm apart from 128.2 mm; the boxes below start 2.2 mm to the left, at 126 mm,
    // and the last one ends at 206 mm, inside the 216 mm frame.
    const Amount amount{128.2, 22.2, 14, 90};
    ReadyTemplate t{
        QStringLiteral("汇款单"), 2200, 1200, TemplateRecord::FeedDirection::Horizontal,
        {
            {QStringLiteral("金额大写"), 40, 23, 12},
            {QStringLiteral("联系人"), 28, 32.5, 12},
            {QStringLiteral("手机"), 122, 32.5, 12},
            {QStringLiteral("公司地址"), 28, 41.5, 12, 60, 4},
            {QStringLiteral("公司名称"), 122, 57, 11},
            {QStringLiteral("商品名称"), 28, 101, 11, 60, 3},
        },
        {
            {QStringLiteral("联系人"), 28, 66.5, 12},
            {QStringLiteral("手机"), 122, 66.5, 12},
            {QStringLiteral("公司地址"), 28, 75.5, 12, 60, 4},
            {QStringLiteral("公司名称"), 122, 91, 11},
        },
        recipientCode, senderCode, amount, {}};
    t.draw = [=](Sheet &s) {
        const QColor ink(36, 116, 84);
        const QColor caption(40, 90, 70);
        s.fill(QColor(242, 249, 244));
        s.textIn(0, 3, 220, 12, QStringLiteral("汇  款  单"), 18, ink, Qt::AlignCenter, true);
        s.box(4, 16, 212, 100, ink, 0.6);
        s.line(4, 30, 216, 30, ink, 0.5);
        s.line(4, 64, 216, 64, ink, 0.5);
        s.line(4, 98, 216, 98, ink, 0.5);
        s.text(6, 17, QStringLiteral("汇款金额"), 8, caption);
        s.text(6, 23.5, QStringLiteral("（大写）"), 8, caption);
        s.line(124, 16, 124, 30, ink);
        // Place names for the nine amount boxes, from millions down to fen, left to right.
        const QStringList places{QStringLiteral("百万"), QStringLiteral("十万"), QStringLiteral("万"),
                                 QStringLiteral("千"), QStringLiteral("百"), QStringLiteral("十"),
                                 QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")};
        const double pitch = amount.pitch / 10.0;
        for (int n = 0; n < 9; ++n) {
            const double x = amount.x - 2.2 + n * pitch;
            s.textIn(x, 16.3, 8, 4.5, places.at(n), 6, caption, Qt::AlignCenter);
            s.box(x, 21, 8, 8.5, ink, 0.35);
        }
        // The receiving and sending blocks are each 34 mm tall, starting at 30 and 64 mm; a start
        // below 50 mm selects the receiving block and its postal row.
        for (const double y0 : {30.0, 64.0}) {
            const bool recipient = y0 < 50;
            s.band(4, y0, 8, 34, QColor(214, 236, 222));
            s.line(12, y0, 12, y0 + 34, ink);
            s.column(4, y0, 8, 34, recipient ? QStringLiteral("收款人") : QStringLiteral("汇款人"), 11, ink);
            s.line(12, y0 + 9, 216, y0 + 9, ink, 0.25);
            s.line(12, y0 + 25, 216, y0 + 25, ink, 0.25);
            s.text(14, y0 + 3, QStringLiteral("姓名"), 8, caption);
            s.text(110, y0 + 3, QStringLiteral("电话"), 8, caption);
            s.text(14, y0 + 12, QStringLiteral("地址"), 8, caption);
            s.text(14, y0 + 27.5, QStringLiteral("邮编"), 8, caption);
            s.text(110, y0 + 27.5, QStringLiteral("单位"), 8, caption);
            codeBoxes(s, recipient ? recipientCode : senderCode, 6, 8, ink);
        }
        s.text(14, 101, QStringLiteral("附言"), 8, caption);
    };
    return t;
}

ReadyTemplate addressLabel()
{
    // One 70 × 37 mm label; an A4 sheet holds 3 across and 8 down.
    ReadyTemplate t{
        QStringLiteral("A4地址标签"), 700, 370, TemplateRecord::FeedDirection::Vertical,
        {
            {QStringLiteral("邮政编码"), 4, 2.5, 10},
            {QStringLiteral("联系人"), 4, 7.5, 14},
            {QStringLiteral("手机"), 38, 9, 10},
            {QStringLiteral("公司地址"), 4, 14.5, 10, 40, 2},
            {QStringLiteral("公司名称"), 4, 25.5, 9},
        },
        {
            {QStringLiteral("店铺名称"), 4, 31.5, 8},
            {QStringLiteral("电话"), 44, 31.5, 8},
        },
        std::nullopt, std::nullopt, std::nullopt, {}};
    // Captures nothing: the label has no postal rows or amount to line up with.
    t.draw = [](Sheet &s) {
        const QColor grey(170, 170, 170);
        s.fill(QColor(255, 255, 255));
        s.box(0.4, 0.4, 69.2, 36.2, grey, 0.3, Qt::SolidLine, 3);
        s.line(3, 30.5, 67, 30.5, grey, 0.2, Qt::DotLine);
    };
    return t;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any earlier file untouched.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // The application object is created before the argument check because painting text into the
    // pictures needs it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <install folder>\n", argv[0]);
        return 2;
    }
    ProgramDir::setRoot(QString::fromLocal8Bit(argv[1]));
    if (!ProgramDir::ensureFolder(QStringLiteral("danju")))
        return 1;

    const QList<ReadyTemplate> templates{expressWaybill(), envelope(), moneyOrder(), addressLabel()};
    QList<TreeLine> nodes;
    for (const ReadyTemplate &t : templates) {
        const TemplateRecord r = record(t);
        const QString base = ProgramDir::path(QStringLiteral("danju"), t.name);
        // The picture takes the panel size DesignerScale derives from the record's paper size at
        // the fine scale, so it covers the whole designer panel.
        QImage picture(DesignerScale::panelSize(r, scale), QImage::Format_RGB32);
        {
            // The painter lives in its own block so it has finished with the image before the
            // image is saved.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            Sheet sheet(painter);
            t.draw(sheet);
        }
        // Each template is a .cs record and a .jpg picture with the same base name in danju; the
        // first failed write stops the tool with exit code 1.
        if (!write(base + QStringLiteral(".cs"), r.bytes()) || !picture.save(base + QStringLiteral(".jpg"), "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(base));
            return 1;
        }
        // Every template becomes a tree node whose first value is 0.
        nodes.append({0, t.name});
    }

    QString error;
    const TemplateTree tree(nodes);
    // The first template, the express waybill, becomes the default; whichever call fails fills
    // `error` with the message printed.
    if (!tree.save(&error) || !TemplateTree::setDefaultName(templates.first().name, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
