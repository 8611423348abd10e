// CParticleEffects: the particle effects file read and parsed once and shared by every emitter.
// Each effect's values are parsed the first time an emitter asks for it and kept; the file is
// read again only when it changes (another working directory, a rewritten or removed file).
#pragma once

#include "math/Vector3D.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Vesk {
class CXmlDocument;
}

namespace Game {

// One effect's values as the file gives them. Attributes it lacks read as 0 and are named, comma
// separated, in `missing`.
struct ParticleEffect {
    CVector3D positionDeviation;
    CVector3D minStartVel;
    CVector3D maxStartVel;
    CVector3D minStartAccel;
    CVector3D maxStartAccel;
    float startSize = 0.0f;
    float endSize = 0.0f;
    float endTime = 0.0f;
    float rotSpeed = 0.0f;
    uint32_t startColour = 0;
    uint32_t endColour = 0;
    std::string material;
    std::string missing;
};

class CParticleEffects {
public:
    CParticleEffects();
    ~CParticleEffects();
    CParticleEffects(const CParticleEffects&) = delete;
    CParticleEffects& operator=(const CParticleEffects&) = delete;

    // The file at the path, read unless it is the one already read and unchanged since; false
    // when it does not load (the document logs why).
    bool Read(const std::string& path);
    // The effect "effects/<name>" of the file last read, or null when it has none.
    const ParticleEffect* Find(const std::string& name);
    // Forgets the file and every effect parsed from it.
    void Clear();

private:
    // What tells one file apart from another, or from itself before it was rewritten.
    struct Stamp {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const Stamp& other) const
        {
            return path == other.path && written == other.written && size == other.size;
        }
    };
    static bool StampOf(const std::string& path, Stamp& stamp);

    std::unique_ptr<Vesk::CXmlDocument> m_Document;
    Stamp m_Stamp;
    bool m_Read = false;
    std::map<std::string, ParticleEffect> m_Effects;
};

} // namespace Game
