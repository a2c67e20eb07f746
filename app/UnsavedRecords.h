#pragma once

namespace jianjie::data {
class DataModule;
}

namespace jianjie::app {

// Keeps the end of the program from dropping record edits nobody chose to drop: the user is
// asked whether to save them first.
class UnsavedRecords
{
public:
    // True when the program may end: nothing unsaved, the user chose not to save, or the
    // save went through. A failed save is reported and keeps the program open.
    static bool settleBeforeExit(data::DataModule &module);
};

} // namespace jianjie::app
