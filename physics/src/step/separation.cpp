// Figures that start inside each other. Holding Enter drops a figure every frame, each inside
// the one before it (that one has fallen only a little); a slow frame can make a hundred at once.
// Bullet's contacts push overlapping bones apart one by one, and the joints pull the rest of each
// figure after its bone with a real velocity that stays once the overlap is gone: the figures
// fly apart, many of them over the walls. Here, while two figures that touch nothing static
// overlap, their contacts only stop them from moving further into each other, and each figure
// is moved out whole, as one piece, by at most a set distance per sub-step: its joints are not
// strained and it gains no speed. Figures that already touch the scene or the pile are left to
// the ordinary contacts.
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

using namespace newton_settings;

void RunSeparation(TSubStep& step) {
    const NewtonWorld& world = step.World;
    const ContactRecord& contacts = step.Contacts;
    if (contacts.FigureTouches.empty())
        return; // no two figures touch: nothing to move apart (a resting pile's every sub-step)
    std::vector<btVector3> push(world.ragdolls.size(), btVector3(0, 0, 0));
    for (const ContactRecord::FigureTouch& touch : contacts.FigureTouches) {
        NewtonRagDoll& a = *touch.First;
        NewtonRagDoll& b = *touch.Second;
        if (a.state != RagDollState::Moving || b.state != RagDollState::Moving)
            continue;
        btPersistentManifold& m = *touch.Manifold;
        const bool inAir = !contacts.Figures[a.index].TouchesStatic() &&
                           !contacts.Figures[b.index].TouchesStatic();
        for (int p = 0; p < m.getNumContacts(); ++p) {
            btManifoldPoint& point = m.getContactPoint(p);
            // In the air: no position correction from the contact itself.
            if (inAir && point.getDistance() < 0) {
                point.m_contactERP = 0;
                point.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
                // The normal points from body 1 to body 0; each figure takes half the way out.
                const btVector3 out = point.m_normalWorldOnB * (-0.5f * point.getDistance());
                push[a.index] += out;
                push[b.index] -= out;
            } else {
                point.m_contactPointFlags &= ~BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            }
        }
        // Two figures in flight fall alike and never run into each other (the older one is
        // lower and faster): their contacts would cost solver work for nothing, and the move
        // apart is all they need. They keep flying (flight_end.cpp).
        if (a.inFlight && b.inFlight)
            m.clearManifold();
    }
    const btScalar maxStep = kSeparationSpeed * step.Length;
    for (const auto& ragdoll : world.ragdolls) {
        btVector3 step = push[ragdoll->index];
        if (step.isZero())
            continue;
        if (step.length2() > maxStep * maxStep)
            step *= maxStep / step.length();
        for (const auto& bone : ragdoll->bones) {
            btRigidBody& body = *bone->body->rigid;
            btTransform moved = body.getWorldTransform();
            moved.getOrigin() += step;
            body.setWorldTransform(moved);
            body.setInterpolationWorldTransform(moved);
        }
    }
}
