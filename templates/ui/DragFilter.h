#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace jianjie::templates::ui {

// Turns the left-button mouse input of a control on the paper into drag signals, for controls
// that have input of their own (a text box keeps its caret; its selection does not follow a
// drag). Positions are in the watched widget's coordinates.
class DragFilter : public QObject
{
    Q_OBJECT

public:
    // Watches `watched`, which also owns the filter.
    explicit DragFilter(QWidget *watched);

signals:
    void pressed(QPoint at);
    void moved(QPoint at);
    void released();
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace jianjie::templates::ui
