/*
 * Shows the senders of m_module.me in a read-only grid whose current row follows the dataset. It
 * supplies the top bar's add, delete and edit actions. It opens the modal input window on
 * double-click or on the module's queued request, and saves the senders and reports refused rows.
 */
#include "SenderPage.h"

#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DataModule.h"
#include "DatasetModel.h"
#include "SenderInputWindow.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::senders::ui {

using data::ClientDataset;

namespace {

const QString saveFailed = u"发信人数据保存失败！"_s;

} // namespace

SenderPage::SenderPage(data::DataModule &module, search::SingleFieldSearch &search, QWidget *parent)
    : QWidget(parent), m_module(module), m_search(search), m_grid(new QTableView(this))
{
    m_grid->setObjectName(u"DBGrid2"_s);
    // The model is parented to the grid and lives as long as it does.
    m_grid->setModel(new data::DatasetModel(module.me, m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    new entry::ui::CurrentRowLink(m_grid, module.me);
    connect(m_grid, &QTableView::doubleClicked, this, &SenderPage::openInputWindow);
    // Opened once the insert is over, so the window never types into a row still being made.
    connect(&module, &data::DataModule::senderInputRequested, this, &SenderPage::openInputWindow, Qt::QueuedConnection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

records::ui::PageActions SenderPage::topBarActions()
{
    // Order: add, delete, edit, as the top bar expects.
    return {[this] { add(); }, [this] { deleteCurrent(); }, [this] { openInputWindow(); }};
}

void SenderPage::add()
{
    ClientDataset &me = *m_module.me;
    try {
        if (me.isOpen())
            me.append();
    } catch (const std::exception &) {
        m_module.showMessage(u"发信人数据添加失败！"_s);
    }
}

void SenderPage::deleteCurrent()
{
    ClientDataset &me = *m_module.me;
    try {
        // A row is deleted when records exist, or when an insert is pending on an empty dataset.
        if (me.isOpen() && (!me.isEmpty() || me.state() == ClientDataset::State::Insert))
            me.deleteRecord();
    } catch (const std::exception &) {
        m_module.showMessage(u"发信人数据删除失败！"_s);
    }
}

void SenderPage::openInputWindow()
{
    // The record input window or this one is open already: the new row is typed there.
    if (m_module.session().InputWindowOpen || !m_module.me->isOpen())
        return;
    // The window's save button calls this page's save.
    SenderInputWindow window(m_module, m_search, [this] { save(); }, this);
    window.exec();
}

void SenderPage::save()
{
    ClientDataset &me = *m_module.me;
    if (!me.isOpen())
        return;
    // -1 means the save threw, 0 means all was sent, and a positive value counts the rows the
    // server refused.
    int refused = 0;
    {
        // The busy cursor ends with this block, before any message box shows.
        const platform::BusyCursor busy;
        try {
            refused = m_module.saveDataset(me);
        } catch (const std::exception &) {
            refused = -1;
        }
    }
    if (refused < 0)
        m_module.showMessage(saveFailed);
    else if (refused > 0)
        m_module.showMessage(saveFailed + u"\r有 %1 条发信人数据已被他人修改或删除，未能保存。"_s.arg(refused));
}

} // namespace jianjie::senders::ui
