#pragma once

#include "SeedRows.h"

namespace jianjie::seed {

// One row of the postal-code sample: a municipality's district or a province's city.
struct PostalArea {
    QString code;          // six digits
    QString province;      // 省市, as written at the start of an address
    QString county;        // 县市
    QString areaCode;      // telephone 区号
    QStringList districts; // districts of a city, written after it in addresses; empty for municipalities
};

// One leaf of the four-level industry classification with its ancestors.
struct Industry {
    QString code;
    QString names[4];
};

// The reference tables a fresh database starts with, and the lists the demo orders draw from.
class ReferenceData {
public:
    static const QList<PostalArea> &postalAreas();
    static const QList<Industry> &industries();
    // 华北, 华东 … for a 省市 of postalAreas().
    static QString regionOf(const QString &province);
    // Branches of the classification dictionary, each with its ancestors first.
    static const QList<QStringList> &classifications();

    static SeedRows postalCodes();
    static SeedRows industryCodes();
    static SeedRows dictionary();
    static SeedRows classificationRows();
    static SeedRows senders();
};

} // namespace jianjie::seed
