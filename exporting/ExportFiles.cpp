/*
 * Stages the files of one export and gives them their names. addFile makes each file as a hidden
 * temporary beside the chosen path, and commit renames them to their numbered or plain names in
 * order. discard, which the destructor also calls, removes any temporaries still held. The static
 * helpers derive the format, each file's name and the records one file may take from the chosen
 * path and the sheet's size.
 */
#include "ExportFiles.h"

#include "XlsxFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace jianjie::exporting {

namespace {

const QStringList knownExtensions{u".xlsx"_s, u".xls"_s, u".csv"_s};

// Only two extensions come out, so a chosen "list.xls" is written as "list.xlsx".
QString extensionOf(FileFormat format) { return format == FileFormat::Csv ? u".csv"_s : u".xlsx"_s; }

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

QString basePath(const QString &chosenPath)
{
    for (const QString &extension : knownExtensions) {
        if (chosenPath.endsWith(extension, Qt::CaseInsensitive))
            return chosenPath.chopped(extension.size());
    }
    return chosenPath;
}

} // namespace

qint64 ExportFiles::recordsPerFile(int limit)
{
    // One row is the header, which leaves 1,048,575 records: limit 50 gives 500,000, and limit 200
    // or 0 gives 1,048,575.
    const qint64 sheetRecords = XlsxFileWriter::sheetRows - 1;
    return limit > 0 ? std::min(qint64(limit) * 10000, sheetRecords) : sheetRecords;
}

FileFormat ExportFiles::formatOf(const QString &chosenPath)
{
    return chosenPath.endsWith(u".csv"_s, Qt::CaseInsensitive) ? FileFormat::Csv : FileFormat::Xlsx;
}

QString ExportFiles::fileName(const QString &chosenPath, bool numbered, int number)
{
    const QString base = basePath(chosenPath);
    const QString extension = extensionOf(formatOf(chosenPath));
    return numbered ? base + QString::number(number) + extension : base + extension;
}

ExportFiles::ExportFiles(const QString &chosenPath, bool limited)
    : m_chosen(chosenPath), m_limited(limited), m_format(formatOf(chosenPath))
{
}

ExportFiles::~ExportFiles() { discard(); }

QString ExportFiles::addFile()
{
    const QFileInfo chosen(m_chosen);
    // QTemporaryFile fills in XXXXXX, so "out/list.xlsx" is staged as something like
    // "out/.list.xlsx.k3Fz9Q.part", in the same folder as its final name.
    QTemporaryFile file(chosen.absolutePath() + u"/."_s + chosen.fileName() + u".XXXXXX.part"_s);
    // The file must outlive this object so that commit can rename it or discard can remove it.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    m_temporary << file.fileName();
    return file.fileName();
}

bool ExportFiles::commit()
{
    // A single file with no limit keeps the plain name; otherwise every file is numbered from 1,
    // as list1.xlsx and list2.xlsx.
    const bool numbered = m_limited || m_temporary.size() > 1;
    QStringList named;
    for (int i = 0; i < m_temporary.size(); ++i) {
        const QString name = fileName(m_chosen, numbered, i + 1);
        // Temporary files are private to their owner; the exported ones are ordinary files.
        QFile::setPermissions(m_temporary.at(i), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        std::error_code error;
        std::filesystem::rename(fsPath(m_temporary.at(i)), fsPath(name), error);
        // The files already renamed are removed and the rest discarded, so this export leaves no
        // file of its own.
        if (error) {
            for (const QString &done : std::as_const(named))
                QFile::remove(done);
            discard();
            return false;
        }
        named << name;
    }
    // Emptied so that the destructor's discard leaves the named files alone.
    m_temporary.clear();
    m_names = named;
    return true;
}

void ExportFiles::discard()
{
    for (const QString &file : std::as_const(m_temporary))
        QFile::remove(file);
    m_temporary.clear();
}

} // namespace jianjie::exporting
