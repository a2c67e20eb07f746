/*
 * Builds the status bar's six sunken, centred labels and keeps for each panel a stored text and an
 * overlay flag. setPanelText stores the text and shows it, setOverlayText only shows its text, and
 * clearOverlayText puts the stored text back. Each resize lays the labels side by side with the
 * widths StatusPanels gives for the bar's width.
 */
#include "StatusPanelBar.h"

#include "StatusPanels.h"

#include <QLabel>

#include <utility>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

StatusPanelBar::StatusPanelBar(QWidget *parent)
    : QFrame(parent)
{
    for (size_t i = 0; i < m_panels.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(u"StatusPanel%1"_s.arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        m_panels.at(i) = label;
    }
    // One line of text plus 8 pixels, which leaves room for the labels' sunken frames.
    setFixedHeight(fontMetrics().height() + 8);
}

void StatusPanelBar::setPanelText(int index, const QString &text)
{
    m_texts.at(size_t(index)) = text;
    m_overlaid.at(size_t(index)) = false;
    panel(index)->setText(text);
}

void StatusPanelBar::setPanelAlert(int index, bool alert)
{
    QLabel *label = panel(index);
    QPalette palette = label->palette();
    // Turning the alert off takes the bar's own text colour rather than a fixed colour, so the
    // panel matches its neighbours again.
    palette.setColor(QPalette::WindowText, alert ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}

void StatusPanelBar::setOverlayText(int index, const QString &text)
{
    m_overlaid.at(size_t(index)) = true;
    panel(index)->setText(text);
}

void StatusPanelBar::clearOverlayText(int index)
{
    // Does nothing when no overlay is shown, so clearing twice, or clearing a panel that was never
    // overlaid, keeps the current text.
    if (!std::exchange(m_overlaid.at(size_t(index)), false))
        return;
    panel(index)->setText(m_texts.at(size_t(index)));
}

void StatusPanelBar::fitPanels()
{
    const auto widths = StatusPanels::widths(width());
    int left = 0;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        // Each label starts where the previous one ended, so the sum of the widths decides where
        // the last panel ends.
        m_panels.at(i)->setGeometry(left, 0, widths.at(i), height());
        left += widths.at(i);
    }
}

void StatusPanelBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitPanels();
}

} // namespace jianjie::app::ui
