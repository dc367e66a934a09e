// Plain Bullet with the program's scene and skeleton.
#include "bullet_baseline.h"

#include "physics/ragdoll.h"

namespace {

constexpr float kStep = kNewtonSubStep;

btTransform ToTransform(const TMatrix4& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.data());
    return t;
}

btTransform AlongX(float x) {
    return btTransform(btMatrix3x3::getIdentity(), btVector3(x, 0, 0));
}

btVector3 ToBt(const TVector3& v) {
    return btVector3(v.x, v.y, v.z);
}

} // namespace

TBulletBaseline::TBulletBaseline() {
    World.setGravity(btVector3(0, -9.8f, 0));
}

// Joints leave the world before the bodies they link, and both before the vectors free them: World
// is declared earlier, so it is destroyed later and would otherwise still hold their pointers.
TBulletBaseline::~TBulletBaseline() {
    for (auto& joint : Joints)
        World.removeConstraint(joint.get());
    for (auto& body : Bodies)
        World.removeRigidBody(body.get());
}

void TBulletBaseline::AddBox(const TStaticBox& box) {
    // Mass 0 makes the box static in Bullet.
    World.addRigidBody(AddBody(box.Size, 0, ToTransform(box.Matrix)));
}

void TBulletBaseline::AddFigure(const TVector3& position) {
    struct Placed {
        btRigidBody* Body;
        btTransform Pose; // the joint's frame in the world
    };
    std::vector<Placed> placed;
    for (const TSkeletonBone& row : RagDollSkeleton()) {
        const TMatrix4 local = SkeletonBonePose(row, position);
        const btTransform relative = ToTransform(local);
        // A parent's row must come before its children's. The pointer into placed holds only until
        // the push_back that ends this pass.
        const Placed* parent =
            row.Parent < 0 ? nullptr : &placed[static_cast<std::size_t>(row.Parent)];
        const btTransform pose = parent != nullptr ? parent->Pose * relative : relative;
        // The pose sits at the joint end, but Bullet places a body by its centre: a bone 2 long is
        // centred 1 along +x.
        const btTransform centre = pose * AlongX(row.Size.x / 2);
        btRigidBody* body = AddBody(row.Size, kRagDollBoneMass, centre);
        World.addRigidBody(body);
        if (parent != nullptr) {
            TVector3 a, b;
            SkeletonLimitDirections(local, a, b);
            const btVector3 x = ToBt(a).normalized();
            // Takes out b's part along x, so the axes are perpendicular: x = (1,0,0) and b =
            // (1,1,0) give z = (0,1,0).
            const btVector3 z = (ToBt(b) - x * x.dot(ToBt(b))).normalized();
            const btVector3 y = z.cross(x);
            // btMatrix3x3 takes its values row by row, so x, y and z become the columns.
            const btTransform jointInParentPose(
                btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()),
                relative.getOrigin());
            const btTransform jointInWorld = parent->Pose * jointInParentPose;
            // One world frame, expressed from each body's centre, so the joint starts without
            // error. Its x is the twist axis.
            Joints.push_back(std::make_unique<btConeTwistConstraint>(
                *parent->Body, *body, parent->Body->getWorldTransform().inverse() * jointInWorld,
                centre.inverse() * jointInWorld));
            Joints.back()->setLimit(kRagDollConeAngle, kRagDollConeAngle, kRagDollTwistAngle);
            // True turns off collision between the two linked bones.
            World.addConstraint(Joints.back().get(), true);
        }
        placed.push_back({body, pose});
    }
}

void TBulletBaseline::Step() {
    // Step and fixed step are equal, so each call runs one sub-step without interpolation.
    World.stepSimulation(kStep, 1, kStep);
}

// Stores the shape and body, which the world only points to; the caller adds the body to the
// world.
btRigidBody* TBulletBaseline::AddBody(const TVector3& size, float mass, const btTransform& centre) {
    // btBoxShape takes half extents.
    Shapes.push_back(std::make_unique<btBoxShape>(ToBt(size) * 0.5f));
    btVector3 inertia(0, 0, 0);
    if (mass > 0)
        Shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, Shapes.back().get(), inertia);
    info.m_startWorldTransform = centre;
    Bodies.push_back(std::make_unique<btRigidBody>(info));
    return Bodies.back().get();
}
