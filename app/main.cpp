#include "CjkFonts.h"
#include "QtPrompter.h"
#include "TDataModule1.h"
#include "Tmain.h"

#include <QApplication>

using namespace jianjie;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::CjkFonts::install();

    data::TDataModule1 module;
    platform::QtPrompter prompter;
    platform::Prompter::setInstance(&prompter);

    app::ui::Tmain window(module);
    window.showLogin();
    window.showMaximized();
    window.activateWindow();
    return application.exec();
}
