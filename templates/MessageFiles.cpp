/*
 * Builds each message box's file path from the template name and box number, reads one box's text
 * with a default and two possible sources, and writes all of a template's texts at once. The old
 * and new locations share the file name N-k.留言 and differ only in folder.
 */
#include "MessageFiles.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;

namespace {

QString fileName(const QString &templateName, int k)
{
    return QStringLiteral("%1-%2.留言").arg(templateName).arg(k);
}

} // namespace

QString MessageFiles::path(const QString &templateName, int k)
{
    return ProgramDir::path(QStringLiteral("danju"), fileName(templateName, k));
}

QString MessageFiles::oldPath(const QString &templateName, int k)
{
    return ProgramDir::path(QStringLiteral("set"), fileName(templateName, k));
}

QString MessageFiles::text(const QString &templateName, int k)
{
    QString text = QStringLiteral("留言%1").arg(k);
    // The set file is read first and the danju file second, so the danju text wins when both
    // exist; an unreadable file leaves the earlier text in place.
    for (const QString &file : {oldPath(templateName, k), path(templateName, k)}) {
        if (!QFileInfo(file).isFile())
            continue;
        if (const auto lines = ListFile::read(file))
            text = lines->join(u'\n');
    }
    return text;
}

bool MessageFiles::save(const QString &templateName, const QStringList &texts, QString *error)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The folder is made only when there is something to write; an empty list writes nothing and
    // succeeds.
    if (!texts.isEmpty() && !ProgramDir::ensureFolder(QStringLiteral("danju"), error))
        return false;
    for (int k = 1; k <= texts.size(); ++k) {
        // Every line break style splits the text, so each line becomes one line of the list file.
        if (!ListFile::write(path(templateName, k), texts.at(k - 1).split(lineBreak), error))
            return false;
    }
    return true;
}

} // namespace jianjie::templates

