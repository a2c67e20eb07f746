/*
 * Builds the fixed-size rights dialog by hand with absolute geometry. Its controls are bound to
 * `ygzm` and `ygzh` of the data module, and reads and saves are handed to an AccountRights and a
 * TableRights. The table list is filled in the constructor, but groups and accounts load on the
 * first non-spontaneous show, and reloadAll repeats that load. Choosing a group by tree, navigator
 * or load runs showGroup, which refreshes its tables, position and boxes and reopens the accounts
 * after offering to save unsent account edits. Service failures in these steps are caught by
 * guarded and shown as one message.
 */
#include "RightsWindow.h"

#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBNavigator.h"
#include "DatasetModel.h"
#include "DataModule.h"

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

using entry::ui::CurrentRowLink;
using entry::ui::DBEdit;

namespace {

const QString secrecyColumn = u"查看密级"_s;

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// Returns the widget as its own type so calls can chain, as setField does on a new DBEdit.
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

QTreeWidget *tree(const QString &name, const QString &header, QWidget *parent)
{
    auto *view = named(new QTreeWidget(parent), name, QRect(6, 20, 168, 234));
    view->setHeaderLabel(header);
    view->setRootIsDecorated(false);
    return view;
}

void fillTree(QTreeWidget *view, const QStringList &names)
{
    view->clear();
    for (const QString &name : names)
        view->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    // The last item, not the first, becomes current, and loadAll then chooses that group.
    if (view->topLevelItemCount() > 0)
        view->setCurrentItem(view->topLevelItem(view->topLevelItemCount() - 1));
}

// Both navigators get all eight buttons.
const QList<DBNavigator::Button> allButtons{
    DBNavigator::Button::First,  DBNavigator::Button::Prior,  DBNavigator::Button::Next, DBNavigator::Button::Last,
    DBNavigator::Button::Insert, DBNavigator::Button::Delete, DBNavigator::Button::Post, DBNavigator::Button::Cancel};

} // namespace

RightsWindow::RightsWindow(data::DataModule &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_rights(module)
    , m_tables(module)
{
    buildControls();
    prepare();
}

template<typename Step>
void RightsWindow::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        m_module.showMessage(u"数据打开失败!"_s);
    }
}

void RightsWindow::buildControls()
{
    setObjectName(u"Tqxglw"_s);
    setWindowTitle(u"组权限管理窗口"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(songFont(12));
    setFixedSize(800, 580);

    const std::tuple<const char16_t *, const char16_t *, QRect, void (RightsWindow::*)()> buttons[] = {
        {u"SpeedButton1", u"保存", QRect(4, 4, 60, 26), &RightsWindow::saveAll},
        {u"SpeedButton2", u"返回", QRect(66, 4, 60, 26), &RightsWindow::leave},
        {u"SpeedButton3", u"刷新数据", QRect(128, 4, 72, 26), &RightsWindow::reloadAll},
    };
    for (const auto &[name, caption, geometry, slot] : buttons) {
        auto *button = named(new QPushButton(QString::fromUtf16(caption), this), QString::fromUtf16(name), geometry);
        // Without auto-default, pressing Enter in a field of the dialog does not press one of
        // these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
    }
    auto *hint = named(new QLabel(u"提示：只能给相应的组名设置权限，然后用户属于相应的组就具有那个组的操作权限"_s, this),
                       u"Label1"_s, QRect(210, 4, 586, 26));
    hint->setStyleSheet(u"color: blue"_s);

    groupBox = named(new QGroupBox(u"组账户列表"_s, this), u"GroupBox1"_s, QRect(4, 36, 180, 262));
    groupTree = tree(u"TreeView1"_s, u"组账户列表"_s, groupBox);
    connect(groupTree, &QTreeWidget::itemClicked, this, &RightsWindow::groupNodeClicked);
    auto *accountTreeBox = named(new QGroupBox(u"用户账号"_s, this), u"GroupBox3"_s, QRect(4, 302, 180, 274));
    accountTree = tree(u"TreeView2"_s, u"用户账号"_s, accountTreeBox);
    connect(accountTree, &QTreeWidget::itemClicked, this, &RightsWindow::accountNodeClicked);

    const std::tuple<QTreeWidget *, const char16_t *, const char16_t *, void (RightsWindow::*)()> popups[] = {
        {groupTree, u"N1", u"刷新查询列表", &RightsWindow::refreshGroupTree}, {accountTree, u"N2", u"刷新用户账户", &RightsWindow::refreshAccountTree}};
    for (const auto &[view, name, caption, slot] : popups) {
        auto *action = new QAction(QString::fromUtf16(caption), view);
        action->setObjectName(QString::fromUtf16(name));
        view->addAction(action);
        // ActionsContextMenu shows the view's actions as its right-click menu.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(action, &QAction::triggered, this, slot);
    }

    buildGroupBar(this);
    buildRightsPages(this);
    buildAccountPanel(this);
}

void RightsWindow::buildGroupBar(QWidget *parent)
{
    auto *bar = named(new QWidget(parent), u"Panel2"_s, QRect(190, 36, 606, 34));
    label(u"组名"_s, QRect(8, 8, 30, 20), bar);
    named(new DBEdit(bar), u"DBEdit1"_s, QRect(40, 6, 140, 22))->setField(m_module.ygzm, u"组名"_s);
    // The 管理员 box sits on the group bar and joins m_checkBoxes first, so the list keeps the order
    // of rightColumns.
    auto *administrator = named(new QCheckBox(AccountRights::rightColumns().first(), bar), u"CheckBox1"_s,
                                QRect(190, 6, 70, 22));
    m_checkBoxes << administrator;
    groupNavigator = named(new DBNavigator(allButtons, bar), u"DBNavigator1"_s, QRect(266, 6, 192, 22));
    groupNavigator->setDataset(m_module.ygzm);
    connect(groupNavigator, &DBNavigator::clicked, this, &RightsWindow::groupNavigatorClicked);
    connect(groupNavigator, &DBNavigator::failed, this, [this] { m_module.showMessage(u"数据打开失败!"_s); });
    groupPositionEdit = named(new QLineEdit(bar), u"Edit1"_s, QRect(466, 6, 70, 22));
    groupPositionEdit->setReadOnly(true);
    groupPositionEdit->setAlignment(Qt::AlignCenter);
}

void RightsWindow::buildRightsPages(QWidget *parent)
{
    auto *pages = named(new QTabWidget(parent), u"PageControl1"_s, QRect(190, 74, 606, 236));
    auto *rights = new QWidget;
    rights->setObjectName(u"TabSheet1"_s);
    pages->addTab(rights, u"客户"_s);
    // The other nineteen rights go five to a column, with index i at column i/5 and row i%5; i=7
    // lands at x=156, y=62, named CheckBox9.
    const QStringList columns = AccountRights::rightColumns().mid(1);
    for (int i = 0; i < columns.size(); ++i) {
        const QRect place(10 + (i / 5) * 146, 10 + (i % 5) * 26, 140, 22);
        m_checkBoxes << named(new QCheckBox(columns.at(i), rights), u"CheckBox%1"_s.arg(i + 2), place);
    }
    // Connected after both loops so the 管理员 box is included. clicked is not sent by setChecked, so
    // showRightBoxes never writes back, and each box's caption is the column it writes.
    for (QCheckBox *box : std::as_const(m_checkBoxes))
        connect(box, &QCheckBox::clicked, this, [this, box] { rightBoxClicked(box); });
    label(secrecyColumn, QRect(10, 150, 60, 20), rights);
    secrecyBox = named(new QSpinBox(rights), u"SpinEdit1"_s, QRect(76, 148, 60, 22));
    secrecyBox->setRange(0, 100);
    // valueChanged is also sent by setValue, which is why showRightBoxes blocks this box's
    // signals.
    connect(secrecyBox, &QSpinBox::valueChanged, this, &RightsWindow::secrecyChanged);

    auto *tables = new QWidget;
    tables->setObjectName(u"TabSheet2"_s);
    pages->addTab(tables, u"表文件权限"_s);
    label(u"所有表文件"_s, QRect(10, 4, 200, 18), tables);
    tableList = named(new QListWidget(tables), u"lbTables"_s, QRect(10, 22, 200, 176));
    connect(tableList, &QListWidget::itemDoubleClicked, this, &RightsWindow::addTableRight);
    label(u"可访问表文件"_s, QRect(226, 4, 200, 18), tables);
    rightTableList = named(new QListWidget(tables), u"ListBox2"_s, QRect(226, 22, 200, 176));
    connect(rightTableList, &QListWidget::itemDoubleClicked, this, &RightsWindow::removeTableRight);
    auto *note = named(new QLabel(u"双击鼠标左键可选择和删除"_s, tables), u"Label4"_s, QRect(442, 30, 150, 40));
    note->setWordWrap(true);
    auto *save = named(new QPushButton(u"保存表权限"_s, tables), u"Button1"_s, QRect(442, 168, 100, 28));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &RightsWindow::saveTableRights);
}

void RightsWindow::buildAccountPanel(QWidget *parent)
{
    accountBox = named(new QGroupBox(u"用户账号"_s, parent), u"GroupBox2"_s, QRect(190, 314, 606, 262));
    label(u"用户名称"_s, QRect(10, 26, 60, 20), accountBox);
    named(new DBEdit(accountBox), u"DBEdit2"_s, QRect(70, 24, 134, 22))->setField(m_module.ygzh, u"用户名称"_s);
    // The server never sends a password back: the box takes a new one for the current account,
    // given to it through the server when "保存" is pressed. Others may be looking at the screen.
    label(u"密码"_s, QRect(10, 56, 60, 20), accountBox);
    passwordEdit = named(new QLineEdit(accountBox), u"DBEdit3"_s, QRect(70, 54, 134, 22));
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setPlaceholderText(u"输入新密码"_s);
    // A password typed for one account never goes to another.
    connect(m_module.ygzh, &data::ClientDataset::currentRowChanged, passwordEdit, &QLineEdit::clear);
    connect(m_module.ygzh, &data::ClientDataset::reset, passwordEdit, &QLineEdit::clear);
    label(u"所属组名"_s, QRect(10, 86, 60, 20), accountBox);
    accountGroupBox = named(new DBComboBox(accountBox), u"DBComboBox1"_s, QRect(70, 84, 134, 22));
    accountGroupBox->setField(m_module.ygzh, u"所属组名"_s);
    accountNavigator = named(new DBNavigator(allButtons, accountBox), u"DBNavigator2"_s, QRect(10, 120, 192, 22));
    accountNavigator->setDataset(m_module.ygzh);
    connect(accountNavigator, &DBNavigator::failed, this, [this] { m_module.showMessage(u"数据打开失败!"_s); });

    accountGrid = named(new QTableView(accountBox), u"DBGrid1"_s, QRect(214, 20, 384, 234));
    auto *model = new data::DatasetModel(m_module.ygzh, accountGrid);
    accountGrid->setModel(model);
    // The grid is read-only; rows are edited through the edits, the combo box and the navigator
    // beside it.
    accountGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    accountGrid->verticalHeader()->setDefaultSectionSize(20);
    // On every model reset the columns are hidden again by header text, leaving only 用户名称, 所属组名
    // and 查询宽度.
    connect(model, &QAbstractItemModel::modelReset, accountGrid, [this, model] {
        const QStringList shown{u"用户名称"_s, u"所属组名"_s, u"查询宽度"_s};
        for (int column = 0; column < model->columnCount(); ++column)
            accountGrid->setColumnHidden(column, !shown.contains(model->headerData(column, Qt::Horizontal).toString()));
    });
    new CurrentRowLink(accountGrid, m_module.ygzh);
}

void RightsWindow::prepare()
{
    // If the table check or the table list fails, the message is shown and the list stays empty.
    guarded([this] {
        m_tables.ensureTable();
        fillTableList();
    });
}

void RightsWindow::fillTableList()
{
    tableList->clear();
    tableList->addItems(m_tables.allTables());
    if (tableList->count() > 0)
        tableList->setCurrentRow(0);
}

void RightsWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // Only the first show the program itself causes loads data; shows sent by the window system
    // and later shows do not.
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        firstActivation();
    }
}

void RightsWindow::firstActivation() { loadAll(); }

void RightsWindow::loadAll()
{
    const platform::BusyCursor busy;
    guarded([this] {
        // Groups open before accounts because the account query filters on the current group.
        openGroups();
        openAccounts();
        fillGroupChoices();
        fillGroupTree();
        fillAccountTree();
        // fillTree made the last server group current, so the window opens on that group if ygzm
        // has a row of that name.
        if (groupTree->currentItem() && m_rights.chooseGroup(groupTree->currentItem()->text(0)))
            showGroup();
    });
}

void RightsWindow::openGroups()
{
    m_rights.openGroups();
    groupPositionEdit->setText(m_rights.groupPosition());
    showRightBoxes();
    showTitles();
}

void RightsWindow::openAccounts()
{
    m_rights.openAccounts();
    showTitles();
}

void RightsWindow::showTitles()
{
    groupBox->setTitle(u"组账号%1个"_s.arg(m_rights.groupCount()));
    accountBox->setTitle(u"用户账号%1个"_s.arg(m_rights.accountCount()));
}

void RightsWindow::fillGroupChoices() { accountGroupBox->setEntries(m_rights.groupNames()); }

void RightsWindow::fillGroupTree() { fillTree(groupTree, m_rights.serverGroupNames()); }

void RightsWindow::fillAccountTree() { fillTree(accountTree, m_rights.serverAccountNames()); }

void RightsWindow::showRightBoxes()
{
    const data::ClientDataset &groups = *m_module.ygzm;
    const bool shown = groups.isOpen() && !groups.isEmpty();
    for (QCheckBox *box : std::as_const(m_checkBoxes)) {
        // A box is enabled only when ygzm has a column named by its caption, and a disabled box is
        // shown unchecked.
        box->setEnabled(shown && groups.fieldIndex(box->text()) >= 0);
        box->setChecked(box->isEnabled() && groups.fieldValue(box->text()).toBool());
    }
    // Without the blocker, setValue would fire secrecyChanged and write the shown value back into
    // the row.
    const QSignalBlocker blocker(secrecyBox);
    secrecyBox->setEnabled(shown);
    secrecyBox->setValue(shown ? groups.fieldValue(secrecyColumn).toInt() : 0);
}

void RightsWindow::selectGroupNode()
{
    // An exact text match; with no match the current node stays as it is.
    const auto nodes = groupTree->findItems(m_rights.currentGroup(), Qt::MatchExactly);
    if (!nodes.isEmpty())
        groupTree->setCurrentItem(nodes.first());
}

void RightsWindow::showTables()
{
    rightTableList->clear();
    rightTableList->addItems(m_tables.tablesOf(m_rights.currentGroup()));
}

void RightsWindow::report(const QString &text)
{
    if (!text.isEmpty())
        m_module.showMessage(text);
}

void RightsWindow::showGroup()
{
    showTables();
    groupPositionEdit->setText(m_rights.groupPosition());
    showRightBoxes();
    if (mayReloadAccounts())
        openAccounts();
}

bool RightsWindow::mayReloadAccounts()
{
    // No account changes, or declining the question, reopens the accounts at once; otherwise they
    // reopen only when the save ends in Saved.
    if (!m_rights.accountsChanged() || !m_module.confirm(u"账号数据已经修改，是否保存再继续?"_s))
        return true;
    const AccountRights::Save outcome = m_rights.save();
    report(AccountRights::message(outcome));
    return outcome == AccountRights::Save::Saved;
}

void RightsWindow::groupNodeClicked()
{
    QTreeWidgetItem *node = groupTree->currentItem();
    guarded([&] {
        // The display changes only when a node is current and ygzm has a row of that name.
        if (node && m_rights.chooseGroup(node->text(0)))
            showGroup();
    });
}

void RightsWindow::accountNodeClicked()
{
    // Only rows already in ygzh can be found, so an account outside the open group's accounts is
    // not chosen.
    if (QTreeWidgetItem *node = accountTree->currentItem())
        m_rights.chooseAccount(node->text(0));
}

void RightsWindow::groupNavigatorClicked()
{
    guarded([this] { showGroup(); });
}

void RightsWindow::rightBoxClicked(QCheckBox *box)
{
    guarded([&] {
        // When the post is refused the boxes are redrawn from the row, so they show what it holds.
        if (!m_rights.setGroupValue(box->text(), box->isChecked()))
            showRightBoxes();
    });
}

void RightsWindow::secrecyChanged(int value)
{
    guarded([&] {
        if (!m_rights.setGroupValue(secrecyColumn, value))
            showRightBoxes();
    });
}

void RightsWindow::addTableRight()
{
    const QListWidgetItem *item = tableList->currentItem();
    // A table already in the right list is not added again.
    if (item && rightTableList->findItems(item->text(), Qt::MatchExactly).isEmpty())
        rightTableList->addItem(item->text());
}

// Deleting the item removes it from the list; with no current item nothing is deleted.
void RightsWindow::removeTableRight() { delete rightTableList->currentItem(); }

void RightsWindow::saveTableRights()
{
    const QString group = m_rights.currentGroup();
    // With no current group nothing is saved and nothing is shown.
    if (group.isEmpty())
        return;
    QStringList tables;
    for (int row = 0; row < rightTableList->count(); ++row)
        tables << rightTableList->item(row)->text();
    const TableRights::Save outcome = m_tables.save(group, tables);
    report(TableRights::message(outcome));
    // After a save that reached the server, the list is read back from 表权限.
    if (outcome != TableRights::Save::Failed)
        guarded([this] { showTables(); });
}

void RightsWindow::saveAll()
{
    const platform::BusyCursor busy;
    // The password and account are read before saving because the box is cleared whenever ygzh's
    // current row changes or it resets.
    const QString password = passwordEdit->text();
    // A new account cannot be saved without a password; an existing one keeps its password when
    // the box is empty.
    if (password.isEmpty() && m_rights.currentAccountIsNew()) {
        m_module.showMessage(u"密码不能为空！"_s);
        passwordEdit->setFocus();
        return;
    }
    const QString account = m_rights.currentAccount();
    const AccountRights::Save outcome = m_rights.save();
    report(AccountRights::message(outcome));
    // The password is given only after Saved or Nothing, so it never goes to an account whose row
    // failed to reach the server; Nothing covers typing only a password.
    if (!password.isEmpty() && (outcome == AccountRights::Save::Saved || outcome == AccountRights::Save::Nothing))
        givePassword(account, password);
    // Every display is refreshed whatever the save outcome was.
    guarded([this] {
        fillGroupChoices();
        showTitles();
        fillGroupTree();
        fillAccountTree();
        selectGroupNode();
        groupPositionEdit->setText(m_rights.groupPosition());
        showRightBoxes();
    });
}

void RightsWindow::givePassword(const QString &account, const QString &password)
{
    const data::PasswordChange::Outcome outcome = m_module.setPassword(account, password);
    // The box is cleared only on success, so a refused password stays typed for another try.
    if (outcome == data::PasswordChange::Outcome::Changed)
        passwordEdit->clear();
    else
        m_module.showMessage(data::PasswordChange::message(outcome));
}

void RightsWindow::leave() { close(); }

void RightsWindow::reloadAll() { loadAll(); }

void RightsWindow::refreshGroupTree()
{
    guarded([this] {
        fillGroupTree();
        selectGroupNode();
    });
}

void RightsWindow::refreshAccountTree()
{
    guarded([this] { fillAccountTree(); });
}

void RightsWindow::done(int result)
{
    // accept, reject and the close button all pass through done, so both datasets are closed
    // however the dialog ends.
    m_module.ygzm->close();
    m_module.ygzh->close();
    CentredDialog::done(result);
}

} // namespace jianjie::admin::ui
