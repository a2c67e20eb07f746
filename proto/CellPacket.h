#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <string>

namespace jianjie::rpc {

// Writes result cells into a RowPacket's buffer. Text arrives as UTF-8 straight
// from the database, so no cell is converted twice.
class CellPacketWriter {
public:
    enum Tag : char { Null = 0, Integer = 1, Real = 2, Text = 3, False = 4, True = 5, DateTime = 6, Blob = 7 };

    void null() { m_buffer.push_back(Null); }
    void integer(qint64 value);
    void real(double value);
    void boolean(bool value) { m_buffer.push_back(value ? True : False); }
    void text(const char *utf8, size_t size) { bytes(Text, utf8, size); }
    void dateTime(const char *utf8, size_t size) { bytes(DateTime, utf8, size); }
    void blob(const char *data, size_t size) { bytes(Blob, data, size); }

    std::string *buffer() { return &m_buffer; }
    void reserve(size_t size) { m_buffer.reserve(size); }

private:
    void bytes(Tag tag, const char *data, size_t size);
    std::string m_buffer;
};

// Reads a RowPacket back into rows of QVariant (qlonglong, double, QString, bool,
// QByteArray; date-time as its text). Returns false on a malformed packet.
bool readCellPacket(const std::string &cells, int rowCount, int columnCount, QList<QList<QVariant>> *rows);

} // namespace jianjie::rpc
