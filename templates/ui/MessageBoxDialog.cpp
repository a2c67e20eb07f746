/*
 * A side dialog that edits one message box in place. Font choices and the bounds fields act
 * directly on the MessageMemo, so the paper shows each change at once. The record and the template
 * file change only in save. save checks the typed size, stores the font, then the box's position
 * and size, and then writes the document.
 */
#include "MessageBoxDialog.h"

#include "MessageMemo.h"
#include "Named.h"
#include "NudgeButtons.h"
#include "DataModule.h"
#include "TemplateDocument.h"
#include "TemplateMessages.h"

#include "Prompter.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace jianjie::templates::ui {

namespace {

int pointSize(const QFont &font)
{
    // pointSize() is -1 for a font set in pixels. QFontInfo then reports the size the font
    // actually resolves to.
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

} // namespace

MessageBoxDialog::MessageBoxDialog(data::DataModule &module, TemplateDocument &document, MessageMemo &memo, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_document(document)
    , m_memo(memo)
{
    setObjectName(QStringLiteral("Tsetliuyan"));
    setWindowTitle(QStringLiteral("留言内容调整"));

    auto *fontButton = named(new QPushButton(QStringLiteral("字体名称")), QStringLiteral("Button_ZiTi"));
    connect(fontButton, &QPushButton::clicked, this, &MessageBoxDialog::chooseFont);
    fontEdit = named(new QLineEdit(memo.font().family()), QStringLiteral("Edit_ZiTi"));
    // The family changes only through the font dialog.
    fontEdit->setReadOnly(true);
    sizeEdit = named(new QLineEdit(QString::number(pointSize(memo.font()))), QStringLiteral("Edit_ChiCun"));
    // boundsFields provides the width and height fields and the nudge group, all tied to this
    // memo.
    const BoundsFields bounds = boundsFields(memo, QStringLiteral("留言位置校正"));

    auto *save = named(new QPushButton(QStringLiteral("保存")), QStringLiteral("Button_BaoCun"));
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(save, &QPushButton::clicked, this, &MessageBoxDialog::save);
    // "返回" only closes the dialog. Unsaved changes stay on the box but are not in the record.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(fontButton, 0, 0);
    grid->addWidget(fontEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("尺寸")), 1, 0);
    grid->addWidget(sizeEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口宽度")), 2, 0);
    grid->addWidget(bounds.width, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口高度")), 3, 0);
    grid->addWidget(bounds.height, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(bounds.nudges);
    layout->addLayout(buttonRow({save, back}));
}

void MessageBoxDialog::chooseFont()
{
    bool ok = false;
    const platform::FontChoice chosen
        = platform::Prompter::instance().chooseFont({m_memo.font(), m_memo.textColor()}, &ok);
    // A cancelled font dialog leaves the fields and the box as they were.
    if (!ok)
        return;
    fontEdit->setText(chosen.font.family());
    sizeEdit->setText(QString::number(pointSize(chosen.font)));
    // The font and colour go onto the box at once. The record receives them in save.
    m_memo.setFont(chosen.font);
    m_memo.setTextColor(chosen.color);
}

void MessageBoxDialog::save()
{
    bool number = false;
    // The typed size is what gets stored, even if it differs from the chosen font's size. For
    // example, " 12 " gives 12, while "12pt" stops save before anything is stored.
    const int size = sizeEdit->text().trimmed().toInt(&number);
    if (!number) {
        m_module.showMessage(notAnInteger.arg(sizeEdit->text()));
        return;
    }
    TemplateRecord &record = m_document.record();
    const int k = m_memo.k();
    const QColor colour = m_memo.textColor();
    const TemplateRecord::FontBlock font{fontEdit->text(), size, colour.red(), colour.green(), colour.blue()};
    // A face name that cannot be stored ends save here. Position and size are not stored either,
    // and the file is not written.
    if (record.setMessageBoxFont(k, font) == TemplateRecord::TextStore::NotGbk) {
        m_module.showMessage(QStringLiteral("字体名称 %1 不能保存！").arg(font.faceName));
        return;
    }
    // Position and size are taken from the box itself, so drags and nudges made since the last
    // save are stored too.
    record.setMessageBoxPos(k, {m_memo.x(), m_memo.y()});
    record.setMessageBoxSize(k, m_memo.size());
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok())
        m_module.showMessage(TemplateMessages::forResult(result));
}

} // namespace jianjie::templates::ui
