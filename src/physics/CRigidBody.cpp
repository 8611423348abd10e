/*
 * Holds one rigid body's Bullet side: conversions between the engine's vectors and matrices and
 * Bullet's, building the Bullet body from the stored start transform, mass and first shape, and
 * setters that reach the Bullet body only once it exists. Memory comes from the physics system's
 * body pool through class-level new and delete, so allocation, release and destruction all go
 * through CPhysicsSystem::GetInstance(). The destructor unregisters first, then frees the motion
 * state, the shapes and the Bullet body. ClearContacts, RecordTouch and ForgetBody are the
 * bookkeeping that the physics system's collision pass drives.
 */
#include "physics/CRigidBody.h"

#include "core/Assert.h"
#include "physics/CPhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

namespace Vesk {

// SetActivationState hands its int straight to Bullet, so the engine's numbers must equal
// Bullet's; a mismatch stops the build instead of putting bodies in the wrong state.
static_assert(ACTIVATION_ACTIVE == ACTIVE_TAG && ACTIVATION_SLEEPING == ISLAND_SLEEPING &&
                  ACTIVATION_WANTS_DEACTIVATION == WANTS_DEACTIVATION &&
                  ACTIVATION_NEVER_SLEEPS == DISABLE_DEACTIVATION && ACTIVATION_SIMULATION_OFF == DISABLE_SIMULATION,
              "the engine's activation states are Bullet's");

namespace {

btVector3 ToBullet(const CVector3D& v) { return btVector3(v.x, v.y, v.z); }

CVector3D FromBullet(const btVector3& v) { return CVector3D(v.x(), v.y(), v.z()); }

// CMatrix4 and Bullet both apply matrices to column vectors, so the block carries over as is.
btMatrix3x3 ToBulletBasis(const CMatrix4& m)
{
    // btMatrix3x3 takes its nine values row by row, so m(r, c) lands in basis row r, column c; m's
    // fourth row and column are dropped.
    return btMatrix3x3(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

// Each flag gives 1 (axis free) or 0 (axis locked): (true, false, true) gives (1, 0, 1), so
// through SetLinearFactor the body no longer moves along y.
btVector3 AxisFactors(bool x, bool y, bool z) { return btVector3(x ? 1.0f : 0.0f, y ? 1.0f : 0.0f, z ? 1.0f : 0.0f); }

} // namespace

// Only stores the values; the shape and the Bullet body are made later by CreateShape and
// CreateBody.
CRigidBody::CRigidBody(const CVector3D& size, void* owner, float mass, bool collisionCallback)
    : m_Dimensions(size), m_CollisionCallback(collisionCallback), m_Mass(mass), m_Owner(owner)
{
}

CRigidBody::CRigidBody() = default;

CRigidBody::~CRigidBody()
{
    // Unregister runs while m_Body and the id are still valid, so the system can take the body out
    // of the world and out of other bodies' contact records before anything here is freed.
    Unregister();
    delete m_MotionState;
    CPhysicsSystem& physics = CPhysicsSystem::GetInstance();
    for (btCollisionShape* shape : m_Shapes) {
        // Box shapes came from the system's box-shape pool through CreateBoxShape and go back
        // there; other shapes are deleted, and a null entry reaches delete, which does nothing.
        if (shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            physics.ReleaseBoxShape(static_cast<btBoxShape*>(shape));
        else
            delete shape;
    }
    delete m_Body;
}

void* CRigidBody::operator new(size_t size)
{
    // A derived class is placed in the same pool slots, so it must add no members; a larger size
    // trips this assert.
    VESK_ASSERT(size == sizeof(CRigidBody), "size is not the same!");
    CRigidBody* slot = CPhysicsSystem::GetInstance().GetBodyPool().Allocate();
    // An exhausted pool throws like the global new, so a new-expression never yields null.
    if (!slot)
        throw std::bad_alloc();
    return slot;
}

void CRigidBody::operator delete(void* object)
{
    // The destructor has already run; only the slot goes back to the pool.
    CPhysicsSystem::GetInstance().GetBodyPool().Deallocate(static_cast<CRigidBody*>(object));
}

void CRigidBody::Unregister()
{
    if (IsRegistered())
        CPhysicsSystem::GetInstance().RemoveRigidBody(this);
}

// CreateBoxShape gives null for a size that is not finite, and that null is still added, so
// CreateBody then sees no shape.
void CRigidBody::CreateShape() { AddShape(CPhysicsSystem::GetInstance().CreateBoxShape(m_Dimensions)); }

void CRigidBody::SetStartTransform(const CVector3D& position, const CMatrix4& rotation)
{
    const auto finite = [](float value) { return std::isfinite(value); };
    // One bad component drops the whole position: (1, NaN, 3) becomes the origin.
    m_StartPosition = finite(position.x) && finite(position.y) && finite(position.z) ? position : CVector3D();
    // Every entry of rotation.m must be finite; otherwise the default CMatrix4 is used.
    m_StartRotation = std::all_of(std::begin(rotation.m), std::end(rotation.m), finite) ? rotation : CMatrix4();
}

void CRigidBody::CreateBody()
{
    const btTransform start(ToBulletBasis(m_StartRotation), ToBullet(m_StartPosition));
    // The identity centre-of-mass offset makes the body's world transform the shape's own
    // transform.
    m_MotionState = new btDefaultMotionState(start, btTransform::getIdentity());
    // Only the first shape becomes the Bullet body's collision shape.
    btCollisionShape* shape = m_Shapes.empty() ? nullptr : m_Shapes.front();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Mass 0 makes a static Bullet body, and no shape means no inertia to compute; both keep zero
    // inertia.
    if (m_Mass != 0.0f && shape)
        shape->calculateLocalInertia(m_Mass, inertia);
    m_Body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(m_Mass, m_MotionState, shape, inertia));
    const int state = m_Body->getActivationState();
    // States that switch sleeping or simulation off are kept; any other is set to
    // WANTS_DEACTIVATION.
    if (state != DISABLE_DEACTIVATION && state != DISABLE_SIMULATION)
        m_Body->setActivationState(WANTS_DEACTIVATION);
    if (shape) {
        btVector3 min, max;
        // At the identity transform the box is the shape's local extent; without a shape
        // m_CreationBox keeps its earlier value.
        shape->getAabb(btTransform::getIdentity(), min, max);
        m_CreationBox = CAABB(FromBullet(min), FromBullet(max));
    }
    // Only the normals are cleared here; the touching list is cleared by ClearContacts.
    m_Contact.m_ContactNormals.clear();
}

CVector3D CRigidBody::GetPosition() const
{
    return m_Body ? FromBullet(m_Body->getWorldTransform().getOrigin()) : CVector3D();
}

void CRigidBody::SetPosition(const CVector3D& position)
{
    if (m_Body)
        m_Body->getWorldTransform().setOrigin(ToBullet(position));
}

void CRigidBody::SetRotation(const CMatrix4& m)
{
    if (!m_Body)
        return;
    btTransform transform = m_Body->getWorldTransform();
    transform.setBasis(ToBulletBasis(m));
    m_Body->setWorldTransform(transform);
    // The interpolation transform gets the same value so Bullet does not interpolate from the old
    // rotation.
    m_Body->setInterpolationWorldTransform(transform);
}

CMatrix4 CRigidBody::GetWorldMatrix() const
{
    CMatrix4 world;
    if (!m_Body)
        return world;
    const btTransform& transform = m_Body->getWorldTransform();
    const btMatrix3x3& basis = transform.getBasis();
    // Inverse of ToBulletBasis: basis row r, column c goes to world(r, c) and the origin to column
    // 3; the fourth row keeps the default CMatrix4's values.
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 3; ++column)
            world(row, column) = basis[int(row)][int(column)];
        world(row, 3) = transform.getOrigin()[int(row)];
    }
    return world;
}

void CRigidBody::SetLinearFactor(bool x, bool y, bool z)
{
    if (m_Body)
        m_Body->setLinearFactor(AxisFactors(x, y, z));
}

void CRigidBody::SetAngularFactor(bool x, bool y, bool z)
{
    if (m_Body)
        m_Body->setAngularFactor(AxisFactors(x, y, z));
}

void CRigidBody::SetLinearVelocity(const CVector3D& velocity)
{
    if (!m_Body)
        return;
    // Waking first keeps a sleeping body from ignoring the new velocity until something else wakes
    // it.
    m_Body->activate();
    m_Body->setLinearVelocity(ToBullet(velocity));
}

void CRigidBody::SetAngularVelocity(const CVector3D& velocity)
{
    if (!m_Body)
        return;
    m_Body->activate();
    m_Body->setAngularVelocity(ToBullet(velocity));
}

CVector3D CRigidBody::GetLinearVelocity() const
{
    return m_Body ? FromBullet(m_Body->getLinearVelocity()) : CVector3D();
}

CVector3D CRigidBody::GetTotalForce() const { return m_Body ? FromBullet(m_Body->getTotalForce()) : CVector3D(); }

CVector3D CRigidBody::GetGravity() const { return m_Body ? FromBullet(m_Body->getGravity()) : CVector3D(); }

void CRigidBody::ApplyForce(const CVector3D& force)
{
    if (!m_Body)
        return;
    m_Body->activate();
    // Central forces accumulate in Bullet until it clears them after a step; GetTotalForce reads
    // that sum.
    m_Body->applyCentralForce(ToBullet(force));
}

void CRigidBody::SetGravity(const CVector3D& gravity)
{
    if (m_Body)
        m_Body->setGravity(ToBullet(gravity));
}

void CRigidBody::SetDamping(float linear, float angular)
{
    if (m_Body)
        m_Body->setDamping(linear, angular);
}

void CRigidBody::SetFriction(float friction)
{
    if (m_Body)
        m_Body->setFriction(friction);
}

void CRigidBody::SetSweptRadius(float radius)
{
    // NaN, infinities and negatives are refused, while 0 is accepted; one value serves as both
    // threshold and sphere radius, so 0.5 sweeps any body moving more than 0.5 in a step as a
    // sphere of radius 0.5.
    if (!m_Body || !std::isfinite(radius) || radius < 0.0f)
        return;
    m_Body->setCcdMotionThreshold(radius);
    m_Body->setCcdSweptSphereRadius(radius);
}

void CRigidBody::SetRestitution(float restitution)
{
    if (m_Body)
        m_Body->setRestitution(restitution);
}

void CRigidBody::SetBodyType(int type)
{
    // Indexed by body type; setCollisionFlags replaces every flag, so flags set earlier by other
    // means are cleared.
    static const int kCollisionFlags[] = {0, btCollisionObject::CF_STATIC_OBJECT,
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE};
    // The range check keeps type a valid index into kCollisionFlags.
    if (!m_Body || type < BODY_DYNAMIC || type > BODY_NO_CONTACT_RESPONSE)
        return;
    const bool changed = type != m_BodyType;
    m_BodyType = type;
    m_Body->setCollisionFlags(kCollisionFlags[type]);
    // Contacts cached under the old type (say, deep inside the ground while it passed through)
    // would push the body out along stale normals in the next step.
    btDiscreteDynamicsWorld* world = CPhysicsSystem::GetInstance().GetWorld();
    // Setting the same type again keeps the cached pairs; a body without a broadphase handle is in
    // no world and has none.
    if (changed && world && m_Body->getBroadphaseHandle())
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_Body->getBroadphaseHandle(),
                                                                               world->getDispatcher());
}

void CRigidBody::SetActivationState(int state)
{
    // forceActivationState applies the state even over a disabled-deactivation or
    // disabled-simulation one.
    if (m_Body)
        m_Body->forceActivationState(state);
}

CAABB CRigidBody::GetAABB() const
{
    if (!m_Body || !m_Body->getCollisionShape())
        return CAABB();
    btVector3 min, max;
    // Computed now from the shape and current transform, whereas GetBroadphaseBox gives what the
    // broadphase stored at its last update.
    m_Body->getAabb(min, max);
    return CAABB(FromBullet(min), FromBullet(max));
}

CAABB CRigidBody::GetBroadphaseBox() const
{
    const btBroadphaseProxy* proxy = m_Body ? m_Body->getBroadphaseHandle() : nullptr;
    if (!proxy)
        return CAABB();
    return CAABB(FromBullet(proxy->m_aabbMin), FromBullet(proxy->m_aabbMax));
}

void CRigidBody::ClearContacts()
{
    // Runs before each collision pass, so the record only ever holds that pass's contacts.
    m_Touched = false;
    m_LastTouching = nullptr;
    m_Contact.m_ContactNormals.clear();
    m_Contact.m_TouchingBodies.clear();
}

void CRigidBody::RecordTouch(CRigidBody* other)
{
    m_Touched = true;
    // Entries keep their recording order, so m_LastTouching is always the newest entry.
    m_LastTouching = other;
    m_Contact.m_TouchingBodies.push_back(other);
}

void CRigidBody::ForgetBody(const CRigidBody* other)
{
    std::vector<CRigidBody*>& touching = m_Contact.m_TouchingBodies;
    // Every entry for other goes: [A, B, A] without A becomes [B], and a last touching body of A
    // falls back to B, or to null when the list empties.
    touching.erase(std::remove(touching.begin(), touching.end(), other), touching.end());
    if (m_LastTouching == other)
        m_LastTouching = touching.empty() ? nullptr : touching.back();
}

} // namespace Vesk
