#pragma once

#include "DesignerPage.h"
#include "ItemLabel.h"
#include "PaperView.h"
#include "ScriptedPrompter.h"
#include "DataModule.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>

#include <memory>

namespace jianjie::test {

// A program folder holding the ready templates, their tree and the paper files, and the
// designer page opened on it as the main window opens it at start-up, with a scripted
// prompter. `prepare` runs on the folder before the page is made.
class DesignerDesk
{
public:
    explicit DesignerDesk(const std::function<void(const QString &root)> &prepare = {});
    ~DesignerDesk();

    QString path(const QString &relative) const;
    // A control of the page by its name; a missing one ends the test program.
    template<typename T>
    T *control(const QString &name) const
    {
        auto *found = page->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Runs `step` on the modal dialog the next command opens.
    static void whenDialogOpens(const std::function<void(QDialog *)> &step);
    templates::ui::PaperView &paper() { return *page->paperView(); }
    templates::ui::ItemLabel *label(templates::ui::ItemRef ref,
                                    templates::ui::ItemLabel::Line line = templates::ui::ItemLabel::Line::First,
                                    int digit = 1);
    // The mouse goes down on `control`, a control on the paper or a part of one, moves
    // `distance` in `steps` moves and comes up.
    void drag(QWidget *control, QPoint distance, int steps = 3);
    void doubleClick(QWidget *control);
    // The template node of that name is clicked.
    void openTemplate(const QString &name);
    QString lastPosition() const { return positions.isEmpty() ? QString() : positions.last(); }

    // Opens khzl on the customer records and me on the users of the server at `host`.
    void openRecords(const QString &host);

    // For `prepare`: changes the record file of template `name` below `root`.
    static void editTemplate(const QString &root, const QString &name,
                             const std::function<void(templates::TemplateRecord &)> &edit);

    QTemporaryDir folder;
    platform::ScriptedPrompter prompter;
    data::DataModule module;
    std::unique_ptr<templates::ui::DesignerPage> page;
    QStringList positions;
};

} // namespace jianjie::test
