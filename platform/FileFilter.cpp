/*
 * Converts "|"-joined description and pattern pairs into Qt name filters and normalises default
 * suffixes for save dialogs.
 */
#include "FileFilter.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

namespace {

QStringList pairPatterns(const QString &text)
{
    static const QRegularExpression separators(u"\\s*;\\s*"_s);
    // " *.csv ; *.txt " gives *.csv and *.txt; a blank half gives *, so that pair shows every
    // file.
    QStringList patterns = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (patterns.isEmpty())
        patterns << u"*"_s;
    return patterns;
}

// The patterns a description already lists in its closing brackets, split as Qt splits them
// (on spaces only, so "(*.jpg,*.bmp)" is one pattern that matches nothing).
QStringList describedPatterns(const QString &description)
{
    if (!description.endsWith(u')'))
        return {};
    const qsizetype open = description.lastIndexOf(u'(');
    if (open < 0)
        return {};
    // Takes the text between the last "(" and the closing ")": "数据(*.csv *.txt)" gives *.csv and
    // *.txt.
    return description.mid(open + 1, description.size() - open - 2).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QStringList FileFilter::nameFilters(const QString &pairs)
{
    QStringList filters;
    if (pairs.isEmpty())
        return filters;
    const QStringList parts = pairs.split(u'|');
    // Parts are read two at a time; an odd last part is a description with no patterns, and
    // pairPatterns gives it *.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QStringList patterns = pairPatterns(i + 1 < parts.size() ? parts.at(i + 1) : QString());
        const QString joined = patterns.join(u' ');
        if (description.isEmpty())
            filters << joined;
        else if (describedPatterns(description) == patterns)
            filters << description;
        else
            filters << description + u" ("_s + joined + u')';
    }
    return filters;
}

QString FileFilter::bareSuffix(const QString &suffix)
{
    QString bare = suffix.trimmed();
    // Removes every leading "*" and ".", so "**.xls" also gives xls.
    while (bare.startsWith(u'*') || bare.startsWith(u'.'))
        bare.remove(0, 1);
    return bare;
}

QString FileFilter::withDefaultSuffix(const QString &fileName, const QString &suffix)
{
    const QString bare = bareSuffix(suffix);
    // A name that already has a suffix is kept, even when that suffix differs from the default.
    if (fileName.isEmpty() || bare.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + bare;
}

} // namespace jianjie::platform
