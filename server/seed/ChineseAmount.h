#pragma once

#include <QString>

namespace jianjie::seed {

// Writes a sum of money in the capital numerals of cheques and money orders
// (1234.50 → 壹仟贰佰叁拾肆元伍角).
class ChineseAmount {
public:
    // cents must be at least 0 and below one trillion yuan.
    static QString capitals(qint64 cents);
};

} // namespace jianjie::seed
