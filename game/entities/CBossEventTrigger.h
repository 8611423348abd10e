// CBossEventTrigger: a game trigger that starts the boss fight: it enables the boss controller of
// its first slave, asks the game master for the boss music and locks the side-scrolling camera on
// the fight between the players and the boss.
// Until then the boss waits: setting the trigger up disables the boss controller of its first
// slave, so that a boss placed in a level stands still until the player comes.
#pragma once

#include "game/entities/CGameTrigger.h"

namespace Game {

class CBossEventTrigger : public CGameTrigger {
public:
    int GetType() const override { return BOSS_EVENT_TRIGGER; }
    void InitTrigger(const std::string& name, const EntitySetting& setting,
                     const GameTriggerSetting& triggerSetting) override;
    bool CheckCondition() override { return CheckEntityCondition(); }
    void Fire() override;
};

} // namespace Game
