/*
 * Switches the record view's shared top bar between the records and the dataset of the page shown.
 * showPage looks the page up in m_datasets and passes the result to serve. serve moves the
 * navigator, refills the search field box and reconnects the position counter; a null dataset
 * hands all of it back to the record table. The record field chosen when the records were left is
 * kept in m_recordField and restored on return.
 */
#include "TopBarFollower.h"

#include "DataModule.h"
#include "DatasetFields.h"
#include "DatasetNavigator.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "SingleFieldSearch.h"

#include <QComboBox>

namespace jianjie::records::ui {

using data::ClientDataset;
using entry::fieldNames;

namespace {

constexpr int sendersPage = 2;

} // namespace

TopBarFollower::TopBarFollower(data::DataModule &module, RecordPage &records, const search::SingleFieldSearch &search,
                               QObject *parent)
    : QObject(parent), m_module(module), m_records(records), m_search(search),
      m_datasets{{sendersPage, module.me}, {3, module.hydm}, {4, module.post}}
{
    // Forwarded only while the records own the bar; while a page's dataset is served, showCounter
    // speaks instead.
    connect(&records.browser(), &RecordBrowser::counterChanged, this, [this](const QString &text, int unsentRows) {
        if (!m_served)
            emit counterChanged(text, unsentRows);
    });
    // A table chosen while another page is shown fills the field box with its fields; they
    // wait for the way back, the box keeps serving the page.
    connect(&records, &RecordPage::tableOpened, this, [this] {
        if (!m_served)
            return;
        // The field box now shows the opened table's field, which becomes the one restored when
        // the records come back.
        m_recordField = m_records.topBar()->searchFieldBox->currentText();
        showFields(firstChoice());
    });
}

void TopBarFollower::showPage(int page)
{
    m_page = page;
    // Pages not in m_datasets give null, which hands the bar back to the records.
    serve(m_datasets.value(page));
}

void TopBarFollower::serve(ClientDataset *dataset)
{
    RecordTopBar *bar = m_records.topBar();
    // Only the first step away from the records captures their field; moving between two served
    // pages keeps the field already captured.
    if (m_served)
        disconnect(m_served, nullptr, this, nullptr);
    else if (dataset)
        m_recordField = bar->searchFieldBox->currentText();
    const bool wasServing = m_served;
    m_served = dataset;
    // Without a served dataset the navigator goes back to khzl, the records' dataset.
    bar->navigator->setDataset(dataset ? *dataset : *m_module.khzl);
    if (!dataset) {
        if (wasServing) {
            bar->setFields(fieldNames(*m_module.khzl));
            // An exact match selects that item; otherwise the remembered text is put back as
            // typed.
            const int chosen = bar->searchFieldBox->findText(m_recordField, Qt::MatchExactly);
            if (chosen >= 0)
                bar->searchFieldBox->setCurrentIndex(chosen);
            else
                bar->searchFieldBox->setEditText(m_recordField);
            emit counterChanged(m_records.browser().counterText(), m_records.browser().unsentRows());
        }
        return;
    }
    connect(dataset, &ClientDataset::currentRowChanged, this, &TopBarFollower::showCounter);
    connect(dataset, &ClientDataset::rowsInserted, this, &TopBarFollower::showCounter);
    connect(dataset, &ClientDataset::rowsRemoved, this, &TopBarFollower::showCounter);
    // Reopened (a search, a save): the same fields, the field chosen stays.
    connect(dataset, &ClientDataset::reset, this, [this] {
        // Keeps the current choice rather than firstChoice, so a search or a save on the served
        // dataset does not reset the field box.
        showFields(m_records.topBar()->searchFieldBox->currentText());
        showCounter();
    });
    showFields(firstChoice());
    showCounter();
}

void TopBarFollower::showFields(const QString &chosen)
{
    RecordTopBar *bar = m_records.topBar();
    bar->setFields(m_served ? fieldNames(*m_served) : QStringList());
    bar->showField(chosen);
}

QString TopBarFollower::firstChoice() const
{
    // Only the senders page starts on the search's remembered field; on the other pages setFields'
    // first field stays shown.
    return m_page == sendersPage ? m_search.rememberedField(true) : QString();
}

void TopBarFollower::showCounter()
{
    // Served datasets always report 0 unsent rows.
    if (m_served)
        emit counterChanged(QStringLiteral("%1/%2").arg(m_served->recordNumber()).arg(m_served->recordCount()), 0);
}

} // namespace jianjie::records::ui
