/*
 * Checks that installing Qt's translations makes Qt's own dialogs show Simplified Chinese text.
 * initTestCase fails early when the qtbase zh_CN catalogue is absent from Qt's translations
 * directory, and only then installs the translations on the application. Each data row opens one
 * dialog, collects its title and every button and label text, and requires each listed string to
 * be among them.
 */
#include "QtTranslations.h"
#include "TestMain.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>

using namespace Qt::StringLiterals;

class QtTranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtDialogsSpeakChinese_data();
    void qtDialogsSpeakChinese();
};

void QtTranslationsTest::initTestCase()
{
    const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm"_s;
    if (!QFile::exists(catalogue))
        QFAIL("qt6-translations-l10n is not installed (scripts/setup.sh installs it)");
    QVERIFY(jianjie::app::QtTranslations::install(*qApp));
}

void QtTranslationsTest::qtDialogsSpeakChinese_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("fileDialogButtonsAndLabels") << u"file"_s << QStringList{u"保存(&S)"_s, u"取消"_s, u"文件名称(&N)："_s};
    QTest::newRow("colourDialogTitle") << u"colour"_s << QStringList{u"选择颜色"_s};
    QTest::newRow("fontDialogTitle") << u"font"_s << QStringList{u"选择字体"_s};
}

void QtTranslationsTest::qtDialogsSpeakChinese()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, texts);

    std::unique_ptr<QDialog> window;
    if (dialog == u"file") {
        auto *files = new QFileDialog;
        // The non-native dialog is built from Qt widgets, so its buttons and labels can be found
        // with findChildren; the save mode is what makes the accept button read Save.
        files->setOption(QFileDialog::DontUseNativeDialog);
        files->setAcceptMode(QFileDialog::AcceptSave);
        window.reset(files);
    } else if (dialog == u"colour") {
        window.reset(new QColorDialog);
    } else {
        window.reset(new QFontDialog);
    }
    window->show();
    // Texts are read only after the dialog is exposed, when it has been laid out and filled.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList shown{window->windowTitle()};
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        shown << button->text();
    for (const QLabel *label : window->findChildren<QLabel *>())
        shown << label->text();
    // Containment rather than equality, because a dialog shows many more texts than those listed;
    // a failure prints the missing text.
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text));
    // A screenshot named after the row's dialog, e.g. qt-file-dialog.png, is written to the
    // working directory; a failed save fails the test.
    QVERIFY(window->grab().save(u"qt-%1-dialog.png"_s.arg(dialog)));
}

JIANJIE_TEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
