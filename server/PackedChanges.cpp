#include "PackedChanges.h"

#include "CellPacket.h"

#include <algorithm>
#include <vector>

namespace jianjie::server {

namespace {

using rpc::CellPacketWriter;

Value valueOf(const rpc::PackedCell &cell)
{
    switch (cell.tag) {
    case CellPacketWriter::Integer: return cell.integer;
    case CellPacketWriter::Real: return cell.real;
    case CellPacketWriter::False: return false;
    case CellPacketWriter::True: return true;
    case CellPacketWriter::Text: return QString::fromUtf8(cell.data, qsizetype(cell.size));
    case CellPacketWriter::DateTime: return DateTimeText{QString::fromUtf8(cell.data, qsizetype(cell.size))};
    case CellPacketWriter::Blob: return QByteArray(cell.data, qsizetype(cell.size));
    default: return std::monostate{};
    }
}

// The last text read in each field. Much of a save's text repeats row after row (who entered
// the rows and when, a province, a status); a repeat shares the string already made.
struct RecentText {
    char tag = CellPacketWriter::Null;
    QByteArrayView bytes;
    Value value;
};

Value valueOf(const rpc::PackedCell &cell, RecentText *recent)
{
    if (cell.tag != CellPacketWriter::Text && cell.tag != CellPacketWriter::DateTime)
        return valueOf(cell);
    const QByteArrayView bytes(cell.data, qsizetype(cell.size));
    if (recent->tag != cell.tag || recent->bytes != bytes)
        *recent = {cell.tag, bytes, valueOf(cell)};
    return recent->value;
}

// Reads one row, its cell count first; `before`, when given, is what a "same" cell stands for.
// A row of another width than the fields is read as it is: the save refuses that row alone.
bool readRow(const char *&p, const char *end, int fieldCount, const ValueRow *before, std::vector<RecentText> &recent,
             ValueRow *row)
{
    rpc::PackedCell cell;
    // No row can hold more cells than the buffer has bytes.
    if (!readCell(p, end, &cell) || cell.tag != CellPacketWriter::Integer || cell.integer < 0 || cell.integer > end - p)
        return false;
    const int cells = int(cell.integer);
    row->reserve(std::min(cells, fieldCount));
    for (int i = 0; i < cells; ++i) {
        if (!readCell(p, end, &cell))
            return false;
        if (cell.tag == CellPacketWriter::Same) {
            if (!before || i >= before->size())
                return false;
            *row << before->at(i);
        } else {
            *row << (i < int(recent.size()) ? valueOf(cell, &recent[size_t(i)]) : valueOf(cell));
        }
    }
    return true;
}

} // namespace

bool readPackedChanges(const std::string &packed, int count, int fieldCount, QList<RowChange> *changes, QString *error)
{
    const char *p = packed.data();
    const char *end = p + packed.size();
    changes->reserve(count);
    // The views point into `packed`, which outlives the reading.
    std::vector<RecentText> recentBefore(size_t(std::max(fieldCount, 0)));
    std::vector<RecentText> recentAfter(recentBefore.size());
    rpc::PackedCell kind;
    for (int index = 0; index < count; ++index) {
        if (!readCell(p, end, &kind) || kind.tag != CellPacketWriter::Integer) {
            *error = QStringLiteral("change %1 is malformed").arg(index);
            return false;
        }
        RowChange change;
        switch (kind.integer) {
        case 0: change.kind = RowChange::Kind::Insert; break;
        case 1: change.kind = RowChange::Kind::Modify; break;
        case 2: change.kind = RowChange::Kind::Delete; break;
        default:
            // A kind this server does not know must not be taken for any other.
            *error = QStringLiteral("unknown change kind %1").arg(kind.integer);
            return false;
        }
        const bool hasBefore = change.kind != RowChange::Kind::Insert;
        const bool hasAfter = change.kind != RowChange::Kind::Delete;
        if ((hasBefore && !readRow(p, end, fieldCount, nullptr, recentBefore, &change.before))
            || (hasAfter
                && !readRow(p, end, fieldCount, hasBefore ? &change.before : nullptr, recentAfter, &change.after))) {
            *error = QStringLiteral("change %1 is malformed").arg(index);
            return false;
        }
        *changes << std::move(change);
    }
    if (p != end) {
        *error = QStringLiteral("more cells than %1 changes").arg(count);
        return false;
    }
    return true;
}

} // namespace jianjie::server
