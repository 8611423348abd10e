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

// The boss controller of the trigger's first slave, or null.
IController* FirstSlaveBoss(const CGameTrigger& trigger)
{
    const std::vector<CEntity*> slaves = trigger.GetSlaveEntities();
    IController* controller = slaves.empty() ? nullptr : slaves.front()->GetController();
    return controller && controller->GetControllerType() == BIGBOSS ? controller : nullptr;
}

} // namespace

void CBossEventTrigger::InitTrigger(const std::string& name, const EntitySetting& setting,
                                    const GameTriggerSetting& triggerSetting)
{
    CGameTrigger::InitTrigger(name, setting, triggerSetting);
    if (IController* boss = FirstSlaveBoss(*this))
        boss->m_Enabled = false;
}

void CBossEventTrigger::Fire()
{
    IController* boss = FirstSlaveBoss(*this);
    if (!boss)
        return;
    boss->m_Enabled = true;
    CGameServices::GetInstance().PlayMusic("bossbgm", 1.0f);
    ISideScrollCamera::LockCurrentCamera();
}

} // namespace Game
