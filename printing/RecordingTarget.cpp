/*
 * Lets tests print onto a paint device that records draw calls instead of pixels. RecordingTarget
 * is itself the device: metric() derives its size from the paper set-up and dpi, and paintEngine()
 * hands the painter a RecordingEngine. The engine tracks the pen, transform and clip the painter
 * sends, and turns each text, image or shape call into a Draw in device units carrying the current
 * clip. record() then adds a millimetre rectangle and appends the Draw to the last page of the
 * last document. Test switches make selectPrinter, setUpPaper, page starts or endDocument fail,
 * and printedPages returns only pages of documents that ended.
 */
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
    // Claiming every feature keeps QPainter from emulating calls itself, so text reaches
    // drawTextItem and is not turned into paths.
    explicit RecordingEngine(RecordingTarget *target)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_target(target)
    {
    }

    bool end() override { return true; }

    // Each painter session starts with no painter clip and clipping enabled.
    bool begin(QPaintDevice *) override
    {
        m_clip = QRectF();
        m_clipEnabled = true;
        return true;
    }

    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (dirty & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        // The transform is taken above, before the clip, so a clip that arrives with a new
        // transform is mapped with that transform.
        if (dirty & QPaintEngine::DirtyClipRegion)
            clipTo(state.clipOperation(), m_transform.mapRect(QRectF(state.clipRegion().boundingRect())));
        if (dirty & QPaintEngine::DirtyClipPath)
            clipTo(state.clipOperation(), m_transform.map(state.clipPath()).boundingRect());
        if (dirty & QPaintEngine::DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // Metrics are taken on the target itself, so ascent, descent and advance come out in its
        // device units at its current dpi.
        const QFontMetricsF metrics(item.font(), m_target);
        const QPointF baseline = m_transform.map(p);
        RecordingTarget::Draw draw;
        draw.kind = RecordingTarget::Kind::Text;
        draw.text = item.text();
        draw.baseline = baseline;
        // The box runs from the baseline minus the ascent down to the descent: at baseline y 100
        // with ascent 8 and descent 2 it spans y 92 to 102.
        draw.rect = QRectF(baseline.x(), baseline.y() - metrics.ascent(),
                           metrics.horizontalAdvance(item.text()), metrics.ascent() + metrics.descent());
        draw.family = item.font().family();
        draw.pointSize = item.font().pointSizeF();
        draw.bold = item.font().bold();
        draw.italic = item.font().italic();
        draw.colour = m_pen.color();
        record(draw);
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
        // A line is recorded as the rectangle between its ends, normalized so a reversed line
        // still gets a positive size; a horizontal line has zero height.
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
        record(draw);
    }

    void recordShape(const QRectF &bounds)
    {
        RecordingTarget::Draw draw;
        draw.kind = RecordingTarget::Kind::Shape;
        draw.rect = m_transform.mapRect(bounds);
        draw.colour = m_pen.color();
        record(draw);
    }

    void clipTo(Qt::ClipOperation operation, const QRectF &rect)
    {
        // NoClip clears the clip. IntersectClip narrows an existing clip, while replacing, or
        // intersecting when there is no clip yet, takes the new rectangle. A null rectangle stands
        // for no clip.
        if (operation == Qt::NoClip)
            m_clip = QRectF();
        else if (operation == Qt::IntersectClip && !m_clip.isNull())
            m_clip = m_clip.intersected(rect);
        else
            m_clip = rect;
    }

    // The painter's clip and the clip of the system (a widget rendered onto the device).
    QRectF clip() const
    {
        // When clipping is disabled the painter's clip is treated as none, but the system clip
        // still applies.
        QRectF clip = m_clipEnabled ? m_clip : QRectF();
        const QRegion system = systemClip();
        if (!system.isEmpty()) {
            const QRectF systemRect(system.boundingRect());
            clip = clip.isNull() ? systemRect : clip.intersected(systemRect);
        }
        return clip;
    }

    void record(RecordingTarget::Draw draw)
    {
        draw.clip = clip();
        m_target->record(draw);
    }

    RecordingTarget *m_target;
    QPen m_pen;
    QTransform m_transform;
    QRectF m_clip;
    bool m_clipEnabled = true;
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

// Returns the first text draw with exactly this text, or nullptr when there is none.
const RecordingTarget::Draw *RecordingTarget::Page::text(const QString &text) const
{
    for (const Draw &draw : draws) {
        if (draw.kind == Kind::Text && draw.text == text)
            return &draw;
    }
    return nullptr;
}

QList<RecordingTarget::Draw> RecordingTarget::Page::cutOff() const
{
    // A glyph's advance may end a fraction past the last whole unit it covers.
    const auto inside = [](const QRectF &area, const QRectF &rect) {
        // The half-unit margin lets a rect ending at 100.3 still count as inside an area ending at
        // 100.
        return area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
    };
    QList<Draw> result;
    for (const Draw &draw : draws) {
        // A draw counts as cut off when it leaves the page bounds, or leaves its own clip; a null
        // clip never cuts.
        if (!inside(bounds, draw.rect) || (!draw.clip.isNull() && !inside(draw.clip, draw.rect)))
            result.append(draw);
    }
    return result;
}

// m_firstName is kept so that selectPrinter can always return to the printer the target was
// created with.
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

void RecordingTarget::choosePaperInSetup(const PaperSetup &paper)
{
    m_setupPaper = paper;
}

PrintTarget::Setup RecordingTarget::chooseSettings()
{
    // Paper chosen for the set-up applies only when the printer choice itself ended as Chosen.
    const Setup setup = PrintTarget::chooseSettings();
    if (setup == Setup::Chosen && m_setupPaper)
        m_paper = *m_setupPaper;
    return setup;
}

QList<RecordingTarget::Page> RecordingTarget::printedPages() const
{
    QList<Page> pages;
    for (const Document &document : m_documents) {
        // Documents that were never ended, or whose end failed, contribute no pages.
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
    // Landscape swaps the two dpi values: 300 × 600 becomes 600 × 300.
    return m_paper.orientation == QPageLayout::Landscape ? m_dpi.transposed() : m_dpi;
}

QSizeF RecordingTarget::pageSizeMm() const
{
    // Tenths become millimetres and are transposed for landscape: 2100 × 2970 landscape gives 297
    // × 210 mm.
    const QSizeF portrait(m_paper.width / 10.0, m_paper.length / 10.0);
    return m_paper.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

bool RecordingTarget::beginPage()
{
    // m_pagesBegun counts every page started, including the first page of each document, and is
    // not reset between documents. failAtPage therefore names the n-th page across the whole run,
    // counting from 1.
    ++m_pagesBegun;
    if (m_pagesBegun == m_failAtPage) {
        m_error = QStringLiteral("打印机没有响应");
        return false;
    }
    Page page;
    // width() and height() come from metric(), so the bounds follow the paper set-up current when
    // the page starts.
    page.bounds = QRectF(0, 0, width(), height());
    m_documents.last().pages.append(page);
    return true;
}

bool RecordingTarget::beginDocument(const QString &title)
{
    if (m_painter.isActive()) {
        m_error = QStringLiteral("上一个打印文档还没有结束");
        return false;
    }
    // The document records the printer name, paper and resolution as they are at its start. If the
    // first page fails, the document stays in the list unended and the painter is never begun.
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
    // The painter is ended before the failure switch is checked, so the target is idle either way;
    // a failed document stays unended and its pages are not reported as printed.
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
    // Draws arriving when there is no page to take them are dropped.
    if (m_documents.isEmpty() || m_documents.last().pages.isEmpty())
        return;
    const QSize dpi = resolution();
    // Millimetres per device unit: at 600 dpi a rectangle 600 units wide is 25.4 mm wide.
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
        // Paper millimetres to device units: 210 mm at 600 dpi is 210 × 600 / 25.4 ≈ 4960.6,
        // rounded to 4961.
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
        // The scaled ratio is reported as devicePixelRatioFScale() times a ratio of 1.
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace jianjie::printing
