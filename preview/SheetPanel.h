#pragma once

#include <QWidget>

#include <functional>

namespace jianjie::preview {

// The white sheet of a preview, at a fixed size in pixels; what stands on it is drawn by the
// window that owns it, on every repaint.
class SheetPanel : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;

    SheetPanel(Painter painter, QWidget *parent = nullptr);

    // 0.1 mm at `zoom` pixels per millimetre: round(zoom × length / 10).
    static QSize pixels(QSize tenthMm, double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};

} // namespace jianjie::preview
