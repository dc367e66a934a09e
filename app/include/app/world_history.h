// The viewer's history of the world: one entry for each change of the world that ran sub-steps
// (every drawn frame that advanced it, every single step), plus the scene as it was built. An
// entry holds every ragdoll's pose, velocities and rest state (so also their count) and the
// program-wide generator's state. It spans the newest 30 s of simulated time within a byte
// budget: when the entries outgrow the budget, every other entry of the older half goes, so the
// newest frames stay one by one and the oldest ones further apart. While the world is paused a
// cursor walks through the entries; going on from an earlier entry drops the ones after it.
#pragma once

#include "physics/newton.h"
#include "physics/newton_state.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// 30 s of simulated time, in sub-steps.
inline constexpr std::int64_t kHistorySubSteps =
    static_cast<std::int64_t>(30.0f / kNewtonSubStep + 0.5f);
// The program's budget: 64 MiB, which holds more than 1,100 entries of 100 figures.
inline constexpr std::size_t kHistoryByteBudget = std::size_t{64} << 20;

struct THistoryEntry {
    TWorldState World;
    std::uint32_t RandomSeed = 0; // UniformRandomSeed() when it was taken
    std::int64_t SubStep = 0;     // sub-steps run since the history's first entry

    std::size_t RagDollCount() const { return World.RagDolls.size(); }
    // The memory it holds, itself included.
    std::size_t Bytes() const { return sizeof(THistoryEntry) + World.Bytes(); }
};

class TWorldHistory {
public:
    explicit TWorldHistory(std::size_t byteBudget = kHistoryByteBudget,
                           std::int64_t spanSubSteps = kHistorySubSteps);

    // Forgets every entry.
    void Clear();

    // Appends the world as it is now, subSteps sub-steps after the newest entry (ignored for the
    // first entry), with the generator's state, and puts the cursor on it. The oldest entries go
    // while the one after them still reaches back the whole span, so the history covers the span
    // (a little more where the oldest entries are far apart); then, while the entries hold more
    // than the budget, every other entry of the older half. The cursor must be on the newest
    // entry (ContinueHere).
    void Record(const NewtonWorld* world, std::int64_t subSteps);

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const THistoryEntry& Entry(std::size_t index) const { return entries_.at(index); }

    // The entry the cursor is on; the history must not be empty.
    std::size_t Cursor() const { return cursor_; }
    const THistoryEntry& AtCursor() const { return entries_.at(cursor_); }
    bool AtNewest() const { return entries_.empty() || cursor_ + 1 == entries_.size(); }
    // Move the cursor one entry; false, and nothing moves, at either end.
    bool Back();
    bool Forward();
    // Puts the cursor on entry index; false, and nothing moves, when it is there already or
    // there is no such entry.
    bool MoveCursor(std::size_t index);
    // Drops every entry after the cursor: the world goes on from the cursor's entry.
    void ContinueHere();

    // Simulated seconds from the oldest entry to the newest, and to the cursor's from the newest.
    double Seconds() const;
    double SecondsBack() const;

    // The memory the entries hold, within ByteBudget() (an entry larger than the budget alone
    // excepted: the newest entry always stays).
    std::size_t Bytes() const { return bytes_; }
    std::size_t ByteBudget() const { return byteBudget_; }

private:
    void DropOldest();
    void ThinOlderHalf();

    std::size_t byteBudget_;
    std::int64_t spanSubSteps_;
    std::deque<THistoryEntry> entries_;
    std::size_t cursor_ = 0;
    std::size_t bytes_ = 0;
    TWorldState scratch_; // taken into first, then copied to its exact size
};
