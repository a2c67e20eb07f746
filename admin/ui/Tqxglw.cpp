/*
 * Builds the fixed-size group-rights dialog by hand and drives it from two data-module datasets,
 * `ygzm` for groups and `ygzh` for accounts, through `m_rights` and `m_tables`. Construction lays
 * out the controls and fills the list of all tables. The first non-spontaneous show opens both
 * datasets and fills the group combo box and both trees, and "刷新数据" repeats that. Clicking a group
 * node chooses it in `m_rights`, and `showGroup` then redraws the table list, position text, check
 * boxes and possibly the accounts. Check-box and spin-box edits go to `m_rights` at once, "保存"
 * sends them, "保存表权限" sends the table list separately, and any way out of the dialog closes both
 * datasets.
 */
#include "Tqxglw.h"

#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBNavigator.h"
#include "DatasetModel.h"
#include "TDataModule1.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace jianjie::admin::ui {

namespace {

// This name is both the spin box's caption and the `ygzm` column read and written for the secrecy
// level, so it must equal the dataset's column name.
const QString secrecyColumn = u"查看密级"_s;

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// Returns the widget it was given, so a new control can be named, placed and used in one
// expression.
template<typename Widget>
Widget *named(Widget *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(const QString &text, const QRect &geometry, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setGeometry(geometry);
    return caption;
}

// Both trees sit at the same place inside their 180-pixel group boxes, as flat lists without
// expand markers.
QTreeWidget *tree(const QString &name, const QString &header, QWidget *parent)
{
    auto *view = named(new QTreeWidget(parent), name, QRect(6, 20, 168, 234));
    view->setHeaderLabel(header);
    view->setRootIsDecorated(false);
    return view;
}

// Rebuilds the list in the given order and makes the last node current, e.g. {A, B, C} leaves C
// current. An empty list leaves no current item, which `loadAll` checks. `setCurrentItem` does not
// emit `itemClicked`, so no group is chosen by this alone.
void fillTree(QTreeWidget *view, const QStringList &names)
{
    view->clear();
    for (const QString &name : names)
        view->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    if (view->topLevelItemCount() > 0)
        view->setCurrentItem(view->topLevelItem(view->topLevelItemCount() - 1));
}

// Both navigators get all eight buttons.
const QList<DBNavigator::Button> allButtons{
    DBNavigator::Button::First,  DBNavigator::Button::Prior,  DBNavigator::Button::Next, DBNavigator::Button::Last,
    DBNavigator::Button::Insert, DBNavigator::Button::Delete, DBNavigator::Button::Post, DBNavigator::Button::Cancel};

} // namespace

Tqxglw::Tqxglw(data::TDataModule1 &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_rights(module)
    , m_tables(module)
{
    // The controls must exist first, because `get_Data_Tables` fills `lbTables`.
    buildControls();
    FormCreate();
}

// Only `std::exception` is caught; the message is the same whichever step failed, and the steps
// after the throwing one are skipped.
template<typename Step>
void Tqxglw::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        m_module.ShowMessage_jd(u"数据打开失败!"_s);
    }
}

void Tqxglw::buildControls()
{
    setObjectName(u"Tqxglw"_s);
    setWindowTitle(u"组权限管理窗口"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(songFont(12));
    setFixedSize(800, 580);

    // Each entry gives object name, caption, place and slot; the three buttons run left to right
    // at x = 4, 66 and 128.
    const std::tuple<const char16_t *, const char16_t *, QRect, void (Tqxglw::*)()> buttons[] = {
        {u"SpeedButton1", u"保存", QRect(4, 4, 60, 26), &Tqxglw::SpeedButton1Click},
        {u"SpeedButton2", u"返回", QRect(66, 4, 60, 26), &Tqxglw::SpeedButton2Click},
        {u"SpeedButton3", u"刷新数据", QRect(128, 4, 72, 26), &Tqxglw::SpeedButton3Click},
    };
    for (const auto &[name, caption, geometry, slot] : buttons) {
        auto *button = named(new QPushButton(QString::fromUtf16(caption), this), QString::fromUtf16(name), geometry);
        // A push button in a dialog is auto-default otherwise, so Enter in an edit would press
        // "保存".
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
    }
    auto *hint = named(new QLabel(u"提示：只能给相应的组名设置权限，然后用户属于相应的组就具有那个组的操作权限"_s, this),
                       u"Label1"_s, QRect(210, 4, 586, 26));
    hint->setStyleSheet(u"color: blue"_s);

    GroupBox1 = named(new QGroupBox(u"组账户列表"_s, this), u"GroupBox1"_s, QRect(4, 36, 180, 262));
    TreeView1 = tree(u"TreeView1"_s, u"组账户列表"_s, GroupBox1);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &Tqxglw::TreeView1Click);
    auto *accountTree = named(new QGroupBox(u"用户账号"_s, this), u"GroupBox3"_s, QRect(4, 302, 180, 274));
    TreeView2 = tree(u"TreeView2"_s, u"用户账号"_s, accountTree);
    connect(TreeView2, &QTreeWidget::itemClicked, this, &Tqxglw::TreeView2Click);

    // With `Qt::ActionsContextMenu`, a right click on a tree shows the actions added to that tree,
    // here one refresh entry each.
    const std::tuple<QTreeWidget *, const char16_t *, const char16_t *, void (Tqxglw::*)()> popups[] = {
        {TreeView1, u"N1", u"刷新查询列表", &Tqxglw::N1Click}, {TreeView2, u"N2", u"刷新用户账户", &Tqxglw::N2Click}};
    for (const auto &[view, name, caption, slot] : popups) {
        auto *action = new QAction(QString::fromUtf16(caption), view);
        action->setObjectName(QString::fromUtf16(name));
        view->addAction(action);
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(action, &QAction::triggered, this, slot);
    }

    buildGroupBar(this);
    buildRightsPages(this);
    buildAccountPanel(this);
}

void Tqxglw::buildGroupBar(QWidget *parent)
{
    auto *bar = named(new QWidget(parent), u"Panel2"_s, QRect(190, 36, 606, 34));
    label(u"组名"_s, QRect(8, 8, 30, 20), bar);
    named(new DBEdit(bar), u"DBEdit1"_s, QRect(40, 6, 140, 22))->setField(m_module.ygzm, u"组名"_s);
    // The first right column becomes the box in the group bar and the rest go to the rights page,
    // so `m_checkBoxes` follows the column order.
    auto *administrator = named(new QCheckBox(AccountRights::rightColumns().first(), bar), u"CheckBox1"_s,
                                QRect(190, 6, 70, 22));
    m_checkBoxes << administrator;
    DBNavigator1 = named(new DBNavigator(allButtons, bar), u"DBNavigator1"_s, QRect(266, 6, 192, 22));
    DBNavigator1->setDataset(m_module.ygzm);
    connect(DBNavigator1, &DBNavigator::clicked, this, &Tqxglw::DBNavigator1Click);
    // A failure inside the navigator gets the same message that `guarded` shows.
    connect(DBNavigator1, &DBNavigator::failed, this, [this] { m_module.ShowMessage_jd(u"数据打开失败!"_s); });
    Edit1 = named(new QLineEdit(bar), u"Edit1"_s, QRect(466, 6, 70, 22));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignCenter);
}

void Tqxglw::buildRightsPages(QWidget *parent)
{
    auto *pages = named(new QTabWidget(parent), u"PageControl1"_s, QRect(190, 74, 606, 236));
    auto *rights = new QWidget;
    rights->setObjectName(u"TabSheet1"_s);
    pages->addTab(rights, u"客户"_s);
    // The first column is already the box in the group bar.
    const QStringList columns = AccountRights::rightColumns().mid(1);
    for (int i = 0; i < columns.size(); ++i) {
        // Five boxes per column, columns 146 pixels apart: i = 7 gives column 1, row 2, at (156,
        // 62).
        const QRect place(10 + (i / 5) * 146, 10 + (i % 5) * 26, 140, 22);
        // Numbering starts at 2 to follow "CheckBox1" in the group bar.
        m_checkBoxes << named(new QCheckBox(columns.at(i), rights), u"CheckBox%1"_s.arg(i + 2), place);
    }
    // Connected after both loops, so the group-bar box is wired too; each box is captured by
    // value, and its caption serves as the field name in `CheckBoxClick`.
    for (QCheckBox *box : std::as_const(m_checkBoxes))
        connect(box, &QCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    label(secrecyColumn, QRect(10, 150, 60, 20), rights);
    SpinEdit1 = named(new QSpinBox(rights), u"SpinEdit1"_s, QRect(76, 148, 60, 22));
    SpinEdit1->setRange(0, 100);
    // `valueChanged` also fires on `setValue`, which is why `Set_CheckBox` blocks it.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &Tqxglw::SpinEdit1Change);

    auto *tables = new QWidget;
    tables->setObjectName(u"TabSheet2"_s);
    pages->addTab(tables, u"表文件权限"_s);
    label(u"所有表文件"_s, QRect(10, 4, 200, 18), tables);
    lbTables = named(new QListWidget(tables), u"lbTables"_s, QRect(10, 22, 200, 176));
    // A double click copies a table into the accessible list, and a double click there removes it;
    // neither reaches the server until "保存表权限".
    connect(lbTables, &QListWidget::itemDoubleClicked, this, &Tqxglw::lbTablesDblClick);
    label(u"可访问表文件"_s, QRect(226, 4, 200, 18), tables);
    ListBox2 = named(new QListWidget(tables), u"ListBox2"_s, QRect(226, 22, 200, 176));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &Tqxglw::ListBox2DblClick);
    auto *note = named(new QLabel(u"双击鼠标左键可选择和删除"_s, tables), u"Label4"_s, QRect(442, 30, 150, 40));
    note->setWordWrap(true);
    auto *save = named(new QPushButton(u"保存表权限"_s, tables), u"Button1"_s, QRect(442, 168, 100, 28));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &Tqxglw::Button1Click);
}

void Tqxglw::buildAccountPanel(QWidget *parent)
{
    GroupBox2 = named(new QGroupBox(u"用户账号"_s, parent), u"GroupBox2"_s, QRect(190, 314, 606, 262));
    // Each label text doubles as the `ygzh` field name, and the two rows sit 30 pixels apart.
    const std::pair<const char16_t *, const char16_t *> fields[] = {{u"DBEdit2", u"用户名称"}, {u"DBEdit3", u"密码"}};
    for (int row = 0; row < 2; ++row) {
        const QString field = QString::fromUtf16(fields[row].second);
        label(field, QRect(10, 26 + 30 * row, 60, 20), GroupBox2);
        named(new DBEdit(GroupBox2), QString::fromUtf16(fields[row].first), QRect(70, 24 + 30 * row, 134, 22))
            ->setField(m_module.ygzh, field);
    }
    label(u"所属组名"_s, QRect(10, 86, 60, 20), GroupBox2);
    DBComboBox1 = named(new DBComboBox(GroupBox2), u"DBComboBox1"_s, QRect(70, 84, 134, 22));
    DBComboBox1->setField(m_module.ygzh, u"所属组名"_s);
    DBNavigator2 = named(new DBNavigator(allButtons, GroupBox2), u"DBNavigator2"_s, QRect(10, 120, 192, 22));
    DBNavigator2->setDataset(m_module.ygzh);
    connect(DBNavigator2, &DBNavigator::failed, this, [this] { m_module.ShowMessage_jd(u"数据打开失败!"_s); });

    DBGrid1 = named(new QTableView(GroupBox2), u"DBGrid1"_s, QRect(214, 20, 384, 234));
    auto *model = new data::DatasetModel(m_module.ygzh, DBGrid1);
    DBGrid1->setModel(model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // After every reset, only the columns whose header is one of these three stay visible;
    // matching by header text keeps this right whatever the column order.
    connect(model, &QAbstractItemModel::modelReset, DBGrid1, [this, model] {
        const QStringList shown{u"用户名称"_s, u"所属组名"_s, u"查询宽度"_s};
        for (int column = 0; column < model->columnCount(); ++column)
            DBGrid1->setColumnHidden(column, !shown.contains(model->headerData(column, Qt::Horizontal).toString()));
    });
    new CurrentRowLink(DBGrid1, m_module.ygzh);
}

void Tqxglw::FormCreate()
{
    // If `ensureTable` throws, the table list stays empty and the message is shown.
    guarded([this] {
        m_tables.ensureTable();
        get_Data_Tables();
    });
}

void Tqxglw::get_Data_Tables()
{
    // The first table becomes current when there is any.
    lbTables->clear();
    lbTables->addItems(m_tables.allTables());
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
}

void Tqxglw::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // `m_activated` is set before loading, so the automatic load runs once per dialog object;
    // shows from the window system, such as a restore, are skipped, and later reloads come only
    // from "刷新数据".
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        FormActivate();
    }
}

void Tqxglw::FormActivate() { loadAll(); }

void Tqxglw::loadAll()
{
    // The busy cursor lasts for the whole load, failure included, since `guarded` catches inside
    // its scope.
    const platform::BusyCursor busy;
    // Both datasets are opened before the combo box and the trees are filled. Then the node that
    // `fillTree` left current, the last one, is chosen and shown if `chooseGroup` accepts it.
    guarded([this] {
        openzuMing();
        openzhuhu();
        setzmList();
        Create_TreeView_List();
        Create_TreeView_List_zh();
        if (TreeView1->currentItem() && m_rights.chooseGroup(TreeView1->currentItem()->text(0)))
            showGroup();
    });
}

void Tqxglw::openzuMing()
{
    m_rights.openGroups();
    // The position text and boxes show `ygzm`'s row right after opening.
    Edit1->setText(m_rights.groupPosition());
    Set_CheckBox();
    showTitles();
}

void Tqxglw::openzhuhu()
{
    m_rights.openAccounts();
    showTitles();
}

void Tqxglw::showTitles()
{
    GroupBox1->setTitle(u"组账号%1个"_s.arg(m_rights.groupCount()));
    GroupBox2->setTitle(u"用户账号%1个"_s.arg(m_rights.accountCount()));
}

void Tqxglw::setzmList() { DBComboBox1->setEntries(m_rights.groupNames()); }

void Tqxglw::Create_TreeView_List() { fillTree(TreeView1, m_rights.serverGroupNames()); }

void Tqxglw::Create_TreeView_List_zh() { fillTree(TreeView2, m_rights.serverAccountNames()); }

// A box is enabled only when `ygzm` is open, not empty and has a column named like the box's
// caption, and it is ticked only when enabled and that value is true. The spin box gets the
// secrecy value, or 0 when nothing is shown. `setChecked` does not emit `clicked`, so no box
// writes back.
void Tqxglw::Set_CheckBox()
{
    const data::ClientDataset &groups = *m_module.ygzm;
    const bool shown = groups.isOpen() && !groups.isEmpty();
    for (QCheckBox *box : std::as_const(m_checkBoxes)) {
        box->setEnabled(shown && groups.fieldIndex(box->text()) >= 0);
        box->setChecked(box->isEnabled() && groups.fieldValue(box->text()).toBool());
    }
    // Without the blocker, `setValue` would fire `SpinEdit1Change` and write the shown value back
    // into the group.
    const QSignalBlocker blocker(SpinEdit1);
    SpinEdit1->setEnabled(shown);
    SpinEdit1->setValue(shown ? groups.fieldValue(secrecyColumn).toInt() : 0);
}

void Tqxglw::selectGroupNode()
{
    // The match is exact; if nothing matches, the selection stays where `fillTree` left it.
    const auto nodes = TreeView1->findItems(m_rights.currentGroup(), Qt::MatchExactly);
    if (!nodes.isEmpty())
        TreeView1->setCurrentItem(nodes.first());
}

void Tqxglw::showTables()
{
    ListBox2->clear();
    // Replaces the shown list, so unsaved additions or removals for the previous group are gone.
    ListBox2->addItems(m_tables.tablesOf(m_rights.currentGroup()));
}

void Tqxglw::report(const QString &text)
{
    // An empty message means there is nothing to tell.
    if (!text.isEmpty())
        m_module.ShowMessage_jd(text);
}

void Tqxglw::showGroup()
{
    showTables();
    Edit1->setText(m_rights.groupPosition());
    Set_CheckBox();
    if (mayReloadAccounts())
        openzhuhu();
}

// Returns true when `ygzh` has no changes or the prompt is answered no. Otherwise the accounts are
// saved first, and the reload happens only when the outcome is `Saved`, so edited rows stay after
// a failed save.
bool Tqxglw::mayReloadAccounts()
{
    if (!m_rights.accountsChanged() || !m_module.Show_Tishi_windows2(u"账号数据已经修改，是否保存再继续?"_s))
        return true;
    const AccountRights::Save outcome = m_rights.save();
    report(AccountRights::message(outcome));
    return outcome == AccountRights::Save::Saved;
}

void Tqxglw::TreeView1Click()
{
    // The node is read before the step runs; the lambda captures it by reference.
    QTreeWidgetItem *node = TreeView1->currentItem();
    guarded([&] {
        if (node && m_rights.chooseGroup(node->text(0)))
            showGroup();
    });
}

void Tqxglw::TreeView2Click()
{
    if (QTreeWidgetItem *node = TreeView2->currentItem())
        m_rights.chooseAccount(node->text(0));
}

void Tqxglw::DBNavigator1Click()
{
    // After any navigator button, the group panel is redrawn.
    guarded([this] { showGroup(); });
}

void Tqxglw::CheckBoxClick(QCheckBox *box)
{
    guarded([&] {
        // When `m_rights` refuses the value, the boxes are redrawn from the dataset, undoing the
        // tick on screen.
        if (!m_rights.setGroupValue(box->text(), box->isChecked()))
            Set_CheckBox();
    });
}

void Tqxglw::SpinEdit1Change(int value)
{
    guarded([&] {
        // A refused value is replaced by the dataset's value with signals blocked, so this slot
        // does not run again.
        if (!m_rights.setGroupValue(secrecyColumn, value))
            Set_CheckBox();
    });
}

void Tqxglw::lbTablesDblClick()
{
    const QListWidgetItem *item = lbTables->currentItem();
    // A table already in the accessible list is not added twice; the check is an exact text match.
    if (item && ListBox2->findItems(item->text(), Qt::MatchExactly).isEmpty())
        ListBox2->addItem(item->text());
}

// Deleting the item takes it out of the list; with no current item this deletes a null pointer and
// does nothing.
void Tqxglw::ListBox2DblClick() { delete ListBox2->currentItem(); }

// Without a chosen group there is nothing to save. The tables are sent in the order shown, and the
// list is reloaded from the server unless the save reported `Failed`.
void Tqxglw::Button1Click()
{
    const QString group = m_rights.currentGroup();
    if (group.isEmpty())
        return;
    QStringList tables;
    for (int row = 0; row < ListBox2->count(); ++row)
        tables << ListBox2->item(row)->text();
    const TableRights::Save outcome = m_tables.save(group, tables);
    report(TableRights::message(outcome));
    if (outcome != TableRights::Save::Failed)
        guarded([this] { showTables(); });
}

void Tqxglw::SpeedButton1Click()
{
    const platform::BusyCursor busy;
    // The outcome is reported first; the redraw below runs whatever it was.
    report(AccountRights::message(m_rights.save()));
    guarded([this] {
        setzmList();
        showTitles();
        // `fillTree` makes the last node current, so `selectGroupNode` then moves the selection
        // back to the chosen group.
        Create_TreeView_List();
        Create_TreeView_List_zh();
        selectGroupNode();
        Edit1->setText(m_rights.groupPosition());
        Set_CheckBox();
    });
}

// `close` goes through the dialog's reject to `done`, which closes the datasets.
void Tqxglw::SpeedButton2Click() { close(); }

void Tqxglw::SpeedButton3Click() { loadAll(); }

// Only the group tree is rebuilt, and the selection is put back on the chosen group.
void Tqxglw::N1Click()
{
    guarded([this] {
        Create_TreeView_List();
        selectGroupNode();
    });
}

void Tqxglw::N2Click()
{
    guarded([this] { Create_TreeView_List_zh(); });
}

void Tqxglw::done(int result)
{
    // Accept, reject and close all end here, so both datasets are closed before the base class
    // finishes the dialog.
    m_module.ygzm->close();
    m_module.ygzh->close();
    CentredDialog::done(result);
}

} // namespace jianjie::admin::ui
