/*
 * Sets up a working folder for template designer UI tests and drives the designer page inside it.
 * The constructor copies the installed danju and set files into the desk's folder, points
 * ProgramDir at it and runs an optional prepare step. It then installs the desk's prompter and
 * shows a DesignerPage with the template tree loaded and the default template open, collecting
 * every positionText it emits. The helpers send synthetic mouse input, pick templates from the
 * tree, rewrite template files on disk and answer modal dialogs. The destructor undoes the setup
 * in reverse order.
 */
#include "DesignerDesk.h"

#include "PaperPanel.h"

#include "ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace jianjie::test {

namespace {

// Copies only the top-level files of from, not subfolders; copy results are ignored.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
}

// The changed button is always the left one, while buttons gives the button state, which drag sets
// to NoButton on release.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

DesignerDesk::DesignerDesk(const std::function<void(const QString &)> &prepare)
{
    const QString source = QStringLiteral(JIANJIE_INSTALL_SOURCE);
    copyFolder(source + QStringLiteral("/danju"), path(QStringLiteral("danju")));
    copyFolder(source + QStringLiteral("/set"), path(QStringLiteral("set")));
    settings::ProgramDir::setRoot(folder.path());
    // prepare runs after the files are copied and the root is set but before the page exists, so
    // it can change what the page loads.
    if (prepare)
        prepare(folder.path());
    platform::Prompter::setInstance(&prompter);
    page = std::make_unique<templates::ui::DesignerPage>(module);
    QObject::connect(page.get(), &templates::ui::DesignerPage::positionText,
                     [this](const QString &text) { positions << text; });
    page->resize(1280, 860);
    page->show();
    page->loadTemplateTree();
    page->openDefaultTemplate();
}

DesignerDesk::~DesignerDesk()
{
    // The page goes first, while the prompter and program root it may still use are in place.
    page.reset();
    platform::Prompter::setInstance(nullptr);
    settings::ProgramDir::setRoot(QString());
}

QString DesignerDesk::path(const QString &relative) const { return folder.filePath(relative); }

templates::ui::ItemLabel *DesignerDesk::label(templates::ui::ItemRef ref, templates::ui::ItemLabel::Line line, int digit)
{
    // qFatal ends the run when the label is absent, so callers need not check for null.
    templates::ui::ItemLabel *found = paper().label(ref, line, digit);
    if (!found)
        qFatal("no label %d/%d", int(ref.group), ref.k);
    return found;
}

void DesignerDesk::drag(QWidget *control, QPoint distance, int steps)
{
    QWidget *panel = paper().paper();
    // The path is computed in panel coordinates and mapped back into the control at each event,
    // because the control may move while it is dragged.
    const QPoint start = control->mapTo(panel, QPoint(3, 3));
    sendMouse(control, QEvent::MouseButtonPress, control->mapFrom(panel, start), Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        // Each move is an equal share of distance: with distance (30, 0) and 3 steps the moves go
        // to +10, +20 and +30. With 0 steps no move is sent.
        const QPoint at = start + distance * i / steps;
        sendMouse(control, QEvent::MouseMove, control->mapFrom(panel, at), Qt::LeftButton);
    }
    sendMouse(control, QEvent::MouseButtonRelease, control->mapFrom(panel, start + distance), Qt::NoButton);
}

void DesignerDesk::doubleClick(QWidget *control)
{
    QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

void DesignerDesk::openRecords(const QString &host)
{
    module.sk().setHost(host);
    // The login and the account name are fixed; both queries are opened only after this.
    module.sk().open(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("账套"));
    module.openQuery(*module.khzl, {QStringLiteral("select * from 客户基本数据"), QStringLiteral("order by ID")});
    module.openQuery(*module.me, {QStringLiteral("Select * from 用户基本资料")});
}

// Must be called before the action that opens the dialog. The zero-delay timer fires once the
// dialog's modal event loop is running, and it ends the run if no modal dialog is active then.
void DesignerDesk::whenDialogOpens(const std::function<void(QDialog *)> &step)
{
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no dialog opened");
        step(dialog);
    });
}

void DesignerDesk::editTemplate(const QString &root, const QString &name,
                                const std::function<void(templates::TemplateRecord &)> &edit)
{
    // The template is the .cs file of that name in the danju folder under root; it is parsed,
    // edited and written back over the start of the same file.
    QFile file(root + QStringLiteral("/danju/") + name + QStringLiteral(".cs"));
    if (!file.open(QIODevice::ReadWrite))
        qFatal("no template file");
    std::optional<templates::TemplateRecord> record = templates::TemplateRecord::fromBytes(file.readAll());
    if (!record)
        qFatal("damaged template file");
    edit(*record);
    file.seek(0);
    file.write(record->bytes());
}

void DesignerDesk::openTemplate(const QString &name)
{
    // The template tree is found by its object name; the first exact match is selected and then
    // clicked at its centre, as a user would open it.
    auto *tree = page->findChild<QTreeWidget *>(QStringLiteral("TreeView3"));
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no template node");
    tree->setCurrentItem(found.constFirst());
    const QRect rect = tree->visualItemRect(found.constFirst());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace jianjie::test
