#include "game/editor/EntityNames.h"

#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/world/CWaveManager.h"

namespace Game {

std::string RefusedEntityName(const std::string& name, const CEntity& entity)
{
    if (name == entity.GetName())
        return std::string();
    if (name.empty())
        return "a name cannot be empty";
    // The level file lists linked entities by name, cut at commas and blanks.
    if (name.find_first_of(", \t\r\n\v\f") != std::string::npos)
        return "\"" + name + "\" holds a blank or a comma";
    if (name == "player")
        return "\"player\" is the player's name";
    if (CWaveManager::IsOwnEntityName(name))
        return "\"" + name + "\" is the wave manager's";
    if (CEntityFactory::GetInstance().GetEntityByName(name))
        return "another entity is called \"" + name + "\"";
    return std::string();
}

} // namespace Game
