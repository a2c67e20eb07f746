#include "DesignerDesk.h"
#include "DesignerGeometry.h"
#include "DesignerRecord.h"
#include "DesignerScale.h"
#include "DesignerPage.h"
#include "PaperPanel.h"
#include "TemplateMessages.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QUndoStack>

using namespace jianjie;
using namespace jianjie::templates;
using namespace jianjie::templates::ui;
using namespace Qt::StringLiterals;
using Line = ItemLabel::Line;

Q_DECLARE_METATYPE(ItemRef)

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TDanJuCanShu installed(const QString &name)
{
    return *TDanJuCanShu::fromBytes(fileBytes(QStringLiteral(JIANJIE_INSTALL_SOURCE "/danju/") + name + u".cs"_s));
}

QPoint shownAt(test::DesignerDesk &desk, ItemRef ref)
{
    return (ref.isPost() ? desk.label(ref, Line::Digit, 1) : desk.label(ref))->pos();
}

} // namespace

class DesignerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void openShowsItemsOverThePicture();
    void dragMovesAndUndoRestores_data();
    void dragMovesAndUndoRestores();
    void ctrlZUndoesTheLastDrag();
    void saveWritesWholeRecordAndReopenRestores();
    void offsetsThatAreNotNumbersSaveNothing();
    void screenshot();
};

void DesignerPageTest::openShowsItemsOverThePicture()
{
    test::DesignerDesk desk;
    const TDanJuCanShu expected = installed(u"快递单"_s);
    QCOMPARE(desk.page->document().name(), u"快递单"_s);
    QCOMPARE(desk.paper().scale(), DesignerScale::Fine);
    PaperPanel *panel = desk.paper().paper();
    QCOMPARE(panel->size(), QSize(869, 480));
    QCOMPARE(panel->picture().size(), QSize(869, 480));

    QCOMPARE(desk.paper().labelCount(ItemGroup::Sxr), expected.sxrCount());
    QCOMPARE(desk.paper().labelCount(ItemGroup::Fxr), expected.fxrCount());
    QVERIFY(expected.sxrCount() > 0 && expected.fxrCount() > 0);
    for (int k = 1; k <= expected.sxrCount(); ++k) {
        ItemLabel *label = desk.label({ItemGroup::Sxr, k});
        QCOMPARE(label->text(), expected.sxrName(k));
        QCOMPARE(label->pos(), expected.sxrPos(k).toQPoint());
        QVERIFY(!desk.label({ItemGroup::Sxr, k}, Line::Second)->isVisible());
    }
    for (int k = 1; k <= expected.fxrCount(); ++k)
        QCOMPARE(desk.label({ItemGroup::Fxr, k})->pos(), expected.fxrPos(k).toQPoint());
    // 联系人 at 134 mm, 16.5 mm of the form.
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), QPoint(507, 62));

    const auto post = expected.sxrPost();
    for (int n = 1; n <= 6; ++n) {
        ItemLabel *digit = desk.label(ItemRef::post(ItemGroup::Sxr), Line::Digit, n);
        QCOMPARE(digit->text(), QString::number(n));
        QCOMPARE(digit->pos(), QPoint(DesignerGeometry::digitLeft(post.pos.x, n, expected.sxrPostJianJu(), 3.78), post.pos.y));
    }
    auto *box = desk.page->findChild<QCheckBox *>(u"sxrcheckbox02"_s);
    QCOMPARE(box->text(), expected.sxrName(1));
    QVERIFY(box->isEnabled());
    QCOMPARE(desk.page->findChild<QCheckBox *>(u"sxrcheckbox01"_s)->text(), post.fieldName);
    QVERIFY(!desk.page->findChild<QCheckBox *>(u"fxrcheck16"_s)->isEnabled());
    QCOMPARE(desk.page->findChild<QSpinBox *>(u"UpDown1"_s)->value(), 2300);
    QCOMPARE(desk.page->findChild<QSpinBox *>(u"UpDown2"_s)->value(), 1270);
}

void DesignerPageTest::dragMovesAndUndoRestores_data()
{
    QTest::addColumn<ItemRef>("ref");
    QTest::addColumn<QPoint>("distance");
    QTest::newRow("recipientItem") << ItemRef{ItemGroup::Sxr, 1} << QPoint(40, 25);
    QTest::newRow("senderItem") << ItemRef{ItemGroup::Fxr, 3} << QPoint(-30, 11);
    QTest::newRow("recipientPostalRow") << ItemRef::post(ItemGroup::Sxr) << QPoint(21, -10);
    QTest::newRow("senderPostalRow") << ItemRef::post(ItemGroup::Fxr) << QPoint(-7, 13);
    QTest::newRow("offThePaper") << ItemRef{ItemGroup::Sxr, 2} << QPoint(-900, -300);
}

void DesignerPageTest::dragMovesAndUndoRestores()
{
    QFETCH(ItemRef, ref);
    QFETCH(QPoint, distance);
    test::DesignerDesk desk;
    const TDanJuCanShu before = desk.page->document().record();
    const QPoint from = shownAt(desk, ref);
    const QList<QPoint> digitsFrom = [&] {
        QList<QPoint> at;
        for (int n = 1; ref.isPost() && n <= 6; ++n)
            at << desk.label(ref, Line::Digit, n)->pos();
        return at;
    }();

    ItemLabel *grabbed = ref.isPost() ? desk.label(ref, Line::Digit, 4) : desk.label(ref);
    desk.drag(grabbed, distance);

    const QPoint to = from + distance;
    QCOMPARE(shownAt(desk, ref), to);
    QCOMPARE(DesignerRecord::position(desk.page->document().record(), ref).toQPoint(), to);
    QCOMPARE(desk.lastPosition(), DesignerGeometry::positionText(to, 3.78));
    for (int n = 1; n <= digitsFrom.size(); ++n)
        QCOMPARE(desk.label(ref, Line::Digit, n)->pos(), digitsFrom.at(n - 1) + distance);
    if (ref == ItemRef::post(ItemGroup::Sxr))
        QCOMPARE(desk.page->findChild<QLabel *>(u"Image4"_s)->pos(), desk.label(ref, Line::Digit, 3)->pos() - QPoint(4, 3));
    if (!ref.isPost()) {
        ItemLabel *second = desk.label(ref, Line::Second);
        QCOMPARE(second->pos(), QPoint(to.x(), to.y() + grabbed->height() + DesignerRecord::lineGap(before, ref)));
    }
    QCOMPARE(desk.page->undoStack()->count(), 1);

    desk.page->undoStack()->undo();
    QCOMPARE(shownAt(desk, ref), from);
    QCOMPARE(desk.page->document().record(), before);
    desk.page->undoStack()->redo();
    QCOMPARE(shownAt(desk, ref), to);
}

void DesignerPageTest::ctrlZUndoesTheLastDrag()
{
    test::DesignerDesk desk;
    desk.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk.page.get()));
    ItemLabel *label = desk.label({ItemGroup::Fxr, 1});
    const QPoint from = label->pos();
    desk.drag(label, {15, 15});
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(label->pos(), from);
    QCOMPARE(desk.page->document().record().fxrPos(1).toQPoint(), from);
}

void DesignerPageTest::saveWritesWholeRecordAndReopenRestores()
{
    test::DesignerDesk desk;
    const QString file = desk.path(u"danju/快递单.cs"_s);
    const QByteArray original = fileBytes(file);
    ItemLabel *label = desk.label({ItemGroup::Sxr, 1});
    const QPoint moved = label->pos() + QPoint(40, 25);
    desk.drag(label, {40, 25});

    QVERIFY(desk.page->saveTemplate());
    const QByteArray saved = fileBytes(file);
    QCOMPARE(saved.size(), 19448);
    // Only the first recipient position changed; reserved bytes stay as they were.
    QCOMPARE(saved.mid(8), original.mid(8));
    QCOMPARE(TDanJuCanShu::fromBytes(saved)->sxrPos(1).toQPoint(), moved);
    QVERIFY(desk.prompter.messages().isEmpty());

    desk.openTemplate(u"信封"_s);
    QCOMPARE(desk.page->document().name(), u"信封"_s);
    desk.openTemplate(u"快递单"_s);
    QCOMPARE(desk.label({ItemGroup::Sxr, 1})->pos(), moved);
}

void DesignerPageTest::offsetsThatAreNotNumbersSaveNothing()
{
    test::DesignerDesk desk;
    const QString file = desk.path(u"danju/快递单.cs"_s);
    const QByteArray original = fileBytes(file);
    desk.drag(desk.label({ItemGroup::Sxr, 1}), {40, 25});
    desk.page->findChild<QLineEdit *>(u"ZuoBianJuEdit"_s)->setText(u"1O"_s);

    QVERIFY(!desk.page->saveTemplate());
    QCOMPARE(desk.prompter.messages(), QStringList{TemplateMessages::offsetsNotNumbers});
    QCOMPARE(fileBytes(file), original);
}

// For a look by eye: the page with the express template, in the build folder.
void DesignerPageTest::screenshot()
{
    test::DesignerDesk desk;
    const QString file = QCoreApplication::applicationDirPath() + u"/designer_page.png"_s;
    QVERIFY(desk.page->grab().save(file));
}

JIANJIE_TEST_MAIN(DesignerPageTest)
#include "DesignerPageTest.moc"
