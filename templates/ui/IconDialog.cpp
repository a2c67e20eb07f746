/*
 * Builds the icon dialog and wires its controls straight to the IconImage and TemplateRecord
 * passed by reference, so both must outlive the dialog. Choosing a picture loads it and shows it
 * on the icon at once; the visibility box writes the same state to record and icon. "返回" first
 * saves the edit's path text, reports a failure, and closes the dialog either way.
 */
#include "IconDialog.h"

#include "IconAndMessages.h"
#include "Named.h"
#include "NudgeButtons.h"
#include "TemplateRecord.h"
#include "DataModule.h"
#include "IconImage.h"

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

IconDialog::IconDialog(data::DataModule &module, TemplateRecord &record, IconImage &icon, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("Ttbw"));
    setWindowTitle(QStringLiteral("图表调整"));
    // expandedTo takes the larger of each side, so an icon of 4 by 30 becomes 10 by 30 while a
    // larger one keeps its size.
    icon.resize(icon.size().expandedTo({MinSide, MinSide}));

    pictureEdit = named(new QLineEdit(icon.path()), QStringLiteral("Edit_TuBiaoName"));
    auto *find = named(new QToolButton, QStringLiteral("SpeedButton_ChaZhao"));
    find->setText(QStringLiteral("…"));
    find->setToolTip(QStringLiteral("查找图标文件"));
    connect(find, &QToolButton::clicked, this, &IconDialog::choosePicture);

    // The size boxes and nudge buttons come ready from boundsFields for this icon; the dialog only
    // lays them out.
    const BoundsFields bounds = boundsFields(icon, QStringLiteral("图表位置调整"));
    auto *step = named(new QLabel(QStringLiteral("(位置0.26mm)")), QStringLiteral("Label_BuChang"));

    visibleBox = named(new QCheckBox(QStringLiteral("使用图标")), QStringLiteral("CheckBox_ShiYong"));
    // The box starts from the record's flag, not from whether the icon widget is visible.
    visibleBox->setChecked(record.iconVisible());
    connect(visibleBox, &QCheckBox::clicked, this, &IconDialog::visibilityClicked);
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(back, &QPushButton::clicked, this, &IconDialog::leave);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("图标名称")), 0, 0);
    grid->addWidget(pictureEdit, 0, 1, 1, 3);
    grid->addWidget(find, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("图标宽度")), 1, 0);
    grid->addWidget(bounds.width, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 1, 2);
    grid->addWidget(bounds.height, 1, 3);
    auto *position = new QHBoxLayout;
    position->addWidget(bounds.nudges);
    position->addWidget(step);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(visibleBox);
    buttons->addStretch(1);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(position);
    layout->addLayout(buttons);
}

void IconDialog::choosePicture()
{
    // The file dialog opens in the folder of the path currently in the edit.
    const QString file = platform::Prompter::instance().openFileName(
        QStringLiteral("查找图标文件"), QFileInfo(pictureEdit->text()).path(), pictureFilter);
    // A cancelled choice changes nothing.
    if (file.isEmpty())
        return;
    QString error;
    const std::optional<QImage> picture = IconAndMessages::loadPicture(file, &error);
    // On a load failure the icon keeps its old picture and the edit its old path.
    if (!picture) {
        m_module.showMessage(error);
        return;
    }
    // Picture, path and edit text change together, so the path later saved by "返回" is the file now
    // shown.
    m_icon.setPicture(*picture);
    m_icon.setPath(file);
    pictureEdit->setText(file);
}

void IconDialog::visibilityClicked()
{
    // Record and icon take the same state, so the stored flag matches what the paper shows.
    m_record.setIconVisible(visibleBox->isChecked());
    m_icon.setVisible(visibleBox->isChecked());
}

void IconDialog::leave()
{
    QString error;
    // The edit's text is saved as it stands; a failure is only reported, and the dialog still
    // accepts.
    if (!IconAndMessages::saveIconPath(pictureEdit->text(), &error))
        m_module.showMessage(QStringLiteral("保存图标文件名出错！\n") + error);
    accept();
}

} // namespace jianjie::templates::ui
