#pragma once

#include <QByteArray>
#include <QString>

// A template file assembled byte by byte at the offsets of the file layout, independent of
// the record's own writer. Bytes no value is put at hold a pattern, so a reader or writer that
// touches the wrong bytes shows.
class RecordFixture
{
public:
    RecordFixture();

    // Every field of every slot holds an in-range value (see the .cpp for which).
    static RecordFixture typical();

    void putInt32(qsizetype offset, qint32 value);
    void putByte(qsizetype offset, quint8 value);
    // Length byte and GBK bytes; the rest of the slot keeps its pattern.
    void putText(qsizetype offset, const QString &text);
    void putRaw(qsizetype offset, const QByteArray &bytes);

    QByteArray bytes;
};

// Writes bytes to a file, creating its folder; false on any failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
