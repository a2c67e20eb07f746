#pragma once

#include "CentredDialog.h"
#include "TDanJuCanShu.h"

#include <functional>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace jianjie::data {
class TDataModule1;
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
class Tselectpaperw : public platform::CentredDialog
{
    Q_OBJECT

public:
    // `record` is the open template's; nullptr when none is open.
    Tselectpaperw(data::TDataModule1 &module, templates::TDanJuCanShu *record, PrinterChoice printers,
                  QWidget *parent = nullptr);

    // The paper list and the default paper, as the window does when it first shows.
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ComboBox1Change();
    void ComboBox2Change();
    bool Button4Click();
    void Button1Click();
    void showSize(QSize size);

    data::TDataModule1 &m_module;
    templates::TDanJuCanShu *m_record;
    PrinterChoice m_printers;
    bool m_activated = false;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QSpinBox *UpDown1 = nullptr;
    QSpinBox *UpDown2 = nullptr;
    QRadioButton *RadioButton5 = nullptr;
    QRadioButton *RadioButton6 = nullptr;
};

} // namespace jianjie::printing::ui
