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
    // The panel's text; it replaces an overlay too.
    void setPanelText(int index, const QString &text);
    // Red text for something the user must not overlook.
    void setPanelAlert(int index, bool alert);
    // Text that belongs to one page only, shown over the panel's text until cleared.
    void setOverlayText(int index, const QString &text);
    void clearOverlayText(int index);
    // Gives panel 1 what the fixed panels leave of the bar's width.
    void fitPanels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QLabel *, 6> m_panels{};
    std::array<QString, 6> m_texts;
    std::array<bool, 6> m_overlaid{};
};

} // namespace jianjie::app::ui
