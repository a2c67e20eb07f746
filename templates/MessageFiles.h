#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::templates {

// The texts of a template's message boxes, one list file per box: danju\N-k.留言, and the
// older set\N-k.留言, which is read but never written. Texts use "\n" between lines.
class MessageFiles
{
public:
    static QString path(const QString &templateName, int k);
    static QString oldPath(const QString &templateName, int k);

    // "留言k", replaced by the text of the older file, then by that of the danju file, where
    // they exist and can be read.
    static QString text(const QString &templateName, int k);
    // Box k's text is texts[k - 1]. Stops at the first file that cannot be written, or at a
    // text that GBK cannot hold.
    [[nodiscard]] static bool save(const QString &templateName, const QStringList &texts,
                                   QString *error = nullptr);
};

} // namespace jianjie::templates
