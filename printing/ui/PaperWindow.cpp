/*
 * Builds the paper-size window: a printer box, a paper box, two size spin boxes and a
 * portrait/landscape pair. PaperSizes supplies the named paper list, and the PrinterChoice
 * callback makes a printer the system default. The paper list is loaded once, on the first show,
 * by showPapers, which selects the default paper and fills the size boxes through paperChosen.
 * Picking a printer tries to make it the default at once, and the direction buttons write straight
 * into the open template record, if there is one. 保存 and 确定 both store the shown size under the
 * current paper name, and 确定 closes the window only when that save succeeds.
 */
#include "PaperWindow.h"

#include "PaperSizes.h"
#include "PrintDestination.h"

#include "Prompter.h"
#include "DataModule.h"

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
using FeedDirection = templates::TemplateRecord::FeedDirection;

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
PaperWindow::PaperWindow(data::DataModule &module, templates::TemplateRecord *record, PrinterChoice printers,
                             QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
    , m_record(record)
    , m_printers(std::move(printers))
{
    setObjectName(u"Tselectpaperw"_s);
    setWindowTitle(u"选择纸张大小"_s);
    resize(352, 220);

    printerBox = new QComboBox;
    printerBox->setObjectName(u"ComboBox1"_s);
    printerBox->addItems(m_printers.names);
    // indexOf yields -1 when the current printer is not among the names, which leaves the printer
    // box with nothing selected.
    printerBox->setCurrentIndex(int(m_printers.names.indexOf(m_printers.current)));
    paperBox = new QComboBox;
    paperBox->setObjectName(u"ComboBox2"_s);
    // The built-in names fill the box until the first show replaces them; index -1 keeps it blank,
    // so no paper is chosen before then.
    paperBox->addItems(PaperSizes::builtInNames());
    paperBox->setCurrentIndex(-1);
    lengthBox = sizeBox(u"UpDown1"_s);
    widthBox = sizeBox(u"UpDown2"_s);
    portraitButton = new QRadioButton(u"纵向"_s);
    portraitButton->setObjectName(u"RadioButton5"_s);
    landscapeButton = new QRadioButton(u"横向"_s);
    landscapeButton->setObjectName(u"RadioButton6"_s);
    auto *directions = new QButtonGroup(this);
    directions->addButton(portraitButton);
    directions->addButton(landscapeButton);
    // With no record open the window shows landscape, and the direction buttons then change
    // nothing.
    const bool portrait = m_record && m_record->jinZhiFangXiang() == FeedDirection::Vertical;
    (portrait ? portraitButton : landscapeButton)->setChecked(true);

    auto *choices = new QGridLayout;
    choices->addWidget(new QLabel(u"选择打印机"_s), 0, 0);
    choices->addWidget(printerBox, 0, 1);
    choices->addWidget(new QLabel(u"选择纸张类型"_s), 1, 0);
    choices->addWidget(paperBox, 1, 1);
    auto *parameters = new QGroupBox(u"参数设置"_s);
    auto *grid = new QGridLayout(parameters);
    grid->addWidget(new QLabel(u"纸张尺寸"_s), 0, 0);
    grid->addWidget(new QLabel(u"宽度"_s), 0, 1);
    grid->addWidget(lengthBox, 0, 2);
    grid->addWidget(new QLabel(u"高度"_s), 0, 3);
    grid->addWidget(widthBox, 0, 4);
    grid->addWidget(new QLabel(u"单位：0.1mm"_s), 0, 5);
    grid->addWidget(new QLabel(u"纸张方向"_s), 1, 0);
    grid->addWidget(portraitButton, 1, 1, 1, 2);
    grid->addWidget(landscapeButton, 1, 3, 1, 2);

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

    // activated fires only on the clerk's own picks, not on the setCurrentIndex calls made here,
    // so loading the lists never tries to change the default printer.
    connect(printerBox, &QComboBox::activated, this, &PaperWindow::printerChosen);
    connect(paperBox, &QComboBox::activated, this, &PaperWindow::paperChosen);
    connect(add, &QPushButton::clicked, this, &PaperWindow::addPaper);
    connect(save, &QPushButton::clicked, this, &PaperWindow::saveChoices);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // 确定 runs the same save as 保存 and accepts only when it succeeds; a failed save leaves the
    // window open with its message shown.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (saveChoices())
            accept();
    });
    // Direction is written to the record on each click rather than on accept, so 取消 does not undo
    // it.
    connect(portraitButton, &QRadioButton::clicked, this, [this] {
        if (m_record)
            m_record->setJinZhiFangXiang(FeedDirection::Vertical);
    });
    connect(landscapeButton, &QRadioButton::clicked, this, [this] {
        if (m_record)
            m_record->setJinZhiFangXiang(FeedDirection::Horizontal);
    });
}

void PaperWindow::showEvent(QShowEvent *event)
{
    platform::CentredDialog::showEvent(event);
    // The flag limits showPapers to the first show; later shows keep whatever the clerk left in
    // the boxes.
    if (!m_activated) {
        m_activated = true;
        showPapers();
    }
}

void PaperWindow::showPapers()
{
    // With no readable list the box keeps its built-in names and no default paper is selected.
    const std::optional<QStringList> names = PaperSizes::names();
    if (!names) {
        m_module.showMessage(u"Not"_s);
        return;
    }
    paperBox->clear();
    paperBox->addItems(*names);
    // A missing default becomes an empty name, so findText returns -1 and the box stays blank.
    // Example: list {A4, B5} with default Label gives {A4, B5, Label} with Label selected.
    const QString paper = PaperSizes::defaultName().value_or(QString());
    // A default paper missing from the list is still the one shown.
    if (!paper.isEmpty() && !names->contains(paper))
        paperBox->addItem(paper);
    paperBox->setCurrentIndex(paperBox->findText(paper));
    // paperChosen is called directly because setCurrentIndex does not emit activated.
    if (!paper.isEmpty())
        paperChosen();
}

void PaperWindow::showSize(QSize size)
{
    // The paper's width goes to lengthBox and its height to widthBox, matching the 宽度 and 高度
    // labels beside them.
    lengthBox->setValue(size.width());
    widthBox->setValue(size.height());
}

void PaperWindow::paperChosen()
{
    const QString paper = paperBox->currentText();
    if (paper.isEmpty())
        return;
    QString error;
    // The returned size is shown even when an error is reported; the message follows it.
    showSize(PaperSizes::choose(paper, &error));
    if (!error.isEmpty())
        m_module.showMessage(error);
}

bool PaperWindow::saveChoices()
{
    const QString paper = paperBox->currentText();
    if (paper.isEmpty()) {
        m_module.showMessage(u"请选择纸张类型！"_s);
        return false;
    }
    QString error;
    // The size is saved as the two boxes read now, so edits made after choosing the paper are what
    // is kept.
    if (!PaperSizes::save(paper, QSize(lengthBox->value(), widthBox->value()), &error)) {
        m_module.showMessage(u"纸张尺寸不能保存！\n"_s + error);
        return false;
    }
    return true;
}

void PaperWindow::addPaper()
{
    bool ok = false;
    // Cancelling the prompt, or entering only spaces, adds nothing.
    const QString paper = platform::Prompter::instance().inputText(u"输入新纸张名称"_s, u"纸张名称"_s, {}, &ok).trimmed();
    if (!ok || paper.isEmpty())
        return;
    // The list is taken from the box itself, so a default name appended by showPapers is part of
    // what add checks and extends.
    QStringList list;
    for (int i = 0; i < paperBox->count(); ++i)
        list << paperBox->itemText(i);
    QString error;
    switch (PaperSizes::add(list, paper, &error)) {
    case PaperSizes::Added::Added: {
        // The blocker keeps the box's change signals quiet while it is emptied and refilled; the
        // paper shown before is selected again by name, so the size boxes still match it.
        const QSignalBlocker quiet(paperBox);
        const QString shown = paperBox->currentText();
        paperBox->clear();
        paperBox->addItems(list);
        paperBox->setCurrentIndex(int(list.indexOf(shown)));
        m_module.showMessage(u"新纸张添加成功！"_s);
        break;
    }
    case PaperSizes::Added::Exists:
        m_module.showMessage(u"纸张名称 "_s + paper + u" 已经存在！请重新输入添加纸张！"_s);
        break;
    // An Empty result shows no message.
    case PaperSizes::Added::Empty:
        break;
    case PaperSizes::Added::BadName:
    case PaperSizes::Added::WriteFailed:
        m_module.showMessage(u"纸张不能添加！\n"_s + error);
        break;
    }
}

void PaperWindow::printerChosen()
{
    const QString printer = printerBox->currentText();
    // Nothing happens for the printer that is already current, or when no makeDefault callback was
    // given.
    if (printer.isEmpty() || printer == m_printers.current || !m_printers.makeDefault)
        return;
    QString error;
    if (!m_printers.makeDefault(printer, &error)) {
        m_module.showMessage(PrintDestination::defaultRefused(printer, error));
        return;
    }
    // current changes only after success, so a refused printer can be picked again to retry.
    m_printers.current = printer;
}

} // namespace jianjie::printing::ui
