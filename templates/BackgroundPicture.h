#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace jianjie::templates {

// The background picture of a template: danju\<name>.jpg below the program folder, decoded by
// Qt's JPEG reader only (a file of another format under that name does not load).
class BackgroundPicture
{
public:
    static QString path(const QString &templateName);
    // False also for a name that cannot be a file name.
    static bool exists(const QString &templateName);

    // nullopt with the reason when the file is missing or does not decode as JPEG.
    static std::optional<QImage> load(const QString &templateName, QString *error = nullptr);

    // Makes a copy of `source` the template's picture, replacing any earlier one in one step.
    // A file that does not decode as JPEG is refused and the old picture stays.
    [[nodiscard]] static bool replace(const QString &templateName, const QString &source,
                                      QString *error = nullptr);
};

} // namespace jianjie::templates
