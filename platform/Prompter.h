#pragma once

#include "FontChoice.h"

#include <QString>

namespace jianjie::platform {

class BusyCursor;

// Everything the program asks or tells the user in a small window: messages, yes/no
// questions, the input box and the file, font and printer dialogs. Core code reaches the
// installed one through instance(), so it never needs a window of its own. GUI thread only.
class Prompter
{
public:
    Prompter() = default;
    Prompter(const Prompter &) = delete;
    Prompter &operator=(const Prompter &) = delete;
    // A prompter that is still installed uninstalls itself.
    virtual ~Prompter();

    // The installed prompter; using none is a programming error and aborts.
    static Prompter &instance();
    static bool hasInstance();
    // Returns the one installed before; nullptr uninstalls.
    static Prompter *setInstance(Prompter *prompter);

    // The message window; returns when it is closed. "\r" in the text breaks the line.
    virtual void showMessage(const QString &text) = 0;
    // The yes/no window; true only for 是, so closing it answers no.
    virtual bool confirm(const QString &text) = 0;
    // The input box; on cancel the result is empty and *ok false.
    virtual QString inputText(const QString &caption, const QString &prompt,
                              const QString &defaultText, bool *ok = nullptr) = 0;
    // File dialogs; an empty result means cancelled. `filter` is written as the windows quote
    // it, description and pattern pairs joined by "|" (see FileFilter).
    virtual QString openFileName(const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // `defaultSuffix` ("xls" or "*.xls") is added when the typed name has none.
    virtual QString saveFileName(const QString &caption, const QString &folder,
                                 const QString &filter, const QString &defaultSuffix) = 0;
    // On cancel returns `initial` and *ok false.
    virtual FontChoice chooseFont(const FontChoice &initial, bool *ok = nullptr) = 0;
    // The printer set-up dialog opened on `current` (empty: the default printer); returns the
    // printer chosen, or empty and *ok false on cancel.
    virtual QString choosePrinter(const QString &current, bool *ok = nullptr) = 0;

protected:
    // Paired calls, nested as BusyCursor scopes nest.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;

private:
    friend class BusyCursor;
};

} // namespace jianjie::platform
