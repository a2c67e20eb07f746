/*
 * Builds the yes/no question window: a red plain-text label above 是 and 否, where 是 accepts and 否
 * rejects, so the result of exec() carries the answer.
 */
#include "ConfirmDialog.h"

#include "MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

ConfirmDialog::ConfirmDialog(const QString &text, QWidget *parent)
    : CentredDialog(parent)
{
    setObjectName(u"confirmDialog"_s);
    setWindowTitle(u"提示窗口"_s);
    QFont font(u"宋体"_s);
    font.setPixelSize(12);
    setFont(font);

    // The question gets the same line-break handling as the message window: a \r in it starts a
    // new line.
    auto *label = new QLabel(MessageDialog::shownText(text), this);
    label->setObjectName(u"textLabel"_s);
    label->setTextFormat(Qt::PlainText);
    QFont textFont = font;
    textFont.setPixelSize(16);
    label->setFont(textFont);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::red));
    label->setPalette(palette);

    auto *yes = new QPushButton(u"是"_s, this);
    yes->setObjectName(u"yesButton"_s);
    // 是 is the default button and takes focus, so Enter answers yes; closing the window rejects,
    // like 否.
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    auto *no = new QPushButton(u"否"_s, this);
    no->setObjectName(u"noButton"_s);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addSpacing(24);
    buttons->addWidget(no);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    // The fixed-size constraint sizes the window to its label, so a long question widens it and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addLayout(buttons);

    yes->setFocus();
}

} // namespace jianjie::platform
