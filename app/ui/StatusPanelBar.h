#pragma once

#include <QFrame>

#include <array>

class QLabel;

namespace jianjie::app::ui {

// The main window's status bar: six centred panels laid out by the StatusPanels rule
// whenever the bar changes its width.
class StatusPanelBar : public QFrame
{
    Q_OBJECT

public:
    explicit StatusPanelBar(QWidget *parent = nullptr);

    QLabel *panel(int index) const { return m_panels.at(size_t(index)); }
    void setPanelText(int index, const QString &text);
    // Gives panel 1 what the fixed panels leave of the bar's width.
    void fitPanels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QLabel *, 6> m_panels{};
};

} // namespace jianjie::app::ui
