#pragma once

#include <QImage>
#include <QWidget>

namespace jianjie::templates::ui {

// The paper of the open template (`Panel_xf`): white, with the background picture drawn
// unstretched from its top-left corner; the item labels are its children.
class PaperPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PaperPanel(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

signals:
    // The mouse moved over the paper or its picture, not over a label.
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

} // namespace jianjie::templates::ui
