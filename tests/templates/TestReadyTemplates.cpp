/*
 * Checks the templates shipped in the install source, as a new user would print with them. The
 * tree must list the four templates with 快递单 as default, and each record file must be 19448 bytes
 * with the expected paper size and feed direction. Each template's picture must fill its panel
 * exactly. Every recipient and sender item must name a distinct column of the seeded tables and
 * sit on the panel in black 宋体 of 8 to 24 points; the postal rows must fit too. initTestCase
 * points ProgramDir at the install source and cleanupTestCase clears it, so every slot reads the
 * shipped files directly.
 */
#include "DesignerScale.h"
#include "PaperSizes.h"
#include "TemplateDocument.h"
#include "TemplateTree.h"

#include "ProgramDir.h"
#include "SeedTables.h"

#include "TestMain.h"

#include <QFileInfo>
#include <QSet>

using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using jianjie::seed::SeedTables;
using jianjie::settings::ProgramDir;
using jianjie::settings::TreeLine;

namespace {

// Column names of the seeded table with that name. An unknown name gives an empty set, which makes
// every field check against it fail.
QSet<QString> columnsOf(const QString &table)
{
    for (const auto &def : SeedTables::all()) {
        if (def.name != table)
            continue;
        QSet<QString> names;
        for (const auto &column : def.columns)
            names.insert(column.name);
        return names;
    }
    return {};
}

// Why the item at `pos` with `font` does not sit sensibly on a panel of `panel` pixels, or empty.
QString itemProblem(const QString &what, TemplateRecord::Point pos, const TemplateRecord::FontBlock &font,
                    QSize panel)
{
    // Items must keep 20 pixels off the right edge and 10 off the bottom: on an 800-pixel panel, x
    // = 781 fails. Only the first failing check is reported.
    if (pos.x < 0 || pos.y < 0 || pos.x > panel.width() - 20 || pos.y > panel.height() - 10)
        return QStringLiteral("%1 at %2,%3 is off the paper").arg(what).arg(pos.x).arg(pos.y);
    if (font.faceName != u"宋体" || font.size < 8 || font.size > 24)
        return QStringLiteral("%1 has font %2 %3").arg(what, font.faceName).arg(font.size);
    if (font.red != 0 || font.green != 0 || font.blue != 0)
        return QStringLiteral("%1 is not black").arg(what);
    return {};
}

} // namespace

// The templates that come with the installation: what a new user prints with at once.
class TestReadyTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
    }
    void cleanupTestCase()
    {
        ProgramDir::setRoot({});
    }

    void treeListsTheReadyTemplates()
    {
        TemplateTree tree;
        QVERIFY(tree.load());
        // All four templates, in this order. The default name must match the first node.
        QCOMPARE(tree.nodes(), (QList<TreeLine>{{0, u"快递单"_s}, {0, u"信封"_s}, {0, u"汇款单"_s},
                                                {0, u"A4地址标签"_s}}));
        const std::optional<QString> name = TemplateTree::defaultName();
        QCOMPARE(name, u"快递单"_s);
        QCOMPARE(tree.defaultNode(*name), 0);
    }

    void readyTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("paper");
        QTest::addColumn<int>("feed");
        // Paper sizes are in the units where A4 is 2100 × 2970. Only the label sheet uses feed 1,
        // the vertical direction checked later.
        QTest::newRow("expressWaybill") << u"快递单"_s << QSize(2300, 1270) << 0;
        QTest::newRow("envelope") << u"信封"_s << QSize(2200, 1100) << 0;
        QTest::newRow("moneyOrder") << u"汇款单"_s << QSize(2200, 1200) << 0;
        QTest::newRow("labels") << u"A4地址标签"_s << QSize(700, 370) << 1;
    }
    void readyTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QSize, paper);
        QFETCH(int, feed);
        // 19448 bytes is the full record layout that RecordFixture also builds.
        QCOMPARE(QFileInfo(TemplateDocument::recordPath(name)).size(), 19448);
        TemplateDocument document;
        QVERIFY(document.open(name).ok());
        QVERIFY(document.recordFromFile());
        const TemplateRecord &r = document.record();
        QCOMPARE(QSize(r.changDu(), r.gaoDu()), paper);
        QCOMPARE(int(r.jinZhiFangXiang()), feed);
        QVERIFY(r.autoPrinter());

        // Laid out over its picture, which fills the paper panel exactly.
        QCOMPARE(document.scale(), DesignerScale::Fine);
        QVERIFY2(document.pictureError().isEmpty(), qPrintable(document.pictureError()));
        // The picture must match the panel computed from the paper size at this scale, pixel for
        // pixel.
        const QSize panel = DesignerScale::panelSize(r, document.scale());
        QCOMPARE(document.picture().size(), panel);

        const QSet<QString> recordFields = columnsOf(SeedTables::records);
        const QSet<QString> senderFields = columnsOf(SeedTables::senders);
        QVERIFY(r.sxrCount() >= 3 && r.sxrCount() <= 30);
        QVERIFY(r.fxrCount() >= 1);
        QSet<QString> seen;
        // Names must be unique within the recipient items and, separately, within the sender
        // items: seen is cleared between the two loops.
        for (int k = 1; k <= r.sxrCount(); ++k) {
            QVERIFY2(recordFields.contains(r.sxrName(k)), qPrintable(r.sxrName(k)));
            QVERIFY2(!seen.contains(r.sxrName(k)), qPrintable(r.sxrName(k)));
            seen.insert(r.sxrName(k));
            const QString problem = itemProblem(r.sxrName(k), r.sxrPos(k), r.sxrFont(k), panel);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QVERIFY(r.sxrZheHang(k).margin >= 0 && r.sxrZheHang(k).gap >= 0);
        }
        seen.clear();
        for (int k = 1; k <= r.fxrCount(); ++k) {
            QVERIFY2(senderFields.contains(r.fxrName(k)), qPrintable(r.fxrName(k)));
            QVERIFY2(!seen.contains(r.fxrName(k)), qPrintable(r.fxrName(k)));
            seen.insert(r.fxrName(k));
            const QString problem = itemProblem(r.fxrName(k), r.fxrPos(k), r.fxrFont(k), panel);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }

        // Postal rows: all six digits on the paper.
        const auto checkRow = [&](const TemplateRecord::PostBlock &post, qint32 pitch, const QSet<QString> &fields) {
            if (post.fieldName.isEmpty())
                return QString();
            if (!fields.contains(post.fieldName))
                return post.fieldName;
            TemplateRecord::Point last = post.pos;
            last.x += DesignerScale::round(pitch * document.scale() * 5 / 10);
            if (pitch < 30)
                return QStringLiteral("pitch %1").arg(pitch);
            // Both problems are joined, so the result is empty only when the first and the last
            // digit both fit.
            return itemProblem(post.fieldName, post.pos, post.font, panel)
                + itemProblem(post.fieldName, last, post.font, panel);
        };
        QCOMPARE(checkRow(r.sxrPost(), r.sxrPostJianJu(), recordFields), QString());
        QCOMPARE(checkRow(r.fxrPost(), r.fxrPostJianJu(), senderFields), QString());
    }

    // The nine amount boxes, millions down to hundredths, fit on the money order.
    void moneyOrderAmountBoxes()
    {
        TemplateDocument document;
        QVERIFY(document.open(u"汇款单"_s).ok());
        const TemplateRecord &r = document.record();
        QCOMPARE(r.jinEFontName(), u"宋体"_s);
        QVERIFY(r.jinEFontSize() >= 10 && r.jinEFontSize() <= 20);
        // The pitch is stored in record units and converted to designer pixels before it is
        // compared with the panel.
        const int pitch = DesignerScale::toPixels(r.jinEJianJu(), document.scale());
        QVERIFY(pitch >= 20);
        const QSize panel = DesignerScale::panelSize(r, document.scale());
        const TemplateRecord::Point first = r.jinEPos();
        QVERIFY(first.x >= 0 && first.y >= 0);
        // The first box plus eight pitches is the ninth box; one more pitch keeps that box's width
        // inside the panel.
        QVERIFY(first.x + 8 * pitch + pitch < panel.width());
        QVERIFY(first.y + 30 < panel.height());
        QVERIFY(r.sxrPost().fieldName == u"邮政编码" && r.fxrPost().fieldName == u"邮政编码");
    }

    // A label is one cell of the sheet: the default paper, A4, takes 3 across and 8 down.
    void labelSheetIsThreeByEight()
    {
        TemplateDocument document;
        QVERIFY(document.open(u"A4地址标签"_s).ok());
        QVERIFY(DesignerScale::isLabelName(document.name()));
        const TemplateRecord &r = document.record();
        const QSize sheet = PaperSizes::defaultSize();
        QCOMPARE(sheet, QSize(2100, 2970));
        QCOMPARE(r.jinZhiFangXiang(), TemplateRecord::FeedDirection::Vertical);
        // Integer division: 2100 / 700 = 3 across, and 2970 / 370 ≈ 8.03 gives 8 down.
        QCOMPARE(sheet.width() / r.changDu(), 3);
        QCOMPARE(sheet.height() / r.gaoDu(), 8);
    }
};

JIANJIE_TEST_MAIN_CORE(TestReadyTemplates)
#include "TestReadyTemplates.moc"
