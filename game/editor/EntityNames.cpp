#include "game/editor/EntityNames.h"

#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"

#include "core/CXmlDocument.h"

namespace Game {

namespace {

constexpr const char* kPlayerName = "player";

// The entity the game plays as: the one called "player", or one made from the player's prefab
// (a level file may have given it another name).
bool IsThePlayer(const CEntity& entity)
{
    return entity.GetName() == kPlayerName || entity.GetPrefabName() == kPlayerName;
}

} // namespace

std::string RefusedEntityName(const std::string& name, const CEntity& entity)
{
    if (name == entity.GetName())
        return std::string();
    // The game finds these entities by their names.
    if (entity.GetName() == kPlayerName)
        return "the player keeps its name \"player\"";
    if (entity.IsTransient() && CWaveManager::IsOwnEntityName(entity.GetName()))
        return "\"" + entity.GetName() + "\" is the wave manager's and keeps its name";
    if (name.empty())
        return "a name cannot be empty";
    // The level file lists linked entities by name, separated by commas.
    if (name.find_first_of(", \t\r\n\v\f") != std::string::npos)
        return "\"" + name + "\" holds a blank or a comma";
    if (name == kPlayerName && !IsThePlayer(entity))
        return "\"player\" is the player's name";
    if (CWaveManager::IsOwnEntityName(name))
        return "\"" + name + "\" is the wave manager's";
    if (CEntityFactory::GetInstance().GetEntityByName(name))
        return "another entity is called \"" + name + "\"";
    return std::string();
}

bool LevelFileHoldsName(const std::string& name)
{
    const Vesk::CXmlElement root = CLevelManager::GetInstance().GetDocument().GetRoot();
    if (root == nullptr)
        return false;
    for (Vesk::CXmlElement e = root.FirstChildElement(); e != nullptr; ++e) {
        const char* held = e.GetAttribute("name");
        if (held && name == held)
            return true;
    }
    return false;
}

std::string NewEntityName(int type)
{
    return CEntityFactory::GetInstance().MakeFreeEntityName(type, LevelFileHoldsName);
}

} // namespace Game
