// A world for the physics tests, with helpers to read bodies back.
#pragma once

#include "physics/newton.h"
#include "physics/newton_diagnostics.h"
#include "physics/ragdoll.h"
#include "physics/ragdoll_spawn.h"
#include "physics/start_scene.h"
#include "physics/static_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

inline TMatrix4 BodyMatrix(const NewtonBody* body) {
    TMatrix4 m{};
    NewtonBodyGetMatrix(body, &m);
    return m;
}

inline TVector3 BodyCentre(const NewtonBody* body) {
    const TMatrix4 m = BodyMatrix(body);
    return {m[12], m[13], m[14]};
}

// The joint end of a bone: its box centre less half its length along its local x.
inline TVector3 BoneJoint(const TRagDollBone& bone) {
    const TMatrix4 m = BodyMatrix(bone.Body);
    const float h = bone.Size.x / 2;
    return {m[12] - h * m[0], m[13] - h * m[1], m[14] - h * m[2]};
}

// Every bone body's matrix, figure by figure in bone order.
inline std::vector<TMatrix4> BoneMatrices(const TRagDolls& figures) {
    std::vector<TMatrix4> matrices;
    for (const auto& figure : figures)
        for (const auto& bone : figure->Bones)
            matrices.push_back(BodyMatrix(bone->Body));
    return matrices;
}

// The same matrices to the bit.
inline bool SameBits(const std::vector<TMatrix4>& a, const std::vector<TMatrix4>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(TMatrix4)) == 0;
}

inline bool IsFinite(const TMatrix4& m) {
    for (float v : m)
        if (!std::isfinite(v))
            return false;
    return true;
}

inline float Distance(const TVector3& a, const TVector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline bool AnyAwake(const TRagDoll& figure) {
    return std::any_of(figure.Bones.begin(), figure.Bones.end(),
                       [](const auto& b) { return NewtonBodyIsAwake(b->Body); });
}

// Steps world at 1/60 s until done() holds, for at most maxSeconds. Returns the simulated
// seconds it took, or a negative number when done() never held.
template <class Done> float RunUntil(NewtonWorld* world, Done done, float maxSeconds) {
    constexpr float kStep = kNewtonSubStep;
    for (int i = 1, n = static_cast<int>(std::lround(maxSeconds / kStep)); i <= n; ++i) {
        NewtonUpdate(world, kStep);
        if (done())
            return static_cast<float>(i) * kStep;
    }
    return -1.0f;
}

// Every joint of the figure is closed to within maxGap and bent at most slackDeg past its limits.
inline void ExpectJointsHeld(const TRagDoll& figure, float maxGap, float slackDeg) {
    const float slack = slackDeg * std::numbers::pi_v<float> / 180;
    for (const TJointReading& j : NewtonRagDollReadJoints(figure.Handle)) {
        if (!j.HasJoint)
            continue;
        const std::string& name = figure.Bones[static_cast<std::size_t>(j.BoneID)]->Name;
        EXPECT_LT(j.Gap, maxGap) << name;
        EXPECT_LT(j.Swing, j.SwingLimit + slack) << name;
        EXPECT_LT(j.Twist, j.TwistLimit + slack) << name;
    }
}

// The program's boxes, and ragdolls added by the test.
struct Scene : TScene {
    Scene() { AddSceneBoxes(Boxes, World.get(), &FloorTexture); }
    TRagDoll& Drop(float x, float y, float z) {
        RagDolls.push_back(std::make_unique<TRagDoll>(World.get(), TVector3{x, y, z}));
        return *RagDolls.back();
    }
    // The next figure of the program's own spawn sequence.
    TRagDoll& DropNext() {
        RagDolls.push_back(DropRagDoll(World.get()));
        return *RagDolls.back();
    }
    template <class Done> float RunUntil(Done done, float maxSeconds) {
        return ::RunUntil(World.get(), done, maxSeconds);
    }
    bool AllResting() const {
        return std::none_of(RagDolls.begin(), RagDolls.end(),
                            [](const auto& r) { return AnyAwake(*r); });
    }
    void Run(float seconds, float step = kNewtonSubStep) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i)
            NewtonUpdate(World.get(), step);
    }
};
