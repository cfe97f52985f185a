#pragma once
// Small rules and helpers that several managers and screens share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk {
class CRandom;
}

namespace KR {

class CDBRow;

// The value of step `step` of `steps` going from `from` to `to`: step 1
// gives from, step `steps` gives to, in between the linear value truncated
// toward zero (single steps give from).
int32_t InterpolateStep(int32_t from, int32_t to, int32_t step, int32_t steps);

// The lowest shirt number from 1 that is not in the list (numbers worn twice
// and 0 take nothing); 0 when 1 .. 255 are all worn.
uint8_t GetLowestFreeNumber(std::vector<uint8_t> numbers);

// The text followed by "_01" (a race's default logo, a model's first variant).
std::string AppendSuffix01(const std::string& text);

// The n-th entry of a list of saved-game slot entries, or null.
template <class TEntry>
const TEntry* GetSaveSlotEntry(const std::vector<TEntry>& list, size_t n) {
    return n < list.size() ? &list[n] : nullptr;
}
template <class TEntry>
TEntry* GetSaveSlotEntry(std::vector<TEntry>& list, size_t n) {
    return n < list.size() ? &list[n] : nullptr;
}

// The next draw of the random source: 0 .. 2147483646.
int32_t Draw(Sdk::CRandom& source);
// One draw in low .. high (bounds exchanged when reversed).
int32_t DrawInRange(Sdk::CRandom& source, int8_t low, int8_t high);

// The save date of a new competition save: the local month, day, hour and
// minute written "%02d%02d%02d%02d" and read as an integer (a month before
// October loses its leading zero: seven digits).
uint32_t MakeSaveDate();

// A touchdown scored by the player of this statistics record
// ("Inflicted_iTouchdowns" + 1; the player has played the match).
void AddInflictedTouchdown(CDBRow& record);

// Runs a change on a database in a transaction of its own: committed when
// the change answers true, rolled back otherwise (a failed commit too). Inside
// a transaction that is already open the change joins it (and a failure is
// the caller's to undo).
template <class TDatabase, class TChange>
bool RunManagerTransaction(TDatabase* database, TChange change) {
    const bool own = !database->IsInTransaction() && database->BeginTransaction();
    const bool ok = change();
    if (own) {
        if (ok && database->CommitTransaction()) return true;
        database->RollbackTransaction();
        return false;
    }
    return ok;
}

} // namespace KR
