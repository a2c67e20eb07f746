#pragma once

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;
class QSpinBox;

namespace jianjie::templates::ui {

class NudgeButtons;

// A small designer dialog that opens beside the paper rather than over it: its left edge at
// two thirds of the screen's width (moved left only as far as it needs to stay on the screen),
// centred vertically.
class SideDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SideDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

    // Width and height fields (1 to 1000 pixels, "UpDown_Width" and "UpDown_Height") and the
    // nudge buttons of `target`, a control on the paper, which follows them at once.
    struct BoundsFields
    {
        QSpinBox *width;
        QSpinBox *height;
        NudgeButtons *nudges;
    };
    BoundsFields boundsFields(QWidget &target, const QString &nudgeCaption);
    // The dialog's buttons, on the right of their row.
    static QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons);
};

} // namespace jianjie::templates::ui
