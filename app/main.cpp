/*
 * Starts the program: Chinese fonts and Qt translations first, then the data module and the
 * prompter, then the main window with its login.
 */
#include "CjkFonts.h"
#include "QtTranslations.h"
#include "QtPrompter.h"
#include "DataModule.h"
#include "MainWindow.h"

#include <QApplication>

using namespace jianjie;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    app::CjkFonts::install();
    app::QtTranslations::install(application);

    data::DataModule module;
    platform::QtPrompter prompter;
    // The prompter is a local of main, so the registered instance lives exactly as long as the
    // event loop.
    platform::Prompter::setInstance(&prompter);

    app::ui::MainWindow window(module);
    // The login dialog runs modally here, before the window is maximised; its result is acted on
    // at the window's first activation.
    window.showLogin();
    window.showMaximized();
    window.activateWindow();
    return application.exec();
}
