#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

namespace jianjie::test {

// The small files the exchange tests write for themselves.
class FixtureFile {
public:
    static QByteArray gbk(const QString &text);
    static QByteArray utf8WithBom(const QString &text);
    // The path of the file written into `dir`.
    static QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);
};

} // namespace jianjie::test
