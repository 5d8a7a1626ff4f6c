// The budget of one metafile playback (records and time) and the meter that holds a playback to it.
#pragma once
#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>

// How much one playback may spend. The defaults let any sound picture play whole while no file (of a
// megabyte or of any size) can hold the program for long: a megabyte holds at most some 175,000 records.
struct PlaybackBudget {
    std::int64_t maxRecords = 250000;
    std::chrono::milliseconds maxTime{500};
};

namespace metafile {

// Counts the records of one playback against its budget; once the budget is spent it stays spent.
class BudgetMeter {
public:
    explicit BudgetMeter(const PlaybackBudget& budget) : m_budget(budget), m_start(std::chrono::steady_clock::now()) {}

    // True when one more record may play.
    bool take()
    {
        if (m_spent || m_records >= m_budget.maxRecords
            || std::chrono::steady_clock::now() - m_start >= m_budget.maxTime) {
            m_spent = true;
            return false;
        }
        ++m_records;
        return true;
    }
    bool spent() const { return m_spent; }
    std::int64_t records() const { return m_records; }

private:
    PlaybackBudget m_budget;
    std::chrono::steady_clock::time_point m_start;
    std::int64_t m_records = 0;
    bool m_spent = false;
};

// After a playback: true when it stopped on its budget, with error saying where the rest was skipped.
inline bool NoteOverBudget(const BudgetMeter& meter, std::size_t offset, QString* error)
{
    if (!meter.spent())
        return false;
    if (error)
        *error = QStringLiteral("Playback over its budget after %1 records: the rest from byte %2 is skipped")
                     .arg(meter.records())
                     .arg(offset);
    return true;
}

} // namespace metafile
