/*
 * Builds the two exchange commands and the start-up guide step. The import command checks the
 * import right and that a table is open, then asks for a .csv file and runs ImportWindow modally
 * on it. showStoredRows is called only if that window stored at least one row.
 */
#include "ExchangeCommands.h"

#include "DataModule.h"
#include "ImportGuideWindow.h"
#include "ImportWindow.h"
#include "Prompter.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace jianjie::exchange::ui {

namespace {

void importOrderFile(data::DataModule &module, QWidget *window, const std::function<void()> &showStoredRows)
{
    // This is checked before any dialog, so a user without the right never sees the file picker;
    // ImportWindow checks the full set of rights again before storing.
    if (!module.right(u"导入数据"_s)) {
        module.showMessage(u"无权导入数据！"_s);
        return;
    }
    if (module.session().CurrentTable.isEmpty()) {
        module.showMessage(u"请先选择数据表！"_s);
        return;
    }
    const QString file = platform::Prompter::instance().openFileName(u"请选择一个数据库文件"_s, QString(),
                                                                      u"集铺数据文件(*.csv)|*.csv"_s);
    if (file.isEmpty())
        return;
    ImportWindow importWindow(module, file, window);
    importWindow.loadChosenFile();
    importWindow.exec();
    if (importWindow.storedRows() > 0 && showStoredRows)
        showStoredRows();
}

} // namespace

platform::ui::CommandTable exchangeCommands(data::DataModule &module, QWidget *window,
                                            std::function<void()> showStoredRows)
{
    // The lambdas capture module by reference, so the module must outlive the returned table.
    return {
        {u"ACCESS1"_s, [&module, window, showStoredRows] { importOrderFile(module, window, showStoredRows); }},
        {u"N33"_s, [&module, window] { ImportGuideWindow(module, window).exec(); }},
    };
}

void showImportGuideAtStart(data::DataModule &module, QWidget *window)
{
    if (!ImportGuideWindow::showAtStart())
        return;
    // open() instead of exec() keeps start-up from waiting on the guide; WA_DeleteOnClose frees it
    // when it is closed.
    auto *guide = new ImportGuideWindow(module, window);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->open();
}

} // namespace jianjie::exchange::ui
