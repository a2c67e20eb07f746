/*
 * Maps the command "N68" to a handler that shows the record view and, if a record table is open,
 * inserts a new record and runs RecordInputWindow modally on it.
 */
#include "RecordEntryCommands.h"

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

platform::ui::CommandTable recordEntryCommands(data::DataModule &module, std::function<bool()> showRecords,
                                               RecordEntryDesk desk, QWidget *window)
{
    return {
        {u"N68"_s,
         [&module, showRecords, desk, window] {
             if (!showRecords())
                 return;
             RecordInputWindow input(module, desk, window);
             input.startRecord();
             input.exec();
         }},
    };
}

} // namespace jianjie::entry::ui
