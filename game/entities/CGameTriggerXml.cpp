// The XML element of a game trigger: its box, its prefab and the names of its linked entities.
#include "game/controllers/CGamePrefabSettings.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/CGameTrigger.h"
#include "game/entities/EntityXml.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace Game {

namespace {

// The live entities of every name in the list, each once, in the order the list first names
// them. Names are separated by commas, blanks around them ignored, so that a name holding a blank
// comes back whole; a part that names no entity is read as names separated by blanks (as older
// lists may be). Unknown names are skipped. A name the list repeats is looked up only the first
// time, so a long list of one shared name costs no more than the entities it names.
std::vector<CEntity*> ResolveNames(const std::string& list)
{
    const CEntityFactory& factory = CEntityFactory::GetInstance();
    std::unordered_set<std::string> looked;
    std::unordered_set<const CEntity*> taken;
    std::vector<CEntity*> entities;
    // Takes the entities of a name the first time it comes; false only when that look-up finds none.
    const auto take = [&](const std::string& name) {
        if (!looked.insert(name).second)
            return true;
        const std::vector<CEntity*> named = factory.FindByName(name);
        for (CEntity* entity : named)
            if (taken.insert(entity).second)
                entities.push_back(entity);
        return !named.empty();
    };
    for (const std::string& name : SplitTrimmed(list, ",")) {
        if (!take(name) && name.find_first_of(kBlanks) != std::string::npos)
            for (const std::string& word : SplitTrimmed(name, kBlanks))
                take(word);
    }
    return entities;
}

} // namespace

void CGameTrigger::Save(Vesk::CXmlElement element)
{
    WriteNameAndType(element, m_Name, GetType());
    element.SetAttribute("gametriggerprefabname", m_TriggerPrefabName);
    WriteVector(element, "pos", m_Position);
    WriteVector(element, "dim", m_Dimensions);

    // The players join by the trigger's own flag, so they are not listed; a comma follows every
    // name but the last entity's, which leaves a trailing comma when that one is a player. The
    // list and the flag are also written whenever the element holds them already (a trigger saved
    // again over its element), so that none of their old values stays.
    const std::vector<CEntity*> triggering = GetTriggeringEntities();
    if (!triggering.empty() || element.GetAttribute("triggeringentnames")) {
        std::string names;
        for (size_t i = 0; i < triggering.size(); ++i) {
            if (triggering[i]->GetName() == "player")
                continue;
            names += triggering[i]->GetName();
            if (i + 1 < triggering.size())
                names += ",";
        }
        element.SetAttribute("triggeringentnames", names);
    }
    // A player is never listed by name: whether the trigger holds one is the players flag, written
    // where it differs from the trigger's record (a player linked or unlinked in the editor).
    const bool playerHeld = std::any_of(triggering.begin(), triggering.end(),
                                        [](const CEntity* entity) { return entity->GetName() == "player"; });
    if (playerHeld != CGamePrefabSettings::GetInstance()
                          .GetGameTriggerSetting(GetType(), m_TriggerPrefabName)
                          .m_PlayersAsTriggeringEnts ||
        element.GetAttribute("playersastriggeringents"))
        element.SetAttribute("playersastriggeringents", playerHeld ? "1" : "0");

    const std::vector<std::pair<int, CEntity*>> slaves = GetSlaveEntries();
    for (int group = 0; group < kSavedSlaveGroups; ++group) {
        std::string names;
        for (const auto& entry : slaves) {
            if (entry.first != group)
                continue;
            if (!names.empty())
                names += ",";
            names += entry.second->GetName();
        }
        element.SetAttribute("slaveentnames" + std::to_string(group), names);
    }
}

void CGameTrigger::Load(Vesk::CXmlElement element)
{
    EntitySetting setting;
    GameTriggerSetting triggerSetting;
    if (const char* prefab = element.GetAttribute("gametriggerprefabname")) {
        triggerSetting = CGamePrefabSettings::GetInstance().GetGameTriggerSetting(GetType(), prefab);
        m_TriggerPrefabName = prefab;
    }
    setting.m_StartPosition = ReadVector(element, "pos");
    setting.m_DimX = ReadFloat(element, "dimX");
    setting.m_DimY = ReadFloat(element, "dimY");
    setting.m_DimZ = ReadFloat(element, "dimZ");

    if (const char* names = element.GetAttribute("triggeringentnames")) {
        for (CEntity* entity : ResolveNames(names))
            triggerSetting.m_TriggeringEntities.emplace_back(entity);
    }
    for (int group = 0; group < kSavedSlaveGroups; ++group) {
        if (const char* names = element.GetAttribute("slaveentnames" + std::to_string(group))) {
            for (CEntity* entity : ResolveNames(names))
                triggerSetting.m_SlaveEntities.emplace(group, EntityHandle(entity));
        }
    }
    if (const char* players = element.GetAttribute("playersastriggeringents"))
        triggerSetting.m_PlayersAsTriggeringEnts = std::string(players) == "1";

    InitTrigger(ReadName(element, "CGameTrigger", GetType()), setting, triggerSetting);
}

} // namespace Game
