// The contact points Bullet's box-box test reports for a pair of boxes, collected as they come,
// for the stages that work with box contacts themselves: the sweeps against static bodies and
// the sided box contacts.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>
#include <array>
#include <cstddef>

struct BoxContact {
    btVector3 Normal;   // on the second box, towards the first
    btVector3 OnSecond; // on the second box's surface
    btScalar Depth;     // negative: overlapping
};

class BoxContacts : public btDiscreteCollisionDetectorInterface::Result {
public:
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& onSecond,
                         btScalar depth) override {
        Add({normal, onSecond, depth});
    }
    void Add(const BoxContact& contact) {
        if (Count < Points.size())
            Points[Count++] = contact;
    }
    bool Empty() const { return Count == 0; }

    // The box test gives at most four; a face's clipped outline, at most eight.
    std::array<BoxContact, 8> Points{};
    std::size_t Count = 0;
};
