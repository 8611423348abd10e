#include "game/editor/EntityNames.h"

#include "game/editor/CLevelEditorMessageSystem.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"
#include "game/entities/EntityXml.h"
#include "game/world/CLevelManager.h"
#include "game/world/CWaveManager.h"

#include "core/CXmlDocument.h"

#include <utility>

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

std::unordered_set<std::string> LevelFileNames()
{
    std::unordered_set<std::string> names;
    const Vesk::CXmlElement root = CLevelManager::GetInstance().GetDocument().GetRoot();
    if (root == nullptr)
        return names;
    for (Vesk::CXmlElement e = root.FirstChildElement(); e != nullptr; ++e) {
        if (const char* name = e.GetAttribute("name"))
            names.insert(name);
        for (const std::string& attribute : LinkListAttributes())
            if (const char* list = e.GetAttribute(attribute))
                for (std::string& name : LinkListNames(list))
                    names.insert(std::move(name));
    }
    return names;
}

std::string NewEntityName(int type)
{
    // Read once per new name: a name is tried for every number the count passes.
    std::unordered_set<std::string> held = LevelFileNames();
    held.merge(CLevelEditorMessageSystem::GetInstance().GetHeldNames());
    return CEntityFactory::GetInstance().MakeFreeEntityName(
        type, [&held](const std::string& name) { return held.count(name) != 0; });
}

} // namespace Game
