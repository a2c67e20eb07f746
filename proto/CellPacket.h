#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <QVariant>

#include <string>

namespace jianjie::rpc {

// Writes result cells into a RowPacket's buffer. Text arrives as UTF-8 straight
// from the database, so no cell is converted twice. A save's changes travel the same way.
class CellPacketWriter {
public:
    // Same: in a changed row's new values only, the field keeps the value it had.
    enum Tag : char { Null = 0, Integer = 1, Real = 2, Text = 3, False = 4, True = 5, DateTime = 6, Blob = 7, Same = 8 };

    void null() { m_buffer.push_back(Null); }
    void same() { m_buffer.push_back(Same); }
    void integer(qint64 value);
    void real(double value);
    void boolean(bool value) { m_buffer.push_back(value ? True : False); }
    void text(const char *utf8, size_t size) { bytes(Text, utf8, size); }
    void dateTime(const char *utf8, size_t size) { bytes(DateTime, utf8, size); }
    // The same from UTF-16, converted straight into the buffer.
    void text(QStringView text) { utf16(Text, text); }
    void dateTime(QStringView text) { utf16(DateTime, text); }
    void blob(const char *data, size_t size) { bytes(Blob, data, size); }

    std::string *buffer() { return &m_buffer; }
    void reserve(size_t size) { m_buffer.reserve(size); }

private:
    void bytes(Tag tag, const char *data, size_t size);
    void utf16(Tag tag, QStringView text);
    std::string m_buffer;
};

// One cell as it lies in a packet: text and bytes point into the packet.
struct PackedCell {
    char tag = CellPacketWriter::Null;
    qint64 integer = 0;
    double real = 0;
    const char *data = nullptr;
    size_t size = 0;
};

// Reads the cell at p and moves p past it; false, with p anywhere, on a malformed cell.
bool readCell(const char *&p, const char *end, PackedCell *cell);

// Reads a RowPacket back into rows of QVariant (qlonglong, double, QString, bool,
// QByteArray; date-time as its text). Returns false on a malformed packet.
bool readCellPacket(const std::string &cells, int rowCount, int columnCount, QList<QList<QVariant>> *rows);

} // namespace jianjie::rpc
