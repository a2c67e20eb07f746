/*
 * Encodes result cells into a byte string and reads them back. Each cell is a one-byte tag
 * followed by nothing (null, the booleans, Same), by 8 raw bytes (integer, real), or by a varint
 * length and that many bytes (text, date-time, blob). CellPacketWriter appends cells row by row,
 * column by column. readCellPacket walks the same order with readCell, whose text and blob
 * pointers point into the packet until every row and column is read.
 */
#include "CellPacket.h"

#include <cstring>

namespace jianjie::rpc {

namespace {

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 (0x12C)
// becomes 0xAC 0x02.
void appendVarint(std::string &out, quint64 value)
{
    while (value >= 0x80) {
        out.push_back(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

// Undoes appendVarint and moves p past the bytes read. It returns false, leaving value unset, when
// the input ends first or ten bytes (shifts 0 to 63) all carry the high bit.
bool readVarint(const char *&p, const char *end, quint64 *value)
{
    quint64 result = 0;
    for (int shift = 0; shift < 64 && p < end; shift += 7) {
        const auto byte = quint8(*p++);
        result |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            *value = result;
            return true;
        }
    }
    return false;
}

} // namespace

// The tag, then the 8 bytes of value in this machine's byte order, which readCell copies back
// unchanged.
void CellPacketWriter::integer(qint64 value)
{
    m_buffer.push_back(Integer);
    m_buffer.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void CellPacketWriter::real(double value)
{
    m_buffer.push_back(Real);
    m_buffer.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Tag, varint size, then the bytes; an empty value is just the tag and a 0 byte.
void CellPacketWriter::bytes(Tag tag, const char *data, size_t size)
{
    m_buffer.push_back(tag);
    appendVarint(m_buffer, size);
    m_buffer.append(data, size);
}

// Two passes over the UTF-16 units: the first counts the UTF-8 length so the varint prefix can
// come first, the second writes into the space opened by resize. For example, "aé€" counts 1+2+3 =
// 6 bytes.
void CellPacketWriter::utf16(Tag tag, QStringView text)
{
    // Sized first, so the text is encoded once, in place.
    size_t size = 0;
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (!QChar::isSurrogate(c)) {
            size += 3;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(units[i + 1])) {
            size += 4;
            ++i;
        } else {
            // A lone surrogate goes as Qt writes it.
            const QByteArray bytes = text.toUtf8();
            // Nothing has been appended yet, so the fallback writes Qt's whole conversion with its
            // own size and the count so far is dropped.
            return CellPacketWriter::bytes(tag, bytes.constData(), size_t(bytes.size()));
        }
    }
    m_buffer.push_back(tag);
    appendVarint(m_buffer, size);
    const size_t at = m_buffer.size();
    m_buffer.resize(at + size);
    auto *out = reinterpret_cast<unsigned char *>(m_buffer.data() + at);
    for (qsizetype i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xc0 | (c >> 6));
        } else {
            if (QChar::isHighSurrogate(c)) {
                // The first pass has shown that a low surrogate follows here, so units[++i] stays
                // inside the text.
                c = QChar::surrogateToUcs4(char16_t(c), units[++i]);
                *out++ = static_cast<unsigned char>(0xf0 | (c >> 18));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3f));
            } else {
                *out++ = static_cast<unsigned char>(0xe0 | (c >> 12));
            }
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
        }
        *out++ = static_cast<unsigned char>(0x80 | (c & 0x3f));
    }
}

// Returns false when p is already at end or the tag is unknown.
bool readCell(const char *&p, const char *end, PackedCell *cell)
{
    if (p >= end)
        return false;
    cell->tag = *p++;
    switch (cell->tag) {
    case CellPacketWriter::Null:
    case CellPacketWriter::False:
    case CellPacketWriter::True:
    case CellPacketWriter::Same:
        return true;
    case CellPacketWriter::Integer:
    case CellPacketWriter::Real:
        // Both fixed-size cells need all 8 bytes left.
        if (end - p < 8)
            return false;
        if (cell->tag == CellPacketWriter::Integer)
            std::memcpy(&cell->integer, p, 8);
        else
            std::memcpy(&cell->real, p, 8);
        p += 8;
        return true;
    case CellPacketWriter::Text:
    case CellPacketWriter::DateTime:
    case CellPacketWriter::Blob: {
        quint64 size = 0;
        // The whole length must be left, so data never points past end.
        if (!readVarint(p, end, &size) || size > quint64(end - p))
            return false;
        cell->data = p;
        cell->size = size_t(size);
        p += size;
        return true;
    }
    default:
        return false;
    }
}

// Rows are appended after any already in rows; on failure the complete rows read so far stay, and
// the partial one is dropped.
bool readCellPacket(const std::string &cells, int rowCount, int columnCount, QList<QList<QVariant>> *rows)
{
    const char *p = cells.data();
    const char *end = p + cells.size();
    rows->reserve(rows->size() + rowCount);
    PackedCell cell;
    for (int r = 0; r < rowCount; ++r) {
        QList<QVariant> row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            if (!readCell(p, end, &cell))
                return false;
            // A Same cell passes readCell but reaches the default case here and fails the packet.
            switch (cell.tag) {
            case CellPacketWriter::Null:
                row.append(QVariant());
                break;
            case CellPacketWriter::Integer:
                row.append(QVariant(qlonglong(cell.integer)));
                break;
            case CellPacketWriter::Real:
                row.append(QVariant(cell.real));
                break;
            case CellPacketWriter::False:
            case CellPacketWriter::True:
                row.append(QVariant(cell.tag == CellPacketWriter::True));
                break;
            case CellPacketWriter::Blob:
                row.append(QVariant(QByteArray(cell.data, qsizetype(cell.size))));
                break;
            case CellPacketWriter::Text:
            case CellPacketWriter::DateTime:
                row.append(QVariant(QString::fromUtf8(cell.data, qsizetype(cell.size))));
                break;
            default:
                return false;
            }
        }
        rows->append(std::move(row));
    }
    // Bytes left after the last column also make the packet malformed.
    return p == end;
}

} // namespace jianjie::rpc
