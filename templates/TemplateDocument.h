#pragma once

#include "TemplateRecord.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace jianjie::templates {

// The open template: its name, its record, its designer scale and its background picture, and
// the jobs that open and save it. The record outlives a change of documents: opening a name
// that has no record file yet keeps the record of the template open before, so a new document
// starts as a copy of it. UI thread only.
class TemplateDocument
{
public:
    enum class Error {
        None,
        NoDocument,   // nothing is open
        BadName,      // the name cannot be a file name
        WrongSize,    // the record file does not hold exactly one record
        ReadFailed,
        WriteFailed,
    };
    struct Result
    {
        Error error = Error::None;
        QString path;     // the file concerned; for BadName the name
        QString reason;   // the system's words, or the whole error text when path is empty
        qint64 sizeFound = -1;  // for WrongSize
        bool ok() const { return error == Error::None; }
    };

    // danju\<name>.cs below the program folder.
    static QString recordPath(const QString &name);
    // A whole-print offset as typed: a decimal integer with an optional sign.
    static std::optional<qint32> parseOffset(const QString &text);

    // Reads danju\<name>.cs whole, takes the scale from the name and the picture, loads the
    // picture. On an error nothing changes: the template open before stays open.
    Result open(const QString &name);
    // Writes the record to danju\<name>.cs, replacing the file in one step (a failed write
    // leaves the old file as it was).
    Result saveRecord() const;
    // saveRecord, then the message box texts (box k is messageTexts[k - 1]).
    Result save(const QStringList &messageTexts) const;

    bool isOpen() const { return m_open; }
    const QString &name() const { return m_name; }
    // The node of the open template was renamed: later saves write the files of the new name.
    // Files are never renamed, and the scale stays until the template is opened again.
    void rename(const QString &name);
    // False when the open template had no record file and took over the record before it.
    bool recordFromFile() const { return m_recordFromFile; }

    double scale() const { return m_scale; }
    // Null when the template has no picture, or when its picture could not be decoded;
    // pictureError() then tells why.
    const QImage &picture() const { return m_picture; }
    const QString &pictureError() const { return m_pictureError; }

    TemplateRecord &record() { return m_record; }
    const TemplateRecord &record() const { return m_record; }

private:
    bool m_open = false;
    QString m_name;
    TemplateRecord m_record;
    bool m_recordFromFile = false;
    double m_scale = 0;
    QImage m_picture;
    QString m_pictureError;
};

} // namespace jianjie::templates
