#include "app/world_history.h"

#include "physics/uniform_random.h"

#include <stdexcept>
#include <utility>

TWorldHistory::TWorldHistory(std::size_t byteBudget, std::int64_t spanSubSteps)
    : byteBudget_(byteBudget), spanSubSteps_(spanSubSteps) {}

void TWorldHistory::Clear() {
    entries_.clear();
    cursor_ = 0;
    bytes_ = 0;
}

void TWorldHistory::Record(const NewtonWorld* world, std::int64_t subSteps) {
    if (!AtNewest())
        throw std::logic_error("TWorldHistory::Record: the cursor is on an earlier entry");
    NewtonWorldGetState(world, scratch_);
    THistoryEntry entry;
    entry.World = scratch_; // a copy holds no spare capacity
    entry.RandomSeed = UniformRandomSeed();
    entry.SubStep = entries_.empty() ? 0 : entries_.back().SubStep + subSteps;
    bytes_ += entry.Bytes();
    entries_.push_back(std::move(entry));
    // The oldest entry that still reaches back a whole span stays, even where thinning left
    // the entries after it far apart.
    while (entries_.size() > 1 && entries_.back().SubStep - entries_[1].SubStep >= spanSubSteps_)
        DropOldest();
    while (bytes_ > byteBudget_ && entries_.size() > 1)
        ThinOlderHalf();
    cursor_ = entries_.size() - 1;
}

void TWorldHistory::DropOldest() {
    bytes_ -= entries_.front().Bytes();
    entries_.pop_front();
}

void TWorldHistory::ThinOlderHalf() {
    if (entries_.size() <= 3) { // nothing in between to thin: the oldest goes
        DropOldest();
        return;
    }
    // Keeps the oldest entry (the span's start) and every other one after it up to the middle.
    const std::size_t half = entries_.size() / 2;
    std::deque<THistoryEntry> kept;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i < half && i % 2 == 1)
            bytes_ -= entries_[i].Bytes();
        else
            kept.push_back(std::move(entries_[i]));
    }
    entries_ = std::move(kept);
}

bool TWorldHistory::Back() {
    if (entries_.empty() || cursor_ == 0)
        return false;
    --cursor_;
    return true;
}

bool TWorldHistory::Forward() {
    if (AtNewest())
        return false;
    ++cursor_;
    return true;
}

bool TWorldHistory::MoveCursor(std::size_t index) {
    if (index >= entries_.size() || index == cursor_)
        return false;
    cursor_ = index;
    return true;
}

void TWorldHistory::ContinueHere() {
    while (!AtNewest()) {
        bytes_ -= entries_.back().Bytes();
        entries_.pop_back();
    }
}

double TWorldHistory::Seconds() const {
    if (entries_.empty())
        return 0.0;
    return static_cast<double>(entries_.back().SubStep - entries_.front().SubStep) * kNewtonSubStep;
}

double TWorldHistory::SecondsBack() const {
    if (entries_.empty())
        return 0.0;
    return static_cast<double>(entries_.back().SubStep - entries_[cursor_].SubStep) *
           kNewtonSubStep;
}
