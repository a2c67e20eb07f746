#pragma once

#include "CommandTable.h"

class QWidget;

namespace jianjie::templates::ui {

class DesignerPage;

// The commands of the settings menu that change the open template: "邮编自动补0",
// "自动设置打印机" and "设置打印自动折行".
platform::ui::CommandTable designerCommands(DesignerPage &designer, QWidget *window);

// The check marks of "自动设置打印机" and "邮编自动补0" show the open template's settings.
void showTemplateChecks(const DesignerPage &designer, QWidget *window);

} // namespace jianjie::templates::ui
