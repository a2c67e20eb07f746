/*
 * Locates, loads and replaces a template's background JPEG under the danju folder of the program
 * directory. Each entry point first rejects a template name that FileStem refuses. Failures report
 * through the optional error string as "path：reason", with native separators. Replacement reads
 * the whole source into memory and checks that it decodes as JPEG. It then writes those same bytes
 * through QSaveFile, so the old picture is overwritten only on a successful commit.
 */
#include "BackgroundPicture.h"

#include "FileStem.h"

#include "ProgramDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace jianjie::templates {

using settings::ProgramDir;

namespace {

QString fileError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reason);
}

// A null error pointer means the caller does not want the reason.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

std::optional<QImage> decodeJpeg(QIODevice *device, const QString &path, QString *error)
{
    QImageReader reader(device, "jpeg");
    // With auto-detection off, the reader is held to the JPEG decoder, so an image of another
    // format stored under a .jpg name fails instead of loading.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, fileError(path, reader.errorString()));
        return std::nullopt;
    }
    return image;
}

QString badName(const QString &templateName)
{
    return QStringLiteral("“%1”不能用作文件名").arg(templateName);
}

} // namespace

QString BackgroundPicture::path(const QString &templateName)
{
    return ProgramDir::path(QStringLiteral("danju"), templateName + QStringLiteral(".jpg"));
}

bool BackgroundPicture::exists(const QString &templateName)
{
    // Checking the name first keeps a name containing a separator from being turned into a path
    // outside danju.
    return FileStem::isValid(templateName) && QFileInfo(path(templateName)).isFile();
}

std::optional<QImage> BackgroundPicture::load(const QString &templateName, QString *error)
{
    if (!FileStem::isValid(templateName)) {
        setError(error, badName(templateName));
        return std::nullopt;
    }
    const QString file = path(templateName);
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly)) {
        setError(error, fileError(file, device.errorString()));
        return std::nullopt;
    }
    return decodeJpeg(&device, file, error);
}

bool BackgroundPicture::replace(const QString &templateName, const QString &source, QString *error)
{
    if (!FileStem::isValid(templateName)) {
        setError(error, badName(templateName));
        return false;
    }
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        setError(error, fileError(source, input.errorString()));
        return false;
    }
    // The device error is checked afterwards, to tell a failed read from a source file that is
    // simply empty.
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError) {
        setError(error, fileError(source, input.errorString()));
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Decoding only validates the file. The decoded image is dropped, and the original bytes are
    // what get saved.
    if (!decodeJpeg(&buffer, source, error))
        return false;
    if (!ProgramDir::ensureFolder(QStringLiteral("danju"), error))
        return false;
    const QString target = path(templateName);
    QSaveFile output(target);
    // A failed open, a short write or a failed commit all land here. QSaveFile replaces the target
    // only on commit, so the previous picture stays in place.
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit()) {
        setError(error, fileError(target, output.errorString()));
        return false;
    }
    return true;
}

} // namespace jianjie::templates
