// Collisions and bodies: box shapes, static bodies, the dynamic bodies behind ragdoll bones,
// matrices in and out, mass, and the forces the callbacks add.
#include "figure_phase.h"
#include "newton_internal.h"
#include "newton_settings.h"

#include <cstdlib>
#include <stdexcept>

NewtonCollision* NewtonCreateBox(NewtonWorld* world, float dx, float dy, float dz,
                                 const TMatrix4* offsetMatrix) {
    if (offsetMatrix != nullptr)
        throw std::invalid_argument("NewtonCreateBox: an offset matrix is not supported");
    if (!(dx > 0.0f && dy > 0.0f && dz > 0.0f))
        throw std::invalid_argument("NewtonCreateBox: box extents must be positive");
    auto collision = std::make_unique<NewtonCollision>();
    collision->shape = std::make_unique<btBoxShape>(btVector3(dx, dy, dz) * 0.5f);
    world->collisions.push_back(std::move(collision));
    return world->collisions.back().get();
}

NewtonBody* NewtonCreateBody(NewtonWorld* world, NewtonCollision* collision) {
    auto body = std::make_unique<NewtonBody>();
    body->world = world;
    body->index = world->bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, collision->shape.get());
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setFriction(newton_settings::kBodyFriction);
    body->rigid->setUserPointer(body.get());
    world->dynamics.addRigidBody(body->rigid.get());
    world->dynamics.AddSceneBox(body->rigid.get());
    world->bodies.push_back(std::move(body));
    return world->bodies.back().get();
}

NewtonBody* CreateDynamicBody(NewtonWorld* world, NewtonCollision* collision, float mass,
                              const btTransform& centre) {
    auto body = std::make_unique<NewtonBody>();
    body->world = world;
    body->index = world->bodies.size();
    body->mass = mass;
    collision->shape->calculateLocalInertia(mass, body->inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, collision->shape.get(),
                                                  body->inertia);
    info.m_startWorldTransform = centre;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setFriction(newton_settings::kBodyFriction);
    // Bullet sleeps whole islands of touching bodies, and a pile is one island: figures come to
    // rest one by one instead (figure_phase.cpp).
    body->rigid->forceActivationState(DISABLE_DEACTIVATION);
    body->rigid->setUserPointer(body.get());
    world->bodies.push_back(std::move(body));
    return world->bodies.back().get();
}

void NewtonBodySetMatrix(NewtonBody* body, const TMatrix4* matrix) {
    btRigidBody& rigid = *body->rigid;
    rigid.setWorldTransform(ToTransform(*matrix));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    // The world refreshes bounds only of moving bodies: do it here for a placed one.
    if (rigid.getBroadphaseHandle() != nullptr)
        body->world->dynamics.updateSingleAabb(&rigid);
    if (rigid.isStaticOrKinematicObject())
        body->world->dynamics.StaticBodiesChanged();
    rigid.activate();
}

void NewtonBodyGetMatrix(const NewtonBody* body, TMatrix4* matrix) {
    *matrix = ToMatrix(body->rigid->getWorldTransform());
}

void NewtonBodyGetMassMatrix(const NewtonBody* body, float* mass, float* Ixx, float* Iyy,
                             float* Izz) {
    *mass = body->mass;
    *Ixx = body->inertia.x();
    *Iyy = body->inertia.y();
    *Izz = body->inertia.z();
}

namespace {
// A push from outside the callback must reach a figure that lies at rest.
void WakeIfResting(NewtonBody* body) {
    if (body->ragdoll != nullptr && body->ragdoll->state == RagDollState::Resting)
        WakeRagDoll(*body->ragdoll);
}
} // namespace

void NewtonBodyAddForce(NewtonBody* body, const TVector3* force) {
    WakeIfResting(body);
    body->rigid->applyCentralForce(btVector3(force->x, force->y, force->z));
}

void NewtonBodyAddTorque(NewtonBody* body, const TVector3* torque) {
    WakeIfResting(body);
    body->rigid->applyTorque(btVector3(torque->x, torque->y, torque->z));
}
