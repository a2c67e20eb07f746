#pragma once

#include "PreviewPrinting.h"

#include <QDialog>

#include <functional>
#include <memory>

class QScrollArea;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::printing {
class PrintTarget;
}
namespace jianjie::templates {
class TemplateDocument;
}
namespace jianjie::labels {
class LabelSheets;
}

namespace jianjie::preview {

class PreviewBar;
class SheetPanel;

// "打印预览窗口": one sheet of address labels at the chosen zoom, paged with "前一页" and
// "后一页"; "打印" prints the sheet shown, "打印全部" (as a click on the caption "比例") all
// sheets in one job, to the printer or PDF file chosen; the labels show as that printer will
// place them, its calibration applied. The record browser stands where it stood whatever the
// window draws.
class LabelPreview : public QDialog
{
    Q_OBJECT

public:
    // `paperWindow` opens the paper window of "设置纸张"; without one the button is not shown.
    LabelPreview(data::DataModule &module, const templates::TemplateDocument &document, labels::LabelSheets &sheets,
         PreviewPrinting printing, std::function<void()> paperWindow = {}, QWidget *parent = nullptr);

    // The sheet shown, from 1; 0 when there is none.
    qint64 page() const { return m_page; }
    double zoom() const;

public slots:
    void PriorClick();
    void NextClick();
    void PrintClick();
    void PrintAllClick();
    void SetPaperClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showPage(qint64 page);
    void placeSheet();
    void destinationChosen(const QString &choice);

    data::DataModule &m_module;
    const templates::TemplateDocument &m_document;
    labels::LabelSheets &m_sheets;
    PreviewPrinting m_printing;
    templates::PrintCalibration m_calibration;
    std::function<void()> m_paperWindow;
    qint64 m_page = 0;

    PreviewBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    SheetPanel *m_panel = nullptr;
};

} // namespace jianjie::preview
