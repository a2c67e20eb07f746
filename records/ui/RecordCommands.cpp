/*
 * Maps command names to actions on the record page, and wires the top bar's buttons so each click
 * goes to the page that is shown. The command lambdas hold the module and the page by reference,
 * so both must outlive the returned table. tableSelected is asked only when deleteAllData runs.
 */
#include "RecordCommands.h"

#include "DataModule.h"
#include "RecordPage.h"
#include "RecordTopBar.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::records::ui {

namespace {

// Page numbers as shownPage reports them: the record page is 0 and the designer's page is 1, and
// other numbers are looked up in otherPages.
constexpr int recordsPage = 0;
constexpr int designerPage = 1;

} // namespace

platform::ui::CommandTable recordCommands(data::DataModule &module, RecordPage &page,
                                          std::function<bool()> tableSelected)
{
    // Alignment belongs to the grid of the record view only.
    auto align = [&module, &page](Qt::Alignment alignment) {
        return [&module, &page, alignment] {
            // Alignment commands do nothing unless the session's WindowNo is 1, the record view
            // whose grid they align.
            if (module.session().WindowNo == 1)
                page.alignColumn(alignment);
        };
    };
    return {
        {u"saveAllData"_s, [&page] { page.saveAll(); }},
        {u"deleteCurrentRecord"_s,
         [&module, &page] {
             // The delete command does nothing while the record dataset is closed.
             if (module.khzl->isOpen())
                 page.deleteCurrentRecord();
         }},
        {u"deleteSelectedRecords"_s, [&page] { page.deleteSelected(); }},
        {u"deleteAllData"_s, [&page, tableSelected] { page.deleteAll(tableSelected()); }},
        {u"showAllData"_s, [&page] { page.showAllData(); }},
        {u"fitColumnWidths"_s, [&page] { page.fitColumnWidths(); }},
        {u"resetColumns"_s, [&page] { page.resetColumns(); }},
        {u"refreshdata"_s, [&page] { page.refresh(); }},
        {u"left_qi"_s, align(Qt::AlignLeft)},
        {u"center_qi"_s, align(Qt::AlignHCenter)},
        {u"right_qi"_s, align(Qt::AlignRight)},
    };
}

void wireRecordTopBar(RecordPage &page, ShownPage shownPage, const QHash<int, PageActions> &otherPages)
{
    const RecordTopBar *bar = page.topBar();
    // The record buttons act on the record page only, the page buttons up to the designer's.
    const struct {
        QAbstractButton *button;
        int lastPage;
        void (*act)(RecordPage &);
        std::function<void()> PageActions::*other;
    } buttons[] = {
        {bar->addButton, recordsPage, [](RecordPage &p) { p.add(); }, &PageActions::add},
        {bar->deleteButton, recordsPage, [](RecordPage &p) { p.deleteCurrent(); }, &PageActions::remove},
        {bar->editButton, recordsPage, [](RecordPage &p) { p.switchView(); }, &PageActions::edit},
        {bar->firstPageButton, designerPage, [](RecordPage &p) { p.firstPage(); }, nullptr},
        {bar->priorPageButton, designerPage, [](RecordPage &p) { p.priorPage(); }, nullptr},
        {bar->nextPageButton, designerPage, [](RecordPage &p) { p.nextPage(); }, nullptr},
        {bar->lastPageButton, designerPage, [](RecordPage &p) { p.lastPage(); }, nullptr},
    };
    for (const auto &entry : buttons) {
        QObject::connect(entry.button, &QAbstractButton::clicked, &page,
                         [&page, shownPage, otherPages, lastPage = entry.lastPage, act = entry.act, other = entry.other] {
                             const int shown = shownPage();
                             // With page 0 shown every record button acts on the record page. With
                             // page 1 shown only the page-turning buttons still do, since their
                             // lastPage is 1.
                             if (shown <= lastPage)
                                 act(page);
                             else if (other && otherPages.contains(shown) && otherPages[shown].*other)
                                 (otherPages[shown].*other)();
                         });
    }
}

} // namespace jianjie::records::ui
