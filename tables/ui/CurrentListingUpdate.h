#pragma once

#include "ListingUpdate.h"

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records::ui {
class RecordPage;
}

namespace jianjie::tables::ui {

// "Update the current listing" as the clerk meets it: edits not yet saved stop it, the clerk
// is asked with the number of records that will change, the change goes to the record table
// (and to the search result shown), an access record with `accessContent` follows, the page
// reloads and the clerk is told how many records changed. False when nothing changed.
bool updateCurrentListing(data::DataModule &module, records::ui::RecordPage &records,
                          const ListingUpdate::Change &change, const QString &accessContent);

} // namespace jianjie::tables::ui
