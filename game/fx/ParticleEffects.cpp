/*
 * Reads the particle effects file into an XML document and turns its effects into ParticleEffect
 * values on demand. Read keeps the document while a stamp of the file's absolute path, write time
 * and size still matches; otherwise it clears everything and loads again. Find parses an effect
 * the first time its name is asked for and keeps the result in a map, whose entries stay put until
 * Clear. Each attribute an effect lacks is appended to its `missing` list in the order Parse reads
 * them.
 */
#include "game/fx/ParticleEffects.h"

#include "core/CXmlDocument.h"
#include "game/fx/ParticleAttributes.h"

#include <system_error>

namespace Game {

namespace {

// Reads `count` floats of the attribute; a missing attribute leaves zeros and is noted.
void ReadAttribute(const Vesk::CXmlElement& effect, const char* name, float* values, int count, std::string& missing)
{
    const char* text = effect.GetAttribute(name);
    ReadFloatList(text, values, count);
    // Names are joined with a comma and a space: lacking endTime and rotSpeed gives "endTime,
    // rotSpeed".
    if (!text)
        missing += std::string(missing.empty() ? "" : ", ") + name;
}

void ReadVector(const Vesk::CXmlElement& effect, const char* name, CVector3D& vector, std::string& missing)
{
    float values[3];
    ReadAttribute(effect, name, values, 3, missing);
    vector = CVector3D(values[0], values[1], values[2]);
}

float ReadFloat(const Vesk::CXmlElement& effect, const char* name, std::string& missing)
{
    float value = 0.0f;
    ReadAttribute(effect, name, &value, 1, missing);
    return value;
}

uint32_t ReadColour(const Vesk::CXmlElement& effect, const char* name, std::string& missing)
{
    float rgba[4];
    ReadAttribute(effect, name, rgba, 4, missing);
    return PackColourComponents(rgba);
}

ParticleEffect Parse(const Vesk::CXmlElement& element)
{
    ParticleEffect effect;
    std::string& missing = effect.missing;
    ReadVector(element, "positionDeviation", effect.positionDeviation, missing);
    ReadVector(element, "minStartVel", effect.minStartVel, missing);
    ReadVector(element, "maxStartVel", effect.maxStartVel, missing);
    ReadVector(element, "minStartAccel", effect.minStartAccel, missing);
    ReadVector(element, "maxStartAccel", effect.maxStartAccel, missing);
    effect.startSize = ReadFloat(element, "startSize", missing);
    effect.endSize = ReadFloat(element, "endSize", missing);
    effect.endTime = ReadFloat(element, "endTime", missing);
    effect.rotSpeed = ReadFloat(element, "rotSpeed", missing);
    effect.startColour = ReadColour(element, "startColor", missing);
    effect.endColour = ReadColour(element, "endColor", missing);
    // A missing material leaves the string empty.
    if (const char* material = element.GetAttribute("material"))
        effect.material = material;
    else
        missing += std::string(missing.empty() ? "" : ", ") + "material";
    return effect;
}

} // namespace

CParticleEffects::CParticleEffects() = default;

CParticleEffects::~CParticleEffects() = default;

bool CParticleEffects::StampOf(const std::string& path, Stamp& stamp)
{
    std::error_code error;
    // Using the absolute path makes the same relative name in another working directory a
    // different stamp. Any filesystem error means no stamp.
    stamp.path = std::filesystem::absolute(path, error);
    if (error)
        return false;
    stamp.written = std::filesystem::last_write_time(stamp.path, error);
    if (error)
        return false;
    stamp.size = std::filesystem::file_size(stamp.path, error);
    return !error;
}

bool CParticleEffects::Read(const std::string& path)
{
    Stamp stamp;
    const bool stamped = StampOf(path, stamp);
    if (m_Read && stamped && stamp == m_Stamp)
        return true;
    // Clearing before loading means a file that fails to load leaves no document and no effects,
    // so Find then returns null.
    Clear();
    auto document = std::make_unique<Vesk::CXmlDocument>();
    if (!document->Load(path))
        return false;
    // A file that could not be stamped is read each time.
    m_Document = std::move(document);
    m_Stamp = stamp;
    m_Read = stamped;
    return true;
}

const ParticleEffect* CParticleEffects::Find(const std::string& name)
{
    const auto known = m_Effects.find(name);
    if (known != m_Effects.end())
        return &known->second;
    if (!m_Document)
        return nullptr;
    const Vesk::CXmlElement element = m_Document->FindElement("effects/" + name);
    if (element == nullptr)
        return nullptr;
    // std::map nodes do not move on insert, so the returned pointer stays valid until Clear or a
    // Read that loads again.
    return &m_Effects.emplace(name, Parse(element)).first->second;
}

void CParticleEffects::Clear()
{
    m_Document.reset();
    // The stamp is reset as well, so the next Read cannot match and loads the file.
    m_Stamp = Stamp();
    m_Read = false;
    m_Effects.clear();
}

} // namespace Game
