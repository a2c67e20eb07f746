/*
 * Keeps failure and running counts per account and per address in one mutex-guarded hash; admit()
 * reserves a running slot on both records and returns the longer of their waits, and finish()
 * releases the slots and applies the outcome. Records left with nothing are dropped at once, and
 * past the size limit, stale idle records are swept before an admission.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace jianjie::server {

namespace {

QString accountKey(const QString &account) { return QStringLiteral("u:") + account; }
QString addressKey(const QString &address) { return QStringLiteral("a:") + address; }

// Past this many records, old ones are dropped before another is added.
constexpr qsizetype recordsBeforeCleaning = 10000;

} // namespace

LoginThrottle::LoginThrottle(std::function<Clock::time_point()> now) : m_now(std::move(now)) {}

LoginThrottle::Milliseconds LoginThrottle::waitAfter(int failures)
{
    if (failures < freeFailures)
        return Milliseconds(0);
    // Doubling stops long before the shift could overflow.
    const int doublings = std::min(failures - freeFailures, 30);
    // Example: 5 failures give 1000 ms, 6 give 2000 ms, and 10 give 32000 ms, which is capped to
    // 30000 ms.
    return std::min(Milliseconds(firstWait.count() << doublings), longestWait);
}

LoginThrottle::Milliseconds LoginThrottle::waitOf(const Record &record, Clock::time_point now) const
{
    const auto until = record.lastFailure + waitAfter(record.failures);
    return until > now ? std::chrono::duration_cast<Milliseconds>(until - now) : Milliseconds(0);
}

LoginThrottle::Admission LoginThrottle::admit(const QString &account, const QString &address)
{
    const Clock::time_point now = m_now();
    std::lock_guard lock(m_mutex);
    if (m_records.size() > recordsBeforeCleaning)
        forgetOld(now);
    // operator[] creates missing records; the busy path below removes them again if they hold
    // nothing.
    Record &byAccount = m_records[accountKey(account)];
    Record &byAddress = m_records[addressKey(address)];
    // Once a guess has failed, attempts still running count as failures until they end, so
    // parallel guesses gain nothing; before that, desks logging in at once are not held up.
    const auto slowed = [](const Record &r) { return r.failures > 0 && r.failures + r.running >= freeFailures; };
    // Busy only when a slowed record already has an attempt in flight, e.g. four failures plus one
    // running reaches five; the attempt is turned away without reserving a slot.
    if ((slowed(byAccount) && byAccount.running > 0) || (slowed(byAddress) && byAddress.running > 0)) {
        dropIfClear(accountKey(account));
        dropIfClear(addressKey(address));
        return {true, Milliseconds(0)};
    }
    ++byAccount.running;
    ++byAddress.running;
    return {false, std::max(waitOf(byAccount, now), waitOf(byAddress, now))};
}

void LoginThrottle::finish(const QString &account, const QString &address, Outcome outcome)
{
    const Clock::time_point now = m_now();
    std::lock_guard lock(m_mutex);
    for (const QString &key : {accountKey(account), addressKey(address)}) {
        Record &record = m_records[key];
        // Clamped at zero so a finish without a matching admission cannot drive running negative.
        record.running = std::max(0, record.running - 1);
        if (outcome == Outcome::Succeeded) {
            record.failures = 0;
        } else if (outcome == Outcome::Failed) {
            ++record.failures;
            record.lastFailure = now;
        }
        dropIfClear(key);
    }
}

void LoginThrottle::dropIfClear(const QString &key)
{
    const auto it = m_records.find(key);
    if (it != m_records.end() && it->failures == 0 && it->running == 0)
        m_records.erase(it);
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    for (auto it = m_records.begin(); it != m_records.end();) {
        // Records with attempts running are kept even when stale, since a finish() is still due
        // for them.
        if (it->running == 0 && now - it->lastFailure > memory)
            it = m_records.erase(it);
        else
            ++it;
    }
}

} // namespace jianjie::server
