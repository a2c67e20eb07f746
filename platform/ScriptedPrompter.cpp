/*
 * A prompter that answers from queues filled in advance and records every call for later checks.
 * Each question records its call, then takes the next answer from its own queue; an empty queue
 * reports the call as unanswered and gives the cancel result. Reading calls, messages or questions
 * marks all calls so far as checked, and the destructor reports messages recorded after the last
 * check. Unexpected calls go to the handler set through setUnexpectedCallHandler, or to qWarning
 * when none is set.
 */
#include "ScriptedPrompter.h"

#include "FileFilter.h"

#include <QByteArray>

#include <utility>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

namespace {

QString kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message: return u"Message"_s;
    case ScriptedPrompter::Kind::Confirm: return u"Confirm"_s;
    case ScriptedPrompter::Kind::Input: return u"Input"_s;
    case ScriptedPrompter::Kind::OpenFile: return u"OpenFile"_s;
    case ScriptedPrompter::Kind::SaveFile: return u"SaveFile"_s;
    case ScriptedPrompter::Kind::Font: return u"Font"_s;
    case ScriptedPrompter::Kind::Printer: return u"Printer"_s;
    }
    return {};
}

// Shared by every ScriptedPrompter, not kept per instance.
ScriptedPrompter::UnexpectedCallHandler unexpectedCallHandler = nullptr;

void reportUnexpected(const QString &what)
{
    if (unexpectedCallHandler)
        unexpectedCallHandler(what);
    else
        qWarning("%s", qUtf8Printable(what));
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

// A message "hi" reads Message("hi"); arguments are wrapped in quotes but not escaped.
QString ScriptedPrompter::Call::toString() const
{
    QStringList quoted;
    for (const QString &arg : args)
        quoted << u'"' + arg + u'"';
    return kindName(kind) + u'(' + quoted.join(u", "_s) + u')';
}

ScriptedPrompter::UnexpectedCallHandler ScriptedPrompter::setUnexpectedCallHandler(UnexpectedCallHandler handler)
{
    // Returns the handler set before, so a caller can put it back.
    return std::exchange(unexpectedCallHandler, handler);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Only messages are reported here; a question without an answer was already reported when it
    // was asked.
    for (qsizetype i = m_checkedCalls; i < m_calls.size(); ++i) {
        if (m_calls.at(i).kind == Kind::Message)
            reportUnexpected(u"message nobody checked: "_s + m_calls.at(i).toString());
    }
}

char *toString(const ScriptedPrompter::Call &call)
{
    // The qstrdup copy belongs to the caller, who frees it with delete[].
    return qstrdup(call.toString().toUtf8().constData());
}

void ScriptedPrompter::answerConfirm(bool yes)
{
    m_confirms.enqueue(yes);
}

void ScriptedPrompter::answerInput(const QString &text)
{
    m_inputs.enqueue(text);
}

void ScriptedPrompter::cancelInput()
{
    // nullopt in a queue stands for a cancelled dialog.
    m_inputs.enqueue(std::nullopt);
}

void ScriptedPrompter::answerOpenFile(const QString &fileName)
{
    m_openFiles.enqueue(fileName);
}

void ScriptedPrompter::answerSaveFile(const QString &fileName)
{
    m_saveFiles.enqueue(fileName);
}

void ScriptedPrompter::answerFont(const FontChoice &choice)
{
    m_fonts.enqueue(choice);
}

void ScriptedPrompter::cancelFont()
{
    m_fonts.enqueue(std::nullopt);
}

void ScriptedPrompter::answerPrinter(const QString &printerName)
{
    m_printers.enqueue(printerName);
}

void ScriptedPrompter::cancelPrinter()
{
    m_printers.enqueue(std::nullopt);
}

int ScriptedPrompter::pendingAnswers() const
{
    // Counts the answers not yet taken across all six queues; nonzero after a scenario means some
    // scripted answers were never asked for.
    return int(m_confirms.size() + m_inputs.size() + m_openFiles.size() + m_saveFiles.size()
               + m_fonts.size() + m_printers.size());
}

const QList<ScriptedPrompter::Call> &ScriptedPrompter::calls() const
{
    // Marks every call recorded so far as checked, though the method is const.
    m_checkedCalls = m_calls.size();
    return m_calls;
}

QStringList ScriptedPrompter::textsOf(Kind kind) const
{
    m_checkedCalls = m_calls.size();
    QStringList texts;
    for (const Call &call : m_calls) {
        if (call.kind == kind)
            texts << call.args.value(0);
    }
    return texts;
}

QStringList ScriptedPrompter::messages() const
{
    return textsOf(Kind::Message);
}

QStringList ScriptedPrompter::questions() const
{
    return textsOf(Kind::Confirm);
}

void ScriptedPrompter::clearCalls()
{
    // The checked mark is reset too, so it never points past the end of the list.
    m_calls.clear();
    m_checkedCalls = 0;
}

void ScriptedPrompter::record(Kind kind, const QStringList &args)
{
    m_calls.append({kind, args});
}

void ScriptedPrompter::unanswered(const Call &call)
{
    reportUnexpected(u"question nobody scripted an answer for: "_s + call.toString());
}

void ScriptedPrompter::showMessage(const QString &text)
{
    record(Kind::Message, {text});
}

template<typename T>
std::optional<T> ScriptedPrompter::takeAnswer(QQueue<std::optional<T>> &queue)
{
    if (queue.isEmpty()) {
        // The call was recorded just before, so last() is the call left without an answer.
        unanswered(m_calls.last());
        return std::nullopt;
    }
    return queue.dequeue();
}

bool ScriptedPrompter::confirm(const QString &text)
{
    record(Kind::Confirm, {text});
    // No scripted answer reads as no, as closing the real yes/no window does.
    return takeAnswer(m_confirms).value_or(false);
}

QString ScriptedPrompter::inputText(const QString &caption, const QString &prompt,
                                    const QString &defaultText, bool *ok)
{
    record(Kind::Input, {caption, prompt, defaultText});
    const std::optional<QString> answer = takeAnswer(m_inputs);
    setOk(ok, answer.has_value());
    return answer.value_or(QString());
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &folder,
                                       const QString &filter)
{
    record(Kind::OpenFile, {caption, folder, filter});
    return takeAnswer(m_openFiles).value_or(QString());
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &folder,
                                       const QString &filter, const QString &defaultSuffix)
{
    record(Kind::SaveFile, {caption, folder, filter, defaultSuffix});
    const QString answer = takeAnswer(m_saveFiles).value_or(QString());
    // The scripted name gets the default suffix as the save dialog would add it; an empty answer
    // stays empty and means cancelled.
    return answer.isEmpty() ? answer : FileFilter::withDefaultSuffix(answer, defaultSuffix);
}

FontChoice ScriptedPrompter::chooseFont(const FontChoice &initial, bool *ok)
{
    record(Kind::Font, {initial.font.toString(), initial.color.name()});
    const std::optional<FontChoice> answer = takeAnswer(m_fonts);
    setOk(ok, answer.has_value());
    // A cancel returns the initial choice with *ok false, as the interface asks.
    return answer.value_or(initial);
}

QString ScriptedPrompter::choosePrinter(const QString &current, bool *ok)
{
    record(Kind::Printer, {current});
    const std::optional<QString> answer = takeAnswer(m_printers);
    setOk(ok, answer.has_value());
    return answer.value_or(QString());
}

void ScriptedPrompter::beginBusy()
{
    // m_busyDepth follows nesting and is back to 0 after balanced calls; m_busyCount only grows,
    // counting every busy scope begun.
    ++m_busyDepth;
    ++m_busyCount;
}

void ScriptedPrompter::endBusy()
{
    --m_busyDepth;
}

} // namespace jianjie::platform
