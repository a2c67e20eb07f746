/*
 * Reads and writes the paper list, the per-paper size files and the default paper name through
 * ListFile in the set folder. Any name that fails FileStem::isValid is refused before a path is
 * built from it. save() and choose() tie size and default together: saving a size also makes that
 * paper the default, so defaultSize() afterwards returns it. add() changes the caller's list only
 * after all its writes succeed.
 */
#include "PaperSizes.h"

#include "FileStem.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Only an optional sign and digits, with whitespace around them, pass the pattern; "12.5", "abc"
// or an empty line give nullopt.
std::optional<int> boxValue(const QString &line)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!integer.match(line).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = line.trimmed().toLongLong(&ok);
    // Digits too many for qlonglong fail toLongLong and are clamped by sign alone: a huge negative
    // gives 0, a huge positive BoxMax.
    if (!ok)
        return line.trimmed().startsWith(u'-') ? 0 : PaperSizes::BoxMax;
    // In range the value is clamped: "12000" gives 9999 and "-5" gives 0.
    return int(std::clamp<qlonglong>(value, 0, PaperSizes::BoxMax));
}

QString badName(const QString &paper)
{
    return QStringLiteral("纸张名称“%1”不能用作文件名").arg(paper);
}

} // namespace

QStringList PaperSizes::builtInNames()
{
    return {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"), QStringLiteral("B5"),
            QStringLiteral("B4"), QStringLiteral("16k"), QStringLiteral("32k")};
}

QString PaperSizes::listPath()
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("paperList"));
}

QString PaperSizes::defaultPath()
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("MorenPaper"));
}

QString PaperSizes::sizePath(const QString &paper)
{
    return ProgramDir::path(QStringLiteral("set"), paper + QStringLiteral(".p"));
}

std::optional<QStringList> PaperSizes::names(QString *error)
{
    return ListFile::read(listPath(), error);
}

std::optional<QSize> PaperSizes::size(const QString &paper, QString *error)
{
    if (!FileStem::isValid(paper)) {
        setError(error, badName(paper));
        return std::nullopt;
    }
    const QString path = sizePath(paper);
    const auto lines = ListFile::read(path, error);
    if (!lines)
        return std::nullopt;
    // value() gives an empty string for a missing line, which fails the pattern, so a file with
    // fewer than two lines is reported as not holding integers.
    const std::optional<int> width = boxValue(lines->value(0));
    const std::optional<int> height = boxValue(lines->value(1));
    if (!width || !height) {
        setError(error, QStringLiteral("%1：宽度和高度应该是整数").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    return QSize(*width, *height);
}

std::optional<QString> PaperSizes::defaultName(QString *error)
{
    return ListFile::readValue(defaultPath(), error);
}

QSize PaperSizes::defaultSize()
{
    const auto paper = defaultName();
    if (!paper)
        return fallbackSize;
    // No default name, a bad name or an unreadable size file all end in fallbackSize; the error
    // text is not kept here.
    return size(*paper).value_or(fallbackSize);
}

bool PaperSizes::save(const QString &paper, QSize size, QString *error)
{
    if (!FileStem::isValid(paper)) {
        setError(error, badName(paper));
        return false;
    }
    if (!ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    // Clamped to 0..BoxMax, the same range size() reads back.
    const QStringList lines{QString::number(std::clamp(size.width(), 0, BoxMax)),
                            QString::number(std::clamp(size.height(), 0, BoxMax))};
    // The default is written only after the size file; a failed size write leaves the previous
    // default.
    return ListFile::write(sizePath(paper), lines, error)
        && ListFile::writeValue(defaultPath(), paper, error);
}

QSize PaperSizes::choose(const QString &paper, QString *error)
{
    // Only a valid name without a size file gets unsizedChoiceSize; an invalid name goes to
    // size(), which sets the bad-name reason and yields fallbackSize.
    if (FileStem::isValid(paper) && !QFileInfo::exists(sizePath(paper))) {
        // The size shows even when it cannot be saved; error says why.
        [[maybe_unused]] const bool saved = save(paper, unsizedChoiceSize, error);
        return unsizedChoiceSize;
    }
    return size(paper, error).value_or(fallbackSize);
}

PaperSizes::Added PaperSizes::add(QStringList &list, const QString &paper, QString *error)
{
    if (paper.isEmpty())
        return Added::Empty;
    if (list.contains(paper))
        return Added::Exists;
    if (!FileStem::isValid(paper)) {
        setError(error, badName(paper));
        return Added::BadName;
    }
    // Works on a copy so `list` is unchanged when a write fails; the folder, the list file and the
    // size file are tried in order, and the first failure stops the rest.
    QStringList longer = list;
    longer.append(paper);
    if (!ProgramDir::ensureFolder(QStringLiteral("set"), error)
        || !ListFile::write(listPath(), longer, error)
        || !ListFile::write(sizePath(paper), {QString::number(newPaperSize.width()),
                                              QString::number(newPaperSize.height())}, error))
        return Added::WriteFailed;
    list = longer;
    return Added::Added;
}

} // namespace jianjie::templates
