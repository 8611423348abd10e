// Wave locations, collision boxes and camera waypoints: their XML elements saved and loaded back,
// the collision box's static wall body, and marker boxes drawn only while the level editor is open.
#include "EntityTestSupport.h"

#include "core/CXmlDocument.h"
#include "game/base/DebugSwitches.h"
#include "game/entities/CCameraWaypoint.h"
#include "game/entities/CCollisionBox.h"
#include "game/entities/CWaveLocation.h"
#include "physics/CRigidBody.h"
#include "render/CRenderer.h"
#include "support/TestSupport.h"

namespace {

// Joins the attributes as "name=value " in the element's order. The tests compare the whole
// string, so the order of attributes counts.
std::string Attributes(const Vesk::CXmlElement& element)
{
    std::string text;
    for (const auto& attribute : element.GetAttributes())
        text += attribute.first + "=" + attribute.second + " ";
    return text;
}

// Adds a save/load/save round trip for the level-marker entities.
class LevelMarkersFixture : public worldtest::WorldFixture {
protected:
    // Saves the entity, loads the element into a fresh entity of its type and saves that again.
    std::pair<std::string, std::string> RoundTrip(Game::CEntity& entity, Game::CEntity*& loaded)
    {
        // The first save is captured as text before the load, so the two texts can be compared.
        Vesk::CXmlElement element = m_Doc.NewRoot("spatial");
        entity.Save(element);
        const std::string saved = Attributes(element);
        // A blank entity of the same type loads the element. The second save of it must match the
        // first, showing that Load restores everything Save wrote.
        loaded = Factory().CreateUninitialised(entity.GetType());
        loaded->Load(element);
        Vesk::CXmlElement again = m_Doc.NewRoot("spatial");
        loaded->Save(again);
        return {saved, Attributes(again)};
    }

    // The document that owns the elements the round trip creates.
    Vesk::CXmlDocument m_Doc;
};

using CCollisionBoxTest = LevelMarkersFixture;
using CCameraWaypointTest = LevelMarkersFixture;
using CWaveLocationTest = LevelMarkersFixture;

} // namespace

TEST_F(CCollisionBoxTest, KeepsPositionAndSizeThroughXmlAndIsAStaticWall)
{
    Game::EntitySetting setting;
    setting.m_StartPosition = CVector3D(12.5f, 4, -8);
    setting.m_DimX = 40;
    setting.m_DimY = 16;
    setting.m_DimZ = 2.25f;
    // A direction is given, but the saved text below has no dir attributes, so a collision box
    // does not keep one.
    setting.m_Direction = CVector3D(1, 0, 0);
    Game::CEntity* box = Make(Game::COLLISIONBOX, "gap", setting);
    Game::CEntity* loaded = nullptr;
    const auto texts = RoundTrip(*box, loaded);
    EXPECT_EQ("name=gap type=COLLISIONBOX posX=12.5 posY=4 posZ=-8 dimX=40 dimY=16 dimZ=2.25 ", texts.first);
    EXPECT_EQ(texts.first, texts.second);

    for (Game::CEntity* entity : {box, loaded}) {
        Vesk::CRigidBody* body = entity->GetBody();
        ASSERT_NE(nullptr, body);
        EXPECT_EQ(Vesk::BODY_STATIC, body->GetBodyType());
        // A static wall: no mass, and a body whose owner is the box itself.
        EXPECT_EQ(0.0f, body->GetMass());
        EXPECT_EQ(entity, body->GetOwner());
        const CAABB bounds = body->GetAABB();
        // The body's extent follows the given size in x and y, within 0.1.
        EXPECT_NEAR(40.0f, bounds.max.x - bounds.min.x, 0.1f);
        EXPECT_NEAR(16.0f, bounds.max.y - bounds.min.y, 0.1f);
        // It has no transform node, so there is nothing for it to render as a scene node.
        EXPECT_EQ(nullptr, entity->GetTransformNode());
    }
}

TEST_F(CCameraWaypointTest, KeepsPositionAndParentThroughXml)
{
    Game::EntitySetting setting;
    // The large z checks that the saved text keeps the value whole.
    setting.m_StartPosition = CVector3D(1, 2.5f, 300000);
    auto* waypoint = dynamic_cast<Game::CCameraWaypoint*>(Make(Game::CAMERAWAYPOINT, "wp1", setting));
    ASSERT_NE(nullptr, waypoint);
    waypoint->SetFollowCamTriggerParentName("introcam");
    Game::CEntity* loaded = nullptr;
    const auto texts = RoundTrip(*waypoint, loaded);
    // Waypoints write positionX/Y/Z rather than posX/Y/Z, with the parent name last.
    EXPECT_EQ("name=wp1 type=CAMERAWAYPOINT positionX=1 positionY=2.5 positionZ=300000 "
              "followcamtriggerparentname=introcam ",
              texts.first);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_EQ(nullptr, loaded->GetBody());
    // It has no body, and its marker box is 3 units wide.
    EXPECT_FLOAT_EQ(3.0f, loaded->GetDimensions().x);

    // Release clears the parent name.
    loaded->Release();
    EXPECT_TRUE(static_cast<Game::CCameraWaypoint*>(loaded)->GetFollowCamTriggerParentName().empty());
}

TEST_F(CWaveLocationTest, KeepsTheEntityAttributesAndHasNoBodyOrNodes)
{
    Game::EntitySetting setting;
    setting.m_StartPosition = CVector3D(-4, 9, 16);
    Game::CEntity* location = Make(Game::WAVELOCATION, "spawn1", setting);
    Game::CEntity* loaded = nullptr;
    const auto texts = RoundTrip(*location, loaded);
    // No prefab name or direction was given, so the element holds an empty prefab name and the
    // default direction (0, 0, -1).
    EXPECT_EQ("name=spawn1 type=WAVELOCATION entitysettingprefabname= posX=-4 posY=9 posZ=16 dirX=0 dirY=0 dirZ=-1 ",
              texts.first);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_EQ(nullptr, loaded->GetBody());
    EXPECT_EQ(nullptr, loaded->GetTransformNode());
    // The marker box is 5 units high.
    EXPECT_FLOAT_EQ(5.0f, loaded->GetDimensions().y);
}

// The markers, like every entity, draw their boxes only while the level editor's display switch
// is on.
TEST_F(CWaveLocationTest, MarkersDrawOnlyWhileTheEditorDisplayIsOn)
{
    Make(Game::WAVELOCATION, "spawn");
    Make(Game::CAMERAWAYPOINT, "wp");
    Make(Game::COLLISIONBOX, "wall");
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();

    // The number of lines one box adds is measured by drawing an empty box, so the check below
    // does not depend on how a box is drawn.
    size_t before = renderer.GetQueuedLinesOnTop().size();
    renderer.DrawAABBOnTop(CAABB(), 0, 0, 0);
    const size_t perBox = renderer.GetQueuedLinesOnTop().size() - before;
    ASSERT_GT(perBox, 0u);
    before = renderer.GetQueuedLinesOnTop().size();
    // With the editor display off, an update adds no lines.
    Factory().UpdateAll(0.1f); // in play
    EXPECT_EQ(before, renderer.GetQueuedLinesOnTop().size());

    Game::CDebugSwitches::GetInstance().m_EditorDisplay = true;
    Factory().UpdateAll(0.1f);
    // The switch is reset before the check so that a failing check cannot leave it on for later
    // tests.
    Game::CDebugSwitches::GetInstance().m_EditorDisplay = false;
    // Each of the three markers adds exactly one box.
    EXPECT_EQ(before + 3 * perBox, renderer.GetQueuedLinesOnTop().size()) << "a wave location, a waypoint and a wall";
}
