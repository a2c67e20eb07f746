#pragma once

#include <QThreadPool>

#include <type_traits>
#include <utility>

namespace jianjie::server {

// Hands the pages of memory freed by large pieces of work (saves of thousands of rows) back
// to the system once the process has had none for a moment. glibc keeps freed small blocks in
// the arena of the thread that made them, for reuse, and returns pages only from the top of an
// arena; a save's cells lie everywhere in between, so without this the process would go on
// holding the largest saves it ever made. Handing them back at once would make a desk that
// saves again straight away fault every page in anew, which costs more than the save's own
// writes; allocators with a decay time wait in the same way. Any thread may call it.
void releaseFreedMemoryWhenQuiet();

// Rows of a save from which its freed memory is worth handing back; smaller saves leave
// little behind, and their blocks are soon used again.
constexpr int largeSave = 1000;

// Frees what `garbage` holds on a pool thread, so the call that made it answers first (freeing
// the cells of a large save takes as long as reading them), then hands the memory back when
// the process is quiet.
template<typename Garbage>
void releaseLater(Garbage &&garbage)
{
    QThreadPool::globalInstance()->start([held = std::forward<Garbage>(garbage)]() mutable {
        held = std::decay_t<Garbage>();
        releaseFreedMemoryWhenQuiet();
    });
}

} // namespace jianjie::server
