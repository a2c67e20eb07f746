/*
 * Builds the main menu bar and the tool bar as named, greyed actions. Every menu item and tool
 * button gets an object name that other code finds it by, through findChild or command tables, and
 * starts disabled; their handlers are connected elsewhere. The statistics menu and the combined
 * search item exist but are hidden, and so are the two sort buttons.
 */
#include "MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

// One menu item: its object name, caption, optional shortcut, and whether it carries a check mark.
struct MenuEntry {
    const char16_t *name;
    const char16_t *caption;
    QKeySequence shortcut = {};
    bool checkable = false;
};

// Adds a named menu with its items in the given order and returns it, so a caller can still change
// its visibility.
QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption, std::initializer_list<MenuEntry> entries)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    for (const MenuEntry &entry : entries) {
        QAction *action = menu->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QString::fromUtf16(entry.name));
        action->setShortcut(entry.shortcut);
        action->setCheckable(entry.checkable);
        // Disabled until a command table wires the action.
        action->setEnabled(false);
    }
    return menu;
}

// Three lines of text, flush left, centred or flush right.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    // Draws four lines at y 3, 7, 11 and 15, each of a different length, in a 30 by 20 picture
    // matching the tool bar's icon size.
    QPixmap picture(30, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    const int lengths[] = {24, 14, 20, 12};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        // For the 14-pixel line: flush left starts at x 3, flush right at 27 - 14 = 13 and ends at
        // 27, centred at 15 - 7 = 8 and ends at 22.
        const int left = alignment == Qt::AlignLeft ? 3 : alignment == Qt::AlignRight ? 27 - length : 15 - length / 2;
        painter.drawLine(left, 3 + 4 * i, left + length, 3 + 4 * i);
    }
    return picture;
}

} // namespace

// Each item's object name is what the rights rules and the command tables look it up by; renaming
// one here breaks that lookup.
void MainMenus::build(QMenuBar *bar)
{
    bar->setObjectName(u"MainMenu1"_s);
    addMenu(bar, u"ImportMenu"_s, u"导入数据[&D]"_s,
            {{u"ACCESS1", u"导入集铺订单数据"}, {u"Excel2", u"导出数据到Excel文件(*.xlsx)"}, {u"N34", u"表文件管理"},
             {u"saveAllData", u"保存所有数据"}});
    addMenu(bar, u"EditMenu"_s, u"编辑[&E]"_s,
            {{u"N68", u"输入客户数据", QKeySequence(Qt::CTRL | Qt::Key_I)},
             {u"deleteCurrentRecord", u"删除当前记录数据", QKeySequence(Qt::CTRL | Qt::Key_Y)},
             {u"deleteSelectedRecords", u"删除选中的多条记录"}, {u"deleteAllData", u"删除所有数据"},
             {u"N46", u"修改一列字段内容"}});
    addMenu(bar, u"SearchMenu"_s, u"查询[&S]"_s,
            {{u"single_Field_Search", u"单个字段查询", QKeySequence(Qt::Key_F1)},
             {u"zonghe_Search", u"综合查询", QKeySequence(Qt::Key_F2)},
             {u"showAllData", u"显示所有数据", QKeySequence(Qt::Key_F4)},
             {u"Create_Search_list", u"生成字段数据查询列表"}, {u"N56", u"查询访问记录"}});
    addMenu(bar, u"PrintMenu"_s, u"打印[&P]"_s,
            {{u"N38", u"打印当前快递单"}, {u"N42", u"批量打印快递单"}, {u"printJournal", u"打印记录"}});
    addMenu(bar, u"SettingsMenu"_s, u"设置[&A]"_s,
            {{u"fitColumnWidths", u"调整表格列宽"}, {u"resetColumns", u"初始化显示栏"},
             {u"N01", u"邮编自动补0", {}, true}, {u"N15", u"自动设置打印机", {}, true},
             {u"N20", u"设置打印自动折行"}, {u"setqx", u"设置数据查看权限"}, {u"N41", u"权限管理"}, {u"changeOwnPassword", u"修改密码"},
             {u"N58", u"自动生成省市县市内容"}});
    // An empty statistics menu, kept in the bar but hidden.
    addMenu(bar, u"StatisticsMenu"_s, u"统计[&T]"_s, {})->menuAction()->setVisible(false);
    addMenu(bar, u"HelpMenu"_s, u"帮助[&H]"_s,
            {{u"N33", u"导入集铺数据方法"}, {u"mailSupport", u"向技术支持发邮件"},
             {u"visitSupportSite", u"访问技术支持网站"}, {u"About1", u"关于软件"}});
    // 退出 is an action on the bar itself, not a menu.
    QAction *exit = bar->addAction(u"退出[&X]"_s);
    exit->setObjectName(u"Exit1"_s);
    exit->setEnabled(false);

    // This item is created with the others but stays hidden; findChild relies on the entry just
    // added above.
    bar->findChild<QAction *>(u"zonghe_Search"_s)->setVisible(false);
}

// Fills the tool bar with icon-over-text buttons of the same size, each named like its action.
void MainMenus::buildToolBar(QToolBar *toolBar)
{
    toolBar->setObjectName(u"ToolBar1"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(30, 20));
    toolBar->setMovable(false);

    const QStyle *style = QApplication::style();
    // A button: object name, caption, tooltip, icon, and whether it is shown; shown defaults to
    // true.
    const struct {
        const char16_t *name, *caption, *hint;
        QIcon icon;
        bool shown = true;
    } buttons[] = {
        {u"DinDan_windows", u"预览", u"预览标签", style->standardIcon(QStyle::SP_FileDialogContentsView)},
        {u"SaveButton", u"保存", u"保存数据到服务器", style->standardIcon(QStyle::SP_DialogSaveButton)},
        {u"refreshdata", u"刷新", u"从服务器刷新数据", style->standardIcon(QStyle::SP_BrowserReload)},
        {u"left_qi", u"左齐", u"表格列数据左对齐", alignmentIcon(Qt::AlignLeft)},
        {u"center_qi", u"居中", u"表格列数据居中", alignmentIcon(Qt::AlignHCenter)},
        {u"right_qi", u"右齐", u"表格列数据右对齐", alignmentIcon(Qt::AlignRight)},
        {u"DESC_data", u"降序", u"", style->standardIcon(QStyle::SP_ArrowDown), false},
        {u"ASEC_data", u"升序", u"", style->standardIcon(QStyle::SP_ArrowUp), false},
    };
    for (const auto &button : buttons) {
        QAction *action = toolBar->addAction(button.icon, QString::fromUtf16(button.caption));
        const QString name = QString::fromUtf16(button.name);
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf16(button.hint));
        action->setEnabled(false);
        // The tool button Qt made for the action takes the same object name, so it can be found as
        // a widget too.
        QWidget *widget = toolBar->widgetForAction(action);
        widget->setObjectName(name);
        // 37 by 39 leaves room for the 30 by 20 icon with its caption under it.
        widget->setFixedSize(37, 39);
        action->setVisible(button.shown);
    }
}

} // namespace jianjie::app::ui
