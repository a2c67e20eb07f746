#pragma once

#include <QImage>
#include <QMargins>
#include <QWidget>

namespace jianjie::templates::ui {

// The paper of the open template (`Panel_xf`): white, with the background picture drawn
// unstretched from its top-left corner and, over it, a grey band where the printer cannot
// print; the item labels are its children.
class PaperPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PaperPanel(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // The margins the printer cannot reach, in pixels; none hides the band.
    void setUnprintable(const QMargins &margins);
    static inline const QColor bandColour{128, 128, 128, 110};

signals:
    // The mouse moved over the paper or its picture, not over a label.
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QMargins m_unprintable;
};

} // namespace jianjie::templates::ui
