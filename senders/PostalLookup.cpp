/*
 * Finds the province and county of a postal code by asking for the smallest stored code that
 * begins with ever shorter beginnings of it, down to two digits.
 */
#include "PostalLookup.h"

#include "DataModule.h"
#include "SqlText.h"

#include <algorithm>

namespace jianjie::senders {

namespace {

constexpr int shortestPrefix = 2;

} // namespace

std::optional<Region> lookUpPostalCode(data::DataModule &module, const QString &code)
{
    // An empty code passes this test but fails the length check below.
    const bool digits = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || code.size() < shortestPrefix)
        return std::nullopt;
    data::ClientDataset &rows = *module.s1;
    std::optional<Region> found;
    try {
        // The longest beginning first: one digit less per round until a code starts with it.
        for (qsizetype length = code.size(); length >= shortestPrefix && !found; --length) {
            // For "100085" the rounds try "100085%", "10008%", "1000%", "100%" and finally "10%";
            // each stops at the smallest matching code.
            module.openQuery(rows, {QStringLiteral("Select top 1 邮政编码,省市,县市 from 邮政编码"),
                                    QStringLiteral("where 邮政编码 like ") + data::SqlText::quoted(code.left(length) + u'%'),
                                    QStringLiteral("order by 邮政编码")});
            if (!rows.isEmpty())
                found = Region{rows.fieldValue(QStringLiteral("省市")).toString(),
                               rows.fieldValue(QStringLiteral("县市")).toString()};
        }
    } catch (const std::exception &) {
        found.reset();
    }
    // The dataset is closed after success, a miss and a failure alike.
    rows.close();
    return found;
}

} // namespace jianjie::senders
