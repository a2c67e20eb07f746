/*
 * Maps record numbers counted over every page of the browser onto the single page the dataset
 * holds. moveTo turns a record number into a 1-based page and a row on that page. currentRow turns
 * the page and row back into a record number.
 */
#include "BrowserRecords.h"

#include "RecordBrowser.h"
#include "DataModule.h"

namespace jianjie::labels {

BrowserRecords::BrowserRecords(data::DataModule &module, records::RecordBrowser &browser)
    : m_module(module)
    , m_browser(browser)
    , m_page(*module.khzl)
{
}

qint64 BrowserRecords::total() const
{
    return m_module.khzl->isOpen() ? m_module.session().RecordTotal : 0;
}

bool BrowserRecords::isOpen() const
{
    return m_page.isOpen();
}

QStringList BrowserRecords::fieldNames() const
{
    return m_page.fieldNames();
}

QVariant BrowserRecords::value(const QString &name) const
{
    return m_page.value(name);
}

bool BrowserRecords::isMemo(const QString &name) const
{
    return m_page.isMemo(name);
}

bool BrowserRecords::moveTo(int record)
{
    const int pageSize = m_module.session().PageSize;
    if (record < 0 || record >= total() || pageSize <= 0)
        return false;
    // With PageSize 50, record 120 lies on page 120/50+1 = 3 at row 120%50 = 20; currentRow then
    // gives (3-1)*50+20 = 120 back.
    const qint64 page = record / pageSize + 1;
    // The page is read again after setting it, so a change that reports success but leaves the
    // browser on another page still fails the move.
    if (m_browser.currentPage() != page && (!m_browser.setCurrentPage(page) || m_browser.currentPage() != page))
        return false;
    // The after-scroll event stays suspended while quiet lives, so the row move does not reach the
    // browser's scroll handler.
    const auto quiet = m_module.khzl->suspend(data::ClientDataset::Event::AfterScroll);
    return m_page.moveTo(record % pageSize);
}

int BrowserRecords::currentRow() const
{
    const int row = m_page.currentRow();
    if (row < 0)
        return -1;
    return int((m_browser.currentPage() - 1) * m_module.session().PageSize + row);
}

} // namespace jianjie::labels
