// Read-only views into the physics layer for tests and benchmarks: the state of a ragdoll's
// joints (how far apart the two halves of each joint have drifted, how far it is bent against
// its limits) and whether a body is still simulating. The program itself never needs them.
#pragma once

#include "physics/newton.h"

#include <cstdint>
#include <vector>

struct TJointReading {
    std::int32_t BoneID = 0; // as set by NewtonRagDollBoneSetID
    bool HasJoint = false;   // false for the root bone
    // The limit directions in the parent's pose frame (the root: as given, unused).
    TVector3 TwistAxis;
    TVector3 LateralAxis;
    float SwingLimit = 0.0f; // radians
    float TwistLimit = 0.0f; // radians
    // Now: distance between the joint's anchor on the parent and on the child, and the angles
    // (radians, 0..pi) by which the child has swung away from and twisted about the twist axis,
    // measured from the construction pose.
    float Gap = 0.0f;
    float Swing = 0.0f;
    float Twist = 0.0f;
};

// One reading per bone, in the order the bones were added.
std::vector<TJointReading> NewtonRagDollReadJoints(const NewtonRagDoll* ragdoll);

// True while the body is simulated; false for static bodies and for the bodies of ragdolls that
// are resting or have left the world.
bool NewtonBodyIsAwake(const NewtonBody* body);
