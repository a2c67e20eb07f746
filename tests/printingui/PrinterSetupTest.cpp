#include "SystemPrinterTarget.h"

#include "TestMain.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

using namespace jianjie::printing;
using namespace Qt::StringLiterals;
using jianjie::printing::ui::SystemPrinterTarget;

// The printer set-up dialog of a run without 自动设置打印机, on a printer of the system: it works
// on the settings the forms print with, so the paper and orientation stay as the clerk left them.
class PrinterSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void dialogWorksOnThePrintersOwnSettings_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void dialogWorksOnThePrintersOwnSettings()
    {
        QFETCH(bool, confirmed);
        SystemPrinterTarget target;
        const PaperSetup a5Landscape{QPageLayout::Landscape, 1480, 2100};
        QVERIFY(target.setUpPaper(a5Landscape));
        QString title;
        QPageLayout shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            shown = dialog->printer()->pageLayout();
            confirmed ? dialog->accept() : dialog->reject();
        });
        const PrintTarget::Setup setup = target.chooseSettings();

        QCOMPARE(title, u"打印设置"_s);
        QCOMPARE(setup, confirmed ? PrintTarget::Setup::Chosen : PrintTarget::Setup::Cancelled);
        // The dialog showed the paper the forms print on, and that paper stays.
        QCOMPARE(shown.orientation(), QPageLayout::Landscape);
        QCOMPARE(shown.pageSize().size(QPageSize::Millimeter), QSizeF(148, 210));
        QCOMPARE(target.paper(), a5Landscape);
    }
};

JIANJIE_TEST_MAIN(PrinterSetupTest)
#include "PrinterSetupTest.moc"
