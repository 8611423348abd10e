// The effects of the sound, camera-lock and boss-event triggers.
#include "audio/CAudioSystem.h"
#include "game/base/CGameServices.h"
#include "game/base/GameEnums.h"
#include "game/base/ISideScrollCamera.h"
#include "game/controllers/IController.h"
#include "game/entities/CBossEventTrigger.h"
#include "game/entities/CCameraLockTrigger.h"
#include "game/entities/CSoundTrigger.h"

namespace Game {

void CSoundTrigger::InitTrigger(const std::string& name, const EntitySetting& setting,
                                const GameTriggerSetting& triggerSetting)
{
    CGameTrigger::InitTrigger(name, setting, triggerSetting);
    m_SoundName = triggerSetting.m_SoundName;
}

void CSoundTrigger::Fire() { Vesk::CAudioSystem::GetInstance().PlaySound(m_SoundName, false); }

void CCameraLockTrigger::Fire() { ISideScrollCamera::LockCurrentCamera(); }

namespace {

// The trigger's first slave when a boss controller drives it, or null.
CEntity* FirstSlaveBoss(const CGameTrigger& trigger)
{
    const std::vector<CEntity*> slaves = trigger.GetSlaveEntities();
    CEntity* boss = slaves.empty() ? nullptr : slaves.front();
    const IController* controller = boss ? boss->GetController() : nullptr;
    return controller && controller->GetControllerType() == BIGBOSS ? boss : nullptr;
}

} // namespace

void CBossEventTrigger::InitTrigger(const std::string& name, const EntitySetting& setting,
                                    const GameTriggerSetting& triggerSetting)
{
    CGameTrigger::InitTrigger(name, setting, triggerSetting);
    if (CEntity* boss = FirstSlaveBoss(*this))
        boss->GetController()->m_Enabled = false;
}

void CBossEventTrigger::Fire()
{
    CEntity* boss = FirstSlaveBoss(*this);
    if (!boss)
        return;
    boss->GetController()->m_Enabled = true;
    CGameServices::GetInstance().PlayMusic("bossbgm", 1.0f);
    // The locked view keeps the player and the boss in the picture wherever the fight goes.
    ISideScrollCamera::LockCurrentCamera(boss);
}

} // namespace Game
