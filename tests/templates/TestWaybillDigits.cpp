/*
 * Tests WaybillDigits, which turns a postal code into six digits and an amount into a two-decimal
 * text and nine digit boxes. Each function returns an optional, and an empty result means that
 * part of the form stays blank. The data rows cover padding, rounding, placement of the currency
 * sign, and the inputs that are refused.
 */
#include "WaybillDigits.h"

#include "TestMain.h"

using namespace jianjie::templates;
using namespace Qt::StringLiterals;

namespace {

// hknumber1 .. hknumber9 as one string per box, "-" for a hidden box.
QString boxesOf(const std::array<QString, 9> &boxes)
{
    QStringList shown;
    // A hidden box is shown as "-" so it cannot be confused with a box that holds a digit.
    for (const QString &box : boxes)
        shown.append(box.isEmpty() ? u"-"_s : box);
    return shown.join(u' ');
}

} // namespace

// The six postal digits and the nine amount boxes of a form.
class TestWaybillDigits : public QObject
{
    Q_OBJECT

private slots:
    void postalCode_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("pad");
        QTest::addColumn<QString>("digits");  // empty: the row shows nothing

        // With pad, three to five digits gain leading zeros. Two digits are refused even with pad,
        // four without pad are refused, and seven are refused rather than cut.
        QTest::newRow("sixDigitsAsTheyAre") << u"310012"_s << false << u"310012"_s;
        QTest::newRow("fourDigitsPadded") << u"1000"_s << true << u"001000"_s;
        QTest::newRow("threeDigitsPadded") << u"123"_s << true << u"000123"_s;
        QTest::newRow("fiveDigitsPadded") << u"12345"_s << true << u"012345"_s;
        QTest::newRow("twoDigitsTooShortEvenPadded") << u"10"_s << true << QString();
        QTest::newRow("fourDigitsWithoutPadding") << u"1000"_s << false << QString();
        QTest::newRow("sevenDigitsNeverCut") << u"3100121"_s << true << QString();
        QTest::newRow("emptyValue") << QString() << true << QString();
    }

    void postalCode()
    {
        QFETCH(QString, value);
        QFETCH(bool, pad);
        QFETCH(QString, digits);
        // value_or maps a refusal to an empty string to match the column.
        QCOMPARE(WaybillDigits::postalCode(value, pad).value_or(QString()), digits);
    }

    void amount_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");   // empty: the boxes stay hidden
        QTest::addColumn<QString>("boxes");  // hknumber1 first

        // hknumber1 holds the last fen digit and later boxes move leftward through the number; ￥
        // goes in the box after the highest digit. For 0.05 that gives 5, 0, ￥, and the text drops
        // the leading yuan zero.
        QTest::newRow("fiveFen") << u"0.05"_s << u".05"_s << u"5 0 ￥ - - - - - -"_s;
        QTest::newRow("halfYuanHasNoLeadingZero") << u"0.5"_s << u".50"_s << u"0 5 ￥ - - - - - -"_s;
        QTest::newRow("trailingZeroKept") << u"12.30"_s << u"12.30"_s << u"0 3 2 1 ￥ - - - -"_s;
        QTest::newRow("oneDecimalFilledUp") << u"1234.5"_s << u"1234.50"_s << u"0 5 4 3 2 1 ￥ - -"_s;
        QTest::newRow("largeAmount") << u"99999.99"_s << u"99999.99"_s << u"9 9 9 9 9 9 9 ￥ -"_s;
        // Nine digits use every box, so no box is left for the sign, yet the amount is still
        // shown.
        QTest::newRow("everyBoxNoSign") << u"9999999.99"_s << u"9999999.99"_s << u"9 9 9 9 9 9 9 9 9"_s;
        QTest::newRow("zero") << u"0"_s << u".00"_s << u"0 0 ￥ - - - - - -"_s;
        // Amounts are rounded to two decimals, so 2.675 gives 2.68.
        QTest::newRow("roundsOnShownDecimals") << u"2.675"_s << u"2.68"_s << u"8 6 2 ￥ - - - - -"_s;
        QTest::newRow("blanksAround") << u" 15 "_s << u"15.00"_s << u"0 0 5 1 ￥ - - - -"_s;
        // A tenth box would be needed; printing the last nine digits would change the amount.
        QTest::newRow("tooLargeNotCut") << u"12345678.9"_s << QString() << QString();
        // 9999999.999 rounds to 10000000.00, ten digits, so it is refused.
        QTest::newRow("roundsUpBeyondTheBoxes") << u"9999999.999"_s << QString() << QString();
        QTest::newRow("negativeAmount") << u"-5"_s << QString() << QString();
        QTest::newRow("notANumber") << u"十二元"_s << QString() << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void amount()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, boxes);
        QCOMPARE(WaybillDigits::amountText(value).value_or(QString()), text);
        // The boxes are checked apart from the text; they are hidden exactly where the text is.
        const auto shown = WaybillDigits::amountBoxes(value);
        QCOMPARE(shown ? boxesOf(*shown) : QString(), boxes);
    }
};

JIANJIE_TEST_MAIN_CORE(TestWaybillDigits)
#include "TestWaybillDigits.moc"
