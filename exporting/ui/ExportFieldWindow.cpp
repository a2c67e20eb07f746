/*
 * A dialog in which the clerk picks, from the open table's fields, the fields to export and their
 * order, and sets a limit on the records in each file. It starts from the session's ExportChoices,
 * dropping any field the table lacks, and writes the list and the tick back in done(). The buttons
 * and double-clicks move fields from the left list into exportFieldsList and out of it again, and
 * that list's order is the order in which the fields are written.
 */
#include "ExportFieldWindow.h"

#include "ExportChoices.h"
#include "ExportFiles.h"
#include "Prompter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::exporting::ui {

namespace {

QPushButton *button(const QString &name, const QString &text)
{
    auto *made = new QPushButton(text);
    made->setObjectName(name);
    // Not auto-default, so focusing a button does not make it the one Enter presses.
    made->setAutoDefault(false);
    return made;
}

QLabel *label(const QString &name, const QString &text)
{
    auto *made = new QLabel(text);
    made->setObjectName(name);
    return made;
}

} // namespace

ExportFieldWindow::ExportFieldWindow(const QStringList &fields, ExportChoices &choices, QWidget *parent)
    : CentredDialog(parent)
    , m_choices(choices)
{
    setObjectName(u"TdaoChu_fieldw"_s);
    setWindowTitle(u"选择导出字段"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(u"宋体"_s);
    font.setPixelSize(12);
    setFont(font);

    allFieldsList = new QListWidget;
    allFieldsList->setObjectName(u"ListBox1"_s);
    allFieldsList->addItems(fields);
    exportFieldsList = new QListWidget;
    exportFieldsList->setObjectName(u"ListBox2"_s);
    // A field the open table no longer has cannot be read.
    for (const QString &field : std::as_const(choices.fields)) {
        // addField also drops repeats, so each field appears only once.
        if (fields.contains(field))
            addField(field);
    }
    for (QListWidget *list : {allFieldsList, exportFieldsList})
        list->setMinimumSize(160, 260);

    QPushButton *addButton = button(u"Button1"_s, u"添加"_s);
    QPushButton *allButton = button(u"Button7"_s, u"全选"_s);
    QPushButton *removeButton = button(u"Button4"_s, u"删除"_s);
    QPushButton *clearButton = button(u"Button8"_s, u"全删除"_s);
    QPushButton *backButton = button(u"Button6"_s, u"返回"_s);
    connect(addButton, &QPushButton::clicked, this, &ExportFieldWindow::addSelected);
    connect(allFieldsList, &QListWidget::itemDoubleClicked, this, &ExportFieldWindow::addSelected);
    connect(allButton, &QPushButton::clicked, this, &ExportFieldWindow::addAll);
    connect(removeButton, &QPushButton::clicked, this, &ExportFieldWindow::removeSelected);
    connect(exportFieldsList, &QListWidget::itemDoubleClicked, this, &ExportFieldWindow::removeItem);
    connect(clearButton, &QPushButton::clicked, exportFieldsList, &QListWidget::clear);
    // 返回 accepts, closing the window rejects, and both reach done(), so the choices are kept
    // either way.
    connect(backButton, &QPushButton::clicked, this, &QDialog::accept);

    limitBox = new QCheckBox(u"限制单个文件记录数"_s);
    limitBox->setObjectName(u"CheckBox1"_s);
    limitBox->setChecked(choices.limitTicked);
    limitSpin = new QSpinBox;
    limitSpin->setObjectName(u"SpinEdit1"_s);
    // No file may hold more than a sheet does.
    limitSpin->setRange(0, int(ExportFiles::recordsPerFile(0) / 10000));
    // The earlier limit comes back even when the box is unticked, though the spin box stays
    // disabled until it is ticked.
    limitSpin->setValue(choices.limit);
    limitSpin->setEnabled(choices.limitTicked);
    connect(limitBox, &QCheckBox::toggled, limitSpin, &QWidget::setEnabled);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *each : {addButton, allButton, removeButton, clearButton})
        middle->addWidget(each);
    middle->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(label(u"Label1"_s, u"数据库所有字段"_s), 0, 0);
    lists->addWidget(label(u"Label2"_s, u"导出字段"_s), 0, 2);
    lists->addWidget(allFieldsList, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(exportFieldsList, 1, 2);
    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(limitBox);
    limitRow->addWidget(limitSpin);
    limitRow->addWidget(label(u"Label3"_s, u"数量单位：万"_s));
    limitRow->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(label(u"Label4"_s, u"0代表不限制单个文件记录数量"_s));
    bottom->addStretch();
    bottom->addWidget(backButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(lists);
    layout->addLayout(limitRow);
    layout->addLayout(bottom);
}

void ExportFieldWindow::addField(const QString &field)
{
    // The exact match keeps each field once, and adding a field already there leaves its place
    // unchanged.
    if (exportFieldsList->findItems(field, Qt::MatchExactly).isEmpty())
        exportFieldsList->addItem(field);
}

void ExportFieldWindow::addSelected()
{
    const QListWidgetItem *item = allFieldsList->currentItem();
    // currentItem can outlive the selection, so the selection is checked as well.
    if (!item || !item->isSelected()) {
        platform::Prompter::instance().showMessage(u"请在左边列表中选择一个字段！"_s);
        return;
    }
    addField(item->text());
}

void ExportFieldWindow::addAll()
{
    // Replaces the list with every field in the left list's order, so any order the clerk set is
    // lost.
    exportFieldsList->clear();
    for (int row = 0; row < allFieldsList->count(); ++row)
        exportFieldsList->addItem(allFieldsList->item(row)->text());
}

void ExportFieldWindow::removeSelected()
{
    QListWidgetItem *item = exportFieldsList->currentItem();
    if (!item || !item->isSelected()) {
        platform::Prompter::instance().showMessage(u"请在右边的列表中选择一个字段！"_s);
        return;
    }
    removeItem(item);
}

// takeItem only unlinks the item from the list, and delete then frees it.
void ExportFieldWindow::removeItem(QListWidgetItem *item) { delete exportFieldsList->takeItem(exportFieldsList->row(item)); }

void ExportFieldWindow::done(int result)
{
    m_choices.fields.clear();
    for (int row = 0; row < exportFieldsList->count(); ++row)
        m_choices.fields << exportFieldsList->item(row)->text();
    m_choices.limitTicked = limitBox->isChecked();
    // An unticked box keeps the previous limit, so it is shown again the next time the window
    // opens.
    if (limitBox->isChecked())
        m_choices.limit = limitSpin->value();
    CentredDialog::done(result);
}

} // namespace jianjie::exporting::ui
