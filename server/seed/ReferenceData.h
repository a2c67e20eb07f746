#pragma once

#include "SeedRows.h"

namespace jianjie::seed {

// A place the demo orders are sent to: a municipality's district or a province's city, with
// the postcode and the districts the made-up addresses use.
struct PostalArea {
    QString code;          // six digits
    QString province;      // 省市, as written at the start of an address
    QString county;        // 县市
    QString areaCode;      // telephone 区号
    QStringList districts; // districts of a city, written after it in addresses; empty for municipalities
};

// A prefecture-level city, county or district of the national divisions (GB/T 2260).
struct Region {
    QString divisionCode;  // 行政区划代码, six digits
    QString province;      // 省市
    QString prefecture;    // 地级市; empty for a county directly under its province
    QString county;        // 县市: the city itself on a city's row
    QString areaCode;      // telephone 区号, empty where the source has none
    QString postcode;      // 邮政编码, empty where the source has none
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
    // The national divisions shipped with the server (data/regions.tsv), city before its counties.
    static const QList<Region> &regions();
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
