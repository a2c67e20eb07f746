/*
 * Builds the fixed-size about dialog: product name, purpose line and one OK button that closes it.
 */
#include "AboutWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

AboutWindow::AboutWindow(QWidget *parent)
    : CentredDialog(parent)
{
    setObjectName(u"Tgyw"_s);
    setWindowTitle(u"关于软件"_s);
    QFont font(u"宋体"_s);
    font.setPixelSize(12);
    setFont(font);

    auto *name = new QLabel(u"笺捷 1.1 网络版"_s);
    name->setObjectName(u"Label1"_s);
    // A copy of the 宋体 font, so the name keeps the family and changes only its size and weight.
    QFont nameFont = font;
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto *purpose = new QLabel(u"网店发货台的订单与客户数据管理、快递单与标签打印"_s);
    purpose->setObjectName(u"Label2"_s);

    auto *ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"Button1"_s);
    // As the default button, OK also answers Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    // The stretches on both sides keep the button centred.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its contents' size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(14);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(purpose, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
}

} // namespace jianjie::app::ui
