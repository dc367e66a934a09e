// Segment-against-box clipping of each bone centre's path between two calls.
#include "box_crossings.h"

#include <algorithm>
#include <cmath>

namespace {

float Axis(const TVector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

TVector3 CentreOf(const TRagDollBone& bone) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(bone.Body, &m);
    return {m[12], m[13], m[14]};
}

} // namespace

// Only the translation of each matrix is read, so the bounds fit boxes aligned with the world
// axes, as placed at construction.
TBoxCrossings::TBoxCrossings(const TBoxContainer& boxes) {
    for (const TStaticBox& box : boxes.Boxes) {
        const TVector3 c{box.Matrix[12], box.Matrix[13], box.Matrix[14]};
        const TVector3 h{box.Size.x / 2, box.Size.y / 2, box.Size.z / 2};
        Boxes_.push_back({{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}});
    }
}

// Bones are numbered by their running position over the figures, so between calls figures may only
// be appended; removing one would pair later bones with another bone's last position.
int TBoxCrossings::Update(const std::vector<std::unique_ptr<TRagDoll>>& figures) {
    int crossed = 0;
    std::size_t bone = 0;
    for (const auto& figure : figures) {
        for (const auto& b : figure->Bones) {
            const TVector3 now = CentreOf(*b);
            // First sight of this bone: there is no path yet, only a start point and one entry
            // slot per box.
            if (bone == Last_.size()) {
                Last_.push_back(now);
                EntryFace_.resize(EntryFace_.size() + Boxes_.size(), kOutside);
            } else {
                crossed += Track(bone, Last_[bone], now);
                Last_[bone] = now;
            }
            ++bone;
        }
    }
    return crossed;
}

// Clips the path from -> to against each box: the face by which it enters (where the last
// slab is entered) and the one by which it leaves (where the first slab is left).
int TBoxCrossings::Track(std::size_t bone, const TVector3& from, const TVector3& to) {
    // One NaN or infinity makes the sum non-finite; the entry faces then stay as they were.
    if (!std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z))
        return 0;
    int crossed = 0;
    for (std::size_t i = 0; i < Boxes_.size(); ++i) {
        const TBounds& box = Boxes_[i];
        float tEnter = -1e30f, tExit = 1e30f;
        int enterFace = kOutside, exitFace = kOutside;
        bool missed = false;
        for (int axis = 0; axis < 3 && !missed; ++axis) {
            const float p = Axis(from, axis), d = Axis(to, axis) - p;
            const float lo = Axis(box.Lo, axis), hi = Axis(box.Hi, axis);
            // Parallel to this slab: dividing by d is impossible, and the path either misses the
            // box or is not limited by this axis.
            if (d == 0) {
                missed = p < lo || p > hi;
                continue;
            }
            float tLo = (lo - p) / d, tHi = (hi - p) / d;
            // Low faces are even, high faces odd, so ^ 1 gives the opposite face. From x = -3 to 3
            // through -1..1, tLo is 1/3 by face 0 and tHi 2/3 by face 1: a crossing.
            int faceIn = axis * 2, faceOut = axis * 2 + 1;
            if (tLo > tHi) {
                std::swap(tLo, tHi);
                std::swap(faceIn, faceOut);
            }
            if (tLo > tEnter) {
                tEnter = tLo;
                enterFace = faceIn;
            }
            if (tHi < tExit) {
                tExit = tHi;
                exitFace = faceOut;
            }
            missed = tEnter > tExit;
        }
        std::int8_t& entry = EntryFace_[bone * Boxes_.size() + i];
        if (missed || tExit < 0 || tEnter > 1) {
            entry = kOutside; // the whole path is outside this box
            continue;
        }
        // A negative tEnter means the path began inside, so the face remembered from an earlier
        // call stays.
        if (tEnter >= 0 && enterFace != kOutside)
            entry = static_cast<std::int8_t>(enterFace);
        // Leaving by the entry face or a side face is not counted, nor is leaving a box the bone
        // was first seen inside.
        if (tExit <= 1) { // it leaves within this path
            if (entry != kOutside && exitFace == (entry ^ 1))
                ++crossed;
            entry = kOutside;
        }
    }
    return crossed;
}
