#pragma once

#include "CentredDialog.h"
#include "TemplateRecord.h"

#include <functional>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::printing::ui {

// The printers a window offers and how one becomes the system's default.
struct PrinterChoice
{
    QStringList names;
    QString current;
    // False with the reason.
    std::function<bool(const QString &printer, QString *error)> makeDefault;
};

// "选择纸张大小": the printer, the named paper sizes and the default paper that the previews
// and label sheets print on, and the open template's paper direction.
class PaperWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `record` is the open template's; nullptr when none is open.
    PaperWindow(data::DataModule &module, templates::TemplateRecord *record, PrinterChoice printers,
                  QWidget *parent = nullptr);

    // The paper list and the default paper, as the window does when it first shows.
    void showPapers();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void printerChosen();
    void paperChosen();
    bool saveChoices();
    void addPaper();
    void showSize(QSize size);

    data::DataModule &m_module;
    templates::TemplateRecord *m_record;
    PrinterChoice m_printers;
    bool m_activated = false;

    QComboBox *printerBox = nullptr;
    QComboBox *paperBox = nullptr;
    QSpinBox *lengthBox = nullptr;
    QSpinBox *widthBox = nullptr;
    QRadioButton *portraitButton = nullptr;
    QRadioButton *landscapeButton = nullptr;
};

} // namespace jianjie::printing::ui
