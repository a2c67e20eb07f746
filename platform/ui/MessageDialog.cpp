/*
 * Builds the modal message window, a plain-text label over a single 确定 button, and turns carriage
 * returns into line breaks for display.
 */
#include "MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

MessageDialog::MessageDialog(const QString &text, QWidget *parent)
    : CentredDialog(parent)
{
    setObjectName(u"messageDialog"_s);
    setWindowTitle(u"软件提示"_s);
    QFont font(u"宋体"_s);
    font.setPixelSize(12);
    setFont(font);

    auto *label = new QLabel(shownText(text), this);
    label->setObjectName(u"textLabel"_s);
    // Messages carry user values (table and field names); never read them as markup.
    label->setTextFormat(Qt::PlainText);

    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"okButton"_s);
    // Default and focused, so Enter closes the window.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    // Fixed size: the window takes the size of its text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addLayout(buttons);

    ok->setFocus();
}

QString MessageDialog::shownText(const QString &text)
{
    QString shown = text;
    // "\r\n" is replaced first so that it gives a single break: "a\r\nb" becomes "a\nb", whereas
    // replacing a lone \r first would give "a\n\nb".
    shown.replace(u"\r\n"_s, u"\n"_s);
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace jianjie::platform
