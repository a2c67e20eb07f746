/*
 * Sets how many message boxes the open template has. Arrow steps write the count into the record
 * at once. "保存" rereads the typed text, writes it and saves the record to its file, reporting any
 * failure through the data module.
 */
#include "Tliuyanw.h"

#include "Named.h"
#include "TDataModule1.h"
#include "TemplateDocument.h"
#include "TemplateMessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>

namespace jianjie::templates::ui {

namespace {

// Tells apart the arrows, which store at once, from typing, which waits for "保存".
class ArrowSpinBox : public QSpinBox
{
public:
    std::function<void()> stepped;

protected:
    // QSpinBox calls stepBy for arrow buttons, Up/Down keys and the wheel, but not for typed text,
    // so only those steps reach `stepped`.
    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        if (stepped)
            stepped();
    }
};

} // namespace

Tliuyanw::Tliuyanw(data::TDataModule1 &module, TemplateDocument &document, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_document(document)
{
    setObjectName(QStringLiteral("Tliuyanw"));
    setWindowTitle(QStringLiteral("留言数量设置"));

    auto *spin = named(new ArrowSpinBox, QStringLiteral("UpDown_ShuLiang"));
    // Zero is allowed: a template may have no message boxes.
    spin->setRange(0, TDanJuCanShu::LiuYanSlots);
    spin->setValue(document.record().liuYanCount());
    spin->stepped = [this] { UpDown_ShuLiangClick(); };
    UpDown_ShuLiang = spin;

    auto *save = named(new QPushButton(QStringLiteral("保存")), QStringLiteral("Button_BaoCun"));
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(save, &QPushButton::clicked, this, &Tliuyanw::Button_BaoCunClick);
    // "返回" closes without saving; a count set by arrows stays in the record, typed text is
    // dropped.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("留言数量")));
    count->addWidget(UpDown_ShuLiang);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttonRow({save, back}));
}

// Changes only the record in memory; nothing reaches the file until "保存".
void Tliuyanw::UpDown_ShuLiangClick() { m_document.record().setLiuYanCount(UpDown_ShuLiang->value()); }

void Tliuyanw::Button_BaoCunClick()
{
    bool number = false;
    // Reads the text rather than value() so a half-typed entry the box has not yet taken counts;
    // empty text fails as not a number.
    const int count = UpDown_ShuLiang->text().trimmed().toInt(&number);
    if (!number) {
        m_module.ShowMessage_jd(countNotNumber);
        return;
    }
    m_document.record().setLiuYanCount(count);
    // Success shows nothing; only a failed save brings a message.
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok())
        m_module.ShowMessage_jd(TemplateMessages::forResult(result));
}

} // namespace jianjie::templates::ui
