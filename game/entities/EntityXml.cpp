/*
 * Reads and writes an entity element's attributes: the name and type-name pair, floats that fall
 * back when absent, and vectors as three suffixed floats. It also holds the trigger link-list
 * attribute names and the splitting of link lists.
 */
#include "game/entities/EntityXml.h"

#include "core/Log.h"
#include "game/base/CSlotHash.h"
#include "game/base/GameEnums.h"
#include "game/entities/CEntityFactory.h"

#include <algorithm>

namespace Game {

void WriteNameAndType(Vesk::CXmlElement& element, const std::string& name, int type)
{
    element.SetAttribute("name", name);
    element.SetAttribute("type", CSlotHash::GetInstance().NameOf(type, SLOT_ENTITY_TYPE));
}

std::string ReadName(const Vesk::CXmlElement& element, const char* owner, int type)
{
    // A name present in the element is returned as written, even when empty.
    if (const char* name = element.GetAttribute("name"))
        return name;
    const std::string made = CEntityFactory::GetInstance().MakeEntityName(type);
    Vesk::LogLine(std::string(owner) + ": an element without a name is called \"" + made + "\"");
    return made;
}

float ReadFloat(const Vesk::CXmlElement& element, const char* name, float fallback)
{
    // Preset to the fallback, so the fallback holds whenever the attribute leaves the value
    // unwritten.
    float value = fallback;
    element.GetFloatAttribute(name, &value, fallback);
    return value;
}

void WriteVector(Vesk::CXmlElement& element, const std::string& prefix, const CVector3D& value)
{
    element.SetDoubleAttribute(prefix + "X", value.x);
    element.SetDoubleAttribute(prefix + "Y", value.y);
    element.SetDoubleAttribute(prefix + "Z", value.z);
}

CVector3D ReadVector(const Vesk::CXmlElement& element, const std::string& prefix, const CVector3D& fallback)
{
    return CVector3D(ReadFloat(element, (prefix + "X").c_str(), fallback.x),
                     ReadFloat(element, (prefix + "Y").c_str(), fallback.y),
                     ReadFloat(element, (prefix + "Z").c_str(), fallback.z));
}

const std::vector<std::string>& LinkListAttributes()
{
    // Built once, on the first call: "triggeringentnames", then "slaveentnames0" to
    // "slaveentnames4".
    static const std::vector<std::string> attributes = [] {
        std::vector<std::string> names = {"triggeringentnames"};
        for (int group = 0; group < kSavedSlaveGroups; ++group)
            names.push_back("slaveentnames" + std::to_string(group));
        return names;
    }();
    return attributes;
}

std::vector<std::string> SplitTrimmed(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop uses <= so that the text after the last separator is read too. A find past the end
    // is clamped to the size. "a, ,b" yields "a" and "b", "a," yields only "a", and empty text
    // yields nothing.
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        const std::string part = text.substr(start, end - start);
        const size_t first = part.find_first_not_of(kBlanks);
        if (first != std::string::npos)
            parts.push_back(part.substr(first, part.find_last_not_of(kBlanks) - first + 1));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> LinkListNames(const std::string& list)
{
    std::vector<std::string> names;
    for (const std::string& part : SplitTrimmed(list, ",")) {
        names.push_back(part);
        // The whole part is kept and its words follow, so "red box" gives "red box", "red", "box".
        if (part.find_first_of(kBlanks) != std::string::npos)
            for (const std::string& word : SplitTrimmed(part, kBlanks))
                names.push_back(word);
    }
    return names;
}

} // namespace Game
