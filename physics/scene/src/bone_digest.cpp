/*
 * Runs FNV-1a over the raw bytes of each bone's current matrix, carrying Value_ across Add calls,
 * so the order of calls counts as well.
 */
#include "physics/bone_digest.h"

#include <cstring>

void TBoneDigest::Add(const std::vector<std::unique_ptr<TRagDoll>>& figures) {
    for (const auto& figure : figures)
        for (const auto& bone : figure->Bones) {
            TMatrix4 m{};
            NewtonBodyGetMatrix(bone->Body, &m);
            unsigned char bytes[sizeof m];
            std::memcpy(bytes, m.data(), sizeof m);
            for (const unsigned char b : bytes)
                Value_ = (Value_ ^ b) * 1099511628211ull;
        }
}
