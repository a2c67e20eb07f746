/*
 * Table-driven checks of the left and top offset rules in FeedingModes for pictures 1 to Count.
 * Each call gets the picture number, that picture's sheet size, an offset and the envelope length
 * or height. It returns nothing when the offset is acceptable, or otherwise a proposal holding the
 * question, the proposed value and a confirmation text built from that value.
 */
#include "FeedingModes.h"

#include "TestMain.h"

using namespace jianjie::preview;
using namespace Qt::StringLiterals;

namespace {

// Sheet sizes as width by height: picture 3 uses upright and every other picture uses across, as
// sheetsOfThePictures checks.
const QSize across{2970, 2100};
const QSize upright{2100, 2970};
const QString leftTooBig = u"对于当前单据，左边距数值过大，需要软件自动调整吗？"_s;
const QString leftTooSmall = u"对于当前单据，左边距数值过小，需要软件自动调整吗？"_s;
const QString topTooBig = u"对于当前单据，上边距数值过大，需要软件自动调整吗？"_s;
const QString topTooSmall = u"对于当前单据，上边距数值过小，需要软件自动调整吗？"_s;

} // namespace

// The offset checks of the six feeding modes: when each asks, what it proposes and says.
class TestFeedingModes : public QObject
{
    Q_OBJECT

private slots:
    void leftCheck_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("proposed");

        // Pictures 1 and 4 accept a left offset of up to 120 in either direction and propose −10
        // beyond that; pictures 3 and 6 also propose −10, failing at 200 and −151 but passing at
        // 100.
        QTest::newRow("picture1WithinLimit") << 1 << 120 << 2200 << QString() << 0;
        QTest::newRow("picture1TooFarRight") << 1 << 121 << 2200 << leftTooBig << -10;
        QTest::newRow("picture4TooFarLeft") << 4 << -121 << 2200 << leftTooBig << -10;
        // 2970 − 2200 − 0 = 770 > 150.
        QTest::newRow("picture2EnvelopeShorterThanSheet") << 2 << 0 << 2200 << leftTooSmall << 670;
        // For pictures 2 and 5 the proposal is sheet width minus length, 2970 − 2200 = 670: an
        // offset of 670 passes, while 1000 leaves 2970 − 2200 − 1000 = −230 and is too big.
        QTest::newRow("picture2AlreadyAtTheEdge") << 2 << 670 << 2200 << QString() << 0;
        QTest::newRow("picture5PastTheEdge") << 5 << 1000 << 2200 << leftTooBig << 670;
        QTest::newRow("picture3TooFarRight") << 3 << 200 << 2200 << leftTooBig << -10;
        QTest::newRow("picture3WithinLimit") << 3 << 100 << 2200 << QString() << 0;
        QTest::newRow("picture6TooFarLeft") << 6 << -151 << 2200 << leftTooBig << -10;
    }

    void leftCheck()
    {
        QFETCH(int, picture);
        QFETCH(int, left);
        QFETCH(int, length);
        QFETCH(QString, question);
        QFETCH(int, proposed);

        const auto proposal = FeedingModes::leftCheck(picture, FeedingModes::mode(picture).sheet, left, length);
        // A row with an empty question expects no proposal at all.
        QCOMPARE(proposal.has_value(), !question.isEmpty());
        if (!proposal)
            return;
        QCOMPARE(proposal->question, question);
        QCOMPARE(proposal->value, proposed);
        QCOMPARE(proposal->confirmation, u"软件调整左边距为%1！"_s.arg(proposed));
    }

    void topCheck_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("proposed");

        // Pictures 1 and 4: SH − T − GD with SH 2100.
        QTest::newRow("picture1Fits") << 1 << 1000 << 1000 << QString() << 0;
        QTest::newRow("picture1TooHigh") << 1 << 999 << 1000 << topTooSmall << 1050;
        QTest::newRow("picture1TooLow") << 1 << 1201 << 1000 << topTooBig << 1050;
        QTest::newRow("picture4AllowsMoreBelow") << 4 << 1201 << 1000 << QString() << 0;
        QTest::newRow("picture4TooLow") << 4 << 1251 << 1000 << topTooBig << 1050;
        // Pictures 2 and 5: SH − GD − 2T.
        QTest::newRow("picture2Centred") << 2 << 550 << 1000 << QString() << 0;
        QTest::newRow("picture2TooHigh") << 2 << 0 << 1000 << topTooSmall << 510;
        QTest::newRow("picture5TooLow") << 5 << 700 << 1000 << topTooBig << 510;
        // The odd difference 2100 − 1003 = 1097 leaves a half to round, and the expected 508, two
        // below the 510 for height 1000, pins that rounding.
        QTest::newRow("picture2HalfRoundsToEven") << 2 << 0 << 1003 << topTooSmall << 508;
        // Pictures 3 and 6: T itself.
        QTest::newRow("picture3TooLow") << 3 << 151 << 1000 << topTooBig << -20;
        QTest::newRow("picture6TooHigh") << 6 << -151 << 1000 << topTooSmall << -20;
        QTest::newRow("picture3Fits") << 3 << 150 << 1000 << QString() << 0;
    }

    void topCheck()
    {
        QFETCH(int, picture);
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(QString, question);
        QFETCH(int, proposed);

        const auto proposal = FeedingModes::topCheck(picture, FeedingModes::mode(picture).sheet, top, height);
        QCOMPARE(proposal.has_value(), !question.isEmpty());
        if (!proposal)
            return;
        QCOMPARE(proposal->question, question);
        QCOMPARE(proposal->value, proposed);
        QCOMPARE(proposal->confirmation, u"软件调整上边距为%1！"_s.arg(proposed));
    }

    void sheetsOfThePictures()
    {
        // Picture numbers run from 1 to Count inclusive.
        for (int picture = 1; picture <= FeedingModes::Count; ++picture)
            QCOMPARE(FeedingModes::mode(picture).sheet, picture == 3 ? upright : across);
    }
};

JIANJIE_TEST_MAIN_CORE(TestFeedingModes)
#include "TestFeedingModes.moc"
