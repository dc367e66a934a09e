// A digest of every bone matrix of a set of figures: two runs that give the same digest moved
// every bone to the same bits. The benchmarks print it, so that a change meant to leave the
// physics as it is can be shown to, and a recording closes with it.
#pragma once

#include "physics/ragdoll.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBoneDigest {
public:
    // Folds in every bone matrix of figures, figure by figure in bone order.
    void Add(const std::vector<std::unique_ptr<TRagDoll>>& figures);
    std::uint64_t Value() const { return Value_; }

private:
    std::uint64_t Value_ = 14695981039346656037ull; // FNV-1a's offset basis
};
