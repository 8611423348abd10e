/*
 * Keeps walking non-player characters from pressing into the living characters they touch.
 * MeetBodiesTouchedByWalkers gathers the generic characters and passes each eligible walker to
 * MeetBodiesTouched together with the same list. MeetBodiesTouched removes from the walker's
 * ground velocity the part that heads toward each touching living character. Vertical speed and
 * sideways motion are kept.
 */
#include "game/controllers/BodyMeeting.h"

#include "game/controllers/IController.h"
#include "game/entities/CCharacter.h"
#include "game/entities/CEntityFactory.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <vector>

namespace Game {

void BodyMeeting::MeetBodiesTouched(CCharacter& walker, const std::vector<CEntity*>& characters)
{
    const Vesk::CRigidBody* body = walker.GetBody();
    if (!body)
        return;
    const std::vector<Vesk::CRigidBody*>& touching = body->GetContactInfo().m_TouchingBodies;
    if (touching.empty())
        return;
    CVector3D velocity;
    walker.GetLinearVelocity(velocity);
    const CVector3D at = walker.GetPosition();
    bool cut = false;
    // Bodies carry owners of several kinds, so the characters' bodies are looked for among them.
    for (const CEntity* other : characters) {
        // The fallen answer no contacts.
        if (other == &walker || !other->GetBody() || other->m_LifeState != LIFE_ALIVE ||
            std::find(touching.begin(), touching.end(), other->GetBody()) == touching.end())
            continue;
        CVector3D toward = other->GetPosition() - at;
        toward.y = 0.0f;
        // This also skips a character at the walker's own ground position, and a NaN length, since
        // neither gives a direction.
        if (!(toward.Length() > 0.0f))
            continue;
        toward.Normalize();
        // A velocity of (3, 0, 4) toward (1, 0, 0) closes at 3 and becomes (0, 0, 4); each later
        // cut works on the velocity already cut.
        const float closing = velocity.x * toward.x + velocity.z * toward.z;
        if (closing > 0.0f) {
            velocity.x -= toward.x * closing;
            velocity.z -= toward.z * closing;
            cut = true;
        }
    }
    // The velocity is written back only when some cut was made.
    if (cut)
        walker.SetLinearVelocity(velocity);
}

void BodyMeeting::MeetBodiesTouchedByWalkers()
{
    const std::vector<CEntity*> characters = CEntityFactory::GetInstance().FindByType(GENERIC_CHARACTER);
    for (CEntity* entity : characters) {
        auto* walker = dynamic_cast<CCharacter*>(entity);
        const IController* controller = walker ? walker->GetController() : nullptr;
        // Walkers are skipped if they have no controller or a disabled one, are players or big
        // bosses, or are dormant, dead, stunned, knocked back or suspended.
        if (!controller || !controller->m_Enabled || controller->GetControllerType() == PLAYERCONTROLLER ||
            controller->GetControllerType() == BIGBOSS || walker->IsDormant() || walker->m_LifeState != LIFE_ALIVE ||
            walker->m_StunTimer > 0.0f || walker->GetKnockBackLeft() > 0.0f || walker->m_Suspend)
            continue;
        MeetBodiesTouched(*walker, characters);
    }
}

} // namespace Game
