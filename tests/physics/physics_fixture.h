// A world for the physics tests, with helpers to read bodies back.
#pragma once

#include "physics/newton.h"
#include "physics/ragdoll.h"
#include "physics/static_box.h"

#include <cmath>
#include <memory>
#include <vector>

struct WorldDeleter {
    void operator()(NewtonWorld* world) const { NewtonDestroy(world); }
};
using WorldPtr = std::unique_ptr<NewtonWorld, WorldDeleter>;

inline WorldPtr MakeWorld() {
    return WorldPtr(NewtonCreate(nullptr, nullptr));
}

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

inline bool IsFinite(const TMatrix4& m) {
    for (float v : m)
        if (!std::isfinite(v))
            return false;
    return true;
}

inline float Distance(const TVector3& a, const TVector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The program's world: the scene boxes, and ragdolls added by the test.
struct Scene {
    WorldPtr World = MakeWorld();
    TTextureName FloorTexture = 0;
    TBoxContainer Boxes;
    std::vector<std::unique_ptr<TRagDoll>> RagDolls;

    Scene() { AddSceneBoxes(Boxes, World.get(), &FloorTexture); }
    TRagDoll& Drop(float x, float y, float z) {
        RagDolls.push_back(std::make_unique<TRagDoll>(World.get(), TVector3{x, y, z}));
        return *RagDolls.back();
    }
    void Run(float seconds, float step = 1.0f / 60) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i)
            NewtonUpdate(World.get(), step);
    }
};
