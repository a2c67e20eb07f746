/*
 * Connects the main window's table commands and the table list buttons to the table windows and to
 * TableMaintenance. It also keeps the main window's table list and current table consistent after
 * tables change.
 */
#include "TableCommands.h"

#include "ColumnChangeWindow.h"
#include "DataModule.h"
#include "NewTableNameDialog.h"
#include "RecordPage.h"
#include "TableFilesWindow.h"
#include "TableMaintenance.h"
#include "ViewRightsWindow.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

void refreshTableList(data::DataModule &module, records::ui::RecordPage &records, const ShowTables &show)
{
    const QStringList tables = TableMaintenance(module).tables();
    const QString current = module.session().CurrentTable;
    // Exact match; a current table that was dropped falls back to the first one.
    if (tables.contains(current)) {
        show(tables, current);
        return;
    }
    // value(0) gives an empty name when the list is empty, whether no table exists or the server
    // failed. The current table is then cleared instead of opening one.
    const QString first = tables.value(0);
    show(tables, first);
    if (first.isEmpty())
        module.session().CurrentTable.clear();
    else
        records.chooseTable(first);
}

namespace {

void manageTableFiles(data::DataModule &module, records::ui::RecordPage &records, QWidget *window,
                      const ShowTables &show)
{
    // The list is refreshed after the window closes, whatever was done in it.
    TableFilesWindow files(module, [window] { return NewTableNameDialog::ask(window); }, window);
    files.exec();
    refreshTableList(module, records, show);
}

void createTable(data::DataModule &module, records::ui::RecordPage &records, QWidget *window, const ShowTables &show)
{
    // Only a successfully created table refreshes the list.
    if (TableMaintenance(module).createTable([window] { return NewTableNameDialog::ask(window); }))
        refreshTableList(module, records, show);
}

} // namespace

platform::ui::CommandTable tableCommands(data::DataModule &module, records::ui::RecordPage &records, QWidget *window,
                                         ShowTables show)
{
    // The lambdas hold module and records by reference, so both must outlive the returned table.
    return {
        {u"N34"_s, [&module, &records, window, show] { manageTableFiles(module, records, window, show); }},
        {u"N46"_s,
         [&module, &records, window] {
             // The right is checked before opening; the window checks it again on each change.
             if (module.right(u"修改一列字段内容"_s))
                 ColumnChangeWindow(module, records, window).exec();
         }},
        {u"setqx"_s,
         [&module, &records, window] {
             if (module.right(u"管理员"_s))
                 ViewRightsWindow(module, records, window).exec();
         }},
    };
}

void wireTablePanelButtons(QWidget *panel, data::DataModule &module, records::ui::RecordPage &records,
                           QWidget *window, ShowTables show)
{
    const platform::ui::CommandTable buttons{
        {u"BitBtn7"_s, [&module, &records, window, show] { createTable(module, records, window, show); }},
        {u"BitBtn8"_s, [&module, &records, window, show] { manageTableFiles(module, records, window, show); }},
    };
    for (const platform::ui::Command &command : buttons) {
        auto *button = panel->findChild<QPushButton *>(command.name);
        // A missing button stops a debug build; otherwise it is skipped and the other buttons are
        // still wired.
        Q_ASSERT_X(button, "wireTablePanelButtons", qPrintable(command.name));
        if (!button)
            continue;
        button->setEnabled(true);
        // `window` is the connection's context, so the connection is removed when the window is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, window, [run = command.run] { run(); });
    }
}

} // namespace jianjie::tables::ui
