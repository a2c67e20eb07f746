#pragma once

#include "PreviewPrinting.h"

#include <QDialog>
#include <QSize>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QGridLayout;

namespace jianjie::data {
class DataModule;
}
namespace jianjie::templates {
class FilledWaybill;
class TemplateDocument;
}

namespace jianjie::preview {

class PreviewBar;
class SheetPanel;

// "预览信封打印效果" (named for the kind of form: 快递单, 信封, 汇款单): the current record's
// form on a sheet, to scale at the chosen zoom, drawn as the printer draws it, at the scale the
// template was laid out with; the sheet is never smaller than the form's own paper, so the
// whole form shows. Its own offset fields, record paging, and the six feeding modes that
// propose offsets for the way the envelope is fed. The forms show as the printer chosen to print
// them will place them, its calibration applied. Changes the template offsets and the current
// record of khzl. Messages and questions go through the data module.
class WaybillPreview : public QDialog
{
    Q_OBJECT

public:
    WaybillPreview(data::DataModule &module, templates::TemplateDocument &document, templates::FilledWaybill &waybill,
           QWidget *parent = nullptr, PreviewPrinting printing = {});

    // "预览" + the kind of form + "打印效果", and the template's own name when it says more.
    static QString titleFor(const QString &templateName);

    // The sheet the feed direction or a feeding mode chose, 0.1 mm; the panel shows it widened
    // and lengthened to the form's own paper where that is larger.
    QSize sheetTenthMm() const { return m_sheet; }
    double zoom() const;
    QString zuoBianJuText() const;
    QString shangBianJuText() const;

public slots:
    // A feeding-mode picture clicked (1..6).
    void chooseFeedMode(int picture);
    void PriorClick();
    void NextClick();
    void PrintClick();

signals:
    // The offsets the window holds now, for the main window's fields of the same names.
    void offsetsChanged(const QString &zuoBianJu, const QString &shangBianJu);
    // "打印": the offsets to take back.
    void printClicked(const QString &zuoBianJu, const QString &shangBianJu);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PrintOneBQ(QPainter &painter);
    void offsetEdited(QLineEdit *edit, int &stored);
    void setOffset(QLineEdit *edit, int &stored, int value);
    void setSheet(QSize tenthMm);
    void showRecordNumber();
    void destinationChosen(const QString &choice);
    void step(int distance);
    void showInstructions(int picture);
    void checkOffsets(int picture);

    data::DataModule &m_module;
    templates::TemplateDocument &m_document;
    templates::FilledWaybill &m_waybill;
    QSize m_sheet;
    bool m_sheetChosen = false;
    int m_left = 0;
    int m_top = 0;
    PreviewPrinting m_printing;
    templates::PrintCalibration m_calibration;

    PreviewBar *m_bar = nullptr;
    QLineEdit *m_leftEdit = nullptr;
    QLineEdit *m_topEdit = nullptr;
    QList<QToolButton *> m_modes;
    QGridLayout *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    SheetPanel *m_panel = nullptr;
    QWidget *m_instructions = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace jianjie::preview
