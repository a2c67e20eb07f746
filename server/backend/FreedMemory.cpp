#include "FreedMemory.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace jianjie::server {

namespace {

using Clock = std::chrono::steady_clock;

// How long the process must go without another large piece of work before its freed memory
// is handed back: longer than a desk takes from a save to reading its page again.
constexpr std::chrono::milliseconds quietPeriod{1000};

// One thread that waits for the quiet moment after the last request.
class QuietRelease {
public:
    ~QuietRelease()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void request()
    {
        std::lock_guard lock(m_mutex);
        m_due = Clock::now() + quietPeriod;
        m_pending = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (!m_pending) {
                m_wake.wait(lock);
            } else if (Clock::now() < m_due) {
                m_wake.wait_until(lock, m_due);
            } else {
                m_pending = false;
                lock.unlock();
#if defined(__GLIBC__)
                malloc_trim(0);
#endif
                lock.lock();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    Clock::time_point m_due;
    bool m_pending = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

void releaseFreedMemoryWhenQuiet()
{
    static QuietRelease release;
    release.request();
}

} // namespace jianjie::server
