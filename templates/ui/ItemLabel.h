#pragma once

#include "ItemRef.h"

#include <QLabel>

namespace jianjie::templates::ui {

// A label of the paper panel: the first or second line of an item, or one digit of a postal
// row. It sizes itself to its text and hands its mouse and arrow-key input to the designer.
class ItemLabel : public QLabel
{
    Q_OBJECT

public:
    enum class Line { First, Second, Digit };

    ItemLabel(ItemRef ref, Line line, QWidget *parent);

    ItemRef ref() const { return m_ref; }
    Line line() const { return m_line; }
    void setShownText(const QString &text);
    void setTextColor(const QColor &color);
    QColor textColor() const;

signals:
    void pressed(QPoint at);
    void moved(QPoint at);
    void released();
    void doubleClicked();
    // Arrow keys: one step of 0.1 mm per press in the key's direction.
    void nudged(QPoint steps);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ItemRef m_ref;
    Line m_line;
};

} // namespace jianjie::templates::ui
