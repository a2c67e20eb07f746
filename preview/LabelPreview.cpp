/*
 * Runs the modal preview of label sheets. It paints the current sheet of LabelSheets on a
 * SheetPanel inside a scroll area, pages through the sheets, and prints one sheet or all of them
 * to the destination picked in the PreviewBar. The chosen destination decides the calibration
 * applied when painting, and the zoom box decides the panel size. The optional paper window lets
 * the user change the paper, after which the label grid is rebuilt from the template record.
 */
#include "LabelPreview.h"

#include "PreviewBar.h"
#include "SheetPanel.h"
#include "ZoomBox.h"

#include "LabelGrid.h"
#include "LabelMessages.h"
#include "LabelPrintJob.h"
#include "LabelSheets.h"

#include "PaperSizes.h"
#include "PrintTarget.h"
#include "PrintUnits.h"
#include "TemplateDocument.h"

#include "DataModule.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace jianjie::preview {

LabelPreview::LabelPreview(data::DataModule &module, const templates::TemplateDocument &document, labels::LabelSheets &sheets,
           PreviewPrinting printing, std::function<void()> paperWindow, QWidget *parent)
    : QDialog(parent)
    , m_module(module)
    , m_document(document)
    , m_sheets(sheets)
    , m_printing(std::move(printing))
    , m_paperWindow(std::move(paperWindow))
{
    setObjectName(QStringLiteral("Tylw"));
    setWindowTitle(QStringLiteral("打印预览窗口"));
    setModal(true);

    m_bar = new PreviewBar(QStringLiteral("75%"), QStringLiteral("关闭预览"), this);
    m_bar->caption->setToolTip(QStringLiteral("打印全部页面"));
    m_bar->caption->installEventFilter(this);
    m_bar->print->setToolTip(QStringLiteral("打印当前显示页面"));
    QPushButton *printAll = m_bar->addPrintButton(QStringLiteral("打印全部"), QStringLiteral("printAllButton"));
    printAll->setToolTip(QStringLiteral("打印全部页面"));
    m_bar->showDestinations(m_printing.choices, m_printing.chosen);

    m_scroll = new QScrollArea(this);
    m_canvas = new QWidget;
    m_panel = new SheetPanel(
        [this](QPainter &painter) {
            // Page 0 means there are no sheets, so nothing is painted.
            if (m_page <= 0)
                return;
            const templates::TemplateRecord &record = m_document.record();
            // The units combine the label scale, the zoom and the template's zuoBianJu and
            // shangBianJu offsets, and are then adjusted by the destination's calibration.
            const auto units = templates::PrintUnits::forPreview(labels::LabelSheets::LabelScale, zoom(),
                                                                 record.zuoBianJu(), record.shangBianJu());
            m_sheets.drawSheet(painter, units.calibrated(m_calibration), m_page, labels::LabelSheets::Counter::OverSheet);
        },
        m_canvas);
    m_scroll->setWidget(m_canvas);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    // The 设置纸张 row exists only when a paper window callback was given.
    if (m_paperWindow) {
        auto *setPaper = new QPushButton(QStringLiteral("设置纸张"));
        setPaper->setObjectName(QStringLiteral("SetPaper"));
        auto *row = new QHBoxLayout;
        row->addWidget(setPaper);
        row->addStretch();
        layout->addLayout(row);
        connect(setPaper, &QPushButton::clicked, this, &LabelPreview::SetPaperClick);
    }
    layout->addWidget(m_scroll, 1);

    connect(m_bar->zoom, &QComboBox::currentIndexChanged, this, &LabelPreview::placeSheet);
    connect(m_bar->prior, &QPushButton::clicked, this, &LabelPreview::PriorClick);
    connect(m_bar->next, &QPushButton::clicked, this, &LabelPreview::NextClick);
    connect(m_bar->print, &QPushButton::clicked, this, &LabelPreview::PrintClick);
    connect(printAll, &QPushButton::clicked, this, &LabelPreview::PrintAllClick);
    connect(m_bar->destination, &QComboBox::textActivated, this, &LabelPreview::destinationChosen);
    connect(m_bar->close, &QPushButton::clicked, this, &QDialog::accept);

    // The calibration is set before the first page is shown and placed, so the first paint already
    // uses it.
    destinationChosen(m_printing.chosen);
    showPage(1);
    placeSheet();
}

void LabelPreview::destinationChosen(const QString &choice)
{
    m_printing.chosen = choice;
    // The calibration is looked up for this destination and the template's name, and the bar shows
    // the same values.
    m_calibration = m_printing.calibration(m_document.name());
    m_bar->showCalibration(m_printing, m_document.name());
    m_panel->update();
}

double LabelPreview::zoom() const
{
    return m_bar->zoom->zoom();
}

void LabelPreview::showPage(qint64 page)
{
    const qint64 count = m_sheets.sheetCount();
    // Clamps to 1..count, so NextClick on the last page stays there; with no sheets the page is 0.
    m_page = count > 0 ? std::clamp<qint64>(page, 1, count) : 0;
    m_bar->showPosition(m_page, count);
    m_panel->update();
}

void LabelPreview::placeSheet()
{
    m_panel->setFixedSize(SheetPanel::pixels(m_sheets.grid().sheetSize(), zoom()));
    const int viewport = m_scroll->viewport()->width();
    // Centres the panel in the viewport but never closer than 10 px to the left; a panel wider
    // than the viewport widens the canvas, so the scroll area can reach its right edge with a 10
    // px margin.
    const int left = std::max(10, (viewport - m_panel->width()) / 2);
    m_panel->move(left, 20);
    m_canvas->resize(std::max(viewport, left + m_panel->width() + 10), m_panel->height() + 40);
    m_panel->update();
}

void LabelPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Resizing and showing both place the sheet again, since the centring depends on the viewport
    // width.
    placeSheet();
}

void LabelPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeSheet();
}

bool LabelPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the bar's caption prints all pages, like the 打印全部 button, and the event goes no
    // further.
    if (watched == m_bar->caption && event->type() == QEvent::MouseButtonRelease) {
        PrintAllClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LabelPreview::SetPaperClick()
{
    m_paperWindow();
    const templates::TemplateRecord &record = m_document.record();
    // After the paper window, the grid is rebuilt from the record's changDu, gaoDu and
    // jinZhiFangXiang with the default paper size.
    const labels::LabelGrid grid(QSize(record.changDu(), record.gaoDu()), templates::PaperSizes::defaultSize(),
                                 record.jinZhiFangXiang());
    // Labels that do not fit the new paper keep the sheets as they were.
    if (const QString problem = labels::LabelMessages::of(grid.error()); !problem.isEmpty()) {
        m_module.showMessage(problem);
        return;
    }
    m_sheets.setGrid(grid);
    // Clamps the current page again, since the new grid may give fewer sheets.
    showPage(m_page);
    placeSheet();
}

void LabelPreview::PriorClick()
{
    showPage(m_page - 1);
}

void LabelPreview::NextClick()
{
    showPage(m_page + 1);
}

void LabelPreview::PrintClick()
{
    const std::shared_ptr<printing::PrintTarget> target = m_printing.openChosen();
    // Prints only the sheet on screen, to the destination chosen at this moment; the panel is
    // repainted afterwards.
    labels::LabelPrintJob(m_module, m_document, m_sheets).printSheet(target.get(), m_page);
    m_panel->update();
}

void LabelPreview::PrintAllClick()
{
    const std::shared_ptr<printing::PrintTarget> target = m_printing.openChosen();
    labels::LabelPrintJob(m_module, m_document, m_sheets).printAll(target.get());
    m_panel->update();
}

} // namespace jianjie::preview
