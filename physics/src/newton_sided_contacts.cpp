// Contacts between two boxes, one moving and one static, that remember which side of the static
// box the moving one is on. Bullet's box-box test pushes overlapping boxes apart along the axis
// of least overlap; once a bone has sunk more than halfway into a thin bar (a hard landing, or
// the rest of its figure pulling it), that axis points out of the far side and the contact
// pushes the bone on through. Here each pair records the direction from the static box towards
// the moving one while they are apart or barely touching; a deeper contact that points another
// way is replaced by contact points on the static box's face on the recorded side, so a bone
// that sinks into a box is pushed back out where it came in.
#include "newton_box_contacts.h"
#include "newton_internal.h"
#include "newton_settings.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <array>
#include <cmath>

using namespace newton_settings;

namespace {

// The moving box seen from the static one: its centre, axes and half extents.
struct LocalBox {
    btVector3 Centre;
    btMatrix3x3 Axes; // columns
    btVector3 Half;
};

// The face of the static box (half extents half) on which the moving box stands out the most:
// the side it is on while the two are apart.
btVector3 SeparatingFace(const LocalBox& moving, const btVector3& half) {
    int best = 0;
    btScalar bestSeparation = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btVector3 row = moving.Axes.getRow(i);
        const btScalar reach = moving.Half.x() * btFabs(row.x()) +
                               moving.Half.y() * btFabs(row.y()) +
                               moving.Half.z() * btFabs(row.z());
        const btScalar separation = btFabs(moving.Centre[i]) - half[i] - reach;
        if (separation > bestSeparation) {
            bestSeparation = separation;
            best = i;
        }
    }
    btVector3 side(0, 0, 0);
    side[best] = moving.Centre[best] < 0 ? -1 : 1;
    return side;
}

// Keeps the part of a polygon where coordinate axis of the point is at most limit times sign.
int ClipPolygon(const btVector3* in, int count, btVector3* out, int axis, btScalar sign,
                btScalar limit) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const btVector3& a = in[i];
        const btVector3& b = in[(i + 1) % count];
        const btScalar da = sign * a[axis] - limit, db = sign * b[axis] - limit;
        if (da <= 0)
            out[kept++] = a;
        if ((da < 0 && db > 0) || (da > 0 && db < 0))
            out[kept++] = a + (b - a) * (da / (da - db));
    }
    return kept;
}

// Contact points between the moving box and the static box's face (normal: the axis of side
// with the largest component): the moving box's face that looks most towards it, clipped to
// the face's rectangle, each point with its height above the face. In the static box's frame.
int FaceContacts(const LocalBox& moving, const btVector3& half, const btVector3& side,
                 btScalar margin, std::array<BoxContact, 8>& points) {
    const int axis = side.closestAxis();
    const btScalar sign = side[axis] < 0 ? -1 : 1;
    // The moving box's face turned most against the static face's normal.
    const btVector3 along = moving.Axes.getRow(axis);
    const int faceAxis = along.absolute().maxAxis();
    const btScalar faceSign = along[faceAxis] * sign > 0 ? -1 : 1;
    const btVector3 faceCentre =
        moving.Centre + moving.Axes.getColumn(faceAxis) * (faceSign * moving.Half[faceAxis]);
    const int u = (faceAxis + 1) % 3, v = (faceAxis + 2) % 3;
    const btVector3 du = moving.Axes.getColumn(u) * moving.Half[u];
    const btVector3 dv = moving.Axes.getColumn(v) * moving.Half[v];

    btVector3 polygon[2][8] = {
        {faceCentre + du + dv, faceCentre - du + dv, faceCentre - du - dv, faceCentre + du - dv}};
    int count = 4, current = 0;
    for (int k = 1; k <= 2 && count > 0; ++k) {
        const int edgeAxis = (axis + k) % 3;
        for (const btScalar edgeSign : {btScalar(1), btScalar(-1)}) {
            count = ClipPolygon(polygon[current], count, polygon[1 - current], edgeAxis, edgeSign,
                                half[edgeAxis]);
            current = 1 - current;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[axis] = sign;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        btVector3 onFace = polygon[current][i];
        const btScalar height = sign * onFace[axis] - half[axis];
        if (height > margin)
            continue;
        onFace[axis] = sign * half[axis];
        points[static_cast<std::size_t>(found++)] = {normal, onFace, height};
    }
    if (found == 0) {
        // No part of that face lies over the static face: its deepest corner, moved onto the face.
        btVector3 deepest = moving.Centre;
        for (int j = 0; j < 3; ++j)
            deepest -= moving.Axes.getColumn(j) * (moving.Half[j] * (along[j] * sign > 0 ? 1 : -1));
        const btScalar height = sign * deepest[axis] - half[axis];
        for (int k = 0; k < 3; ++k)
            deepest[k] = btClamped(deepest[k], -half[k], half[k]);
        deepest[axis] = sign * half[axis];
        points[0] = {normal, deepest, height};
        found = 1;
    }
    return found;
}

class SidedBoxBox : public btActivatingCollisionAlgorithm {
public:
    SidedBoxBox(const btCollisionAlgorithmConstructionInfo& info,
                const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1) {
        if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
            Manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(),
                                                     body1->getCollisionObject());
        // Between two bones, points that have come apart are solved only while still close;
        // against a static box every point counts.
        if (Manifold_ != nullptr && body0->getCollisionObject()->isStaticOrKinematicObject() ==
                                        body1->getCollisionObject()->isStaticOrKinematicObject())
            Manifold_->setContactProcessingThreshold(kBoneContactProcessing);
    }
    ~SidedBoxBox() override {
        if (Manifold_ != nullptr)
            m_dispatcher->releaseManifold(Manifold_);
    }
    SidedBoxBox(const SidedBoxBox&) = delete;
    SidedBoxBox& operator=(const SidedBoxBox&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (Manifold_ != nullptr)
            manifolds.push_back(Manifold_);
    }

private:
    btPersistentManifold* Manifold_ = nullptr;
    // From the static box towards the moving one, in the static box's frame; zero until known.
    btVector3 Side_{0, 0, 0};
};

const btBoxShape& BoxOf(const btCollisionObjectWrapper* body) {
    return *static_cast<const btBoxShape*>(body->getCollisionShape());
}

void SidedBoxBox::processCollision(const btCollisionObjectWrapper* body0,
                                   const btCollisionObjectWrapper* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) {
    if (Manifold_ == nullptr)
        return;
    result->setPersistentManifold(Manifold_);
    // The box test reports overlapping boxes only. The broadphase pairs boxes whose padded
    // bounds overlap; where their own bounds do not, the test would find nothing, and most of
    // a pile's pairs are such near misses.
    const btBroadphaseProxy& proxy0 = *body0->getCollisionObject()->getBroadphaseHandle();
    const btBroadphaseProxy& proxy1 = *body1->getCollisionObject()->getBroadphaseHandle();
    const bool apart = !TestAabbAgainstAabb2(proxy0.m_aabbMin, proxy0.m_aabbMax, proxy1.m_aabbMin,
                                             proxy1.m_aabbMax);
    const bool static0 = body0->getCollisionObject()->isStaticOrKinematicObject();
    const bool static1 = body1->getCollisionObject()->isStaticOrKinematicObject();
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    if (static0 == static1) { // two moving boxes: Bullet's contacts as they are
        if (apart) {
            result->refreshContactPoints();
            return;
        }
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        btBoxBoxDetector(&BoxOf(body0), &BoxOf(body1))
            .getClosestPoints(input, *result, info.m_debugDraw);
        result->refreshContactPoints();
        return;
    }
    const btCollisionObjectWrapper* moving = static1 ? body0 : body1;
    const btCollisionObjectWrapper* fixed = static1 ? body1 : body0;
    const btTransform& frame = fixed->getWorldTransform();
    input.m_transformA = moving->getWorldTransform();
    input.m_transformB = frame;
    BoxContacts contacts; // the second box: the static one
    if (!apart)
        btBoxBoxDetector(&BoxOf(moving), &BoxOf(fixed))
            .getClosestPoints(input, contacts, info.m_debugDraw);

    const btTransform local = frame.inverseTimes(moving->getWorldTransform());
    const LocalBox box{local.getOrigin(), local.getBasis(),
                       BoxOf(moving).getHalfExtentsWithMargin()};
    const btVector3 half = BoxOf(fixed).getHalfExtentsWithMargin();
    if (contacts.Count == 0) {
        Side_ = SeparatingFace(box, half);
        result->refreshContactPoints();
        return;
    }
    btScalar deepest = 0;
    for (std::size_t i = 0; i < contacts.Count; ++i)
        deepest = btMin(deepest, contacts.Points[i].Depth);
    const btVector3 normal = frame.getBasis().transpose() * contacts.Points[0].Normal;
    const bool trusted = -deepest < kSideTrustDepth || Side_.isZero();
    if (!trusted && normal.dot(Side_) < kSideAgreement) {
        // Sunk in and about to be pushed out of the wrong face: use the face it came in by.
        Manifold_->clearManifold();
        contacts.Count = static_cast<std::size_t>(FaceContacts(
            box, half, Side_, Manifold_->getContactBreakingThreshold(), contacts.Points));
        for (std::size_t i = 0; i < contacts.Count; ++i) {
            BoxContact& c = contacts.Points[i];
            c = {frame.getBasis() * c.Normal, frame * c.OnSecond, c.Depth};
        }
    } else if (trusted) {
        Side_ = normal;
    }
    for (std::size_t i = 0; i < contacts.Count; ++i) {
        const BoxContact& c = contacts.Points[i];
        if (static1)
            result->addContactPoint(c.Normal, c.OnSecond, c.Depth);
        else // the manifold result wants the normal on body 1 and the point on it
            result->addContactPoint(-c.Normal, c.OnSecond + c.Normal * c.Depth, c.Depth);
    }
    result->refreshContactPoints();
}

} // namespace

btCollisionAlgorithm*
SidedBoxContacts::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SidedBoxBox));
    return new (memory) SidedBoxBox(info, body0, body1);
}
