#pragma once

#include <QPlainTextEdit>

namespace jianjie::templates::ui {

class DragFilter;

// Message box k on the paper (`liuyan`k): a word-wrapping text box the user types into, with
// a dotted outline. Its width is the width its lines wrap and print at.
class MessageMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    MessageMemo(int k, QWidget *parent);

    int k() const { return m_k; }
    const DragFilter *mouse() const { return m_mouse; }
    void setTextColor(const QColor &color);
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_k;
    DragFilter *m_mouse;
};

} // namespace jianjie::templates::ui
