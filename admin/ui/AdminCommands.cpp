#include "AdminCommands.h"

#include "ChangePasswordWindow.h"
#include "DataModule.h"
#include "RightsWindow.h"

using namespace Qt::StringLiterals;

namespace jianjie::admin::ui {

platform::ui::CommandTable adminCommands(data::DataModule &module, QWidget *window)
{
    return {
        {u"N41"_s,
         [&module, window] {
             if (!module.right(u"管理员"_s))
                 return;
             RightsWindow rights(module, window);
             rights.exec();
         }},
        // Every user may change their own password; the old one proves it is theirs.
        {u"changeOwnPassword"_s,
         [&module, window] {
             ChangePasswordWindow change(module, window);
             change.exec();
         }},
    };
}

} // namespace jianjie::admin::ui
