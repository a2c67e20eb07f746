#pragma once

class QCoreApplication;

namespace jianjie::app {

// Puts Qt's own texts (the buttons and captions of the file, print, colour and font dialogs,
// the context menus of text boxes) into Chinese, from the translations Qt ships
// (qt6-translations-l10n). Call once, after the application object exists.
class QtTranslations
{
public:
    // False when no Chinese translation of Qt is installed; Qt's texts then stay in English.
    static bool install(QCoreApplication &application);
};

} // namespace jianjie::app
