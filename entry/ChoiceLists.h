#pragma once

#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry {

// The ready-made values of the record input window's drop-downs that come from reference
// tables. Values typed by users are quoted; a failed query gives an empty list, so the box
// still takes typing.
class ChoiceLists
{
public:
    // The names of 行业代码 one level below `chosen`, the values of the classification boxes
    // above (empty for box 1, at most three): distinct, in name order, empty names left out.
    static QStringList classifications(data::DataModule &module, const QStringList &chosen);
    // Every 省市 of 邮政编码, once each.
    static QStringList provinces(data::DataModule &module);
    // Every 县市 of 邮政编码 in `province`, once each.
    static QStringList counties(data::DataModule &module, const QString &province);

private:
    static QStringList column(data::DataModule &module, const QStringList &query);
};

} // namespace jianjie::entry
