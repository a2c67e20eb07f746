#include "CellPacket.h"

#include <cstring>

namespace jianjie::rpc {

namespace {

void appendVarint(std::string &out, quint64 value)
{
    while (value >= 0x80) {
        out.push_back(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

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

void CellPacketWriter::bytes(Tag tag, const char *data, size_t size)
{
    m_buffer.push_back(tag);
    appendVarint(m_buffer, size);
    m_buffer.append(data, size);
}

bool readCellPacket(const std::string &cells, int rowCount, int columnCount, QList<QList<QVariant>> *rows)
{
    const char *p = cells.data();
    const char *end = p + cells.size();
    rows->reserve(rows->size() + rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QList<QVariant> row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            if (p >= end)
                return false;
            const char tag = *p++;
            switch (tag) {
            case CellPacketWriter::Null:
                row.append(QVariant());
                break;
            case CellPacketWriter::Integer:
            case CellPacketWriter::Real: {
                if (end - p < 8)
                    return false;
                if (tag == CellPacketWriter::Integer) {
                    qint64 v;
                    std::memcpy(&v, p, 8);
                    row.append(QVariant(qlonglong(v)));
                } else {
                    double v;
                    std::memcpy(&v, p, 8);
                    row.append(QVariant(v));
                }
                p += 8;
                break;
            }
            case CellPacketWriter::False:
            case CellPacketWriter::True:
                row.append(QVariant(tag == CellPacketWriter::True));
                break;
            case CellPacketWriter::Text:
            case CellPacketWriter::DateTime:
            case CellPacketWriter::Blob: {
                quint64 size = 0;
                if (!readVarint(p, end, &size) || size > quint64(end - p))
                    return false;
                if (tag == CellPacketWriter::Blob)
                    row.append(QVariant(QByteArray(p, qsizetype(size))));
                else
                    row.append(QVariant(QString::fromUtf8(p, qsizetype(size))));
                p += size;
                break;
            }
            default:
                return false;
            }
        }
        rows->append(std::move(row));
    }
    return p == end;
}

} // namespace jianjie::rpc
