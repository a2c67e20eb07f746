/*
 * Spells a cent amount in capital numerals. The yuan digits are walked left to right, and each
 * nonzero digit gets its place within its four-digit group. Each group that is not all zeros gets
 * 万 or 亿, and a run of zeros becomes one 零. 角 and 分 follow, or 整 when both are zero, so 100000500
 * cents gives 壹佰万零伍元整.
 */
#include "ChineseAmount.h"

namespace jianjie::seed {

using namespace Qt::StringLiterals;

QString ChineseAmount::capitals(qint64 cents)
{
    static const QString numerals = u"零壹贰叁肆伍陆柒捌玖"_s;
    static const QStringView places[] = {u"", u"拾", u"佰", u"仟"};
    static const QStringView groups[] = {u"", u"万", u"亿"};

    const qint64 yuan = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);

    const QString digits = QString::number(yuan);
    QString text;
    bool zeroPending = false;
    // scale starts at 10^(digits−1) and is divided by ten each step, so yuan / scale always holds
    // the digits read so far.
    qint64 scale = 1;
    for (qsizetype i = 1; i < digits.size(); ++i)
        scale *= 10;
    for (qsizetype i = 0; i < digits.size(); ++i, scale /= 10) {
        const qsizetype position = digits.size() - 1 - i;
        const int digit = digits.at(i).digitValue();
        if (digit == 0) {
            // A zero only marks a 零 as due once some text exists, and the 零 is written before the
            // next nonzero digit, so 1005 yuan reads 壹仟零伍.
            zeroPending = !text.isEmpty();
        } else {
            if (zeroPending)
                text += numerals.at(0);
            zeroPending = false;
            text += numerals.at(digit);
            text += places[position % 4];
        }
        // A group of four zeros ("壹亿零伍") gets no 万 of its own.
        if (position % 4 == 0 && yuan / scale % 10000 != 0)
            text += groups[position / 4];
    }

    if (yuan > 0)
        text += u'元';
    if (jiao == 0 && fen == 0)
        return yuan > 0 ? text + u'整' : u"零元整"_s;
    if (jiao > 0) {
        text += numerals.at(jiao);
        text += u'角';
    } else if (yuan > 0) {
        text += numerals.at(0);
    }
    if (fen > 0) {
        text += numerals.at(fen);
        text += u'分';
    }
    return text;
}

} // namespace jianjie::seed
