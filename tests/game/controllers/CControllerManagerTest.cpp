// The controller framework: the frame update's gating and order, controllers and entities
// destroyed while the controllers run, the spawn rise, targets, and shared-controller membership
// kept on both sides when either side goes first.
#include "../entities/EntityTestSupport.h"

#include "game/controllers/CControllerManager.h"
#include "game/entities/CCharacter.h"
#include "game/fx/CSprite3D.h"
#include "game/fx/CSprite3DManager.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Game::CCharacter;
using Game::CControllerManager;

namespace {

// Shared log of every Update call, built on first use and cleared in SetUp. ScriptedController and
// RecordingShared both append to it, so the order of its entries is the order in which the manager
// ran them.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Logs "update <tag>" and then runs its script, if any.
class ScriptedController : public Game::CCharacterController {
public:
    // The type number SetUp registers this class under. MakeDriven and MakeLoose ask for a
    // controller by this number.
    static constexpr int kType = 42;

    int GetControllerType() const override { return kType; }
    // The line is logged before the script runs. So a controller whose script destroys its own
    // entity or itself still shows in that frame's log, as "update a" and "update 4" do below.
    void Update(float) override
    {
        Calls().push_back("update " + m_Tag);
        if (m_Script)
            m_Script(*this);
        m_Updates++; // touched after the script: the controller must still be alive
    }

    std::string m_Tag;
    // Empty by default. A script may clear itself, as "c"'s does, so that it runs only once.
    std::function<void(ScriptedController&)> m_Script;
    // Counts finished Update calls. "6"'s script reads it so that it acts only on its first run.
    int m_Updates = 0;
};

// Logs "shared <name>".
class RecordingShared : public Game::ISharedCharacterController {
public:
    static constexpr int kType = 7;

    int GetType() const override { return kType; }
    // Logs the name given to CreateSharedController. The first test expects these entries after
    // every per-character one, sorted by that name.
    void Update(float) override { Calls().push_back("shared " + GetName()); }
};

class CControllerManagerTest : public worldtest::WorldFixture {
protected:
    // Registers both test types, then brings up the scene graph and the manager, failing the test
    // if either Init returns false. The log is cleared last so that nothing logged during setup
    // counts.
    void SetUp() override
    {
        WorldFixture::SetUp();
        Game::RegisterControllerType<ScriptedController>(ScriptedController::kType, "TESTSCRIPTED", 16);
        Game::RegisterSharedControllerType<RecordingShared>(RecordingShared::kType, "TESTSHARED", 16);
        ASSERT_TRUE(Vesk::CSceneGraph::GetInstance().Init());
        ASSERT_TRUE(Manager().Init());
        Calls().clear();
    }
    void TearDown() override
    {
        // The order play ends in: controllers, sprites, entities, scene.
        Manager().Shutdown();
        // Spawn markers live in CSprite3DManager, so it is shut down before the fixture takes down
        // the entities.
        Game::CSprite3DManager::GetInstance().Shutdown();
        WorldFixture::TearDown();
    }

    // The manager is a singleton whose state outlives a single test, which is why SetUp runs Init
    // and TearDown runs Shutdown each time.
    static CControllerManager& Manager() { return CControllerManager::GetInstance(); }

    // A character driven by a scripted controller tagged with its name.
    static CCharacter* MakeDriven(const std::string& name)
    {
        Game::EntitySetting setting;
        setting.m_ControllerType = ScriptedController::kType;
        // Giving the setting the scripted type makes the entity's controller a ScriptedController.
        // A failed cast is recorded by the EXPECT and yields null, which the caller gets back.
        auto* character = dynamic_cast<CCharacter*>(Make(Game::GENERIC_CHARACTER, name, setting));
        EXPECT_NE(nullptr, character);
        if (character)
            Scripted(*character).m_Tag = name;
        return character;
    }
    static ScriptedController& Scripted(const Game::CEntity& entity)
    {
        // Unchecked cast: it is only valid for entities whose controller type is kType, as
        // MakeDriven makes them.
        return *static_cast<ScriptedController*>(entity.GetController());
    }
    // A scripted controller without an entity, tagged as given.
    static ScriptedController* MakeLoose(const std::string& tag)
    {
        // A default ControllerSetting has no owner. The manager still updates such a controller,
        // which the removal tests rely on.
        auto* controller = static_cast<ScriptedController*>(
            Manager().CreateController(ScriptedController::kType, Game::ControllerSetting()));
        EXPECT_NE(nullptr, controller);
        if (controller)
            controller->m_Tag = tag;
        return controller;
    }
    // "update <tag>" for each tag.
    static std::vector<std::string> Updates(const std::vector<std::string>& tags)
    {
        std::vector<std::string> updates;
        for (const std::string& tag : tags)
            updates.push_back("update " + tag);
        return updates;
    }
};

} // namespace

// Checks the frame order: enabled per-character controllers in creation order, then shared
// controllers sorted by name, with nothing run while the manager is disabled.
TEST_F(CControllerManagerTest, UpdateRunsEnabledControllersInCreationOrderThenSharedOnesByName)
{
    struct Row {
        const char* what;
        bool managerEnabled;
        bool secondEnabled;
        std::vector<std::string> expected;
    };
    // Rows run one after another on the same controllers, so the last row leaves the manager
    // disabled; the Init check after the loop relies on that.
    const Row rows[] = {
        {"all enabled",
         true,
         true,
         {"update c", "update a", "update b", "shared globalattackflock", "shared globalcollisionavoidance"}},
        {"a disabled controller is skipped, shared ones still run",
         true,
         false,
         {"update c", "update b", "shared globalattackflock", "shared globalcollisionavoidance"}},
        {"a disabled manager runs nothing", false, true, {}},
    };
    // Created in the order c, a, b; the shared ones in reverse name order.
    CCharacter* second = nullptr;
    // Made as c, a, b, and the expected log keeps that order, not name order. The shared ones are
    // made collisionavoidance first, yet attackflock logs first.
    for (const char* name : {"c", "a", "b"}) {
        CCharacter* character = MakeDriven(name);
        if (std::string(name) == "a")
            second = character;
    }
    ASSERT_NE(nullptr, Manager().CreateSharedController(RecordingShared::kType, "globalcollisionavoidance"));
    ASSERT_NE(nullptr, Manager().CreateSharedController(RecordingShared::kType, "globalattackflock"));
    for (const Row& row : rows) {
        Calls().clear();
        Manager().SetEnabled(row.managerEnabled);
        // "second" is "a"'s entity, so the second row expects only "update a" to drop out.
        Scripted(*second).m_Enabled = row.secondEnabled;
        Manager().Update(0.1f);
        EXPECT_EQ(row.expected, Calls()) << row.what;
    }
    EXPECT_TRUE(Manager().Init()) << "Init enables again";
    EXPECT_TRUE(Manager().IsEnabled());
}

TEST_F(CControllerManagerTest, EntitiesAndControllersDestroyedWhileTheControllersRun)
{
    // "a" destroys its own entity, "b" destroys "d"'s entity before "d" runs, "c" creates "e",
    // which waits for the next frame.
    CCharacter* a = MakeDriven("a");
    CCharacter* b = MakeDriven("b");
    CCharacter* c = MakeDriven("c");
    CCharacter* d = MakeDriven("d");
    // "a" removes its own entity from inside its Update. It is still logged this frame, but its
    // controller is gone from the count after the frame.
    Scripted(*a).m_Script = [](ScriptedController& self) { Factory().DestroyEntity(self.GetOwner()); };
    // By handle: "d"'s memory is reused by "e" once it is gone.
    const Game::EntityHandle victim(d);
    // "b" runs before "d", so "d" never logs; its controller leaves with its entity.
    Scripted(*b).m_Script = [victim](ScriptedController&) { Factory().DestroyEntity(victim.Get()); };
    // "e" is made during the frame but is missing from the first log. It first runs on the next
    // Update, after "c".
    Scripted(*c).m_Script = [](ScriptedController& self) {
        self.m_Script = nullptr;
        MakeDriven("e");
    };

    Manager().Update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"update a", "update b", "update c"}), Calls());
    EXPECT_EQ(3u, Manager().GetControllers().size()) << "b, c and e";

    Calls().clear();
    Manager().Update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"update b", "update c", "update e"}), Calls());
    // Both entities are really gone from the factory, not only their controllers.
    EXPECT_TRUE(Factory().FindByName("a").empty());
    EXPECT_TRUE(Factory().FindByName("d").empty());

    // Play's end releases the controllers before the entities: nothing reaches a freed controller.
    Manager().ReleaseAllControllers();
    // ReleaseAllControllers also clears the owner's pointer to its controller.
    EXPECT_EQ(nullptr, b->GetController());
    Game::IController* stale = nullptr;
    // A null controller is accepted and nothing happens.
    Manager().DestroyController(stale);
    Factory().DestroyEntity(b);
    // Destroying "b" and shutting the factory down after the release must not touch any released
    // controller.
    Factory().Shutdown();
}

TEST_F(CControllerManagerTest, ADestroyedControllerLetsGoOfItsEntityAndIsNotUpdatedAgain)
{
    CCharacter* a = MakeDriven("a");
    Game::IController* controller = a->GetController();
    auto* scripted = static_cast<ScriptedController*>(controller);
    EXPECT_EQ(a, scripted->GetOwner());
    // DestroyController takes the pointer by reference and sets the caller's copy to null, as the
    // next check shows.
    Manager().DestroyController(controller);
    EXPECT_EQ(nullptr, controller);
    EXPECT_TRUE(Manager().GetControllers().empty());
    EXPECT_EQ(nullptr, a->GetController()) << "the entity lets go too";
    Game::IController* none = nullptr;
    Manager().DestroyController(none);
    Manager().Update(0.1f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(CControllerManagerTest, SpawnRiseTimeline)
{
    CCharacter* owner = MakeDriven("riser");
    const CVector3D end(3.0f, 20.0f, -4.0f);
    owner->SetPosition(end);
    ScriptedController& controller = Scripted(*owner);
    EXPECT_FLOAT_EQ(1.0f, controller.GetSpawnDuration());

    // SpawnEnter adds one sprite marker, sets m_Spawning, makes the body no-contact with zero
    // gravity, and drops the owner 10 below its position.
    controller.SpawnEnter();
    ASSERT_NE(nullptr, controller.GetSpawnMesh());
    EXPECT_EQ(1u, Game::CSprite3DManager::GetInstance().GetSprites().size());
    EXPECT_TRUE(owner->m_Spawning);
    EXPECT_EQ(Vesk::BODY_NO_CONTACT_RESPONSE, owner->GetBody()->GetBodyType());
    EXPECT_FLOAT_EQ(0.0f, owner->GetBody()->GetGravity().Length());
    EXPECT_FLOAT_EQ(end.y - 10.0f, owner->GetPosition().y);

    // The rise takes 0.8 s; the state lasts until the timer is past 1.0 s.
    struct Step {
        float dt;
        float y;
        bool finished;
    };
    // With end.y 20: timer 0.25 gives 13.125, 0.5 gives 16.25, and 0.75 gives 19.375. At 1.0 the
    // timer is past the 0.8 s rise, so the position stays at 19.375 rather than snapping to 20. At
    // 1.125 it is past 1.0, so the spawn is finished.
    const Step steps[] = {
        {0.25f, end.y - 10.0f + 10.0f * 0.25f / 0.8f, false},
        {0.25f, end.y - 10.0f + 10.0f * 0.5f / 0.8f, false},
        {0.25f, end.y - 10.0f + 10.0f * 0.75f / 0.8f, false},
        {0.25f, end.y - 10.0f + 10.0f * 0.75f / 0.8f, false}, // past the rise: stays; 1.0 is not past 1.0
        {0.125f, end.y - 10.0f + 10.0f * 0.75f / 0.8f, true},
    };
    for (const Step& step : steps) {
        controller.SpawnUpdate(step.dt);
        EXPECT_NEAR(step.y, owner->GetPosition().y, 1e-4f) << controller.GetSpawnTimer();
        EXPECT_FLOAT_EQ(end.x, owner->GetPosition().x);
        EXPECT_EQ(step.finished, controller.IsSpawnFinished()) << controller.GetSpawnTimer();
    }

    // Only SpawnExit puts the owner at end.y. It also restores the dynamic body and the world
    // gravity and removes the marker.
    controller.SpawnExit();
    EXPECT_EQ(end.y, owner->GetPosition().y);
    EXPECT_EQ(end.z, owner->GetPosition().z);
    EXPECT_FALSE(owner->m_Spawning);
    EXPECT_EQ(Vesk::BODY_DYNAMIC, owner->GetBody()->GetBodyType());
    const CVector3D world = Vesk::CPhysicsSystem::GetInstance().GetGravity();
    EXPECT_FLOAT_EQ(world.y, owner->GetBody()->GetGravity().y);
    EXPECT_EQ(nullptr, controller.GetSpawnMesh());
    EXPECT_TRUE(Game::CSprite3DManager::GetInstance().GetSprites().empty());

    // A controller destroyed mid-spawn takes its marker with it.
    controller.SpawnEnter();
    Factory().DestroyEntity(owner);
    EXPECT_TRUE(Game::CSprite3DManager::GetInstance().GetSprites().empty());
}

TEST_F(CControllerManagerTest, TargetsAndDetach)
{
    CCharacter* owner = MakeDriven("owner");
    CCharacter* target = MakeDriven("target");
    ScriptedController& controller = Scripted(*owner);

    controller.SetTargetPosition(CVector3D(1, 2, 3));
    EXPECT_EQ(Game::TARGET_POINT, controller.GetTargetKind());
    // After a point target, a null entity leaves the kind at TARGET_POINT.
    controller.SetTarget(nullptr);
    EXPECT_EQ(Game::TARGET_POINT, controller.GetTargetKind()) << "null is ignored";
    controller.SetTarget(target);
    EXPECT_EQ(Game::TARGET_ENTITY, controller.GetTargetKind());
    EXPECT_EQ(target, controller.GetTarget());
    // The target is held so that, once its entity is destroyed, GetTarget returns null instead of
    // the freed entity.
    Factory().DestroyEntity(target);
    EXPECT_EQ(nullptr, controller.GetTarget()) << "a destroyed target reads null";

    controller.Detach();
    EXPECT_EQ(nullptr, controller.GetOwner());
    EXPECT_EQ(Game::TARGET_ENTITY, controller.GetTargetKind()) << "Detach keeps the kind";
    controller.ClearTarget();
    EXPECT_EQ(Game::TARGET_NONE, controller.GetTargetKind());

    // Only a character can be driven.
    Game::ControllerSetting setting;
    // A GENERIC_ENT is not a character, so Attach leaves the controller ownerless. The spawn calls
    // that follow then make no marker.
    setting.m_Owner = Game::EntityHandle(Make(Game::GENERIC_ENT, "crate"));
    controller.Attach(setting);
    EXPECT_EQ(nullptr, controller.GetOwner());
    controller.SpawnEnter();
    controller.SpawnUpdate(0.5f);
    controller.SpawnExit();
    EXPECT_EQ(nullptr, controller.GetSpawnMesh());
}

TEST_F(CControllerManagerTest, SharedControllersByNameAndTheirMembersOnBothSides)
{
    // Makes the two named shared controllers. Calling it again further down neither adds nor
    // replaces one.
    Manager().CreateSharedControllers();
    Game::ISharedCharacterController* avoidance = Manager().GetSharedController("globalcollisionavoidance");
    Game::ISharedCharacterController* flock = Manager().GetSharedController("globalattackflock");
    ASSERT_TRUE(avoidance && flock);
    EXPECT_EQ(Game::COLLISION_AVOIDANCE, avoidance->GetType());
    EXPECT_EQ(Game::GENERIC_ATTACK_FLOCK, flock->GetType());
    // Names are matched exactly: a trailing space finds nothing.
    EXPECT_EQ(nullptr, Manager().GetSharedController("globalattackflock "));
    Manager().CreateSharedControllers();
    EXPECT_EQ(2u, Manager().GetSharedControllers().size());
    EXPECT_EQ(avoidance, Manager().GetSharedController("globalcollisionavoidance")) << "the first one stays";
    // Type 99 was never registered, so creation returns null.
    EXPECT_EQ(nullptr, Manager().CreateSharedController(99, "other")) << "no creator";

    CCharacter* a = MakeDriven("a");
    CCharacter* b = MakeDriven("b");
    // Adding the same member twice keeps one entry, on both the controller's side and the
    // character's side.
    flock->AddMember(a);
    flock->AddMember(a);
    EXPECT_EQ(1u, flock->GetMembers().size());
    EXPECT_EQ(1u, a->GetSharedControllers().size());
    // Removing a character that is not a member changes nothing.
    flock->RemoveMember(b);
    EXPECT_EQ(1u, flock->GetMembers().size());
    flock->RemoveMember(a);
    EXPECT_TRUE(flock->GetMembers().empty());
    EXPECT_TRUE(a->GetSharedControllers().empty()) << "removal leaves no stale entry on the character";

    // Joining from the character's side is seen by the controller. Clear then empties the flock
    // and removes it from each member, leaving "b" only in avoidance.
    a->JoinSharedController(flock);
    b->JoinSharedController(flock);
    b->JoinSharedController(avoidance);
    flock->Clear();
    EXPECT_TRUE(flock->GetMembers().empty());
    EXPECT_TRUE(a->GetSharedControllers().empty());
    EXPECT_EQ(std::vector<Game::ISharedCharacterController*>{avoidance}, b->GetSharedControllers());

    // Released first with members left (the end of play): the members forget them, and a member
    // that dies afterwards touches nothing freed.
    a->JoinSharedController(avoidance);
    Manager().ReleaseSharedControllers();
    EXPECT_TRUE(Manager().GetSharedControllers().empty());
    EXPECT_TRUE(a->GetSharedControllers().empty());
    EXPECT_TRUE(b->GetSharedControllers().empty());
    // Dying and being destroyed after the release must reach no freed shared controller.
    b->Die();
    Factory().DestroyEntity(a);
}

// Checks that removing controllers in any order keeps the rest updating in creation order, both
// after the removals and with one controller added late.
TEST_F(CControllerManagerTest, ControllersTakenOffInAnyOrderLeaveTheOthersUpdatingInCreationOrder)
{
    constexpr int kCount = 24;
    // The creation indices taken off, in order; between them the list is closed up now and then.
    const struct {
        const char* what;
        std::vector<int> removed;
    } rows[] = {
        {"from the front", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"from the back", {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8}},
        {"every other", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 1, 5}},
        {"from the middle out", {12, 11, 13, 10, 14, 9, 15, 8, 16, 7, 17, 6, 18, 5}},
        {"all", {3, 7, 0, 23, 11, 5, 19, 1, 2, 4, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty controller list.
        Manager().ReleaseAllControllers();
        std::vector<Game::IController*> made;
        std::vector<std::string> left;
        for (int i = 0; i < kCount; ++i) {
            // Creation index i is tagged "i", so a removal index matches its entry in "left".
            made.push_back(MakeLoose(std::to_string(i)));
            left.push_back(std::to_string(i));
        }
        for (const int index : row.removed) {
            Game::IController* controller = made[size_t(index)];
            Manager().DestroyController(controller);
            EXPECT_EQ(nullptr, controller);
            left.erase(std::find(left.begin(), left.end(), std::to_string(index)));
            // Every few removals, a frame: the ones left run, in the order they were made.
            if (left.size() % 5 == 0) {
                Calls().clear();
                Manager().Update(0.1f);
                EXPECT_EQ(Updates(left), Calls()) << "after taking off " << index;
            }
        }
        // A controller made afterwards runs last; taking it off again leaves the rest as they were.
        Game::IController* late = MakeLoose("late");
        std::vector<std::string> withLate = left;
        withLate.push_back("late");
        Calls().clear();
        Manager().Update(0.1f);
        EXPECT_EQ(Updates(withLate), Calls());
        Manager().DestroyController(late);
        Calls().clear();
        Manager().Update(0.1f);
        EXPECT_EQ(Updates(left), Calls());
        // The manager's list holds exactly the controllers still expected to run.
        EXPECT_EQ(left.size(), Manager().GetControllers().size());
    }
}

// Checks that controllers removed during a frame are skipped or finish their run, a controller
// made mid-frame waits for the next one, and the survivors keep creation order.
TEST_F(CControllerManagerTest, ControllersTakenOffDuringTheUpdateAreSkippedAndTheOthersKeepTheirOrder)
{
    std::vector<ScriptedController*> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(MakeLoose(std::to_string(i)));
    // "4" takes off "2" (run already), "9" (not yet run) and itself, and makes "new", which waits
    // for the next frame; "6", on its first run, takes off "new" again and then "7".
    made[4]->m_Script = [&made](ScriptedController& self) {
        for (const int index : {2, 9}) {
            Game::IController* other = made[size_t(index)];
            Manager().DestroyController(other);
        }
        // "made" is captured by reference, so "new" lands at index 12 and "6"'s script finds it as
        // the last element.
        made.push_back(MakeLoose("new"));
        Game::IController* itself = &self;
        Manager().DestroyController(itself);
    };
    made[6]->m_Script = [&made](ScriptedController& self) {
        if (self.m_Updates > 0)
            return;
        // "7" is removed before its turn. The first frame therefore lacks 7 and 9, and "new" never
        // runs.
        for (const size_t index : {made.size() - 1, size_t(7)}) {
            Game::IController* other = made[index];
            Manager().DestroyController(other);
        }
    };
    Manager().Update(0.1f);
    EXPECT_EQ(Updates({"0", "1", "2", "3", "4", "5", "6", "8", "10", "11"}), Calls());
    Calls().clear();
    // On the second frame 2, 4, 7 and 9 are gone, and "6" skips its script because m_Updates is
    // now 1.
    Manager().Update(0.1f);
    EXPECT_EQ(Updates({"0", "1", "3", "5", "6", "8", "10", "11"}), Calls());

    // Outside the update, past half of the list, then a frame.
    for (const int index : {0, 11, 5, 3, 10}) {
        Game::IController* controller = made[size_t(index)];
        Manager().DestroyController(controller);
    }
    Calls().clear();
    Manager().Update(0.1f);
    EXPECT_EQ(Updates({"1", "6", "8"}), Calls());
    EXPECT_EQ(3u, Manager().GetControllers().size());
}
