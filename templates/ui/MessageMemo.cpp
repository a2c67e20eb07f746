/*
 * Sets up a message box as a frameless, word-wrapping plain text edit named after its slot number.
 * The DragFilter on its viewport passes mouse input to PaperView. A dotted outline, painted over
 * the text, shows the box's extent on the paper.
 */
#include "MessageMemo.h"

#include "DragFilter.h"

#include <QPainter>

namespace jianjie::templates::ui {

MessageMemo::MessageMemo(int k, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_k(k)
    , m_mouse(new DragFilter(viewport()))
{
    setObjectName(QStringLiteral("liuyan%1").arg(k));
    setFrameShape(QFrame::NoFrame);
    // With no scroll bars, the full widget width is used for wrapping.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word too long for one line breaks anywhere, so it is not pushed out of the box.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // With no document margin, text starts at the box's corner and wraps at its full width.
    document()->setDocumentMargin(0);
    viewport()->setCursor(Qt::SizeAllCursor);
    setToolTip(QStringLiteral("双击鼠标左键可以调整留言，按下鼠标左键并移动鼠标可以调整位置"));
}

void MessageMemo::setTextColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

QColor MessageMemo::textColor() const { return palette().color(QPalette::Text); }

void MessageMemo::paintEvent(QPaintEvent *event)
{
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
    // The outline is drawn after the text. Pen width 0 is a one-pixel cosmetic line, and the -1
    // adjustment keeps the right and bottom edges inside the viewport.
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

} // namespace jianjie::templates::ui
