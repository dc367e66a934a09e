// Counts bone centres that pass through a static box: a centre that enters a box by one face and
// leaves it by the opposite face, within one step or over several. For tests and benchmarks;
// the program itself never needs it.
#pragma once

#include "physics/ragdoll.h"
#include "physics/static_box.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBoxCrossings {
public:
    explicit TBoxCrossings(const TBoxContainer& boxes);

    // Compares every bone centre with where it was at the previous call (figures added since
    // then start their track now) and returns how many crossed a box in between.
    int Update(const std::vector<std::unique_ptr<TRagDoll>>& figures);

private:
    struct TBounds {
        TVector3 Lo, Hi;
    };
    // A face as axis * 2 + (1 for the high side): the opposite face differs in the low bit.
    static constexpr std::int8_t kOutside = -1;

    int Track(std::size_t bone, const TVector3& from, const TVector3& to);

    std::vector<TBounds> Boxes_;
    std::vector<TVector3> Last_;         // per bone, in figure order
    std::vector<std::int8_t> EntryFace_; // per bone and box: the face it came in by, or kOutside
};
