#pragma once

#include "DesignerPage.h"
#include "ItemLabel.h"
#include "PaperView.h"
#include "ScriptedPrompter.h"
#include "TDataModule1.h"

#include <QTemporaryDir>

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
    templates::ui::PaperView &paper() { return *page->paperView(); }
    templates::ui::ItemLabel *label(templates::ui::ItemRef ref,
                                    templates::ui::ItemLabel::Line line = templates::ui::ItemLabel::Line::First,
                                    int digit = 1);
    // The mouse goes down on `label`, moves `distance` in `steps` moves and comes up.
    void drag(templates::ui::ItemLabel *label, QPoint distance, int steps = 3);
    void doubleClick(templates::ui::ItemLabel *label);
    // The template node of that name is clicked.
    void openTemplate(const QString &name);
    QString lastPosition() const { return positions.isEmpty() ? QString() : positions.last(); }

    QTemporaryDir folder;
    platform::ScriptedPrompter prompter;
    data::TDataModule1 module;
    std::unique_ptr<templates::ui::DesignerPage> page;
    QStringList positions;
};

} // namespace jianjie::test
