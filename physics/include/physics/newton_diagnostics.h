// Read-only views into the physics layer, for the viewer's statistics and debug view, tests and
// benchmarks: the state of a ragdoll's joints (where they are, how far apart the two halves of
// each joint have drifted, how far it is bent against its limits), whether a body or a ragdoll
// is still simulating, the contacts and the sub-steps run.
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
    // Now: where the joint is on the parent and on the child, in the world (one point while it
    // is closed).
    TVector3 AnchorOnParent;
    TVector3 AnchorOnChild;
};

// One reading per bone, in the order the bones were added.
std::vector<TJointReading> NewtonRagDollReadJoints(const NewtonRagDoll* ragdoll);

// What a ragdoll is doing.
enum class TRagDollPhase : std::uint8_t {
    Moving,  // simulated
    Resting, // still: its bodies keep their place until something moves it
    Lost,    // left the world: stopped for good where it is
};
TRagDollPhase NewtonRagDollGetPhase(const NewtonRagDoll* ragdoll);

// A contact point between two bodies, as the last sub-step left it.
struct TContactReading {
    TVector3 Point;  // on the second body's surface
    TVector3 Normal; // unit, from the second body towards the first
    float Distance;  // negative: overlapping
};
// The points where bodies touch (closer than a hair) after the last sub-step; into is reused.
void NewtonWorldReadContacts(const NewtonWorld* world, std::vector<TContactReading>& into);

// What each stage of the sub-step has cost (a steady clock's milliseconds) since the world was
// made, for the viewer's statistics and the benchmarks: the difference of two readings is what
// the sub-steps in between cost, stage by stage.
struct TStageTime {
    const char* Name =
        ""; // the stage's name ("contact_pass"; Bullet's pieces as Bullet names them)
    double Ms = 0;
};
struct TStageProfile {
    std::vector<TStageTime> Stages; // in the order a sub-step runs them
    std::int64_t SubSteps = 0;
};
const TStageProfile& NewtonWorldGetStageProfile(const NewtonWorld* world);

// The points where the bones of resting figures touch what is not simulated either (the boxes,
// figures at rest or lost): their bodies are static then, so the sub-steps keep no contacts for
// them. Found afresh by a query per bone; into is reused. A figure at rest on another gives each
// one's points; its touches with moving bodies are the sub-steps' own (NewtonWorldReadContacts).
// So they change only when the figures that are not simulated do, or move.
void NewtonWorldReadRestingContacts(const NewtonWorld* world, std::vector<TContactReading>& into);

// How many sub-steps the world has run since it was made.
std::int64_t NewtonWorldGetSubStepCount(const NewtonWorld* world);

// True while the body is simulated; false for static bodies and for the bodies of ragdolls that
// are resting or have left the world.
bool NewtonBodyIsAwake(const NewtonBody* body);
