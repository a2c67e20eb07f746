/*
 * Builds the paper-size window: printer box ComboBox1, paper box ComboBox2, size boxes UpDown1 and
 * UpDown2, and the RadioButton5/RadioButton6 direction pair. PaperSizes supplies the named paper
 * list, and the PrinterChoice callback makes a printer the system default. FormActivate loads the
 * paper list once, on the first show, then selects the default paper and fills the size boxes
 * through ComboBox2Change. Picking a printer tries to make it the default straight away, and the
 * direction buttons write into the open template record if there is one. Button4Click stores the
 * shown size under the current paper name, and 确定 closes only when it succeeds.
 */
#include "Tselectpaperw.h"

#include "PaperSizes.h"
#include "PrintDestination.h"

#include "Prompter.h"
#include "TDataModule1.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::printing::ui {

using templates::PaperSizes;
using FeedDirection = templates::TDanJuCanShu::FeedDirection;

namespace {

// Each size box accepts 0 to PaperSizes::BoxMax; the window's label gives their unit as 0.1 mm.
QSpinBox *sizeBox(const QString &name)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(0, PaperSizes::BoxMax);
    return box;
}

QPushButton *button(const QString &name, const QString &caption)
{
    auto *pushButton = new QPushButton(caption);
    pushButton->setObjectName(name);
    return pushButton;
}

} // namespace

// Only the record pointer is kept, so direction clicks change the caller's template directly; when
// it is not null it must outlive the window.
Tselectpaperw::Tselectpaperw(data::TDataModule1 &module, templates::TDanJuCanShu *record, PrinterChoice printers,
                             QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_printers(std::move(printers))
{
    setObjectName(u"Tselectpaperw"_s);
    setWindowTitle(u"选择纸张大小"_s);
    resize(352, 220);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(m_printers.names);
    // indexOf yields -1 when the current printer is not among the names, which leaves ComboBox1
    // with nothing selected.
    ComboBox1->setCurrentIndex(int(m_printers.names.indexOf(m_printers.current)));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(u"ComboBox2"_s);
    // Built-in names fill the box until the first show replaces them; index -1 keeps it blank, so
    // no paper is chosen before then.
    ComboBox2->addItems(PaperSizes::builtInNames());
    ComboBox2->setCurrentIndex(-1);
    UpDown1 = sizeBox(u"UpDown1"_s);
    UpDown2 = sizeBox(u"UpDown2"_s);
    RadioButton5 = new QRadioButton(u"纵向"_s);
    RadioButton5->setObjectName(u"RadioButton5"_s);
    RadioButton6 = new QRadioButton(u"横向"_s);
    RadioButton6->setObjectName(u"RadioButton6"_s);
    auto *directions = new QButtonGroup(this);
    directions->addButton(RadioButton5);
    directions->addButton(RadioButton6);
    // With no record open the window shows 横向, and the direction buttons then change nothing.
    const bool portrait = m_record && m_record->jinZhiFangXiang() == FeedDirection::Vertical;
    (portrait ? RadioButton5 : RadioButton6)->setChecked(true);

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(u"选择打印机"_s), 0, 0);
    choices->addWidget(ComboBox1, 0, 1);
    choices->addWidget(new QLabel(u"选择纸张类型"_s), 1, 0);
    choices->addWidget(ComboBox2, 1, 1);
    auto *parameters = new QGroupBox(u"参数设置"_s);
    auto *grid = new QGridLayout(parameters);
    grid->addWidget(new QLabel(u"纸张尺寸"_s), 0, 0);
    grid->addWidget(new QLabel(u"宽度"_s), 0, 1);
    grid->addWidget(UpDown1, 0, 2);
    grid->addWidget(new QLabel(u"高度"_s), 0, 3);
    grid->addWidget(UpDown2, 0, 4);
    grid->addWidget(new QLabel(u"单位：0.1mm"_s), 0, 5);
    grid->addWidget(new QLabel(u"纸张方向"_s), 1, 0);
    grid->addWidget(RadioButton5, 1, 1, 1, 2);
    grid->addWidget(RadioButton6, 1, 3, 1, 2);

    auto *add = button(u"Button1"_s, u"添加纸张"_s);
    auto *save = button(u"Button4"_s, u"保存"_s);
    auto *cancel = button(u"Button2"_s, u"取消"_s);
    auto *ok = button(u"Button3"_s, u"确定"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *pushButton : {add, save, cancel, ok})
        buttons->addWidget(pushButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(parameters);
    layout->addLayout(buttons);

    // activated fires only on the clerk's own picks, not on setCurrentIndex calls here, so filling
    // the boxes never tries to change the default printer.
    connect(ComboBox1, &QComboBox::activated, this, &Tselectpaperw::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &Tselectpaperw::ComboBox2Change);
    connect(add, &QPushButton::clicked, this, &Tselectpaperw::Button1Click);
    connect(save, &QPushButton::clicked, this, &Tselectpaperw::Button4Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // 确定 runs the same save as 保存 and accepts only on success; a failed save leaves the window
    // open with its message shown.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Button4Click())
            accept();
    });
    // Direction is written on each click rather than on accept, so 取消 does not undo it.
    connect(RadioButton5, &QRadioButton::clicked, this, [this] {
        if (m_record)
            m_record->setJinZhiFangXiang(FeedDirection::Vertical);
    });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] {
        if (m_record)
            m_record->setJinZhiFangXiang(FeedDirection::Horizontal);
    });
}

void Tselectpaperw::showEvent(QShowEvent *event)
{
    platform::CentredDialog::showEvent(event);
    // The flag limits FormActivate to the first show; later shows keep whatever the clerk left in
    // the boxes.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void Tselectpaperw::FormActivate()
{
    const std::optional<QStringList> names = PaperSizes::names();
    // With no readable list ComboBox2 keeps its built-in names and no default paper is selected.
    if (!names) {
        m_module.ShowMessage_jd(u"Not"_s);
        return;
    }
    ComboBox2->clear();
    ComboBox2->addItems(*names);
    // A missing default becomes an empty name, so findText returns -1 and the box stays blank.
    // Example: list {A4, B5} with default Label gives {A4, B5, Label} with Label selected.
    const QString paper = PaperSizes::defaultName().value_or(QString());
    // A default paper missing from the list is still the one shown.
    if (!paper.isEmpty() && !names->contains(paper))
        ComboBox2->addItem(paper);
    ComboBox2->setCurrentIndex(ComboBox2->findText(paper));
    // ComboBox2Change is called directly because setCurrentIndex does not emit activated.
    if (!paper.isEmpty())
        ComboBox2Change();
}

void Tselectpaperw::showSize(QSize size)
{
    // The paper's width goes to UpDown1 and its height to UpDown2, matching the 宽度 and 高度 labels
    // beside them.
    UpDown1->setValue(size.width());
    UpDown2->setValue(size.height());
}

void Tselectpaperw::ComboBox2Change()
{
    const QString paper = ComboBox2->currentText();
    if (paper.isEmpty())
        return;
    QString error;
    // The returned size is shown even when an error is reported; the message follows it.
    showSize(PaperSizes::choose(paper, &error));
    if (!error.isEmpty())
        m_module.ShowMessage_jd(error);
}

bool Tselectpaperw::Button4Click()
{
    const QString paper = ComboBox2->currentText();
    if (paper.isEmpty()) {
        m_module.ShowMessage_jd(u"请选择纸张类型！"_s);
        return false;
    }
    QString error;
    // The size is saved as the two boxes read now, so edits made after choosing the paper are what
    // is kept.
    if (!PaperSizes::save(paper, QSize(UpDown1->value(), UpDown2->value()), &error)) {
        m_module.ShowMessage_jd(u"纸张尺寸不能保存！\n"_s + error);
        return false;
    }
    return true;
}

void Tselectpaperw::Button1Click()
{
    bool ok = false;
    // Cancelling the prompt, or entering only spaces, adds nothing.
    const QString paper = platform::Prompter::instance().inputText(u"输入新纸张名称"_s, u"纸张名称"_s, {}, &ok).trimmed();
    if (!ok || paper.isEmpty())
        return;
    // The list is taken from ComboBox2 itself, so a default name appended by FormActivate is part
    // of what add checks and extends.
    QStringList list;
    for (int i = 0; i < ComboBox2->count(); ++i)
        list << ComboBox2->itemText(i);
    QString error;
    switch (PaperSizes::add(list, paper, &error)) {
    case PaperSizes::Added::Added: {
        // The blocker keeps ComboBox2's change signals quiet while it is emptied and refilled; the
        // paper shown before is selected again by name, so the size boxes still match it.
        const QSignalBlocker quiet(ComboBox2);
        const QString shown = ComboBox2->currentText();
        ComboBox2->clear();
        ComboBox2->addItems(list);
        ComboBox2->setCurrentIndex(int(list.indexOf(shown)));
        m_module.ShowMessage_jd(u"新纸张添加成功！"_s);
        break;
    }
    case PaperSizes::Added::Exists:
        m_module.ShowMessage_jd(u"纸张名称 "_s + paper + u" 已经存在！请重新输入添加纸张！"_s);
        break;
    // An Empty result shows no message.
    case PaperSizes::Added::Empty:
        break;
    case PaperSizes::Added::BadName:
    case PaperSizes::Added::WriteFailed:
        m_module.ShowMessage_jd(u"纸张不能添加！\n"_s + error);
        break;
    }
}

void Tselectpaperw::ComboBox1Change()
{
    const QString printer = ComboBox1->currentText();
    // Nothing happens for the printer already current, or when no makeDefault callback was given.
    if (printer.isEmpty() || printer == m_printers.current || !m_printers.makeDefault)
        return;
    QString error;
    if (!m_printers.makeDefault(printer, &error)) {
        m_module.ShowMessage_jd(PrintDestination::defaultRefused(printer, error));
        return;
    }
    // current changes only after success, so a refused printer can be picked again to retry.
    m_printers.current = printer;
}

} // namespace jianjie::printing::ui
