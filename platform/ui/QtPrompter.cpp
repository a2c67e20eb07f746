#include "QtPrompter.h"

#include "ConfirmDialog.h"
#include "FileFilter.h"
#include "FontChoiceDialog.h"
#include "MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace jianjie::platform {

namespace {

// A busy scope may be open when something must be asked; the user should not face a wait
// cursor over a window that waits for them.
class ArrowWhileAsking
{
public:
    ArrowWhileAsking()
        : m_busy(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~ArrowWhileAsking()
    {
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    bool m_busy;
};

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// Where a save dialog starts: `folder` may end in a proposed file name (one with a suffix).
// A folder that is not there gives the home folder; the dialog would otherwise offer the
// missing folder's name ("Documents") as the file name.
QString saveStartPath(const QString &folder)
{
    const QFileInfo given(folder);
    if (folder.isEmpty() || given.isDir())
        return folder;
    const bool proposesName = !given.suffix().isEmpty();
    const QString wanted = proposesName ? given.absolutePath() : folder;
    const QString existing = QFileInfo(wanted).isDir() ? wanted : QDir::homePath();
    return proposesName ? QDir(existing).filePath(given.fileName()) : existing;
}

QString runFileDialog(QFileDialog &dialog, const QString &filter)
{
    const QStringList filters = FileFilter::nameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

void QtPrompter::showMessage(const QString &text)
{
    MessageDialog dialog(text, dialogParent());
    ArrowWhileAsking arrow;
    dialog.exec();
}

bool QtPrompter::confirm(const QString &text)
{
    ConfirmDialog dialog(text, dialogParent());
    ArrowWhileAsking arrow;
    return dialog.exec() == QDialog::Accepted;
}

QString QtPrompter::inputText(const QString &caption, const QString &prompt,
                              const QString &defaultText, bool *ok)
{
    QInputDialog dialog(dialogParent());
    dialog.setObjectName(u"inputDialog"_s);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(u"确定"_s);
    dialog.setCancelButtonText(u"取消"_s);
    ArrowWhileAsking arrow;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    setOk(ok, accepted);
    return accepted ? dialog.textValue() : QString();
}

QString QtPrompter::openFileName(const QString &caption, const QString &folder,
                                 const QString &filter)
{
    QFileDialog dialog(dialogParent(), caption, folder);
    dialog.setObjectName(u"openFileDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog, filter);
}

QString QtPrompter::saveFileName(const QString &caption, const QString &folder,
                                 const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(dialogParent(), caption, saveStartPath(folder));
    dialog.setObjectName(u"saveFileDialog"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(FileFilter::bareSuffix(defaultSuffix));
    // Native dialogs do not all honour the default suffix.
    return FileFilter::withDefaultSuffix(runFileDialog(dialog, filter), defaultSuffix);
}

FontChoice QtPrompter::chooseFont(const FontChoice &initial, bool *ok)
{
    FontChoiceDialog dialog(initial, dialogParent());
    ArrowWhileAsking arrow;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    setOk(ok, accepted);
    return accepted ? dialog.choice() : initial;
}

QString QtPrompter::choosePrinter(const QString &current, bool *ok)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setObjectName(u"printerDialog"_s);
    dialog.setWindowTitle(u"打印设置"_s);
    // Only the printer is taken over; pages, copies and files are the print commands' business.
    dialog.setOptions({});
    ArrowWhileAsking arrow;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    setOk(ok, accepted);
    return accepted ? printer.printerName() : QString();
}

void QtPrompter::beginBusy()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtPrompter::endBusy()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace jianjie::platform
