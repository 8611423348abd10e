#include "game/controllers/CShoveGuard.h"

#include "game/entities/CCharacter.h"
#include "physics/CRigidBody.h"

namespace Game {

namespace {

// Below this speed (units a second) the owner has no motion of his own to be slowed, and a
// contact's addition is the solver's rounding.
const float kStillSpeed = 1e-3f;

} // namespace

void CShoveGuard::Hold(CCharacter& owner)
{
    Vesk::CRigidBody* body = owner.GetBody();
    const bool recorded = m_Recorded;
    m_Recorded = false;
    if (!recorded || !body || m_KnockedBack || owner.GetKnockBackLeft() > 0.0f)
        return;
    const CVector3D velocity = body->GetLinearVelocity();
    const CVector3D own(m_Velocity.x, 0.0f, m_Velocity.z);
    CVector3D added(velocity.x - own.x, 0.0f, velocity.z - own.z);
    // Contacts may slow or stop the owner's own motion (friction, a body in his way): only what
    // they add along it or across it is taken off.
    const float ownSpeed = own.Length();
    if (ownSpeed > kStillSpeed) {
        const CVector3D along = own * (1.0f / ownSpeed);
        const float gain = added.Dot(along);
        if (gain < 0.0f)
            added -= along * gain;
    }
    if (added.Length() > kStillSpeed)
        body->SetLinearVelocity(velocity - added);
}

void CShoveGuard::Record(const CCharacter& owner)
{
    const Vesk::CRigidBody* body = owner.GetBody();
    if (!body)
        return;
    m_Velocity = body->GetLinearVelocity();
    m_KnockedBack = owner.GetKnockBackLeft() > 0.0f;
    m_Recorded = true;
}

void CShoveGuard::Reset()
{
    m_Recorded = false;
    m_KnockedBack = false;
}

} // namespace Game
