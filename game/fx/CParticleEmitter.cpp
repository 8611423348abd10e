/*
 * Builds and runs one particle effect. Init takes the effect's values from the shared
 * CParticleEffects, makes a fixed vector of particles and registers a display object with the
 * engine's particle system. Update then ages the particles and hands that object pointers to the
 * live ones. SetPosition and Restart change the particles in place, so the vector is never resized
 * after Init and the pointers in m_Drawn stay valid. Release undoes Init, and it runs before each
 * Init and at destruction.
 */
#include "game/fx/CParticleEmitter.h"

#include "core/Log.h"
#include "game/fx/CParticleManager.h"
#include "game/fx/ParticleEffects.h"
#include "math/Random.h"
#include "particles/CDisplayParticles.h"
#include "particles/CParticleSystem.h"

namespace Game {

namespace {

// min when max <= min, else a uniform draw between them (one value of the generator).
void RandomVector(const CVector3D& min, const CVector3D& max, float out[3])
{
    out[0] = RandomRangeChecked(min.x, max.x);
    out[1] = RandomRangeChecked(min.y, max.y);
    out[2] = RandomRangeChecked(min.z, max.z);
}

} // namespace

CParticleEmitter::~CParticleEmitter() { Release(); }

void CParticleEmitter::Release()
{
    // The display object is taken out of the particle system before it is deleted, so the system
    // is never left holding a freed object.
    if (m_pDisplay) {
        Vesk::CParticleSystem::GetInstance().RemoveParticles(m_pDisplay);
        delete m_pDisplay;
        m_pDisplay = nullptr;
    }
    m_Particles.clear();
    m_Drawn.clear();
    m_DrawnCount = 0;
}

void CParticleEmitter::Init(const std::string& effectName, unsigned count, int mode)
{
    // Dropping the old display object and particles first means a second Init leaks nothing, and
    // an Init that fails leaves the emitter empty.
    Release();

    // The file is read and each effect parsed once; the document logs why a file does not load,
    // and the emitter then stays empty.
    CParticleEffects& effects = CParticleManager::GetInstance().GetEffects();
    if (!effects.Read(kEffectsFile))
        return;
    const ParticleEffect* found = effects.Find(effectName);
    if (!found) {
        Vesk::LogLine("CParticleEmitter: no effect \"" + effectName + "\" in \"" + kEffectsFile +
                      "\"; the emitter stays empty");
        return;
    }
    const ParticleEffect& values = *found;
    if (!values.missing.empty())
        Vesk::LogLine("CParticleEmitter: effect \"" + effectName + "\" lacks " + values.missing + "; read as 0");
    m_PositionDeviation = values.positionDeviation;
    m_MinStartVel = values.minStartVel;
    m_MaxStartVel = values.maxStartVel;
    m_MinStartAccel = values.minStartAccel;
    m_MaxStartAccel = values.maxStartAccel;

    // The display object's name is the material and the particle count, joined by a space.
    m_pDisplay = new Vesk::CDisplayParticles(values.material + " " + std::to_string(count));
    Vesk::CParticleSystem::GetInstance().AddParticles(m_pDisplay);

    m_Particles.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Particle particle{};
        const CVector3D nearEnd = m_Position + m_PositionDeviation;
        const CVector3D farEnd = m_Position - m_PositionDeviation;
        RandomVector(nearEnd, farEnd, particle.position);
        RandomVector(m_MinStartVel, m_MaxStartVel, particle.velocity);
        RandomVector(m_MinStartAccel, m_MaxStartAccel, particle.acceleration);
        particle.startSize = values.startSize;
        particle.endSize = values.endSize;
        particle.rotationSpeed = values.rotSpeed;
        // With a positive endTime the start age lies past every lifetime. For endTime 1, the
        // lifetime falls in 1..2 and the age is 3, so Update draws nothing until Restart.
        particle.lifetime = RandomRangeChecked(values.endTime, 2.0f * values.endTime);
        particle.age = 3.0f * values.endTime;
        particle.startColour = values.startColour;
        particle.endColour = values.endColour;
        if (mode == 1) {
            // Start where the particle would be after its lifetime and run back to the emitter.
            for (unsigned axis = 0; axis < 3; ++axis) {
                particle.position[axis] =
                    m_Position[axis] +
                    (particle.velocity[axis] + particle.acceleration[axis] / 3600.0f) * particle.lifetime;
                particle.velocity[axis] = -particle.velocity[axis];
                particle.acceleration[axis] = -particle.acceleration[axis];
            }
        }
        m_Particles.push_back(particle);
    }
    m_Drawn.assign(m_Particles.size(), nullptr);
}

void CParticleEmitter::SetPosition(const CVector3D& position)
{
    // Every particle moves by the emitter's own shift, so the effect keeps its shape: moving from
    // (0,0,0) to (2,1,0) adds 2 to each x and 1 to each y.
    const CVector3D shift = position - m_Position;
    for (Particle& particle : m_Particles) {
        particle.position[0] += shift.x;
        particle.position[1] += shift.y;
        particle.position[2] += shift.z;
    }
    m_Position = position;
}

void CParticleEmitter::Restart()
{
    for (Particle& particle : m_Particles)
        particle.age = 0.0f;
}

void CParticleEmitter::Update(float dt)
{
    size_t drawn = 0;
    for (Particle& particle : m_Particles) {
        particle.age += dt;
        // Live particles are packed to the front of m_Drawn in vector order, so its first `drawn`
        // entries are exactly this frame's live ones.
        if (particle.age <= particle.lifetime)
            m_Drawn[drawn++] = &particle;
        else if (m_Looping)
            particle.age = 0.0f;
    }
    m_DrawnCount = drawn;
    if (drawn > 0 && m_pDisplay)
        m_pDisplay->SetParticles(m_Drawn.data(), static_cast<int>(drawn));
}

} // namespace Game
