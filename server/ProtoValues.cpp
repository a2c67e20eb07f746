/*
 * Converts between the backend's Value variants and the wire's typed rpc::Cell and rpc::Row
 * messages, and maps field types to their wire enum. Result rows skip typed cells: PacketSink
 * lends a caller's string to a CellPacketWriter while the sink lives, so a cursor's fetchInto
 * appends packed cells straight into the PackedRows buffer and records where each row ends.
 * PackedRows::read fills that buffer in steps of rows, and moveTo hands a prefix of whole rows to
 * an rpc::RowPacket, shifting the offsets of the rows left behind.
 */
#include "ProtoValues.h"

#include <algorithm>
#include <limits>

namespace jianjie::server {

// Each Value alternative sets the matching member of the cell's oneof; monostate becomes an
// explicit null rather than an unset cell, and text goes out as UTF-8.
void toProto(const Value &value, rpc::Cell *cell)
{
    std::visit(
        [cell](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                cell->set_null(true);
            else if constexpr (std::is_same_v<T, qint64>)
                cell->set_integer(v);
            else if constexpr (std::is_same_v<T, double>)
                cell->set_real(v);
            else if constexpr (std::is_same_v<T, QString>)
                cell->set_text(v.toStdString());
            else if constexpr (std::is_same_v<T, bool>)
                cell->set_boolean(v);
            else if constexpr (std::is_same_v<T, DateTimeText>)
                cell->set_datetime(v.text.toStdString());
            else if constexpr (std::is_same_v<T, QByteArray>)
                cell->set_blob(v.constData(), size_t(v.size()));
        },
        value);
}

// An explicit null and a cell with nothing set both read back as monostate.
Value fromProto(const rpc::Cell &cell)
{
    switch (cell.value_case()) {
    case rpc::Cell::kInteger: return qint64(cell.integer());
    case rpc::Cell::kReal: return cell.real();
    case rpc::Cell::kText: return QString::fromStdString(cell.text());
    case rpc::Cell::kBoolean: return cell.boolean();
    case rpc::Cell::kDatetime: return DateTimeText{QString::fromStdString(cell.datetime())};
    case rpc::Cell::kBlob: return QByteArray(cell.blob().data(), qsizetype(cell.blob().size()));
    case rpc::Cell::kNull:
    case rpc::Cell::VALUE_NOT_SET: break;
    }
    return std::monostate{};
}

void toProto(const ValueRow &row, rpc::Row *out)
{
    out->mutable_cells()->Reserve(int(row.size()));
    for (const Value &value : row)
        toProto(value, out->add_cells());
}

ValueRow fromProto(const rpc::Row &row)
{
    ValueRow values;
    values.reserve(row.cells_size());
    for (const rpc::Cell &cell : row.cells())
        values << fromProto(cell);
    return values;
}

// FieldType::Unknown and any value outside the listed cases fall through to FIELD_UNKNOWN.
rpc::FieldType toProto(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return rpc::FIELD_INTEGER;
    case FieldType::Real: return rpc::FIELD_REAL;
    case FieldType::Text: return rpc::FIELD_TEXT;
    case FieldType::Boolean: return rpc::FIELD_BOOLEAN;
    case FieldType::DateTime: return rpc::FIELD_DATETIME;
    case FieldType::Blob: return rpc::FIELD_BLOB;
    case FieldType::Unknown: break;
    }
    return rpc::FIELD_UNKNOWN;
}

// The swap moves the caller's bytes into the writer so new cells land after them; the destructor
// swaps them back, so the caller's string holds the cells again only once the sink is gone.
PacketSink::PacketSink(std::string *cells, std::vector<size_t> *rowEnds) : m_cells(cells), m_rowEnds(rowEnds)
{
    m_writer.buffer()->swap(*m_cells);
}

PacketSink::~PacketSink()
{
    m_writer.buffer()->swap(*m_cells);
}

void PackedRows::read(Cursor &cursor, int maxRows)
{
    // A read that failed half-way leaves no part of a row behind.
    m_cells.resize(m_rowEnds.empty() ? 0 : m_rowEnds.back());
    PacketSink sink(&m_cells, &m_rowEnds);
    // However many rows are asked for, a packet stops at about maxPacketBytes: the client
    // asks again for the rest, and a huge result never sits in the server's memory whole.
    const int wanted = maxRows <= 0 ? std::numeric_limits<int>::max() : maxRows;
    int read = 0;
    // The byte limit is checked only between steps and counts rows packed by earlier calls too, so
    // a packet can pass maxPacketBytes by up to one step of rows.
    while (read < wanted && (m_rowEnds.empty() || m_rowEnds.back() < maxPacketBytes)) {
        int taken = 0;
        // fetchInto reports whether the cursor ran out and sets taken to the rows it wrote, which
        // may be fewer than asked.
        m_atEnd = cursor.fetchInto(std::min(wanted - read, rowsPerStep), sink, &taken);
        read += taken;
        if (m_atEnd)
            break;
    }
}

void PackedRows::moveTo(rpc::RowPacket *packet, int maxRows)
{
    // Example: with 1200 rows held and maxRows 500, rows is 500 and end is m_rowEnds[499], the
    // byte just past the 500th row.
    const int rows = maxRows <= 0 ? count() : std::min(maxRows, count());
    packet->set_row_count(rows);
    const size_t end = rows == 0 ? 0 : m_rowEnds[size_t(rows - 1)];
    // When every row goes, the buffer is swapped into the packet instead of copied, after trimming
    // bytes past the last whole row.
    if (rows == count()) {
        m_cells.resize(end);
        packet->mutable_cells()->swap(m_cells);
        m_cells.clear();
        m_rowEnds.clear();
        return;
    }
    // Otherwise the prefix is copied out and the offsets rebased. Example: ends {100, 250, 400}
    // with rows 1 leave ends {150, 300}.
    packet->set_cells(m_cells.substr(0, end));
    m_cells.erase(0, end);
    m_rowEnds.erase(m_rowEnds.begin(), m_rowEnds.begin() + rows);
    for (size_t &rowEnd : m_rowEnds)
        rowEnd -= end;
}

} // namespace jianjie::server
