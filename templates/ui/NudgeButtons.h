#pragma once

#include <QGroupBox>
#include <QPoint>

namespace jianjie::templates::ui {

// The four buttons "←", "→", "↑", "↓" of the designer dialogs, in a group with a caption; each
// click asks for a move of one pixel.
class NudgeButtons : public QGroupBox
{
    Q_OBJECT

public:
    NudgeButtons(const QString &caption, QWidget *parent = nullptr);

signals:
    void nudged(QPoint pixels);
};

} // namespace jianjie::templates::ui
