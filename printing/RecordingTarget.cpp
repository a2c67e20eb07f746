#include "RecordingTarget.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <climits>

namespace jianjie::printing {

namespace {

constexpr qreal mmPerInch = 25.4;

} // namespace

// Hands every draw call of a painter on a RecordingTarget back to it, mapped to device units.
class RecordingEngine : public QPaintEngine
{
public:
    explicit RecordingEngine(RecordingTarget *target)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_target(target)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }

    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QFontMetricsF metrics(item.font(), m_target);
        const QPointF baseline = m_transform.map(p);
        RecordingTarget::Draw draw;
        draw.kind = RecordingTarget::Kind::Text;
        draw.text = item.text();
        draw.baseline = baseline;
        draw.rect = QRectF(baseline.x(), baseline.y() - metrics.ascent(),
                           metrics.horizontalAdvance(item.text()), metrics.ascent() + metrics.descent());
        draw.family = item.font().family();
        draw.pointSize = item.font().pointSizeF();
        draw.colour = m_pen.color();
        m_target->record(draw);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &) override
    {
        recordImage(r, pixmap.size());
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
    {
        recordImage(r, image.size());
    }

    void drawPath(const QPainterPath &path) override { recordShape(path.boundingRect()); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        recordShape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            recordShape(rects[i]);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            recordShape(QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }

    Type type() const override { return QPaintEngine::User; }

private:
    void recordImage(const QRectF &r, QSize size)
    {
        RecordingTarget::Draw draw;
        draw.kind = RecordingTarget::Kind::Image;
        draw.rect = m_transform.mapRect(r);
        draw.imageSize = size;
        m_target->record(draw);
    }

    void recordShape(const QRectF &bounds)
    {
        RecordingTarget::Draw draw;
        draw.kind = RecordingTarget::Kind::Shape;
        draw.rect = m_transform.mapRect(bounds);
        draw.colour = m_pen.color();
        m_target->record(draw);
    }

    RecordingTarget *m_target;
    QPen m_pen;
    QTransform m_transform;
};

QList<RecordingTarget::Draw> RecordingTarget::Page::texts() const
{
    QList<Draw> result;
    for (const Draw &draw : draws) {
        if (draw.kind == Kind::Text)
            result.append(draw);
    }
    return result;
}

const RecordingTarget::Draw *RecordingTarget::Page::text(const QString &text) const
{
    for (const Draw &draw : draws) {
        if (draw.kind == Kind::Text && draw.text == text)
            return &draw;
    }
    return nullptr;
}

RecordingTarget::RecordingTarget(QSize dpi, const QString &name)
    : m_dpi(dpi)
    , m_name(name)
    , m_firstName(name)
    , m_engine(std::make_unique<RecordingEngine>(this))
{
}

RecordingTarget::~RecordingTarget()
{
    if (m_painter.isActive())
        m_painter.end();
}

void RecordingTarget::setOtherPrinters(const QStringList &names)
{
    m_otherPrinters = names;
}

void RecordingTarget::setPaperRefused(bool refused)
{
    m_paperRefused = refused;
}

void RecordingTarget::failAtPage(int page)
{
    m_failAtPage = page;
}

void RecordingTarget::setEndFails(bool fails)
{
    m_endFails = fails;
}

QList<RecordingTarget::Page> RecordingTarget::printedPages() const
{
    QList<Page> pages;
    for (const Document &document : m_documents) {
        if (document.ended)
            pages += document.pages;
    }
    return pages;
}

bool RecordingTarget::selectPrinter(const QString &name)
{
    if (name != m_firstName && !m_otherPrinters.contains(name)) {
        m_error = QStringLiteral("没有名为“%1”的打印机").arg(name);
        return false;
    }
    m_name = name;
    return true;
}

bool RecordingTarget::setUpPaper(const PaperSetup &paper)
{
    if (m_paperRefused || paper.width <= 0 || paper.length <= 0) {
        m_error = QStringLiteral("打印机拒绝了纸张设置");
        return false;
    }
    m_paper = paper;
    return true;
}

QSize RecordingTarget::resolution() const
{
    return m_paper.orientation == QPageLayout::Landscape ? m_dpi.transposed() : m_dpi;
}

QSizeF RecordingTarget::pageSizeMm() const
{
    const QSizeF portrait(m_paper.width / 10.0, m_paper.length / 10.0);
    return m_paper.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

bool RecordingTarget::beginPage()
{
    ++m_pagesBegun;
    if (m_pagesBegun == m_failAtPage) {
        m_error = QStringLiteral("打印机没有响应");
        return false;
    }
    m_documents.last().pages.append(Page());
    return true;
}

bool RecordingTarget::beginDocument(const QString &title)
{
    if (m_painter.isActive()) {
        m_error = QStringLiteral("上一个打印文档还没有结束");
        return false;
    }
    m_documents.append(Document{title, m_name, m_paper, resolution(), {}, false});
    if (!beginPage())
        return false;
    return m_painter.begin(this);
}

bool RecordingTarget::newPage()
{
    if (!m_painter.isActive()) {
        m_error = QStringLiteral("没有正在打印的文档");
        return false;
    }
    return beginPage();
}

bool RecordingTarget::endDocument()
{
    if (!m_painter.isActive()) {
        m_error = QStringLiteral("没有正在打印的文档");
        return false;
    }
    m_painter.end();
    if (m_endFails) {
        m_error = QStringLiteral("打印文档无法完成");
        return false;
    }
    m_documents.last().ended = true;
    return true;
}

QPaintEngine *RecordingTarget::paintEngine() const
{
    return m_engine.get();
}

void RecordingTarget::record(Draw draw)
{
    if (m_documents.isEmpty() || m_documents.last().pages.isEmpty())
        return;
    const QSize dpi = resolution();
    const qreal sx = mmPerInch / dpi.width();
    const qreal sy = mmPerInch / dpi.height();
    draw.rectMm = QRectF(draw.rect.x() * sx, draw.rect.y() * sy, draw.rect.width() * sx, draw.rect.height() * sy);
    m_documents.last().pages.last().draws.append(draw);
}

int RecordingTarget::metric(PaintDeviceMetric metric) const
{
    const QSize dpi = resolution();
    const QSizeF mm = pageSizeMm();
    switch (metric) {
    case PdmWidth:
        return qRound(mm.width() * dpi.width() / mmPerInch);
    case PdmHeight:
        return qRound(mm.height() * dpi.height() / mmPerInch);
    case PdmWidthMM:
        return qRound(mm.width());
    case PdmHeightMM:
        return qRound(mm.height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpi.width();
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpi.height();
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace jianjie::printing
