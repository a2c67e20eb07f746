/*
 * Reads the input window's field lists from list files and keeps the shown list in step with the
 * dataset.
 */
#include "EditFieldList.h"

#include "ListFile.h"

#include <QFileInfo>

#include <algorithm>

namespace jianjie::entry {

QStringList EditFieldList::shownFields(const QString &listPath, const QStringList &fields)
{
    if (!QFileInfo::exists(listPath))
        return fields;
    const std::optional<QStringList> lines = settings::ListFile::read(listPath);
    if (!lines)
        return fields;
    QStringList kept;
    for (const QString &line : *lines) {
        const auto match = std::find_if(fields.cbegin(), fields.cend(), [&line](const QString &field) {
            // Lines are matched trimmed and regardless of case, but kept in the dataset's
            // spelling. A field named on two lines is kept twice.
            return field.compare(line.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (match != fields.cend())
            kept << *match;
    }
    // A list that cannot be written back still shows what it names.
    if (kept != *lines)
        (void)settings::ListFile::write(listPath, kept);
    // An empty result would leave no rows at all, so every field is shown instead.
    return kept.isEmpty() ? fields : kept;
}

QStringList EditFieldList::systemFields()
{
    return {QStringLiteral("录入日期"), QStringLiteral("录入"),      QStringLiteral("ID"),        QStringLiteral("修改日期"),
            QStringLiteral("修改"),     QStringLiteral("密级"),      QStringLiteral("数据分类1"), QStringLiteral("数据分类2"),
            QStringLiteral("数据分类3"), QStringLiteral("数据分类4"), QStringLiteral("录入组"),    QStringLiteral("权限组"),
            QStringLiteral("备注")};
}

QStringList EditFieldList::selectionFields(const QString &listPath)
{
    return settings::ListFile::read(listPath).value_or(QStringList());
}

} // namespace jianjie::entry
