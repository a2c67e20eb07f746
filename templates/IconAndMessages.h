#pragma once

#include "FilledWaybill.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace jianjie::templates {

class TemplateDocument;

// The free content of a template: the icon picture, whose file set\tubiaoName names for all
// templates, and up to 30 message boxes with their texts in danju\N-k.留言.
class IconAndMessages
{
public:
    static constexpr QSize MinBoxSize{30, 20};

    // set\tubiaoName below the program folder.
    static QString iconListPath();
    // The first line of set\tubiaoName when it names an existing file; empty otherwise.
    static QString iconPath();
    // The icon dialog's "返回": `path` becomes the only line of set\tubiaoName.
    [[nodiscard]] static bool saveIconPath(const QString &path, QString *error = nullptr);
    // A picture in any format the system reads (jpg, bmp, ico); nullopt with the reason.
    static std::optional<QImage> loadPicture(const QString &path, QString *error = nullptr);

    // Message box k of the open template as it is built, without its text: size from the
    // record, raised to at least MinBoxSize; a left below 0 or beyond the paper's width and a
    // top below 0 become 0. `paper` is the paper panel in designer pixels.
    static FilledMessage placeBox(const TemplateDocument &document, int k, QSize paper);
    // placeBox with the text from the files.
    static FilledMessage buildBox(const TemplateDocument &document, int k, QSize paper);
    static QList<FilledMessage> buildBoxes(const TemplateDocument &document, QSize paper);
    // The texts to save, box k at k − 1.
    static QStringList texts(const QList<FilledMessage> &boxes);
};

} // namespace jianjie::templates
