#include "ScriptedPrompter.h"

#include "FileFilter.h"

#include <QByteArray>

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

template<typename T>
std::optional<T> takeAnswer(QQueue<std::optional<T>> &queue)
{
    return queue.isEmpty() ? std::nullopt : queue.dequeue();
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

QString ScriptedPrompter::Call::toString() const
{
    QStringList quoted;
    for (const QString &arg : args)
        quoted << u'"' + arg + u'"';
    return kindName(kind) + u'(' + quoted.join(u", "_s) + u')';
}

char *toString(const ScriptedPrompter::Call &call)
{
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
    return int(m_confirms.size() + m_inputs.size() + m_openFiles.size() + m_saveFiles.size()
               + m_fonts.size() + m_printers.size());
}

QStringList ScriptedPrompter::textsOf(Kind kind) const
{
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
    m_calls.clear();
}

void ScriptedPrompter::showMessage(const QString &text)
{
    m_calls.append({Kind::Message, {text}});
}

bool ScriptedPrompter::confirm(const QString &text)
{
    m_calls.append({Kind::Confirm, {text}});
    return !m_confirms.isEmpty() && m_confirms.dequeue();
}

QString ScriptedPrompter::inputText(const QString &caption, const QString &prompt,
                                    const QString &defaultText, bool *ok)
{
    m_calls.append({Kind::Input, {caption, prompt, defaultText}});
    const std::optional<QString> answer = takeAnswer(m_inputs);
    setOk(ok, answer.has_value());
    return answer.value_or(QString());
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &folder,
                                       const QString &filter)
{
    m_calls.append({Kind::OpenFile, {caption, folder, filter}});
    return m_openFiles.isEmpty() ? QString() : m_openFiles.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &folder,
                                       const QString &filter, const QString &defaultSuffix)
{
    m_calls.append({Kind::SaveFile, {caption, folder, filter, defaultSuffix}});
    return m_saveFiles.isEmpty() ? QString()
                                 : FileFilter::withDefaultSuffix(m_saveFiles.dequeue(), defaultSuffix);
}

FontChoice ScriptedPrompter::chooseFont(const FontChoice &initial, bool *ok)
{
    m_calls.append({Kind::Font, {initial.font.toString(), initial.color.name()}});
    const std::optional<FontChoice> answer = takeAnswer(m_fonts);
    setOk(ok, answer.has_value());
    return answer.value_or(initial);
}

QString ScriptedPrompter::choosePrinter(const QString &current, bool *ok)
{
    m_calls.append({Kind::Printer, {current}});
    const std::optional<QString> answer = takeAnswer(m_printers);
    setOk(ok, answer.has_value());
    return answer.value_or(QString());
}

void ScriptedPrompter::beginBusy()
{
    ++m_busyDepth;
    ++m_busyCount;
}

void ScriptedPrompter::endBusy()
{
    --m_busyDepth;
}

} // namespace jianjie::platform
