/*
 * Handles the icon picture, whose path is kept in set\tubiaoName under the program folder. Also
 * lays out the template's message boxes from the record, with their texts from MessageFiles. Box
 * positions are pulled onto the paper, sizes are grown to at least MinBoxSize, and fonts are taken
 * unscaled. buildBoxes makes one box per record message box, numbered from 1.
 */
#include "IconAndMessages.h"

#include "MessageFiles.h"
#include "TemplateDocument.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;

QString IconAndMessages::iconListPath()
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("tubiaoName"));
}

QString IconAndMessages::iconPath()
{
    const std::optional<QString> path = ListFile::readValue(iconListPath());
    // An unset or empty value, or a file that no longer exists, all give an empty path, which
    // FilledWaybill::build treats as no icon.
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile())
        return {};
    return *path;
}

bool IconAndMessages::saveIconPath(const QString &path, QString *error)
{
    // The set folder is made first, so the first save does not fail on a missing directory.
    if (!ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    return ListFile::writeValue(iconListPath(), path, error);
}

std::optional<QImage> IconAndMessages::loadPicture(const QString &path, QString *error)
{
    // Unlike the background picture, this reader picks the format itself, so any image type Qt can
    // read is accepted.
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path), reader.errorString());
        return std::nullopt;
    }
    return picture;
}

FilledMessage IconAndMessages::placeBox(const TemplateDocument &document, int k, QSize paper)
{
    const TemplateRecord &record = document.record();
    const QSize stored = record.messageBoxSize(k);
    const TemplateRecord::Point pos = record.messageBoxPos(k);
    FilledMessage box;
    // A left edge outside the paper resets to 0, but a top edge is only raised to 0. A box at (−5,
    // 900) on a 794×560 panel becomes (0, 900).
    const int left = pos.x < 0 || pos.x > paper.width() ? 0 : pos.x;
    const int top = qMax(pos.y, 0);
    // expandedTo takes the larger width and the larger height separately, so each dimension is
    // raised to MinBoxSize on its own.
    box.rect = QRect(QPoint(left, top), stored.expandedTo(MinBoxSize));
    box.font = LabelFont::unscaled(record.messageBoxFont(k));
    return box;
}

FilledMessage IconAndMessages::buildBox(const TemplateDocument &document, int k, QSize paper)
{
    FilledMessage box = placeBox(document, k, paper);
    // placeBox alone gives the geometry and font; only this step reads the message file for box k.
    box.text = MessageFiles::text(document.name(), k);
    return box;
}

QList<FilledMessage> IconAndMessages::buildBoxes(const TemplateDocument &document, QSize paper)
{
    QList<FilledMessage> boxes;
    for (int k = 1; k <= document.record().messageBoxCount(); ++k)
        boxes.append(buildBox(document, k, paper));
    return boxes;
}

QStringList IconAndMessages::texts(const QList<FilledMessage> &boxes)
{
    QStringList result;
    for (const FilledMessage &box : boxes)
        result.append(box.text);
    return result;
}

} // namespace jianjie::templates
