/*
 * Remembers the bookmark and the text of every field when an insert begins, and later drops that
 * same insert if nothing in it changed. A bookmark of 0 means nothing is remembered. A successful
 * cancel resets it to 0, so the next isUntouched is false until remember runs again.
 */
#include "BlankInsert.h"

#include "ClientDataset.h"

namespace jianjie::entry {

using data::ClientDataset;

namespace {

// As text, so a field typed into and emptied again counts as never typed into.
QStringList currentValues(const ClientDataset &dataset)
{
    QStringList values;
    for (int column = 0; column < dataset.fieldCount(); ++column)
        values << dataset.fieldValue(column).toString();
    return values;
}

} // namespace

void BlankInsert::remember(const ClientDataset &dataset)
{
    // Outside an insert the earlier bookmark and values stay as they were.
    if (dataset.state() != ClientDataset::State::Insert)
        return;
    m_bookmark = dataset.bookmark();
    m_values = currentValues(dataset);
}

bool BlankInsert::isUntouched(const ClientDataset &dataset) const
{
    // Every field's text must match, in column order. Any typed character that stays makes the
    // insert count as touched.
    return m_bookmark != 0 && dataset.state() == ClientDataset::State::Insert && dataset.bookmark() == m_bookmark
           && currentValues(dataset) == m_values;
}

bool BlankInsert::cancelIfUntouched(ClientDataset &dataset)
{
    if (!isUntouched(dataset))
        return false;
    dataset.cancel();
    m_bookmark = 0;
    return true;
}

} // namespace jianjie::entry
