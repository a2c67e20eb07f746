/*
 * A side dialog for the number of message boxes in the open template. The spin box's arrow steps
 * write the count into the record at once. "保存" parses the shown text, stores that count and
 * writes the template file. Both paths only change the record; the boxes on the paper are not
 * rebuilt here.
 */
#include "MessageCountDialog.h"

#include "Named.h"
#include "DataModule.h"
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
    // QSpinBox calls stepBy for its arrow buttons, the up and down keys and the wheel, but not for
    // typed text. The value has already changed when stepped runs.
    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        if (stepped)
            stepped();
    }
};

} // namespace

MessageCountDialog::MessageCountDialog(data::DataModule &module, TemplateDocument &document, QWidget *parent)
    : SideDialog(parent)
    , m_module(module)
    , m_document(document)
{
    setObjectName(QStringLiteral("Tliuyanw"));
    setWindowTitle(QStringLiteral("留言数量设置"));

    auto *spin = named(new ArrowSpinBox, QStringLiteral("UpDown_ShuLiang"));
    // The range is from no boxes up to the number of message slots the record has.
    spin->setRange(0, TemplateRecord::MessageSlots);
    spin->setValue(document.record().messageBoxCount());
    // Each step stores the count in the record only. The file is written by save.
    spin->stepped = [this] { countChanged(); };
    countBox = spin;

    auto *save = named(new QPushButton(QStringLiteral("保存")), QStringLiteral("Button_BaoCun"));
    auto *back = named(new QPushButton(QStringLiteral("返回")), QStringLiteral("Button_FanHui"));
    connect(save, &QPushButton::clicked, this, &MessageCountDialog::save);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("留言数量")));
    count->addWidget(countBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttonRow({save, back}));
}

void MessageCountDialog::countChanged() { m_document.record().setMessageBoxCount(countBox->value()); }

void MessageCountDialog::save()
{
    bool number = false;
    // Text that is not a whole number ends save with countNotNumber. In that case nothing is
    // stored or written.
    const int count = countBox->text().trimmed().toInt(&number);
    if (!number) {
        m_module.showMessage(countNotNumber);
        return;
    }
    // A typed count reaches the record only here. Arrow steps reached it earlier.
    m_document.record().setMessageBoxCount(count);
    const TemplateDocument::Result result = m_document.saveRecord();
    if (!result.ok())
        m_module.showMessage(TemplateMessages::forResult(result));
}

} // namespace jianjie::templates::ui
