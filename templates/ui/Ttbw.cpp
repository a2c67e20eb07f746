/*
 * Adjusts the template icon's picture file, size, position and visibility, applying each change
 * straight to the TuBiaoImage. The find button loads a picture and sets both the icon and the name
 * edit. The check box writes visibility to the record and the icon together. 返回 stores the name
 * edit's text as the icon path and then closes the dialog.
 */
#include "Ttbw.h"

#include "IconAndMessages.h"
#include "Named.h"
#include "NudgeButtons.h"
#include "TDanJuCanShu.h"
#include "TDataModule1.h"
#include "TuBiaoImage.h"

#include "Prompter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace jianjie::templates::ui {

Ttbw::Ttbw(data::TDataModule1 &module, TDanJuCanShu &record, TuBiaoImage &icon, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("Ttbw"));
    setWindowTitle(QStringLiteral("图表调整"));
    // Grows the icon to at least MinSide on each side: 4×30 becomes 10×30, while 40×30 stays as it
    // is.
    icon.resize(icon.size().expandedTo({MinSide, MinSide}));

    Edit_TuBiaoName = named(new QLineEdit(icon.path()), QStringLiteral("Edit_TuBiaoName"));
    auto *find = named(new QToolButton, QStringLiteral("SpeedButton_ChaZhao"));
    find->setText(QStringLiteral("…"));
    find->setToolTip(QStringLiteral("查找图标文件"));
    connect(find, &QToolButton::clicked, this, &Ttbw::SpeedButton_ChaZhaoClick);

    const BoundsFields bounds = boundsFields(icon, QStringLiteral("图表位置调整"));
    auto *step = named(new QLabel(QStringLiteral("(位置0.26mm)")), QStringLiteral("Label_BuChang"));

    CheckBox_ShiYong = named(new QCheckBox(QStringLiteral("使用图标")), QStringLiteral("CheckBox_ShiYong"));
    CheckBox_ShiYong->setChecked(record.tuBiaoVisible());
    connect(CheckBox_ShiYong, &QCheckBox::clicked, this, &Ttbw::CheckBox_ShiYongClick);
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(back, &QPushButton::clicked, this, &Ttbw::Button_FanHuiClick);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("图标名称")), 0, 0);
    grid->addWidget(Edit_TuBiaoName, 0, 1, 1, 3);
    grid->addWidget(find, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("图标宽度")), 1, 0);
    grid->addWidget(bounds.width, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 1, 2);
    grid->addWidget(bounds.height, 1, 3);
    auto *position = new QHBoxLayout;
    position->addWidget(bounds.nudges);
    position->addWidget(step);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox_ShiYong);
    buttons->addStretch(1);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(position);
    layout->addLayout(buttons);
}

void Ttbw::SpeedButton_ChaZhaoClick()
{
    // The file browser starts in the folder of the path currently in the name edit.
    const QString file = platform::Prompter::instance().openFileName(
        QStringLiteral("查找图标文件"), QFileInfo(Edit_TuBiaoName->text()).path(), pictureFilter);
    // An empty name means the browser was cancelled.
    if (file.isEmpty())
        return;
    QString error;
    const std::optional<QImage> picture = IconAndMessages::loadPicture(file, &error);
    // A picture that fails to load is reported, and the icon keeps its old picture and path.
    if (!picture) {
        m_module.ShowMessage_jd(error);
        return;
    }
    m_icon.setPicture(*picture);
    m_icon.setPath(file);
    Edit_TuBiaoName->setText(file);
}

void Ttbw::CheckBox_ShiYongClick()
{
    // Record and icon are set from the same check state, so the stored flag matches what is shown.
    m_record.setTuBiaoVisible(CheckBox_ShiYong->isChecked());
    m_icon.setVisible(CheckBox_ShiYong->isChecked());
}

void Ttbw::Button_FanHuiClick()
{
    QString error;
    // The edit's text, whether chosen or typed, is what gets stored; a failure is reported, but
    // the dialog still closes.
    if (!IconAndMessages::saveIconPath(Edit_TuBiaoName->text(), &error))
        m_module.ShowMessage_jd(QStringLiteral("保存图标文件名出错！\n") + error);
    accept();
}

} // namespace jianjie::templates::ui
