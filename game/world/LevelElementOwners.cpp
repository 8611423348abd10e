/*
 * Keeps a one-to-one record of entities and level elements in two maps, by element name and by
 * handle serial, which every change updates together.
 */
#include "game/world/LevelElementOwners.h"

#include <utility>
#include <vector>

namespace Game {

void LevelElementOwners::Clear()
{
    m_ByElement.clear();
    m_ByEntity.clear();
}

void LevelElementOwners::Set(const EntityHandle& entity, const std::string& element)
{
    if (entity.IsEmpty())
        return;
    // Both old links are cut first so the maps stay mirrored. Example: A owns x and B owns y;
    // Set(A, y) frees x and leaves B owning none.
    if (const auto owned = m_ByEntity.find(entity.GetSerial()); owned != m_ByEntity.end())
        m_ByElement.erase(owned->second);
    if (const auto owner = m_ByElement.find(element); owner != m_ByElement.end())
        m_ByEntity.erase(owner->second.GetSerial());
    m_ByElement[element] = entity;
    m_ByEntity[entity.GetSerial()] = element;
}

const std::string* LevelElementOwners::ElementOf(const EntityHandle& entity) const
{
    const auto owned = m_ByEntity.find(entity.GetSerial());
    return owned == m_ByEntity.end() ? nullptr : &owned->second;
}

EntityHandle LevelElementOwners::OwnerOf(const std::string& element) const
{
    const auto owner = m_ByElement.find(element);
    return owner == m_ByElement.end() ? EntityHandle() : owner->second;
}

bool LevelElementOwners::Replace(const EntityHandle& from, const EntityHandle& to)
{
    const auto owned = m_ByEntity.find(from.GetSerial());
    if (from.IsEmpty() || to.IsEmpty() || owned == m_ByEntity.end())
        return false;
    // Copied, since Set erases from's record and with it the string this refers to.
    const std::string element = owned->second;
    Set(to, element);
    return true;
}

void LevelElementOwners::RenameElements(const std::unordered_map<std::string, std::string>& names)
{
    // All at once: a rename may take a name another element leaves in the same save.
    std::vector<std::pair<EntityHandle, std::string>> moved;
    // Example: a goes to b and b goes to c; done one at a time, the first Set would strip b's
    // owner before b moved on.
    for (const auto& [from, to] : names) {
        const auto owner = m_ByElement.find(from);
        // A name mapped to itself keeps its record.
        if (owner == m_ByElement.end() || from == to)
            continue;
        if (!to.empty())
            moved.emplace_back(owner->second, to);
        m_ByEntity.erase(owner->second.GetSerial());
        m_ByElement.erase(owner);
    }
    for (const auto& [entity, element] : moved)
        Set(entity, element);
}

} // namespace Game
