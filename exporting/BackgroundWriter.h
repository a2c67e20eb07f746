#pragma once

#include "ServiceConnection.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace jianjie::exporting {

class ListingWriter;

// Hands packets to a listing writer on a thread of its own, so the next packet comes from
// the server while this one is written. At most two packets wait, so memory stays at a few
// packets however long the listing. Used from one thread.
class BackgroundWriter {
public:
    // Starts the writer's first file on the thread.
    explicit BackgroundWriter(ListingWriter &writer);
    // Abandons what is not written yet.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    // Waits while two packets wait. False once writing failed.
    bool push(QList<data::RowValues> packet);
    // Waits until every packet is written and the last file completed; false when writing failed.
    bool finish();
    // Stops after the packet being written; the rest is dropped.
    void abandon();

private:
    void run();

    ListingWriter &m_writer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QList<data::RowValues>> m_waiting;
    bool m_ending = false;
    bool m_abandoned = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace jianjie::exporting
