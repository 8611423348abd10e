// The side-scrolling camera: the centre of the living players, the follow and waypoint targets,
// zoom, locking and Reset, SetTarget, the light it carries, and how triggers and hits reach it
// through the camera manager.
#include "../entities/EntityTestSupport.h"

#include "game/cameras/CSideScrollCamera.h"
#include "game/cameras/GameCameras.h"
#include "game/entities/CCharacter.h"
#include "game/voxel/CVeskCubeAnimationController.h"
#include "game/voxel/CVeskCubeMesh.h"
#include "game/voxel/CubeMeshCache.h"
#include "physics/CRigidBody.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "resources/CResManager.h"
#include "resources/CResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using Game::CSideScrollCamera;

namespace {

void ExpectVector(const CVector3D& expected, const CVector3D& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

class CSideScrollCameraTest : public worldtest::WorldFixture {
protected:
    Game::CCharacter* Player(const CVector3D& position, int health = 10, int lifeState = Game::LIFE_ALIVE)
    {
        Game::EntitySetting setting;
        setting.m_HealthPoints = health;
        auto* player = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, "player", setting));
        EXPECT_NE(nullptr, player);
        player->SetPosition(position);
        player->m_LifeState = lifeState;
        return player;
    }

    Game::CEntity* Waypoint(const CVector3D& position)
    {
        Game::CEntity* waypoint = Make(Game::CAMERAWAYPOINT);
        EXPECT_NE(nullptr, waypoint);
        waypoint->SetPosition(position);
        return waypoint;
    }

    // Enough frames for the state machine to carry out a change and run the state once.
    static void Frames(CSideScrollCamera& camera, int count = 2)
    {
        for (int i = 0; i < count; ++i)
            camera.Update(0.02f);
    }
};

TEST_F(CSideScrollCameraTest, GroupCentreHalvesTowardsEachLivingPlayer)
{
    CSideScrollCamera camera;
    CVector3D centre;
    EXPECT_FALSE(camera.GetPlayerGroupCentre(centre));

    Player(CVector3D(0, 0, 0));
    Player(CVector3D(100.0f, 0, 0), 10, Game::LIFE_DYING);
    Player(CVector3D(200.0f, 0, 0), 0);
    Make(Game::GENERIC_ENT, "player")->SetPosition(CVector3D(300.0f, 0, 0)); // not a character
    Player(CVector3D(10.0f, 4.0f, 0));
    ASSERT_TRUE(camera.GetPlayerGroupCentre(centre));
    ExpectVector(CVector3D(5.0f, 2.0f, 0), centre, "midpoint of the two living players");

    Player(CVector3D(20.0f, 0, 0));
    ASSERT_TRUE(camera.GetPlayerGroupCentre(centre));
    EXPECT_FLOAT_EQ(12.5f, centre.x); // the third one weighs half
}

TEST_F(CSideScrollCameraTest, FollowTargetsAndZoom)
{
    CSideScrollCamera camera;
    Player(CVector3D(10.0f, 20.0f, 30.0f));
    camera.UpdateFollowEntities(0.02f);
    ExpectVector(CVector3D(10.0f, 15.0f, 58.0f), camera.GetTargetLookAt(), "look-at");
    ExpectVector(CVector3D(10.0f, 70.5f, -53.0f), camera.GetTargetEye(), "eye 50.5 above, 83 behind the centre");

    camera.SetZoom(1.5f);
    camera.SetZoom(0.0f);
    EXPECT_FLOAT_EQ(1.5f, camera.GetZoom());
    camera.UpdateFollowEntities(0.02f);
    ExpectVector(CVector3D(10.0f, 15.0f, 58.0f) + CVector3D(0, 30.0f, -60.0f) * (1.85f / 1.5f), camera.GetTargetEye(),
                 "zoomed eye");
}

TEST_F(CSideScrollCameraTest, WaypointsBendTheTargetInsideTheirSpanOnly)
{
    const struct {
        float playerX;
        CVector3D lookAt;
    } rows[] = {
        {25.0f, CVector3D(25.0f, 5.0f, 0.0f)}, // a quarter of the way from (0, 0) to (100, 20)
        {0.0f, CVector3D(0.0f, -5.0f, 28.0f)}, // the end points are left alone
        {100.0f, CVector3D(100.0f, -5.0f, 28.0f)},
        {150.0f, CVector3D(150.0f, -5.0f, 28.0f)}, // beyond the path
    };
    for (const auto& row : rows) {
        Factory().Clear();
        CSideScrollCamera camera;
        Player(CVector3D(row.playerX, 0, 0));
        camera.SetWaypoints({Waypoint(CVector3D(0, 0, 0)), Waypoint(CVector3D(100.0f, 20.0f, 0))});
        camera.UpdateFollowWaypoints(0.02f);
        ExpectVector(row.lookAt, camera.GetTargetLookAt(), "look-at");
        ExpectVector(row.lookAt + CVector3D(0, 30.0f, -60.0f) * 1.85f, camera.GetTargetEye(), "eye");
    }
}

TEST_F(CSideScrollCameraTest, DestroyedWaypointsLeaveThePath)
{
    CSideScrollCamera camera;
    Player(CVector3D(25.0f, 0, 0));
    Game::CEntity* middle = Waypoint(CVector3D(50.0f, 100.0f, 0));
    camera.SetWaypoints({Waypoint(CVector3D(0, 0, 0)), middle, Waypoint(CVector3D(100.0f, 20.0f, 0))});
    Factory().DestroyEntity(middle);
    EXPECT_EQ(2u, camera.GetWaypoints().size());
    camera.UpdateFollowWaypoints(0.02f);
    EXPECT_FLOAT_EQ(5.0f, camera.GetTargetLookAt().y);
}

TEST_F(CSideScrollCameraTest, StatesLockAndResetFollowsAgain)
{
    CSideScrollCamera camera;
    Game::CCharacter* player = Player(CVector3D(0, 0, 0));
    camera.Reset();
    ExpectVector(CVector3D(0, 30.0f, -60.0f), camera.GetEye(), "reset eye");
    ExpectVector(CVector3D(0, -5.0f, 8.0f), camera.GetLookAt(), "reset look-at");
    ExpectVector(CVector3D(0, -5.0f, 0), camera.GetTargetLookAt(), "reset target");
    Frames(camera);
    EXPECT_EQ("FollowEntitiesState", camera.GetStateName());
    ExpectVector(CVector3D(0, -5.0f, 28.0f), camera.GetTargetLookAt(), "following");

    camera.ChangeState("NoSuchState");
    camera.ChangeState("LockCameraState");
    Frames(camera);
    EXPECT_EQ("LockCameraState", camera.GetStateName());
    player->SetPosition(CVector3D(200.0f, 0, 0));
    Frames(camera, 200);
    ExpectVector(CVector3D(0, -5.0f, 28.0f), camera.GetTargetLookAt(), "locked target");
    ExpectVector(CVector3D(0, -5.0f, 28.0f), camera.GetLookAt(), "settled on the locked target");

    camera.Reset();
    Frames(camera);
    EXPECT_EQ("FollowEntitiesState", camera.GetStateName());
    ExpectVector(CVector3D(200.0f, -5.0f, 28.0f), camera.GetTargetLookAt(), "following again");
}

TEST_F(CSideScrollCameraTest, ALockOnAFocusKeepsTheWholeBodiesOfThePlayerAndTheFocusInThePicture)
{
    const struct {
        CVector3D place;
        CVector3D size;
        bool fallen = false; // the player lies fallen (the revive plate shows)
    } rows[] = {
        {CVector3D(15.0f, 0.0f, 0.0f), CVector3D(3.0f, 3.0f, 3.0f)},           // beside the player
        {CVector3D(-150.0f, 0.0f, 0.0f), CVector3D(3.0f, 3.0f, 3.0f)},         // far along the level
        {CVector3D(10.0f, 75.0f, 0.0f), CVector3D(3.0f, 3.0f, 3.0f)},          // high above
        {CVector3D(0.0f, 0.0f, -70.0f), CVector3D(3.0f, 3.0f, 3.0f)},          // in front, towards the eye
        {CVector3D(120.0f, 75.0f, 80.0f), CVector3D(3.0f, 3.0f, 3.0f)},        // far, high and deep
        {CVector3D(10.0f, 60.0f, 0.0f), CVector3D(14.0f, 50.0f, 14.0f)},       // a tall body in its leap
        {CVector3D(40.0f, 0.0f, 0.0f), CVector3D(60.0f, 60.0f, 60.0f)},        // a huge body beside
        {CVector3D(10.0f, 75.0f, 0.0f), CVector3D(14.0f, 20.0f, 14.0f), true}, // leaping over a fallen player
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.place.x) + "," + std::to_string(row.place.y) + "," +
                     std::to_string(row.place.z) + " sized " + std::to_string(row.size.y) +
                     (row.fallen ? " over a fallen player" : ""));
        CSideScrollCamera camera;
        const Game::CCharacter* player =
            row.fallen ? Player(CVector3D(0, 0, 0), 0, Game::LIFE_DEAD) : Player(CVector3D(0, 0, 0));
        Game::EntitySetting setting;
        setting.m_DimX = row.size.x;
        setting.m_DimY = row.size.y;
        setting.m_DimZ = row.size.z;
        Game::CEntity* focus = Make(Game::GENERIC_ENT, "focus", setting);
        focus->SetPosition(row.place);
        camera.Reset();
        camera.SetLockFocus(focus);
        camera.ChangeState("LockCameraState");
        Frames(camera, 200);
        EXPECT_EQ(focus, camera.GetLockFocus());
        const Game::CEntity* const bodies[] = {player, focus};
        for (const Game::CEntity* body : bodies) {
            CAABB box;
            body->GetBoundingBox(box);
            for (int corner = 0; corner < 8; ++corner) {
                const CVector3D point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                      corner & 4 ? box.max.z : box.min.z);
                for (unsigned plane = 0; plane < 6; ++plane)
                    EXPECT_LT(camera.GetFrustum()[plane].SignedDistance(point), 0.0f)
                        << body->GetName() << "'s corner " << corner << " out through plane " << plane;
            }
        }
        // Reset lets the focus go: a later lock without one holds the view.
        camera.Reset();
        EXPECT_EQ(nullptr, camera.GetLockFocus());
        Factory().DestroyEntity(focus);
        Factory().DestroyEntity(Factory().GetEntityByName("player"));
        Factory().ProcessPendingDestroys();
    }
}

TEST_F(CSideScrollCameraTest, WithoutLivingPlayersTargetsStay)
{
    CSideScrollCamera camera;
    camera.SetTargetLookAt(CVector3D(1, 2, 3));
    const CVector3D eye = camera.GetEye();
    const CVector3D lookAt = camera.GetLookAt();
    Player(CVector3D(50.0f, 0, 0), 0);
    camera.Reset();
    ExpectVector(eye, camera.GetEye(), "reset left the eye");
    ExpectVector(lookAt, camera.GetLookAt(), "reset left the look-at");
    Frames(camera);
    ExpectVector(CVector3D(1, 2, 3), camera.GetTargetLookAt(), "follow kept the target");
}

TEST_F(CSideScrollCameraTest, SetTargetKeepsTheViewAndMovesItOntoTheEntity)
{
    CSideScrollCamera camera;
    camera.SetEye(CVector3D(0, 10.0f, -20.0f));
    camera.SetLookAt(CVector3D(0, 0, 0));
    Game::CEntity* entity = Make(Game::GENERIC_ENT, "thing");
    entity->SetPosition(CVector3D(40.0f, 5.0f, 7.0f));
    camera.SetTarget(entity);
    EXPECT_EQ(entity, camera.GetTarget());
    ExpectVector(CVector3D(40.0f, 5.0f, 7.0f), camera.GetLookAt(), "look-at");
    ExpectVector(CVector3D(40.0f, 15.0f, -13.0f), camera.GetEye(), "eye");
    ExpectVector(camera.GetLookAt(), camera.GetTargetLookAt(), "target look-at");
    ExpectVector(camera.GetEye(), camera.GetTargetEye(), "target eye");
    EXPECT_NEAR(std::sqrt(500.0f), camera.GetDistance(), 1e-3f);

    Factory().DestroyEntity(entity);
    EXPECT_EQ(nullptr, camera.GetTarget());
    camera.SetTarget(nullptr);
    ExpectVector(CVector3D(40.0f, 5.0f, 7.0f), camera.GetLookAt(), "null only forgets");
}

TEST_F(CSideScrollCameraTest, FirstLightFollowsTheTarget)
{
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    if (renderer.GetLightCount() == 0)
        renderer.AddLight();
    CSideScrollCamera camera;
    camera.SetTargetLookAt(CVector3D(10.0f, 20.0f, 30.0f));
    camera.Update(0.02f);
    const Vesk::CLight* light = renderer.GetLight(0);
    EXPECT_FLOAT_EQ(10.0f, light->m_Position[0]);
    EXPECT_FLOAT_EQ(85.0f, light->m_Position[1]);
    EXPECT_FLOAT_EQ(-130.0f, light->m_Position[2]);
}

TEST_F(CSideScrollCameraTest, RegisteredCameraTakesJoltsAndTriggerLocks)
{
    Vesk::CCameraManager& cameras = Vesk::CCameraManager::GetInstance();
    ASSERT_TRUE(cameras.Init());
    auto* camera = dynamic_cast<CSideScrollCamera*>(cameras.CreateCamera<CSideScrollCamera>("sidescrolling", true));
    ASSERT_NE(nullptr, camera);
    ASSERT_EQ(static_cast<Game::ICameraJolts*>(camera), Game::ICameraJolts::Current());
    Game::ICameraJolts::Current()->AddPunch(2.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(2.0f, camera->GetPunchAmount());
    Game::ISideScrollCamera::LockCurrentCamera();
    Frames(*camera);
    EXPECT_EQ("LockCameraState", camera->GetStateName());
    cameras.Shutdown();
}

// The shipped boss and player models, read by name as in play, fought over in a locked view.
class FightViewTest : public CSideScrollCameraTest {
protected:
    static constexpr float kStep = 1.0f / 30.0f;
    // The least drawn height of the player's box, as a share of the picture's (16 px of 360).
    static constexpr float kReadable = 16.0f / 360.0f;

    void SetUp() override
    {
        CSideScrollCameraTest::SetUp();
        const std::string models = testsupport::SourceDir() + "/bin/assets/meshes/";
        testsupport::WriteMeshList(m_Dir.Path(), "<bigboss path=\"" + models + "bigboss.vskc\"/><player path=\"" +
                                                     models + "player.vskc\"/>");
        testsupport::WriteDefaultDefinitions(m_Dir.Path());
        ASSERT_TRUE(m_WorkingDir.Enter(m_Dir.Path()));
        ASSERT_TRUE(Vesk::CResourceManager::GetInstance().Init());
        Game::RegisterCubeMeshResource();
    }

    void TearDown() override
    {
        CSideScrollCameraTest::TearDown();
        Vesk::CResourceManager::GetInstance().Shutdown();
        Vesk::CResManager<Game::CVeskCubeMesh>::GetInstance().ReleaseAll();
    }

    // A character of the model and body size, posed in its idle clip, facing along x.
    Game::CCharacter* Model(const std::string& name, const std::string& mesh, const CVector3D& size,
                            const CVector3D& place, float facing)
    {
        Game::EntitySetting setting;
        setting.m_MeshName = mesh;
        setting.m_HealthPoints = 10;
        setting.m_DimX = size.x;
        setting.m_DimY = size.y;
        setting.m_DimZ = size.z;
        setting.m_StartPosition = place;
        setting.m_Direction = CVector3D(facing, 0.0f, 0.0f);
        auto* character = dynamic_cast<Game::CCharacter*>(Make(Game::GENERIC_CHARACTER, name, setting));
        EXPECT_NE(nullptr, character);
        if (character) {
            character->GetAnimationController()->SetAnimation("IDLE", 0, 4.0f);
            Place(*character, place);
        }
        return character;
    }

    // The player at the origin facing +x, and the boss at the place facing -x, at their sizes.
    Game::CCharacter* FightPlayer()
    {
        return Model("player", "player", CVector3D(4.0f, 8.0f, 4.0f), CVector3D(0.0f, 4.0f, 0.0f), 1.0f);
    }
    Game::CCharacter* FightBoss(const CVector3D& place)
    {
        return Model("boss", "bigboss", CVector3D(14.0f, 20.0f, 14.0f), place, -1.0f);
    }

    // Moves the body and places the model where the next drawing puts it.
    static void Place(Game::CEntity& entity, const CVector3D& place)
    {
        entity.SetPosition(place);
        entity.UpdatePhysics(0.0f);
    }

    static CAABB Drawn(const Game::CEntity& entity)
    {
        CAABB box;
        EXPECT_TRUE(entity.GetDrawnBounds(box)) << entity.GetName() << " draws no model";
        return box;
    }
    static CAABB Body(const Game::CEntity& entity)
    {
        CAABB box;
        entity.GetBoundingBox(box);
        return box;
    }
    static CAABB LowerHalf(CAABB box)
    {
        box.max.y = box.GetCenter().y;
        return box;
    }

    // Where the box's corners fall in the camera's picture, each axis from -1 to 1 across it.
    struct Seen {
        float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
        bool inFront = true;

        bool Inside() const { return inFront && left >= -1.0f && right <= 1.0f && bottom >= -1.0f && top <= 1.0f; }
        // The drawn height as a share of the picture's.
        float Height() const { return 0.5f * (top - bottom); }
        std::string Text() const
        {
            return std::to_string(left) + ".." + std::to_string(right) + " across and " + std::to_string(bottom) +
                   ".." + std::to_string(top) + " up the picture";
        }
    };
    static Seen See(const CSideScrollCamera& camera, const CAABB& box)
    {
        const CVector3D forward = (camera.GetLookAt() - camera.GetEye()).GetNormalized();
        const CVector3D right = forward.Cross(camera.GetUp()).GetNormalized();
        const CVector3D up = right.Cross(forward);
        const float t = std::tan(0.5f * camera.GetFieldOfView());
        const float aspect = float(camera.GetViewportWidth()) / float(camera.GetViewportHeight());
        Seen seen;
        for (int corner = 0; corner < 8; ++corner) {
            const CVector3D p = CVector3D(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                          corner & 4 ? box.max.z : box.min.z) -
                                camera.GetEye();
            const float depth = p.Dot(forward);
            seen.inFront = seen.inFront && depth > 1.0f;
            const float x = p.Dot(right) / (depth * t * aspect), y = p.Dot(up) / (depth * t);
            seen.left = std::min(seen.left, x);
            seen.right = std::max(seen.right, x);
            seen.bottom = std::min(seen.bottom, y);
            seen.top = std::max(seen.top, y);
        }
        return seen;
    }

    // The locked view on the boss, settled.
    static void Lock(CSideScrollCamera& camera, Game::CEntity& boss)
    {
        camera.Reset();
        camera.SetLockFocus(&boss);
        camera.ChangeState("LockCameraState");
        Frames(camera, 2);
    }

    testsupport::ScratchDir m_Dir;
    testsupport::WorkingDirectory m_WorkingDir;
};

TEST_F(FightViewTest, TheLockedViewShowsTheStandingBossWholeAndAtLeastTheLowerHalfOfALeapingOne)
{
    const struct {
        const char* name;
        CVector3D boss; // the body's middle; its box stands 20 tall, so 10 is on the ground
        bool air;
    } rows[] = {
        {"standing beside the player", CVector3D(25.0f, 10.0f, 0.0f), false},
        {"standing on the player's other side", CVector3D(-30.0f, 10.0f, 0.0f), false},
        {"standing far along the hall, deeper", CVector3D(90.0f, 10.0f, 30.0f), false},
        {"standing nearer the eye", CVector3D(15.0f, 10.0f, -40.0f), false},
        {"at the top of its leap above the player", CVector3D(0.0f, 85.0f, 0.0f), true},
        {"at the top of its leap to the side", CVector3D(60.0f, 85.0f, 20.0f), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CSideScrollCamera camera;
        Game::CCharacter* player = FightPlayer();
        Game::CCharacter* boss = FightBoss(row.boss);
        ASSERT_TRUE(player && boss);
        const CAABB drawn = Drawn(*boss);
        ASSERT_GT(drawn.max.y - Body(*boss).max.y, 40.0f) << "the boss's model reaches far above its body";
        Lock(camera, *boss);
        Frames(camera, 150);

        const Seen body = See(camera, Body(*player));
        EXPECT_TRUE(body.Inside()) << "the player's box leaves the picture";
        EXPECT_GE(body.Height(), kReadable) << "the player's box is drawn too small";
        EXPECT_TRUE(See(camera, Drawn(*player)).Inside()) << "the player's model leaves the picture";
        const Seen seen = See(camera, row.air ? LowerHalf(drawn) : drawn);
        EXPECT_TRUE(seen.Inside()) << (row.air ? "the lower half" : "the whole") << " of the boss's model spans "
                                   << seen.Text();
        Factory().DestroyEntity(boss);
        Factory().DestroyEntity(player);
        Factory().ProcessPendingDestroys();
    }
}

// The physics may tip the boss's body by up to a right angle in one frame, and set it upright
// again as it turns to walk: on the frame it is tipped and on each one after, the view shows its
// whole model on the ground and at least the lower half at the top of a leap, the player readable.
TEST_F(FightViewTest, TheLockedViewShowsTheBossTippedAtOnce)
{
    const struct {
        const char* name;
        CVector3D boss;
        char axis;    // about which the body is tipped: 'x' brings a positive angle's top towards
                      // the eye, 'z' tips it sideways
        float before; // the tip, in degrees, while the view settles
        float after;  // and the one it takes at once
        bool air;
    } rows[] = {
        {"tipped towards the eye as it stands", CVector3D(25.0f, 10.0f, 0.0f), 'x', 0.0f, 60.0f, false},
        {"fallen onto its face", CVector3D(25.0f, 10.0f, 0.0f), 'x', 0.0f, 90.0f, false},
        {"fallen onto its side", CVector3D(25.0f, 10.0f, 0.0f), 'z', 0.0f, 90.0f, false},
        {"standing up from its face", CVector3D(25.0f, 10.0f, 0.0f), 'x', 90.0f, 0.0f, false},
        {"tipped towards the eye at the top of its leap", CVector3D(0.0f, 85.0f, 0.0f), 'x', 0.0f, 60.0f, true},
    };
    const auto tip = [](Game::CEntity& boss, char axis, float degrees) {
        CMatrix4 rotation;
        if (axis == 'x')
            rotation.RotationX(degrees);
        else
            rotation.RotationZ(degrees);
        boss.GetBody()->SetRotation(rotation);
        boss.UpdatePhysics(0.0f);
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CSideScrollCamera camera;
        Game::CCharacter* player = FightPlayer();
        Game::CCharacter* boss = FightBoss(row.boss);
        ASSERT_TRUE(player && boss && boss->GetBody());
        tip(*boss, row.axis, row.before);
        Lock(camera, *boss);
        Frames(camera, 150);
        tip(*boss, row.axis, row.after);
        for (int frame = 0; frame < 30; ++frame) {
            camera.Update(kStep);
            SCOPED_TRACE("frame " + std::to_string(frame) + " after the tip");
            const CAABB drawn = Drawn(*boss);
            const Seen seen = See(camera, row.air ? LowerHalf(drawn) : drawn);
            ASSERT_TRUE(seen.Inside()) << (row.air ? "the lower half" : "the whole") << " of the boss's model spans "
                                       << seen.Text();
            const Seen body = See(camera, Body(*player));
            ASSERT_TRUE(body.Inside() && body.Height() >= kReadable) << "the player's box";
        }
        Factory().DestroyEntity(boss);
        Factory().DestroyEntity(player);
        Factory().ProcessPendingDestroys();
    }
}

// The boss stands, leaps (at its speed of 100 a second), hangs at the top while it drifts over
// the player, drops in its smash's 0.6 s and lands: on every frame the view keeps what it must
// show, and from one frame to the next the old look-at point crosses at most a twentieth of the
// picture's height and the eye's distance changes by at most a twentieth of itself.
TEST_F(FightViewTest, TheViewGlidesThroughALeapWithoutAJump)
{
    CSideScrollCamera camera;
    Game::CCharacter* player = FightPlayer();
    Game::CCharacter* boss = FightBoss(CVector3D(30.0f, 10.0f, 0.0f));
    ASSERT_TRUE(player && boss);
    Lock(camera, *boss);
    Frames(camera, 60);
    // Seconds and places the path runs through, straight between them.
    const struct {
        float at;
        CVector3D place;
    } path[] = {
        {0.0f, CVector3D(30.0f, 10.0f, 0.0f)},  {1.0f, CVector3D(30.0f, 10.0f, 0.0f)},
        {1.75f, CVector3D(30.0f, 85.0f, 0.0f)}, {4.75f, CVector3D(2.0f, 85.0f, 0.0f)},
        {5.35f, CVector3D(2.0f, 10.0f, 0.0f)},  {7.0f, CVector3D(2.0f, 10.0f, 0.0f)},
    };
    CVector3D lastLookAt = camera.GetLookAt();
    float lastDistance = (camera.GetLookAt() - camera.GetEye()).Length();
    float largestMove = 0.0f, largestChange = 0.0f;
    for (float time = kStep; time <= path[5].at; time += kStep) {
        size_t leg = 1;
        while (leg + 1 < std::size(path) && path[leg].at < time)
            ++leg;
        const float share = std::clamp((time - path[leg - 1].at) / (path[leg].at - path[leg - 1].at), 0.0f, 1.0f);
        Place(*boss, path[leg - 1].place + (path[leg].place - path[leg - 1].place) * share);
        camera.Update(kStep);
        SCOPED_TRACE("at " + std::to_string(time) + " s");

        // The old look-at point seen from the new view: its distance from the picture's middle.
        CAABB point(lastLookAt, lastLookAt);
        const Seen old = See(camera, point);
        const float move =
            0.5f * std::hypot(old.left * float(camera.GetViewportWidth()) / float(camera.GetViewportHeight()), old.top);
        const float distance = (camera.GetLookAt() - camera.GetEye()).Length();
        largestMove = std::max(largestMove, move);
        largestChange = std::max(largestChange, std::fabs(distance - lastDistance) / lastDistance);
        lastLookAt = camera.GetLookAt();
        lastDistance = distance;

        const Seen body = See(camera, Body(*player));
        EXPECT_TRUE(body.Inside() && body.Height() >= kReadable) << "the player's box";
        EXPECT_TRUE(See(camera, LowerHalf(Drawn(*boss))).Inside()) << "the boss's lower half";
    }
    EXPECT_LE(largestMove, 0.05f);
    EXPECT_LE(largestChange, 0.05f);
}

} // namespace
