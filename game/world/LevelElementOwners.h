// LevelElementOwners: which element of the level file each entity owns - the one it was loaded
// from or last written to - by the element's name in the level manager's document. Entities are
// held by handle, so an entity renamed since keeps its element, and a destroyed entity's element
// stays its own until a save removes it or an entity made again in its place (an undone deletion,
// a redone creation) takes it over. Owns only the records; the elements are the document's.
#pragma once

#include "game/entities/EntityHandle.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Game {

class LevelElementOwners {
public:
    void Clear();
    // The entity owns the element of that name, in place of any element it owned before and of
    // any owner the element had.
    void Set(const EntityHandle& entity, const std::string& element);
    // The name of the entity's element; null when it owns none.
    const std::string* ElementOf(const EntityHandle& entity) const;
    // The entity that owns the element of that name (it may have been destroyed); empty when none.
    EntityHandle OwnerOf(const std::string& element) const;
    // The entity `to`, made in place of `from`, takes over from's element; false when from owns none.
    bool Replace(const EntityHandle& from, const EntityHandle& to);
    // Renames the elements a save renamed and forgets those it removed (an empty new name).
    void RenameElements(const std::unordered_map<std::string, std::string>& names);

private:
    std::unordered_map<std::string, EntityHandle> m_ByElement;
    std::unordered_map<uint64_t, std::string> m_ByEntity;
};

} // namespace Game
