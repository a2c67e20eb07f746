#include "UnsavedRecords.h"

#include "BusyCursor.h"
#include "TDataModule1.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

bool UnsavedRecords::settleBeforeExit(data::TDataModule1 &module)
{
    auto &records = *module.khzl;
    if (!records.isOpen())
        return true;
    records.checkBrowseMode();
    if (!records.hasChanges() || !module.Show_Tishi_windows2(u"名录数据已经修改，是否保存后再退出?"_s))
        return true;
    try {
        platform::BusyCursor busy;
        if (module.saveDataset(records) == 0)
            return true;
    } catch (const std::exception &) {
    }
    module.ShowMessage_jd(u"保存数据失败！"_s);
    return false;
}

} // namespace jianjie::app
