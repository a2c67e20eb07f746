#include "RecordFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QtEndian>

RecordFixture::RecordFixture()
    : bytes(19448, '\0')
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + 7) & 0xff);
}

void RecordFixture::putInt32(qsizetype offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

void RecordFixture::putByte(qsizetype offset, quint8 value)
{
    bytes[offset] = char(value);
}

void RecordFixture::putText(qsizetype offset, const QString &text)
{
    QStringEncoder encoder("GBK");
    const QByteArray gbk = encoder.encode(text);
    putByte(offset, quint8(gbk.size()));
    putRaw(offset + 1, gbk);
}

void RecordFixture::putRaw(qsizetype offset, const QByteArray &raw)
{
    bytes.replace(offset, raw.size(), raw);
}

// Slot k (1..60, or 1..30 for the message boxes) holds values made from k:
//   recipient k: position (10k, 10k+1), field "收件字段k", font 宋体 size k+5 colour (k, k+1, k+2),
//                wrap (10k, k), alignment 左齐/居中/右齐 by k mod 3;
//   sender k:    position (20k, 20k+1), field "寄件字段k", font 黑体 size k+6 colour (k+3, k+4, k+5),
//                wrap (20k, -k);
//   message k:   position (5k, 5k+2), size (100+k, 40+k), font 楷体 size k+8 colour (2k, 3k, 4k).
RecordFixture RecordFixture::typical()
{
    RecordFixture f;
    const QStringList alignments{QStringLiteral("左齐"), QStringLiteral("居中"), QStringLiteral("右齐")};
    auto putFont = [&f](qsizetype at, const QString &face, int size, int r, int g, int b) {
        f.putText(at, face);
        f.putInt32(at + 24, size);
        f.putInt32(at + 32, r);
        f.putInt32(at + 36, g);
        f.putInt32(at + 40, b);
    };
    for (int k = 1; k <= 60; ++k) {
        const int i = k - 1;
        f.putInt32(0 + i * 8, 10 * k);
        f.putInt32(4 + i * 8, 10 * k + 1);
        f.putText(480 + i * 31, QStringLiteral("收件字段%1").arg(k));
        f.putInt32(2344 + i * 8, 20 * k);
        f.putInt32(2348 + i * 8, 20 * k + 1);
        f.putText(2824 + i * 31, QStringLiteral("寄件字段%1").arg(k));
        putFont(4688 + i * 44, QStringLiteral("宋体"), k + 5, k, k + 1, k + 2);
        putFont(7328 + i * 44, QStringLiteral("黑体"), k + 6, k + 3, k + 4, k + 5);
        f.putInt32(15968 + i * 8, 10 * k);
        f.putInt32(15972 + i * 8, k);
        f.putInt32(16448 + i * 8, 20 * k);
        f.putInt32(16452 + i * 8, -k);
        f.putText(16928 + i * 21, alignments.at(k % 3));
    }
    f.putInt32(2340, 12);
    f.putInt32(4684, 7);
    f.putInt32(10000, 15);
    f.putInt32(10004, -25);
    f.putByte(10096, 1);
    f.putInt32(10128, 2300);
    f.putInt32(10132, 1270);
    f.putInt32(10344, 1);
    // Recipient postal row, then the sender's.
    f.putInt32(10348, 300);
    f.putInt32(10352, 200);
    f.putText(10356, QStringLiteral("邮政编码"));
    putFont(10380, QStringLiteral("宋体"), 16, 200, 0, 0);
    f.putInt32(10424, 40);
    f.putInt32(10428, 420);
    f.putText(10432, QStringLiteral("寄件邮编"));
    putFont(10456, QStringLiteral("仿宋"), 12, 0, 0, 200);
    f.putInt32(10500, 70);
    f.putInt32(10512, 45);
    f.putInt32(10516, 90);
    f.putInt32(10536, 480);
    f.putInt32(10540, 83);
    f.putInt32(10552, 700);
    f.putInt32(10556, 20);
    f.putInt32(10560, 64);
    f.putInt32(10564, 48);
    f.putByte(13686, 1);
    for (int k = 1; k <= 30; ++k) {
        const int i = k - 1;
        putFont(13688 + i * 44, QStringLiteral("楷体"), k + 8, 2 * k, 3 * k, 4 * k);
        f.putInt32(15480 + i * 8, 5 * k);
        f.putInt32(15484 + i * 8, 5 * k + 2);
        f.putInt32(15720 + i * 8, 100 + k);
        f.putInt32(15724 + i * 8, 40 + k);
    }
    f.putText(15008, QStringLiteral("宋体"));
    f.putInt32(15032, 14);
    f.putInt32(15960, 3);
    f.putByte(15964, 0);
    f.putByte(15965, 1);
    return f;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
