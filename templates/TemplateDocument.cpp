/*
 * Opens and saves the template record file under the program folder, and keeps the open template's
 * name, record, scale and picture. open checks the name and reads the file before it touches any
 * member. save writes the record through a save file and then writes the message box texts.
 */
#include "TemplateDocument.h"

#include "BackgroundPicture.h"
#include "DesignerScale.h"
#include "FileStem.h"
#include "MessageFiles.h"

#include "ProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace jianjie::templates {

using settings::ProgramDir;

QString TemplateDocument::recordPath(const QString &name)
{
    return ProgramDir::path(QStringLiteral("danju"), name + QStringLiteral(".cs"));
}

std::optional<qint32> TemplateDocument::parseOffset(const QString &text)
{
    // Anchored at both ends, so text such as "12a" or " 5" fails the match; toInt's ok flag then
    // rejects digits outside the 32-bit range.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

TemplateDocument::Result TemplateDocument::open(const QString &name)
{
    if (!FileStem::isValid(name))
        return {Error::BadName, name, {}, -1};

    const QString path = recordPath(name);
    std::optional<TemplateRecord> read;
    // A missing file is not an error: m_record is left as it was, so the previous template's
    // record carries over.
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {Error::ReadFailed, path, file.errorString(), -1};
        // One byte more than a record tells a longer file from a whole one without reading it all.
        const QByteArray bytes = file.read(TemplateRecord::Size + 1);
        if (file.error() != QFileDevice::NoError)
            return {Error::ReadFailed, path, file.errorString(), -1};
        // fromBytes accepts exactly TemplateRecord::Size bytes, so both a short and a long file
        // give WrongSize, reported with the file's full size.
        read = TemplateRecord::fromBytes(bytes);
        if (!read)
            return {Error::WrongSize, path, {}, file.size()};
    }

    m_name = name;
    m_open = true;
    m_recordFromFile = read.has_value();
    if (read)
        m_record = *read;
    const bool hasPicture = BackgroundPicture::exists(name);
    m_scale = DesignerScale::forTemplate(name, hasPicture);
    // The picture and its error are cleared even when there is no picture, so no image of the
    // previous template remains.
    m_picture = QImage();
    m_pictureError.clear();
    if (hasPicture) {
        if (auto picture = BackgroundPicture::load(name, &m_pictureError))
            m_picture = *picture;
    }
    return {};
}

TemplateDocument::Result TemplateDocument::saveRecord() const
{
    if (!isOpen())
        return {Error::NoDocument, {}, {}, -1};
    if (!FileStem::isValid(m_name))
        return {Error::BadName, m_name, {}, -1};
    QString reason;
    // The danju folder is created when it is missing, before the save file is opened inside it.
    if (!ProgramDir::ensureFolder(QStringLiteral("danju"), &reason))
        return {Error::WriteFailed, ProgramDir::path(QStringLiteral("danju")), reason, -1};
    const QString path = recordPath(m_name);
    QSaveFile file(path);
    const QByteArray &bytes = m_record.bytes();
    // The old file is replaced only when every byte is written and commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {Error::WriteFailed, path, file.errorString(), -1};
    return {};
}

TemplateDocument::Result TemplateDocument::save(const QStringList &messageTexts) const
{
    Result result = saveRecord();
    if (!result.ok())
        return result;
    QString reason;
    // The record has already been written by this point. The empty path makes the message show the
    // reason alone.
    if (!MessageFiles::save(m_name, messageTexts, &reason))
        return {Error::WriteFailed, {}, reason, -1};
    return result;
}

void TemplateDocument::rename(const QString &name)
{
    m_name = name;
}

} // namespace jianjie::templates
