/*
 * Keeps one column mapping per header row in a list file under the program folder. fileName()
 * derives the file from the header row, so recall() and remember() meet on the same file for the
 * same headers. remember() writes the column count, then the target field of each column. recall()
 * reads that back and matches the fields to the current targets. initial() falls back to
 * ColumnMapping::byName() when nothing usable is stored.
 */
#include "MappingMemory.h"

#include "CellText.h"
#include "ListFile.h"
#include "ProgramDir.h"

#include <QCryptographicHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

using settings::ListFile;
using settings::ProgramDir;

namespace {

const QString folder = u"set"_s;

QString pathOf(const QStringList &headers)
{
    return ProgramDir::path(folder, MappingMemory::fileName(headers));
}

} // namespace

QString MappingMemory::fileName(const QStringList &headers)
{
    QStringList normalised;
    normalised.reserve(headers.size());
    for (const QString &header : headers)
        normalised.append(CellText::header(header).toCaseFolded());
    // SHA-1 over the case-folded, cleaned headers joined by newlines; only the first 16 hex digits
    // go into the name. The newline keeps ["ab","c"] apart from ["a","bc"].
    const QByteArray key = QCryptographicHash::hash(normalised.join(u'\n').toUtf8(), QCryptographicHash::Sha1);
    return u"import-%1.map"_s.arg(QString::fromLatin1(key.toHex().left(16)));
}

std::optional<ColumnMapping> MappingMemory::recall(const QStringList &headers, const QStringList &targets)
{
    // Line 1: the number of entries; then one line per entry, the field or empty.
    const std::optional<QStringList> lines = ListFile::read(pathOf(headers));
    const ColumnMapping byName = ColumnMapping::byName(headers, targets);
    // The stored count must equal byName's column count, and the file must have exactly one line
    // per column after it; any other shape recalls nothing and the caller falls back to byName.
    if (!lines || lines->isEmpty() || lines->first() != QString::number(byName.columnCount())
        || lines->size() != byName.columnCount() + 1)
        return std::nullopt;
    ColumnMapping mapping(headers, targets);
    for (int column = 0; column < mapping.columnCount(); ++column) {
        const QString &field = lines->at(column + 1);
        // An empty line leaves the column as the freshly built mapping has it.
        if (field.isEmpty())
            continue;
        const auto found = std::find_if(targets.begin(), targets.end(), [&field](const QString &target) {
            return target.compare(field, Qt::CaseInsensitive) == 0;
        });
        // Numbers are 1-based positions in `targets`: a stored field matching targets[2] in any
        // letter case gives 3. A field no longer among the targets takes byName's number for the
        // column.
        mapping.setNumber(column, found != targets.end() ? int(found - targets.begin()) + 1 : byName.number(column));
    }
    return mapping;
}

ColumnMapping MappingMemory::initial(const QStringList &headers, const QStringList &targets)
{
    if (std::optional<ColumnMapping> remembered = recall(headers, targets))
        return *std::move(remembered);
    return ColumnMapping::byName(headers, targets);
}

bool MappingMemory::remember(const ColumnMapping &mapping, QString *error)
{
    // The folder must exist before the list file can be written into it.
    if (!ProgramDir::ensureFolder(folder, error))
        return false;
    QStringList lines{QString::number(mapping.columnCount())};
    for (int column = 0; column < mapping.columnCount(); ++column)
        lines.append(mapping.targetOf(column));
    return ListFile::write(pathOf(mapping.headers()), lines, error);
}

} // namespace jianjie::exchange
