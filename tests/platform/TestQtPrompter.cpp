/*
 * Drives the real Qt windows behind QtPrompter and its dialog classes, checking titles, button
 * texts, label format, focus, placement and the answers returned. Modal calls block, so each such
 * test first builds a ModalStep, whose zero-delay timer fires once the modal dialog's event loop
 * runs and hands the active modal window to a lambda that inspects and answers it. After the
 * blocking call returns, the test checks that the step ran and that its own action closed the
 * window. Tests that only check a dialog's look build MessageDialog or ConfirmDialog directly,
 * owned by a CornerWindow, so centring on the screen can be told apart from centring on the owner.
 */
#include "TestMain.h"

#include "BusyCursor.h"
#include "ConfirmDialog.h"
#include "FontChoiceDialog.h"
#include "MessageDialog.h"
#include "QtPrompter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::StringLiterals;
using namespace jianjie::platform;

namespace {

// Runs `step` on the modal window as soon as it is up. Whatever the step leaves open is
// closed afterwards, so a window that ignores its buttons fails the test instead of hanging it.
class ModalStep
{
public:
    // The lambda captures this, and the timer only fires when control reaches an event loop,
    // normally the one the modal call starts, so the step must be built before the blocking call
    // and must outlive it.
    explicit ModalStep(std::function<void(QWidget *)> step)
    {
        QTimer::singleShot(0, qApp, [this, step = std::move(step)] {
            QWidget *window = QApplication::activeModalWidget();
            // With no modal window up when the timer fires, the step is dropped and ran stays
            // false, which every test then fails on.
            if (!window)
                return;
            ran = true;
            step(window);
            // Read before the fallback close, so it tells whether the step's own click, key or
            // call ended the dialog.
            closedByStep = !window->isVisible();
            if (!closedByStep)
                window->close();
        });
    }

    // Both flags start false, so a step that never fired or never closed its window fails the
    // test's QVERIFY checks.
    bool ran = false;
    bool closedByStep = false;
};

// Only buttons visible relative to the window are kept, so buttons a dialog creates but hides stay
// out of the button-text comparisons.
QList<QPushButton *> buttonsOf(QWidget *window)
{
    QList<QPushButton *> visible;
    const QList<QPushButton *> all = window->findChildren<QPushButton *>();
    for (QPushButton *button : all) {
        if (button->isVisibleTo(window))
            visible << button;
    }
    return visible;
}

QStringList textsOf(const QList<QPushButton *> &buttons)
{
    QStringList texts;
    for (QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

// A face the font panel can really make bold, so a lost style shows as a failure.
QString familyWithBold()
{
    // Returns an empty string when no installed family lists a Bold style;
    // fontKeepsFaceStyleSizeAndColour then skips, while the other font tests build their QFont
    // from that empty family.
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (QFontDatabase::styles(family).contains(u"Bold"_s))
            return family;
    }
    return {};
}

// Uses the available geometry, the part of the screen that windows may occupy, as the reference
// for a centred dialog.
QPoint screenCentre(QWidget *window)
{
    return window->screen()->availableGeometry().center();
}

// A window in the screen's corner: a dialog that centres on its parent is caught off centre.
class CornerWindow : public QWidget
{
public:
    CornerWindow()
    {
        // At 160×120 in the top-left corner, the owner's centre lies far from the screen centre,
        // so the two kinds of centring give different points.
        setGeometry(0, 0, 160, 120);
        show();
    }
};

} // namespace

class TestQtPrompter : public QObject
{
    Q_OBJECT

private slots:
    void messageWindow_data();
    void messageWindow();
    void messageClosesWithOk();
    void confirmWindowLook();
    void confirmAnswers_data();
    void confirmAnswers();
    void busyCursorShowsArrowWhileAsking();
    void inputBox_data();
    void inputBox();
    void openFile();
    void saveFileAddsDefaultSuffix();
    void saveFileStartsOnTheProposedName_data();
    void saveFileStartsOnTheProposedName();
    void fontKeepsFaceStyleSizeAndColour();
    void fontOutsideStandardColoursKept();
    void fontCancelledKeepsInitial();
    void printerCancelled();
};

void TestQtPrompter::messageWindow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // lines is how many text lines the label must be sized for; a lone \r and a \r\n pair each
    // count as one break and are shown as \n.
    QTest::addColumn<int>("lines");

    QTest::newRow("oneLine") << u"无权删除数据！"_s << u"无权删除数据！"_s << 1;
    QTest::newRow("carriageReturnBreaksLine")
        << u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s
        << u"您要保存的数据已被他人修改！\n请刷新数据后再修改！"_s << 2;
    QTest::newRow("crLfIsOneBreak") << u"第一行\r\n第二行"_s << u"第一行\n第二行"_s << 2;
    // The markup stays visible as typed because the label uses plain text, which is checked below
    // through textFormat.
    QTest::newRow("markupShownAsTyped") << u"表<b>客户</b>"_s << u"表<b>客户</b>"_s << 1;
}

void TestQtPrompter::messageWindow()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, lines);

    CornerWindow owner;
    MessageDialog dialog(text, &owner);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), u"软件提示"_s);
    QCOMPARE(textsOf(buttonsOf(&dialog)), QStringList{u"确定"_s});
    auto *label = dialog.findChild<QLabel *>(u"textLabel"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // The size hint must fall in [lines × spacing, (lines + 1) × spacing); with a spacing of 20, a
    // two-line text must hint 40 to 59 pixels, so a stray extra blank line from \r\n fails.
    const int lineSpacing = label->fontMetrics().lineSpacing();
    QVERIFY(label->sizeHint().height() >= lines * lineSpacing);
    QVERIFY(label->sizeHint().height() < (lines + 1) * lineSpacing);
    // The frame's centre must match the centre of the screen's available area, not the centre of
    // the corner owner.
    QCOMPARE(dialog.frameGeometry().center(), screenCentre(&dialog));
}

void TestQtPrompter::messageClosesWithOk()
{
    QtPrompter prompter;
    QString title;
    // Clicking the button named okButton must close the window by itself; closedByStep would be
    // false if only the fallback close ended it.
    ModalStep step([&](QWidget *window) {
        title = window->windowTitle();
        QTest::mouseClick(window->findChild<QPushButton *>(u"okButton"_s), Qt::LeftButton);
    });
    prompter.showMessage(u"保存数据失败！"_s);
    QVERIFY(step.ran);
    QVERIFY(step.closedByStep);
    QCOMPARE(title, u"软件提示"_s);
}

void TestQtPrompter::confirmWindowLook()
{
    CornerWindow owner;
    ConfirmDialog dialog(u"删除当前客户数据记录?"_s, &owner);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), u"提示窗口"_s);
    QCOMPARE(textsOf(buttonsOf(&dialog)), (QStringList{u"是"_s, u"否"_s}));
    auto *label = dialog.findChild<QLabel *>(u"textLabel"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"删除当前客户数据记录?"_s);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(label->font().family(), u"宋体"_s);
    QCOMPARE(label->font().pixelSize(), 16);
    // Focus starts on the yes button, which is why Enter in confirmAnswers answers yes.
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QPushButton *>(u"yesButton"_s));
    QCOMPARE(dialog.frameGeometry().center(), screenCentre(&dialog));
}

void TestQtPrompter::confirmAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");

    QTest::newRow("yesClicked") << u"yes"_s << true;
    QTest::newRow("noClicked") << u"no"_s << false;
    // Every way out other than the yes button or Enter counts as no, including closing the window.
    QTest::newRow("windowClosed") << u"close"_s << false;
    QTest::newRow("enterAnswersYes") << u"enter"_s << true;
    QTest::newRow("escapeAnswersNo") << u"escape"_s << false;
}

void TestQtPrompter::confirmAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, expected);

    QtPrompter prompter;
    // Enter and Escape are sent to whatever widget has focus, so they go through the dialog's own
    // key handling rather than a direct button click.
    ModalStep step([&](QWidget *window) {
        if (action == u"yes")
            QTest::mouseClick(window->findChild<QPushButton *>(u"yesButton"_s), Qt::LeftButton);
        else if (action == u"no")
            QTest::mouseClick(window->findChild<QPushButton *>(u"noButton"_s), Qt::LeftButton);
        else if (action == u"close")
            window->close();
        else if (action == u"enter")
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        else if (action == u"escape")
            QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    });
    // confirm blocks in the dialog until the step, armed above, gives the answer.
    QCOMPARE(prompter.confirm(u"删除当前客户数据记录?"_s), expected);
    QVERIFY(step.ran);
    QVERIFY(step.closedByStep);
}

void TestQtPrompter::busyCursorShowsArrowWhileAsking()
{
    QtPrompter prompter;
    QVERIFY(!QGuiApplication::overrideCursor());
    // Starts as WaitCursor, so only a step that really saw an arrow cursor makes the later
    // comparison pass.
    Qt::CursorShape whileAsking = Qt::WaitCursor;
    {
        // The scopes are nested on one prompter: the inner one ending must leave the wait cursor
        // in place for the outer one.
        BusyCursor busy(prompter);
        {
            BusyCursor nested(prompter);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        ModalStep step([&](QWidget *window) {
            // Sampled while the message window is modal, the moment a question is being asked
            // under a busy scope.
            whileAsking = QGuiApplication::overrideCursor()->shape();
            window->close();
        });
        prompter.showMessage(u"导入完成"_s);
        QVERIFY(step.ran);
        QCOMPARE(whileAsking, Qt::ArrowCursor);
        // Once the question is answered, the wait cursor is back for the rest of the busy scope.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // With the outer scope gone, no override cursor remains at all.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestQtPrompter::inputBox_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typedAndConfirmed") << true << u"A4纸"_s;
    QTest::newRow("cancelledGivesNothing") << false << QString();
}

void TestQtPrompter::inputBox()
{
    QFETCH(bool, accept);
    QFETCH(QString, expected);

    QtPrompter prompter;
    QString title;
    QString prompt;
    QString initial;
    QStringList buttons;
    ModalStep step([&](QWidget *window) {
        auto *dialog = qobject_cast<QInputDialog *>(window);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        prompt = dialog->labelText();
        initial = dialog->textValue();
        buttons = textsOf(buttonsOf(dialog));
        // The text is replaced before answering, so an accepted result comes from typing and not
        // from the initial value.
        auto *edit = dialog->findChild<QLineEdit *>();
        edit->setText(u"A4纸"_s);
        // Return in the edit accepts through the dialog's keyboard handling, and reject() stands
        // in for Cancel.
        if (accept)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            dialog->reject();
    });
    // ok starts opposite to the expected value, so the comparison below proves inputText wrote it
    // in both cases.
    bool ok = !accept;
    // A cancelled dialog returns a null string even though text was typed into it.
    QCOMPARE(prompter.inputText(u"输入新纸张名称"_s, u"纸张名称"_s, u"默认"_s, &ok), expected);
    QCOMPARE(ok, accept);
    QVERIFY(step.closedByStep);
    QCOMPARE(title, u"输入新纸张名称"_s);
    QCOMPARE(prompt, u"纸张名称"_s);
    QCOMPARE(initial, u"默认"_s);
    QCOMPARE(buttons, (QStringList{u"确定"_s, u"取消"_s}));
}

void TestQtPrompter::openFile()
{
    // A real, empty file is created in a temporary folder so that selectFile picks a path that
    // exists.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"订单.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QtPrompter prompter;
    QString title;
    QStringList filters;
    QString shownFolder;
    ModalStep step([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        shownFolder = dialog->directory().absolutePath();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(prompter.openFileName(u"请选择一个数据库文件"_s, folder.path(),
                                   u"集铺数据文件(*.csv)|*.csv"_s),
             path);
    QVERIFY(step.closedByStep);
    QCOMPARE(title, u"请选择一个数据库文件"_s);
    // The pair string shows as one entry, matching FileFilter's pass-through case for a
    // description that already names its pattern.
    QCOMPARE(filters, QStringList{u"集铺数据文件(*.csv)"_s});
    QCOMPARE(shownFolder, QDir(folder.path()).absolutePath());
}

void TestQtPrompter::saveFileAddsDefaultSuffix()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QtPrompter prompter;
    ModalStep step([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        // Only the bare name is selected; the returned path must be in the start folder with .xls
        // added from the *.xls default suffix.
        dialog->selectFile(u"导出"_s);
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(prompter.saveFileName(u"请输入新生成的Excel文件名称"_s, folder.path(),
                                   u"Microsoft文件(*.xls)|*.xls"_s, u"*.xls"_s),
             folder.filePath(u"导出.xls"_s));
    QVERIFY(step.closedByStep);
}

void TestQtPrompter::saveFileStartsOnTheProposedName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("name");

    // given is appended to a fresh temporary folder: a file name there, a folder name that does
    // not exist, or a file inside that missing folder.
    const QString proposal = u"顺丰快递单_2024-05-01.pdf"_s;
    QTest::newRow("proposedNameInItsFolder") << proposal << true << proposal;
    // A path that names only a missing folder leaves the name box empty, and the dialog opens in
    // the home folder.
    QTest::newRow("missingFolderIsNotOfferedAsTheName") << u"Documents"_s << false << QString();
    // A file inside a missing folder also opens in the home folder, but keeps the proposed file
    // name.
    QTest::newRow("proposedNameInAMissingFolderGoesHome") << u"Documents/"_s + proposal << false << proposal;
}

void TestQtPrompter::saveFileStartsOnTheProposedName()
{
    QFETCH(QString, given);
    QFETCH(bool, folderExists);
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Expected start folder: the temporary folder when the given path's folder exists, otherwise
    // the user's home folder.
    const QString startFolder = folderExists ? QDir(folder.path()).absolutePath() : QDir::homePath();

    QtPrompter prompter;
    QString shownFolder;
    QString shownName;
    ModalStep step([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QVERIFY(dialog);
        shownFolder = dialog->directory().absolutePath();
        auto *nameBox = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(nameBox);
        shownName = nameBox->text();
        // Writes a screenshot of the dialog into the working directory; the test fails if it
        // cannot be written.
        QVERIFY(dialog->grab().save(u"saveFileDialog.png"_s));
        // Rejecting means saveFileName must return an empty string, as checked below.
        static_cast<QDialog *>(dialog)->reject();
    });
    // Here the default suffix is given without a star or dot.
    QVERIFY(prompter.saveFileName(u"保存为PDF文件"_s, folder.filePath(given), u"PDF文件(*.pdf)|*.pdf"_s,
                                  u"pdf"_s)
                .isEmpty());
    QVERIFY(step.closedByStep);
    QCOMPARE(shownFolder, startFolder);
    QCOMPARE(shownName, name);
}

void TestQtPrompter::fontKeepsFaceStyleSizeAndColour()
{
    // A face with a Bold style is needed so that a bold setting lost on the way through the dialog
    // shows as a failure.
    const QString family = familyWithBold();
    if (family.isEmpty())
        QSKIP("no installed face has a bold style");
    QFont initial(family);
    initial.setPointSize(14);
    initial.setBold(true);

    QtPrompter prompter;
    QString shownColour;
    ModalStep step([&](QWidget *window) {
        QCOMPARE(window->windowTitle(), u"字体"_s);
        auto *colours = window->findChild<QComboBox *>(u"colorBox"_s);
        QVERIFY(colours);
        shownColour = colours->currentText();
        // Only the colour is changed, so face, size and bold must come back exactly as they went
        // in.
        colours->setCurrentIndex(colours->findText(u"蓝色"_s));
        QTest::mouseClick(window->findChild<QPushButton *>(u"okButton"_s), Qt::LeftButton);
    });
    bool ok = false;
    const FontChoice choice = prompter.chooseFont({initial, QColor(Qt::red)}, &ok);
    QVERIFY(step.closedByStep);
    QVERIFY(ok);
    // The colour box opened on the entry for the initial red.
    QCOMPARE(shownColour, u"红色"_s);
    QCOMPARE(choice.color, QColor(Qt::blue));
    QCOMPARE(choice.font.family(), initial.family());
    QCOMPARE(choice.font.pointSize(), 14);
    QVERIFY(choice.font.bold());
}

void TestQtPrompter::fontOutsideStandardColoursKept()
{
    // A colour that is not one of the listed entries selects the custom entry, 17 entries in all,
    // and choice() returns it unchanged without the dialog being run.
    const QColor custom(12, 34, 56);
    FontChoiceDialog dialog({QFont(familyWithBold(), 10), custom});
    auto *colours = dialog.findChild<QComboBox *>(u"colorBox"_s);
    QVERIFY(colours);
    QCOMPARE(colours->count(), 17);
    QCOMPARE(colours->currentText(), u"自定义"_s);
    QCOMPARE(dialog.choice().color, custom);
}

void TestQtPrompter::fontCancelledKeepsInitial()
{
    // The colour is changed before cancelling, so the result proves that cancel drops edits and
    // returns the initial choice.
    const FontChoice initial{QFont(familyWithBold(), 9), QColor(Qt::darkGreen)};
    QtPrompter prompter;
    ModalStep step([&](QWidget *window) {
        auto *colours = window->findChild<QComboBox *>(u"colorBox"_s);
        colours->setCurrentIndex(colours->findText(u"白色"_s));
        // Escape reaches the font panel first; it must cancel the whole window.
        QTest::keyClick(window->findChild<QWidget *>(u"fontPanel"_s), Qt::Key_Escape);
    });
    // ok starts true, so the false checked afterwards must have been written by chooseFont.
    bool ok = true;
    QCOMPARE(prompter.chooseFont(initial, &ok), initial);
    QVERIFY(!ok);
    QVERIFY(step.closedByStep);
}

void TestQtPrompter::printerCancelled()
{
    // Rejecting the print setup window must give an empty printer name and set ok to false; the
    // title shows which window came up.
    QtPrompter prompter;
    QString title;
    ModalStep step([&](QWidget *window) {
        title = window->windowTitle();
        qobject_cast<QDialog *>(window)->reject();
    });
    bool ok = true;
    QCOMPARE(prompter.choosePrinter(QString(), &ok), QString());
    QVERIFY(!ok);
    QVERIFY(step.closedByStep);
    QCOMPARE(title, u"打印设置"_s);
}

JIANJIE_TEST_MAIN(TestQtPrompter)

#include "TestQtPrompter.moc"
