#pragma once

#include <QThreadPool>

#include <type_traits>
#include <utility>

namespace jianjie::server {

// Hands the pages of memory freed by a large piece of work (a save of thousands of rows)
// back to the system. glibc keeps freed small blocks in the arena of the thread that made
// them, for reuse, and returns pages only from the top of an arena; a save's cells lie
// everywhere in between, so without this the process would go on holding the largest
// save it ever made. Any thread may call it.
void releaseFreedMemory();

// Rows of a save from which its freed memory is worth handing back; smaller saves leave
// little behind, and their blocks are soon used again.
constexpr int largeSave = 1000;

// Frees what `garbage` holds, then hands the memory back, on a pool thread: the call that
// made it answers first. Freeing the cells of a large save takes as long as reading them.
template<typename Garbage>
void releaseLater(Garbage &&garbage)
{
    QThreadPool::globalInstance()->start([held = std::forward<Garbage>(garbage)]() mutable {
        held = std::decay_t<Garbage>();
        releaseFreedMemory();
    });
}

} // namespace jianjie::server
