// A fixture for the attack tests: the world with sounds, attack definitions written from compact
// records into a scratch file and loaded by the attack pool, a jolt-recording camera as the
// current camera, the debug log and a clean freeze timer.
#pragma once

#include "../entities/SoundTestSupport.h"

#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "game/base/ICameraJolts.h"
#include "game/combat/CAttackPool.h"
#include "game/entities/CCharacter.h"
#include "render/CCamera.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace attacktest {

// Records every jolt as "shake 6.25" or "punch 0.75 1 0".
class RecordingCamera : public Vesk::CCamera, public Game::ICameraJolts {
public:
    // Shared by every RecordingCamera and kept across tests, so the fixture clears it in SetUp;
    // tests compare the whole vector, so order and count of jolts both matter.
    static inline std::vector<std::string> s_Jolts;

    void AddShake(float amount) override { s_Jolts.push_back("shake " + Text(amount)); }
    void AddPunch(float amount, float directionX, float directionY) override
    {
        s_Jolts.push_back("punch " + Text(amount) + " " + Text(directionX) + " " + Text(directionY));
    }

private:
    // Uses the stream's default float format, so 6.25 prints as "6.25" and 1.0f as "1"; expected
    // strings such as "punch 0.75 1 0" depend on this.
    static std::string Text(float value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

// Every field of one attack; the file gets them all, so nothing carries over between attacks.
struct AttackDef {
    explicit AttackDef(std::string attackName) : name(std::move(attackName)) {}

    // Becomes the XML element's tag, so it must be a valid element name; the pool looks attacks up
    // by it.
    std::string name;
    int damage = 5;
    int hits = 1;
    float delay = 0.0f;
    float persist = 1.0f;
    float stun = 0.0f;
    float selfstun = 0.0f;
    float knockback = 0.0f;
    float knockup = 0.0f;
    int destroyOnContact = 0;
    int movement = 0;
    // Written as forward, height and depth, while the offset below uses forward, height and right.
    CVector3D direction{1.0f, 0.0f, 0.0f};
    float speed = 0.0f;
    // (forward, height, right) and the box size.
    CVector3D offset{3.0f, 0.0f, 0.0f};
    CVector3D dimension{4.0f, 4.0f, 4.0f};
    std::string mesh;
    // The three sounds are among those SetUp registers, so a default attack plays only known
    // sounds.
    std::string useSound = "swing";
    std::string hitSound = "bonk";
    std::string dieSound = "poof";
};

// Writes every field each time, the type, direction and speed nested inside movement and the mesh
// inside visual; floats use default stream precision.
inline std::string AttackXml(const AttackDef& d)
{
    std::ostringstream x;
    x << "<" << d.name << ">"
      << "<pos_offset_from_user forward=\"" << d.offset.x << "\" height=\"" << d.offset.y << "\" right=\"" << d.offset.z
      << "\"/>"
      << "<dimension x=\"" << d.dimension.x << "\" y=\"" << d.dimension.y << "\" z=\"" << d.dimension.z << "\"/>"
      << "<destroy_on_contact val=\"" << d.destroyOnContact << "\"/><damage val=\"" << d.damage << "\"/>"
      << "<delay val=\"" << d.delay << "\"/><persist val=\"" << d.persist << "\"/><selfstun val=\"" << d.selfstun
      << "\"/><stun val=\"" << d.stun << "\"/><knockback val=\"" << d.knockback << "\"/><knockup val=\"" << d.knockup
      << "\"/><hits val=\"" << d.hits << "\"/>"
      << "<movement><type val=\"" << d.movement << "\"/><direction forward=\"" << d.direction.x << "\" height=\""
      << d.direction.y << "\" depth=\"" << d.direction.z << "\"/><speed val=\"" << d.speed << "\"/></movement>"
      << "<visual><mesh name=\"" << d.mesh << "\"/></visual>"
      << "<sound><onUse setting=\"" << d.useSound << "\"/><onHit setting=\"" << d.hitSound << "\"/><onDie setting=\""
      << d.dieSound << "\"/></sound>"
      << "</" << d.name << ">";
    return x.str();
}

// SetUp brings up the camera manager before creating the recording camera and the debug output
// before any hit logs, and resets the global freeze timer so one test's freeze does not leak into
// the next.
class AttackFixture : public worldtest::SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        AddSounds({"swing", "bonk", "poof", "deflect", "boar_headbutt"});
        ASSERT_TRUE(Vesk::CCameraManager::GetInstance().Init());
        Vesk::CRenderer::GetInstance().SetBackBufferSize(800, 600, true);
        ASSERT_TRUE(Vesk::CDebugOutputManager::GetInstance().Init());
        // The recording camera is created as "sidescrolling" with the flag set, which the tests
        // rely on for it to be the current camera that receives jolts.
        Vesk::CCameraManager::GetInstance().CreateCamera<RecordingCamera>("sidescrolling", true);
        RecordingCamera::s_Jolts.clear();
        Vesk::CGameManager::GetInstance().SetFreezeTimer(0.0f);
        ASSERT_TRUE(Pool().Init());
    }

    void TearDown() override
    {
        // Loads a file name the fixture never writes, and its result is ignored.
        Pool().Shutdown();
        Pool().LoadDefinitions(m_Dir.File("none.xml"));
        Vesk::CDebugOutputManager::GetInstance().Shutdown();
        Vesk::CCameraManager::GetInstance().Shutdown();
        SoundFixture::TearDown();
    }

    static Game::CAttackPool& Pool() { return Game::CAttackPool::GetInstance(); }

    // All records go into one <attacks> root and overwrite the scratch file, so each call replaces
    // the whole set; a failed load returns from this helper only, not from the test.
    void Define(const std::vector<AttackDef>& attacks)
    {
        std::string xml = "<attacks>";
        for (const AttackDef& attack : attacks)
            xml += AttackXml(attack);
        testsupport::WriteFile(m_Dir.File("attacks.xml"), xml + "</attacks>");
        ASSERT_TRUE(Pool().LoadDefinitions(m_Dir.File("attacks.xml")));
    }

    // A character with a recording controller at the position, facing +x.
    Game::CCharacter* MakeCharacter(const std::string& name, const CVector3D& position, int health = 50)
    {
        Game::EntitySetting setting;
        setting.m_HealthPoints = health;
        setting.m_ControllerType = worldtest::RecordingController::kType;
        setting.m_StartPosition = position;
        setting.m_Direction = CVector3D(1.0f, 0.0f, 0.0f);
        // The cast yields null if the factory made something other than a CCharacter; EXPECT
        // rather than ASSERT lets the caller go on with that null.
        auto* character = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, name, setting));
        EXPECT_NE(nullptr, character);
        return character;
    }

    static std::string LastLogLine()
    {
        // Index kLogLineCount - 1 is the newest line of the log.
        return Vesk::CDebugOutputManager::GetInstance().GetLogLine(Vesk::CDebugOutputManager::kLogLineCount - 1);
    }
};

} // namespace attacktest
