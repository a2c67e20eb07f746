/*
 * Decides at exit whether unsaved record edits may be dropped, asking the user and saving through
 * the data module.
 */
#include "UnsavedRecords.h"

#include "BusyCursor.h"
#include "DataModule.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

bool UnsavedRecords::settleBeforeExit(data::DataModule &module)
{
    auto &records = *module.khzl;
    if (!records.isOpen())
        return true;
    records.checkBrowseMode();
    if (!records.hasChanges() || !module.confirm(u"名录数据已经修改，是否保存后再退出?"_s))
        return true;
    try {
        platform::BusyCursor busy;
        // A nonzero result from saveDataset counts as a failed save, as an exception does; both
        // lead to the message below.
        if (module.saveDataset(records) == 0)
            return true;
    } catch (const std::exception &) {
    }
    module.showMessage(u"保存数据失败！"_s);
    return false;
}

} // namespace jianjie::app
