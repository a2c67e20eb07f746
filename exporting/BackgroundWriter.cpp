/*
 * Runs a ListingWriter on a second thread, fed through a queue of at most two packets guarded by
 * m_mutex and m_changed. The thread calls start, then write once per packet, then finish after
 * finish() sets m_ending and the queue is empty. push, finish and abandon are called from the
 * owning thread.
 */
#include "BackgroundWriter.h"

#include "ListingWriter.h"

namespace jianjie::exporting {

namespace {

constexpr size_t waitingPackets = 2;

} // namespace

// m_thread is declared last, so the mutex, the condition and the flags exist before run() starts.
BackgroundWriter::BackgroundWriter(ListingWriter &writer)
    : m_writer(writer), m_thread([this] { run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    abandon();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWriter::run()
{
    bool written = m_writer.start();
    std::unique_lock lock(m_mutex);
    while (written) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_ending || m_abandoned; });
        if (m_abandoned)
            return;
        if (m_waiting.empty()) {
            lock.unlock();
            written = m_writer.finish();
            lock.lock();
            break;
        }
        QList<data::RowValues> packet = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_changed.notify_all();
        // The lock is released during the write, so push can queue the next packet in the
        // meantime.
        lock.unlock();
        written = m_writer.write(packet);
        lock.lock();
    }
    // Setting m_ending, clearing the queue and notifying wakes a push blocked on a full queue, and
    // that push returns false if writing failed.
    m_failed = !written;
    m_ending = true;
    m_waiting.clear();
    m_changed.notify_all();
}

bool BackgroundWriter::push(QList<data::RowValues> packet)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.size() < waitingPackets || m_failed; });
    if (m_failed)
        return false;
    m_waiting.push_back(std::move(packet));
    m_changed.notify_all();
    return true;
}

bool BackgroundWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    return !m_failed;
}

void BackgroundWriter::abandon()
{
    std::lock_guard lock(m_mutex);
    m_abandoned = true;
    m_changed.notify_all();
}

} // namespace jianjie::exporting
