// The pieces every entity's XML form is made of: the name and type attributes, float attributes
// with a default, vectors written as three attributes ("posX", "posY", "posZ"), each with "%g"
// numbers, and the link lists by which a trigger's element names its linked entities. Shared by
// the entity base, the triggers, the level markers and the level saves.
#pragma once

#include "core/CXmlDocument.h"
#include "math/Vector3D.h"

#include <string>
#include <vector>

namespace Game {

// "name", then "type" as the entity-type name.
void WriteNameAndType(Vesk::CXmlElement& element, const std::string& name, int type);
// The "name" attribute; an element without one gets a new default name for the type, with a
// log line from the owner.
std::string ReadName(const Vesk::CXmlElement& element, const char* owner, int type);

float ReadFloat(const Vesk::CXmlElement& element, const char* name, float fallback = 0.0f);
// prefix + "X", "Y", "Z".
void WriteVector(Vesk::CXmlElement& element, const std::string& prefix, const CVector3D& value);
CVector3D ReadVector(const Vesk::CXmlElement& element, const std::string& prefix,
                     const CVector3D& fallback = CVector3D(0.0f, 0.0f, 0.0f));

// The attributes of a game trigger's element that list linked entities by name: the triggering
// entities, then slave groups 0 to 4 (other group keys live only in memory).
const std::vector<std::string>& LinkListAttributes();
constexpr int kSavedSlaveGroups = 5;

// The parts of the text between the separators, without the blanks around them; empty parts are
// left out.
std::vector<std::string> SplitTrimmed(const std::string& text, const char* separators);
constexpr const char* kBlanks = " \t\r\n\v\f";

// The names a link list holds: its parts between commas, and the blank-separated words of a part
// holding blanks (a part that names no entity is read as such words).
std::vector<std::string> LinkListNames(const std::string& list);

} // namespace Game
