// Sweeps against static bodies: before the contacts are found, each fast body is swept along its
// motion against the static bodies (the scene's boxes and resting figures), and every one it
// would reach within the sub-step gets speculative contacts at the distance left, so the solver
// stops it at the surface instead of letting it tunnel through (a 1/60 s sub-step lets a
// 34 units/s limb cross a 0.5-unit bar). Moving bodies are left to the ordinary contacts, since
// sweeping them would also throw overlapping figures apart.
#include "newton_box_contacts.h"
#include "newton_internal.h"
#include "newton_settings.h"
#include "stages.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <vector>

using namespace newton_settings;

namespace {

// Where a sweep first meets a static body.
struct Hit {
    const btCollisionObject* Object;
    btScalar Fraction;
    btVector3 Normal; // on the static body, towards the moving one
    btVector3 Point;  // on the static body's surface, where the two meet
};

// Every static body the sweep meets, each at its first contact.
class StaticHits : public btCollisionWorld::ConvexResultCallback {
public:
    StaticHits(const btCollisionObject* me, const btVector3& motion) : Me_(me), Motion_(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != Me_ && other->isStaticOrKinematicObject() &&
               ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        if (normal.dot(Motion_) >= 0) // moving away from it, or along it
            return m_closestHitFraction;
        for (Hit& hit : Hits)
            if (hit.Object == result.m_hitCollisionObject) {
                if (result.m_hitFraction < hit.Fraction)
                    hit = {result.m_hitCollisionObject, result.m_hitFraction, normal,
                           result.m_hitPointLocal};
                return m_closestHitFraction;
            }
        Hits.push_back(
            {result.m_hitCollisionObject, result.m_hitFraction, normal, result.m_hitPointLocal});
        return m_closestHitFraction; // keep looking: a later box may need its own contact
    }

    std::vector<Hit> Hits;

private:
    const btCollisionObject* Me_;
    btVector3 Motion_;
};

// A body that reaches a static box within the sub-step gets the contact points of a face, an
// edge or a corner, as the two boxes would touch there, each with the distance left to it; one
// point alone would let the body pivot about it and swing through.
void AddSpeculativeContacts(NewtonDynamicsWorld& dynamics, btRigidBody& body, const Hit& hit,
                            const btVector3& travel) {
    const btTransform& from = body.getWorldTransform();
    // Where the body would first touch, pushed a little into the other box so that the box
    // detector finds the touching features.
    const btVector3 shift = travel - hit.Normal * kSweepOverlap;
    const btTransform touching(from.getBasis(), from.getOrigin() + shift);
    BoxContacts contacts; // the second box: the static one
    if (body.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        hit.Object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btBoxBoxDetector detector(static_cast<const btBoxShape*>(body.getCollisionShape()),
                                  static_cast<const btBoxShape*>(hit.Object->getCollisionShape()));
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = touching;
        input.m_transformB = hit.Object->getWorldTransform();
        detector.getClosestPoints(input, contacts, nullptr);
    }
    if (contacts.Empty()) // the swept point alone
        contacts.Add({hit.Normal, hit.Point, -kSweepOverlap});

    btPersistentManifold* manifold = dynamics.NewSpeculativeManifold(&body, hit.Object);
    for (std::size_t i = 0; i < contacts.Count; ++i) {
        const BoxContact& p = contacts.Points[i];
        // The body's point as it is now, and its distance to the static surface along the normal.
        const btVector3 onBody = p.OnSecond + p.Normal * p.Depth - shift;
        const btScalar distance = (onBody - p.OnSecond).dot(p.Normal);
        btManifoldPoint point(from.invXform(onBody),
                              hit.Object->getWorldTransform().invXform(p.OnSecond), p.Normal,
                              distance);
        const int index = manifold->addManifoldPoint(point, /*isPredictive=*/true);
        btManifoldPoint& added = manifold->getContactPoint(index);
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = body.getFriction() * hit.Object->getFriction();
        added.m_positionWorldOnA = onBody;
        added.m_positionWorldOnB = p.OnSecond;
    }
}

} // namespace

void RunStaticSweeps(TSubStep& step) {
    NewtonDynamicsWorld& dynamics = step.World.dynamics;
    const btScalar timeStep = step.Length;
    dynamics.ForgetSpeculativeContacts(); // the last sub-step's
    // A body whose motion stays clear of every static body is not swept (a figure falling from
    // the spawn height, most of the way down).
    const NewtonDynamicsWorld::TBounds& statics = dynamics.StaticBounds();
    for (std::size_t i = 0; i < step.MovingBodies.size(); ++i) {
        btRigidBody* body = &step.Moving(i);
        if (!body->isActive() || body->isStaticOrKinematicObject() ||
            !body->getCollisionShape()->isConvex())
            continue;
        // The velocity the solver starts from: this sub-step's forces are already in it.
        const btVector3 velocity =
            body->getLinearVelocity() + body->getTotalForce() * (body->getInvMass() * timeStep);
        const btVector3 motion = velocity * timeStep;
        if (motion.length2() < kSweepMotion * kSweepMotion)
            continue;
        btVector3 sweptMin, sweptMax;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), sweptMin, sweptMax);
        sweptMin.setMin(sweptMin + motion);
        sweptMax.setMax(sweptMax + motion);
        if (!TestAabbAgainstAabb2(sweptMin, sweptMax, statics.Min, statics.Max))
            continue;
        // A translation sweep; rotation is left to the ordinary contacts.
        const btTransform& from = body->getWorldTransform();
        const btTransform to(from.getBasis(), from.getOrigin() + motion);
        StaticHits hits(body, motion);
        hits.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
        hits.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
        dynamics.convexSweepTest(static_cast<const btConvexShape*>(body->getCollisionShape()), from, to,
                        hits);
        for (const Hit& hit : hits.Hits)
            AddSpeculativeContacts(dynamics, *body, hit, motion * hit.Fraction);
    }
}
