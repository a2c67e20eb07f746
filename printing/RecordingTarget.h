#pragma once

#include "PrintTarget.h"

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>

namespace jianjie::printing {

class RecordingEngine;

// A print target without a printer: a paint device that records every draw call, page by page,
// with its place in device units and in millimetres, the clip it was drawn under and the page
// it had to stay on, so that what falls off the paper or out of a panel shows in a test. For
// tests, it can refuse the paper set-up, fail when a given page begins, fail to end a document,
// as a printer that is switched off or a disk that is full would, and stand for the clerk in
// the printer set-up dialog.
class RecordingTarget : public PrintTarget, public QPaintDevice
{
public:
    enum class Kind { Text, Image, Shape };

    struct Draw
    {
        Kind kind = Kind::Text;
        QString text;
        // Device units. Text: its top-left corner lies one ascent above the baseline; the rect
        // is its advance wide and ascent + descent high. Image: the target rectangle. Shape:
        // its bounds.
        QRectF rect;
        QRectF rectMm;
        QPointF baseline;
        QString family;
        qreal pointSize = 0;
        bool bold = false;
        bool italic = false;
        QColor colour;
        QSize imageSize;
        // Device units: what the painter's clip let through, null when nothing was clipped.
        QRectF clip;
    };

    struct Page
    {
        // The page itself, device units from the top-left corner of the printable area.
        QRectF bounds;
        QList<Draw> draws;
        QList<Draw> texts() const;
        // The first text draw whose text is `text`; nullptr when none.
        const Draw *text(const QString &text) const;
        // Draws that are not wholly on the page and inside their clip: what the paper or the
        // panel cuts off.
        QList<Draw> cutOff() const;
    };

    struct Document
    {
        QString title;
        QString printer;
        PaperSetup paper;
        QSize resolution;
        QList<Page> pages;
        bool ended = false;
    };

    // dpi: across and down a portrait page; a landscape page swaps them.
    explicit RecordingTarget(QSize dpi = QSize(600, 600),
                             const QString &name = QStringLiteral("记录打印机"));
    ~RecordingTarget() override;

    // Printers that selectPrinter() accepts besides this one's own name.
    void setOtherPrinters(const QStringList &names);
    void setPaperRefused(bool refused);
    // The page-th page begun, counted from 1 over all documents, cannot begin.
    void failAtPage(int page);
    void setEndFails(bool fails);
    // The clerk, in the printer set-up dialog, also picks this paper and orientation before
    // confirming the printer.
    void choosePaperInSetup(const PaperSetup &paper);

    const QList<Document> &documents() const { return m_documents; }
    // Pages of the documents that ended well, in order.
    QList<Page> printedPages() const;

    QString printerName() const override { return m_name; }
    bool selectPrinter(const QString &name) override;
    bool setUpPaper(const PaperSetup &paper) override;
    PaperSetup paper() const override { return m_paper; }
    Setup chooseSettings() override;
    QSize resolution() const override;
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    bool isActive() const override { return m_painter.isActive(); }
    QPainter &painter() override { return m_painter; }
    QString errorString() const override { return m_error; }

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    bool beginPage();
    void record(Draw draw);
    QSizeF pageSizeMm() const;

    QSize m_dpi;
    QString m_name;
    QString m_firstName;
    QStringList m_otherPrinters;
    PaperSetup m_paper{QPageLayout::Portrait, 2100, 2970};
    bool m_paperRefused = false;
    int m_failAtPage = 0;
    bool m_endFails = false;
    std::optional<PaperSetup> m_setupPaper;
    int m_pagesBegun = 0;
    QString m_error;
    QList<Document> m_documents;
    std::unique_ptr<RecordingEngine> m_engine;
    QPainter m_painter;
};

} // namespace jianjie::printing
