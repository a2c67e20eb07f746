#include "RecordCommands.h"

#include "DataModule.h"
#include "RecordPage.h"
#include "RecordTopBar.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::records::ui {

namespace {

constexpr int recordsPage = 0;
constexpr int designerPage = 1;

} // namespace

platform::ui::CommandTable recordCommands(data::DataModule &module, RecordPage &page,
                                          std::function<bool()> tableSelected)
{
    // Alignment belongs to the grid of the record view only.
    auto align = [&module, &page](Qt::Alignment alignment) {
        return [&module, &page, alignment] {
            if (module.session().WindowNo == 1)
                page.alignColumn(alignment);
        };
    };
    return {
        {u"saveAllData"_s, [&page] { page.saveAll(); }},
        {u"deleteCurrentRecord"_s,
         [&module, &page] {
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

void wireRecordTopBar(RecordPage &page, ShownPage shownPage)
{
    RecordTopBar *bar = page.topBar();
    auto onRecords = [&page, shownPage](auto act) {
        return [&page, shownPage, act] {
            if (shownPage() == recordsPage)
                act(page);
        };
    };
    auto withRecords = [&page, shownPage](auto act) {
        return [&page, shownPage, act] {
            if (shownPage() <= designerPage)
                act(page);
        };
    };
    QObject::connect(bar->addButton, &QPushButton::clicked, &page, onRecords([](RecordPage &p) { p.add(); }));
    QObject::connect(bar->deleteButton, &QPushButton::clicked, &page,
                     onRecords([](RecordPage &p) { p.deleteCurrent(); }));
    QObject::connect(bar->editButton, &QPushButton::clicked, &page, onRecords([](RecordPage &p) { p.switchView(); }));
    QObject::connect(bar->firstPageButton, &QToolButton::clicked, &page,
                     withRecords([](RecordPage &p) { p.firstPage(); }));
    QObject::connect(bar->priorPageButton, &QToolButton::clicked, &page,
                     withRecords([](RecordPage &p) { p.priorPage(); }));
    QObject::connect(bar->nextPageButton, &QToolButton::clicked, &page,
                     withRecords([](RecordPage &p) { p.nextPage(); }));
    QObject::connect(bar->lastPageButton, &QToolButton::clicked, &page,
                     withRecords([](RecordPage &p) { p.lastPage(); }));
}

} // namespace jianjie::records::ui
