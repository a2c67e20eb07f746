#pragma once

#include "Prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <optional>

namespace jianjie::platform {

// A prompter without windows: answers from queues filled beforehand and records every call,
// so a test can check what the user would have been shown and asked. A question nobody
// scripted an answer for and a message nobody read back are reported to the unexpected-call
// handler (tests fail on them); the question is then answered as if its window had been
// closed (no, cancel).
class ScriptedPrompter : public Prompter
{
public:
    // Told what went unexpected, in words; the test main installs one that fails the test.
    using UnexpectedCallHandler = void (*)(const QString &what);
    // Returns the handler installed before.
    static UnexpectedCallHandler setUnexpectedCallHandler(UnexpectedCallHandler handler);

    ScriptedPrompter() = default;
    // Reports the messages nobody read back.
    ~ScriptedPrompter() override;

    enum class Kind { Message, Confirm, Input, OpenFile, SaveFile, Font, Printer };

    // One call with its arguments as text, in parameter order (a font as QFont::toString(),
    // a colour as its #rrggbb name).
    struct Call {
        Kind kind = Kind::Message;
        QStringList args;
        bool operator==(const Call &) const = default;
        QString toString() const;
    };

    void answerConfirm(bool yes);
    void answerInput(const QString &text);
    void cancelInput();
    // An empty name answers as a cancelled dialog.
    void answerOpenFile(const QString &fileName);
    void answerSaveFile(const QString &fileName);
    void answerFont(const FontChoice &choice);
    void cancelFont();
    void answerPrinter(const QString &printerName);
    void cancelPrinter();

    // Scripted answers nobody asked for yet.
    int pendingAnswers() const;

    // Reading the calls back, whole or by kind, counts as having checked them.
    const QList<Call> &calls() const;
    // Texts of the message windows shown, in order.
    QStringList messages() const;
    // Texts of the yes/no questions asked, in order.
    QStringList questions() const;
    // Drops the calls so far, for a test that checks only what follows.
    void clearCalls();

    // Open BusyCursor scopes right now, and how many were ever opened.
    int busyDepth() const { return m_busyDepth; }
    int busyCount() const { return m_busyCount; }

    void showMessage(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputText(const QString &caption, const QString &prompt, const QString &defaultText,
                      bool *ok = nullptr) override;
    QString openFileName(const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter,
                         const QString &defaultSuffix) override;
    FontChoice chooseFont(const FontChoice &initial, bool *ok = nullptr) override;
    QString choosePrinter(const QString &current, bool *ok = nullptr) override;

protected:
    void beginBusy() override;
    void endBusy() override;

private:
    QStringList textsOf(Kind kind) const;
    void record(Kind kind, const QStringList &args);
    // A question with no scripted answer.
    void unanswered(const Call &call);
    template<typename T>
    std::optional<T> takeAnswer(QQueue<std::optional<T>> &queue);

    QList<Call> m_calls;
    // Calls up to here were read back by the test.
    mutable qsizetype m_checkedCalls = 0;
    QQueue<std::optional<bool>> m_confirms;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<std::optional<QString>> m_openFiles;
    QQueue<std::optional<QString>> m_saveFiles;
    QQueue<std::optional<FontChoice>> m_fonts;
    QQueue<std::optional<QString>> m_printers;
    int m_busyDepth = 0;
    int m_busyCount = 0;
};

// Lets Qt Test print a call when a comparison fails.
char *toString(const ScriptedPrompter::Call &call);

} // namespace jianjie::platform
