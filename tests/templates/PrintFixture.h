#pragma once

#include "FieldSource.h"
#include "TemplateDocument.h"

#include <QTemporaryDir>
#include <QVariantMap>

namespace jianjie::test {

// A program folder of its own holding a copy of the installation (templates with their
// pictures, set files, tbkong.jpg), with 宋体 drawn in the Noto CJK faces so that every machine
// measures and prints the same.
class InstalledCopy
{
public:
    InstalledCopy();
    ~InstalledCopy();
    InstalledCopy(const InstalledCopy &) = delete;
    InstalledCopy &operator=(const InstalledCopy &) = delete;

    bool isValid() const { return m_valid; }
    QString root() const { return m_dir.path(); }
    // A file below the copy; `relative` uses "/".
    QString path(const QString &relative) const;
    // An installed template, opened as the designer opens it.
    templates::TemplateDocument open(const QString &name) const;

private:
    QString m_previousRoot;
    QTemporaryDir m_dir;
    bool m_valid = false;
};

void useCjkFonts();

// The record fields of the installed field list and a value for each that no other field of
// the record or of the sender shares; `number` tells records apart.
QStringList recordFields();
QVariantMap recordValues(int number = 1);
QStringList senderFields();
QVariantMap senderValues();

templates::RecordList recordList(int count);
templates::RecordList senderList();

} // namespace jianjie::test
