#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::platform {

// Turns a filter written as description and pattern pairs joined by "|"
// ("集铺数据文件(*.csv)|*.csv", patterns of one pair separated by ";") into Qt name filters.
// The pattern half always decides which files show, whatever the description says.
class FileFilter
{
public:
    static QStringList nameFilters(const QString &pairs);
    // "*.xls", ".xls" and "xls" all give "xls".
    static QString bareSuffix(const QString &suffix);
    // `fileName` with ".<suffix>" added when it has no suffix of its own, as a save dialog does.
    static QString withDefaultSuffix(const QString &fileName, const QString &suffix);
};

} // namespace jianjie::platform
