// What one sub-step's contacts say, read in one pass over Bullet's manifolds after the contacts
// are found and before the solver (step/contact_pass.cpp). The stages after it (flight,
// separation, resting and waking) and the held figure's pull in the next sub-step read this
// record instead of going through the manifolds again.
//
// Two bodies touch where their manifold holds a contact point: Bullet keeps points only while
// the bodies are within a hair of each other, and a speculative point (a sweep against a static
// body) is one that this sub-step's motion reaches.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <vector>

struct NewtonRagDoll;

struct ContactRecord {
    // Bones of two figures touching, one entry per manifold between them, in the manifolds'
    // order. Up: the height of the mean contact normal, which points from Second towards First:
    // near 1, First lies on Second; near -1, Second lies on First. The manifold is valid until
    // the resting stage wakes or rests a figure.
    struct FigureTouch {
        NewtonRagDoll* First;
        NewtonRagDoll* Second;
        btScalar Up;
        btPersistentManifold* Manifold;
    };
    // Per figure, by its index in the world.
    struct FigureContacts {
        bool TouchesBox = false;     // a bone touches one of the scene's boxes
        bool TouchesResting = false; // a bone touches a resting figure's
        btScalar DeepestIntoBox = 0; // how far a bone is pressed into a scene box (0: not at all)

        // Held by something that does not move this sub-step?
        bool TouchesStatic() const { return TouchesBox || TouchesResting; }
    };

    std::vector<FigureTouch> FigureTouches;
    std::vector<FigureContacts> Figures;
    // Resting figures that a moving body ran into hard (they are to wake), in the manifolds'
    // order; a figure may be in it more than once.
    std::vector<NewtonRagDoll*> HardHits;
};
