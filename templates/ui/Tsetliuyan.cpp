/*
 * Edits one message box's font, colour, size and position. Each change shows on the LiuYanMemo at
 * once but reaches the template record only on 保存. The font dialog updates both the read-only
 * face-name edit and the size edit, and boundsFields supplies the width, height and nudge controls
 * tied to the memo. Saving reads the size edit plus the memo's colour, position and size, stores
 * them under the memo's index k, and then asks the document to write the file.
 */
#include "Tsetliuyan.h"

#include "LiuYanMemo.h"
#include "Named.h"
#include "NudgeButtons.h"
#include "TDataModule1.h"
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
    // QFont::pointSize returns -1 for a font sized in pixels; QFontInfo then gives the point size
    // the font resolves to, so the size edit never shows -1.
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

} // namespace

Tsetliuyan::Tsetliuyan(data::TDataModule1 &module, TemplateDocument &document, LiuYanMemo &memo, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_document(document)
    , m_memo(memo)
{
    setObjectName(QStringLiteral("Tsetliuyan"));
    setWindowTitle(QStringLiteral("留言内容调整"));

    auto *fontButton = named(new QPushButton(QStringLiteral("字体名称")), QStringLiteral("Button_ZiTi"));
    connect(fontButton, &QPushButton::clicked, this, &Tsetliuyan::Button_ZiTiClick);
    Edit_ZiTi = named(new QLineEdit(memo.font().family()), QStringLiteral("Edit_ZiTi"));
    Edit_ZiTi->setReadOnly(true);
    Edit_ChiCun = named(new QLineEdit(QString::number(pointSize(memo.font()))), QStringLiteral("Edit_ChiCun"));
    const BoundsFields bounds = boundsFields(memo, QStringLiteral("留言位置校正"));

    auto *save = named(new QPushButton(QStringLiteral("保存")), QStringLiteral("Button_BaoCun"));
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(save, &QPushButton::clicked, this, &Tsetliuyan::Button_BaoCunClick);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(fontButton, 0, 0);
    grid->addWidget(Edit_ZiTi, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("尺寸")), 1, 0);
    grid->addWidget(Edit_ChiCun, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口宽度")), 2, 0);
    grid->addWidget(bounds.width, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口高度")), 3, 0);
    grid->addWidget(bounds.height, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(bounds.nudges);
    layout->addLayout(buttonRow({save, back}));
}

void Tsetliuyan::Button_ZiTiClick()
{
    bool ok = false;
    const platform::FontChoice chosen
        = platform::Prompter::instance().chooseFont({m_memo.font(), m_memo.textColor()}, &ok);
    // A cancelled font dialog leaves the memo and both edits as they were.
    if (!ok)
        return;
    Edit_ZiTi->setText(chosen.font.family());
    Edit_ChiCun->setText(QString::number(pointSize(chosen.font)));
    // The memo shows the new font and colour now; the record gets them only when 保存 runs.
    m_memo.setFont(chosen.font);
    m_memo.setTextColor(chosen.color);
}

void Tsetliuyan::Button_BaoCunClick()
{
    bool number = false;
    // The size edit can be typed in, so it is trimmed and parsed: " 12 " gives 12, while "12pt" is
    // refused and the message quotes the untrimmed text.
    const int size = Edit_ChiCun->text().trimmed().toInt(&number);
    if (!number) {
        m_module.ShowMessage_jd(notAnInteger.arg(Edit_ChiCun->text()));
        return;
    }
    TDanJuCanShu &record = m_document.record();
    const int k = m_memo.k();
    const QColor colour = m_memo.textColor();
    const TDanJuCanShu::FontBlock font{Edit_ZiTi->text(), size, colour.red(), colour.green(), colour.blue()};
    // A face name the record cannot store as GBK stops the save before the position, the size or
    // the file are touched.
    if (record.setLiuYanFont(k, font) == TDanJuCanShu::TextStore::NotGbk) {
        m_module.ShowMessage_jd(QStringLiteral("字体名称 %1 不能保存！").arg(font.faceName));
        return;
    }
    record.setLiuYanPos(k, {m_memo.x(), m_memo.y()});
    record.setLiuYanSize(k, m_memo.size());
    // Only a failed save is reported; a successful one is silent.
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok())
        m_module.ShowMessage_jd(TemplateMessages::forResult(result));
}

} // namespace jianjie::templates::ui
