/*
 * Builds the command table for three settings-menu items, each a lambda that holds the page and
 * the window. It also keeps two check marks in step with the open template's record. A toggle
 * stores its new mark only while a template is open, then calls showTemplateChecks, which sets
 * both marks again from the record.
 */
#include "DesignerCommands.h"

#include "DesignerPage.h"
#include "WrapDialog.h"

#include <QAction>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace jianjie::templates::ui {

namespace {

// Object names of the two check actions; checked and showTemplateChecks find the actions in the
// window by these names.
const QString autoPrinterItem = u"N15"_s;
const QString zeroPaddedPostItem = u"N01"_s;

// A check item has already turned its mark when its command runs.
bool checked(const QWidget *window, const QString &item)
{
    return window->findChild<QAction *>(item)->isChecked();
}

} // namespace

platform::ui::CommandTable designerCommands(DesignerPage &designer, QWidget *window)
{
    return {
        {autoPrinterItem,
         [&designer, window] {
             TemplateDocument &document = designer.document();
             if (document.isOpen())
                 document.record().setAutoPrinter(checked(window, autoPrinterItem));
             showTemplateChecks(designer, window);
         }},
        {zeroPaddedPostItem,
         [&designer, window] {
             TemplateDocument &document = designer.document();
             if (document.isOpen())
                 document.record().setPostBuLing(checked(window, zeroPaddedPostItem));
             showTemplateChecks(designer, window);
             // Zero padding changes the postal digits shown, so the sample is filled again from
             // the record.
             designer.fillFromRecord();
         }},
        {u"N20"_s,
         [&designer, window] {
             TemplateDocument &document = designer.document();
             if (!document.isOpen())
                 return;
             // The dialog gets two callbacks: one refills the paper from the record, and the other
             // saves the template and returns whether the save worked.
             WrapDialog dialog(
                 document.record(), [&designer] { designer.fillFromRecord(); },
                 [&designer] { return designer.saveTemplate(); }, window);
             dialog.exec();
         }},
    };
}

void showTemplateChecks(const DesignerPage &designer, QWidget *window)
{
    const TemplateDocument &document = designer.document();
    window->findChild<QAction *>(autoPrinterItem)->setChecked(document.isOpen() && document.record().autoPrinter());
    window->findChild<QAction *>(zeroPaddedPostItem)
        ->setChecked(document.isOpen() && document.record().postBuLing());
}

} // namespace jianjie::templates::ui
