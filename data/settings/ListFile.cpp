/*
 * Reads and writes whole list files in GBK. read decodes the bytes and splits them into lines,
 * while write joins the entries with CR LF, encodes them and saves through QSaveFile. readValue
 * and writeValue are the one-entry forms of these two paths. Every failure sets the optional error
 * text, led by the native path, and returns nullopt or false.
 */
#include "ListFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace jianjie::settings {

namespace {

constexpr auto gbk = "GBK";

QString fileError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Each CR, LF or CR LF pair closes a line, so "a\r\nb\n" gives ["a","b"] and "a\n\nb" gives
// ["a","","b"]. Only text after the last break adds a further entry.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF pair so it does not close a second, empty line.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// nullopt when GBK cannot hold some character of the text.
std::optional<QByteArray> toGbk(const QString &text)
{
    // hasError is set when any character has no GBK form.
    QStringEncoder encoder(gbk, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// The first character GBK cannot hold, for the error text.
QString firstUnencodable(const QString &text)
{
    // Code points are tested one by one, so a character outside the BMP is checked whole rather
    // than as two surrogate halves.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString one = QString::fromUcs4(&codePoint, 1);
        if (!toGbk(one))
            return one;
    }
    return {};
}

} // namespace

std::optional<QStringList> ListFile::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, fileError(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, fileError(path, file.errorString()));
        return std::nullopt;
    }
    QStringDecoder decoder(gbk, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Bytes that are not valid GBK fail the read instead of coming back as replacement characters.
    if (decoder.hasError()) {
        setError(error, fileError(path, QStringLiteral("不是GBK文本")));
        return std::nullopt;
    }
    return splitLines(text);
}

std::optional<QString> ListFile::readValue(const QString &path, QString *error)
{
    const std::optional<QStringList> lines = read(path, error);
    if (!lines)
        return std::nullopt;
    if (lines->isEmpty()) {
        setError(error, fileError(path, QStringLiteral("文件是空的")));
        return std::nullopt;
    }
    return lines->first();
}

bool ListFile::write(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        // Such an entry would come back as several.
        if (line.contains(u'\r') || line.contains(u'\n')) {
            setError(error, fileError(path, QStringLiteral("一行内容中不能含有换行符")));
            return false;
        }
        text += line;
        // Every entry, the last included, ends with CR LF, which splitLines reads back without an
        // extra entry.
        text += u"\r\n";
    }
    const std::optional<QByteArray> bytes = toGbk(text);
    if (!bytes) {
        setError(error, fileError(path, QStringLiteral("字符“%1”无法以GBK编码保存")
                                            .arg(firstUnencodable(text))));
        return false;
    }
    QSaveFile file(path);
    // A short write also counts as failure, and without commit nothing replaces the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        setError(error, fileError(path, file.errorString()));
        return false;
    }
    return true;
}

bool ListFile::writeValue(const QString &path, const QString &value, QString *error)
{
    return write(path, {value}, error);
}

} // namespace jianjie::settings
