/*
 * Turns test text into GBK bytes or into UTF-8 bytes led by the three-byte byte order mark, and
 * writes bytes to a named file in a temporary directory, returning its path.
 */
#include "FixtureFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace jianjie::test {

QByteArray FixtureFile::gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    // qFatal ends the whole test run, so no fixture ever carries lossily encoded text.
    if (encoder.hasError())
        qFatal("fixture text is not GBK");
    return bytes;
}

QByteArray FixtureFile::utf8WithBom(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}

QString FixtureFile::write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture file");
    return path;
}

} // namespace jianjie::test
