#pragma once

#include <QString>

#include <optional>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::senders {

// The province and county of a postal code, from the server's table 邮政编码.
struct Region
{
    QString province;  // 省市
    QString county;    // 县市
};

// Looks a typed postal code up: the row of exactly that code, else the row whose code shares
// the longest beginning with it, the smallest code among equals. A code of fewer than two
// digits, or with anything but digits in it, finds nothing; so does a failed query.
std::optional<Region> lookUpPostalCode(data::DataModule &module, const QString &code);

} // namespace jianjie::senders
