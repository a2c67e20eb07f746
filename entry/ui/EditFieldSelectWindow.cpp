/*
 * Lets the user pick and order the fields of an edit window using three lists. The left list holds
 * the offered fields. The middle list holds the edit list in its order. The right list holds the
 * fields that need a choice of content. The middle and right lists start from files.editList and
 * files.selectList when those files exist, and save writes both lists back through ListFile.
 * Double-clicks move items along the same path as the buttons: left adds to the middle, middle
 * adds to the right, and right removes.
 */
#include "EditFieldSelectWindow.h"

#include "EditFieldList.h"
#include "ListFile.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

namespace {

// Shown by both move and delete when no middle row is chosen.
const QString noRightChoice = u"请在右边的列表中选择一个字段！"_s;

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

// Exact, case-sensitive match, used to keep an item from being added twice.
bool holds(const QListWidget *list, const QString &text) { return !list->findItems(text, Qt::MatchExactly).isEmpty(); }

// Puts the caption at y 6, above the list.
QListWidget *fieldList(const QString &name, const QString &caption, const QRect &geometry, QWidget *parent)
{
    auto *title = new QLabel(caption, parent);
    title->setGeometry(geometry.left(), 6, geometry.width(), 16);
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    return list;
}

} // namespace

EditFieldSelectWindow::EditFieldSelectWindow(const EditFieldFiles &files, const QStringList &fields, QWidget *parent)
    : CentredDialog(parent)
    , m_files(files)
    , m_available(fieldList(u"ListBox1"_s, u"当前数据文件字段"_s, QRect(8, 24, 120, 290), this))
    , m_shown(fieldList(u"ListBox2"_s, u"编辑字段列表"_s, QRect(212, 24, 100, 290), this))
    , m_selection(fieldList(u"ListBox3"_s, u"需要选择内容的字段"_s, QRect(320, 24, 102, 290), this))
{
    setObjectName(u"TEditFieldSelect"_s);
    setWindowTitle(u"定义显示的编辑字段数量和顺序"_s);
    setFixedSize(430, 375);

    QStringList offered = fields;
    // In Records mode, system fields are not offered; the match here is case-sensitive.
    if (files.mode == EditFieldFiles::Mode::Records) {
        const QStringList system = EditFieldList::systemFields();
        offered.removeIf([&system](const QString &field) { return system.contains(field); });
    }
    m_available->addItems(offered);
    if (QFileInfo::exists(files.editList))
        m_shown->addItems(settings::ListFile::read(files.editList).value_or(QStringList()));
    if (QFileInfo::exists(files.selectList))
        m_selection->addItems(settings::ListFile::read(files.selectList).value_or(QStringList()));

    const struct {
        const char16_t *name;
        const char16_t *caption;
        QRect geometry;
        std::function<void()> act;
    } buttons[] = {
        {u"Button1", u"添加", {136, 30, 68, 26}, [this] { addField(); }},
        {u"Button7", u"全选", {136, 64, 68, 26}, [this] { addAll(); }},
        {u"Button2", u"上移", {136, 110, 68, 26}, [this] { moveShown(-1); }},
        {u"Button3", u"下移", {136, 144, 68, 26}, [this] { moveShown(1); }},
        {u"Button4", u"删除", {136, 190, 68, 26}, [this] { removeShown(); }},
        {u"Button8", u"全删除", {136, 224, 68, 26}, [this] { m_shown->clear(); }},
        {u"Button5", u"保存", {212, 322, 90, 26}, [this] { save(); }},
        {u"Button6", u"返回", {320, 322, 90, 26}, [this] { close(); }},
    };
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(entry.caption), this);
        button->setObjectName(QString::fromUtf16(entry.name));
        button->setAutoDefault(false);
        button->setGeometry(entry.geometry);
        connect(button, &QPushButton::clicked, this, entry.act);
    }
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { addField(); });
    connect(m_shown, &QListWidget::itemDoubleClicked, this, &EditFieldSelectWindow::addSelection);
    connect(m_selection, &QListWidget::itemDoubleClicked, this, &EditFieldSelectWindow::removeSelection);

    auto *status = new QFrame(this);
    status->setObjectName(u"StatusBar1"_s);
    status->setFrameShape(QFrame::StyledPanel);
    status->setGeometry(0, 353, 430, 22);
    auto *hint = new QLabel(u"提示"_s, status);
    hint->setGeometry(4, 2, 40, 18);
    auto *text = new QLabel(u"在这里您可以调整编辑窗口显示的字段内容和顺序"_s, status);
    text->setGeometry(50, 2, 376, 18);
}

void EditFieldSelectWindow::addField()
{
    const QListWidgetItem *item = m_available->currentItem();
    // The item must be both current and selected; a current item the user deselected counts as no
    // choice.
    if (!item || !item->isSelected()) {
        platform::Prompter::instance().showMessage(u"请在左边列表中选择一个字段！"_s);
        return;
    }
    // Adding a field already in the middle list does nothing.
    if (!holds(m_shown, item->text()))
        m_shown->addItem(item->text());
}

void EditFieldSelectWindow::addAll()
{
    // 全选 replaces the middle list with every offered field in the left list's order, dropping any
    // order set before.
    m_shown->clear();
    m_shown->addItems(itemsOf(m_available));
}

int EditFieldSelectWindow::chosenShownRow()
{
    const QListWidgetItem *item = m_shown->currentItem();
    if (!item || !item->isSelected()) {
        platform::Prompter::instance().showMessage(noRightChoice);
        return -1;
    }
    return m_shown->row(item);
}

void EditFieldSelectWindow::moveShown(int step)
{
    const int row = chosenShownRow();
    const int target = row + step;
    // A move past either end does nothing. For example, row 0 with step -1 gives target -1.
    if (row < 0 || target < 0 || target >= m_shown->count())
        return;
    // takeItem shortens the list before insertItem. For [a, b, c], moving b down takes it out,
    // leaving [a, c], then inserts it at 2, giving [a, c, b].
    m_shown->insertItem(target, m_shown->takeItem(row));
    m_shown->setCurrentRow(target);
}

void EditFieldSelectWindow::removeShown()
{
    const int row = chosenShownRow();
    // takeItem hands ownership to the caller, so the item is deleted here.
    if (row >= 0)
        delete m_shown->takeItem(row);
}

void EditFieldSelectWindow::addSelection(QListWidgetItem *item)
{
    // Copying to the right list leaves the field in the middle list.
    if (item && !holds(m_selection, item->text()))
        m_selection->addItem(item->text());
}

void EditFieldSelectWindow::removeSelection(QListWidgetItem *item)
{
    if (item)
        delete m_selection->takeItem(m_selection->row(item));
}

void EditFieldSelectWindow::save()
{
    QString error;
    // Only editList's directory is created; selectList is written wherever its path points.
    QDir().mkpath(QFileInfo(m_files.editList).path());
    // If the edit list fails, the selection list is not written. The message carries the error of
    // whichever write failed.
    if (!settings::ListFile::write(m_files.editList, itemsOf(m_shown), &error)
        || !settings::ListFile::write(m_files.selectList, itemsOf(m_selection), &error))
        platform::Prompter::instance().showMessage(u"字段列表保存失败！\r"_s + error);
}

} // namespace jianjie::entry::ui
