#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>

namespace jianjie::server {

// Slows password guessing: after `freeFailures` failed logins of one account, or from one
// address, each further attempt of that account or address waits, 1 s after the fifth
// failure, doubling with each further one up to `longestWait`; a success resets both.
// Once one of its logins has failed, attempts still running count as failures, and while an
// account or address is being slowed its attempts run one at a time and a second one is
// turned away at once, so parallel guesses gain nothing; honest desks logging in at once
// with nothing failed are never held up. Thread-safe; it never
// waits itself, the caller sleeps outside it.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    static constexpr int freeFailures = 5;
    static constexpr Milliseconds firstWait{1000};
    static constexpr Milliseconds longestWait{30000};
    // Failures older than this are forgotten, so the table cannot grow without end.
    static constexpr std::chrono::hours memory{24};

    struct Admission {
        bool busy = false;      // another slowed attempt of the account or address is running
        Milliseconds wait{0};   // how long this attempt waits before its password is checked
    };

    enum class Outcome {
        Succeeded,
        Failed,
        Undecided,  // the attempt ended before its password was checked
    };

    explicit LoginThrottle(std::function<Clock::time_point()> now = &Clock::now);

    // Every admission that is not busy must be followed by finish() for the same pair.
    Admission admit(const QString &account, const QString &address);
    void finish(const QString &account, const QString &address, Outcome outcome);

    // The wait after this many consecutive failures.
    static Milliseconds waitAfter(int failures);

private:
    struct Record {
        int failures = 0;
        int running = 0;
        Clock::time_point lastFailure;
    };

    Milliseconds waitOf(const Record &record, Clock::time_point now) const;
    void forgetOld(Clock::time_point now);
    void dropIfClear(const QString &key);

    std::function<Clock::time_point()> m_now;
    std::mutex m_mutex;
    // Keys are "u:" + account and "a:" + address, so a name never meets an address.
    QHash<QString, Record> m_records;
};

} // namespace jianjie::server
