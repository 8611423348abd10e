// The game trigger: events from real contacts frame by frame, the collision and entity conditions,
// the timing of a live trigger with exact fire frames, its XML element, and links that survive
// either side being destroyed.
#include "TriggerTestSupport.h"

#include "../terrain/TerrainTestSupport.h"

#include "core/CXmlDocument.h"
#include "game/controllers/CPlayerController.h"
#include "game/entities/CSoundTrigger.h"
#include "physics/CRigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

using Game::CGameTrigger;

// kInside lies within the box of a trigger made at its default place, since runners placed there
// get events. kOutside is 100 units along x, far enough that a 2-unit runner touches nothing.
const CVector3D kInside(0, 0, 0);
const CVector3D kOutside(100, 0, 0);

// Adds helpers that build trigger settings, runners, prefab files and level elements for the
// trigger tests below.
class CGameTriggerTest : public worldtest::TriggerFixture {
protected:
    // Only the two conditions CheckEntityCondition reads are set; every other field keeps the
    // record's defaults.
    static Game::GameTriggerSetting Watching(int status, int count)
    {
        Game::GameTriggerSetting setting;
        setting.m_CollisionStatusCondition = status;
        setting.m_EntityCountCondition = count;
        return setting;
    }

    // A 2-unit cube of the generic kind. By default it starts at kOutside, so it touches no
    // trigger until a test moves it.
    static Game::CEntity* Runner(const std::string& name, const CVector3D& at = kOutside)
    {
        Game::EntitySetting setting;
        setting.m_DimX = setting.m_DimY = setting.m_DimZ = 2.0f;
        setting.m_StartPosition = at;
        return Make(Game::GENERIC_ENT, name, setting);
    }

    // Takes the trigger prefabs of the XML text as the game's.
    bool UsePrefabs(const std::string& xml) const
    {
        // The text is written into the fixture's directory and loaded into the prefab singleton.
        // The load's result is returned, so a test can assert that the prefabs parsed.
        testsupport::WriteFile(m_Dir.File("prefabs.xml"), xml);
        return Game::CGamePrefabSettings::GetInstance().LoadFromXml(m_Dir.File("prefabs.xml"));
    }

    // A level file's element of the sound trigger "gong" made from the prefab "gong".
    static Vesk::CXmlElement GongElement(Vesk::CXmlDocument& doc)
    {
        // The element carries only the name and the prefab name, so every other setting the loaded
        // trigger has must come from the prefab or from the record's defaults.
        Vesk::CXmlElement element = doc.NewRoot("spatial");
        element.SetAttribute("name", "gong");
        element.SetAttribute("gametriggerprefabname", "gong");
        return element;
    }

    // Gives each entity the event made by two updates with the touches `before` and `now`.
    static void SetEvents(CGameTrigger& trigger, const std::vector<Game::CEntity*>& entities,
                          const std::vector<int>& events)
    {
        // Pass 0 marks the contacts of the earlier frame and pass 1 those of the current one, each
        // followed by an update. The trigger then derives the event from the pair. For example,
        // COLLISION_ONEXIT touches in pass 0 but not in pass 1, ONENTER is the reverse, INSIDE
        // touches in both and NOCOLLIDE in neither.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < entities.size(); ++i) {
                const int event = events[i];
                const bool before = event == Game::COLLISION_INSIDE || event == Game::COLLISION_ONEXIT;
                const bool now = event == Game::COLLISION_INSIDE || event == Game::COLLISION_ONENTER;
                if (pass == 0 ? before : now)
                    trigger.MarkContact(entities[i]);
            }
            // A zero time step, so the passes change only the contact bookkeeping and not any
            // timing.
            trigger.Update(0.0f);
        }
    }
};

// Joins the attributes as "name=value " in the element's own order, trailing blank included. The
// tests compare whole strings, so the order in which Save writes attributes is part of what they
// check.
std::string Attributes(const Vesk::CXmlElement& element)
{
    std::string text;
    for (const auto& attribute : element.GetAttributes())
        text += attribute.first + "=" + attribute.second + " ";
    return text;
}

} // namespace

TEST_F(CGameTriggerTest, ContactsBecomeEnterInsideExitEventsFrameByFrame)
{
    auto* trigger = MakeTrigger<Game::CSoundTrigger>(Game::SOUND_TRIGGER, "zone", Game::GameTriggerSetting());
    Game::CEntity* runner = Runner("runner");
    // The bystander is watched but never moves from x = -100, so every frame must leave it at
    // NOCOLLIDE.
    Game::CEntity* bystander = Runner("bystander", CVector3D(-100, 0, 0));
    trigger->AddTriggeringEntity(runner);
    trigger->AddTriggeringEntity(bystander);

    // Each row gives the runner's place for one frame and the event expected after that frame. The
    // event depends on this frame and the one before: out→in gives ONENTER, in→in INSIDE, in→out
    // ONEXIT and out→out NOCOLLIDE.
    const struct {
        bool inside;
        int event;
    } frames[] = {
        {false, Game::COLLISION_NOCOLLIDE}, {true, Game::COLLISION_ONENTER}, {false, Game::COLLISION_ONEXIT},
        {false, Game::COLLISION_NOCOLLIDE}, {true, Game::COLLISION_ONENTER}, {true, Game::COLLISION_INSIDE},
        {true, Game::COLLISION_INSIDE},     {false, Game::COLLISION_ONEXIT}, {false, Game::COLLISION_NOCOLLIDE},
    };
    // Counts frames only to label failures.
    int frame = 0;
    for (const auto& f : frames) {
        // The position is set before the frame so that the frame's contact pass sees it.
        runner->SetPosition(f.inside ? kInside : kOutside);
        Frame();
        EXPECT_EQ(f.event, trigger->GetEvent(runner)) << "frame " << frame;
        EXPECT_EQ(Game::COLLISION_NOCOLLIDE, trigger->GetEvent(bystander)) << "frame " << frame;
        ++frame;
    }

    // An entity that is not watched never gets an event, however it touches the box.
    Game::CEntity* stranger = Runner("stranger", kInside);
    Frame();
    Frame();
    EXPECT_EQ(Game::COLLISION_NOCOLLIDE, trigger->GetEvent(stranger));
}

// A trigger held asleep and then woken from the hold hears an entity that stood inside it all along
// as entering it, once; one put to sleep and woken as usual still hears it as inside.
TEST_F(CGameTriggerTest, ATriggerWokenFromAHoldHearsAnEntityAlreadyInsideAsEntering)
{
    // Runs the two wake paths one after the other. Each iteration gets its own trigger, names and
    // place.
    for (const bool fromHold : {true, false}) {
        SCOPED_TRACE(fromHold ? "woken from a hold" : "woken as usual");
        const std::string name = fromHold ? "held" : "slept";
        // The two iterations stand 50 units apart in z, so the first trigger and its runner do not
        // touch the second's.
        const CVector3D at(0.0f, 0.0f, fromHold ? 0.0f : 50.0f);
        auto* trigger = MakeTrigger<Game::CSoundTrigger>(Game::SOUND_TRIGGER, name, Game::GameTriggerSetting(), at);
        Game::CEntity* runner = Runner(name + "runner", at);
        Game::CEntity* bystander = Runner(name + "bystander", at + kOutside);
        trigger->AddTriggeringEntity(runner);
        trigger->AddTriggeringEntity(bystander);
        // The trigger is asleep before any frame runs. The assert below shows that contacts are
        // still tracked while it sleeps, since the runner reaches INSIDE.
        trigger->SetState(Vesk::TRIGGER_STATE_SLEEPING);
        Frame();
        Frame();
        ASSERT_EQ(Game::COLLISION_INSIDE, trigger->GetEvent(runner));

        // Only waking from a hold makes the next frame report the runner as entering. A plain
        // state change keeps the tracked INSIDE.
        if (fromHold)
            trigger->WakeFromHold();
        else
            trigger->SetState(Vesk::TRIGGER_STATE_AWAKE);
        EXPECT_EQ(Vesk::TRIGGER_STATE_AWAKE, trigger->GetState());
        Frame();
        EXPECT_EQ(fromHold ? Game::COLLISION_ONENTER : Game::COLLISION_INSIDE, trigger->GetEvent(runner));
        EXPECT_EQ(Game::COLLISION_NOCOLLIDE, trigger->GetEvent(bystander));
        // On either path, the frame after waking is INSIDE again, so the re-entry from a hold is
        // reported only once.
        Frame();
        EXPECT_EQ(Game::COLLISION_INSIDE, trigger->GetEvent(runner));
    }
}

TEST_F(CGameTriggerTest, ConditionsOverEventSetsIncludingNoEntities)
{
    using namespace Game;
    // Each case gives the entities' events, the status condition, and the expected results for
    // ANY_ENT, ALL_ENT and NO_ENT. With no entities, ANY is false and NONE is true. ALL is true
    // only for the INSIDE and NOCOLLIDE statuses, not for ONENTER or ONEXIT. The last case, two
    // INSIDE entities checked against ONEXIT, matches nobody.
    const struct {
        std::vector<int> events;
        int status;
        bool any, all, none;
    } cases[] = {
        {{}, COLLISION_INSIDE, false, true, true},
        {{}, COLLISION_NOCOLLIDE, false, true, true},
        {{}, COLLISION_ONENTER, false, false, true},
        {{}, COLLISION_ONEXIT, false, false, true},
        {{COLLISION_INSIDE, COLLISION_INSIDE}, COLLISION_INSIDE, true, true, false},
        {{COLLISION_INSIDE, COLLISION_NOCOLLIDE}, COLLISION_INSIDE, true, false, false},
        {{COLLISION_NOCOLLIDE, COLLISION_NOCOLLIDE}, COLLISION_NOCOLLIDE, true, true, false},
        {{COLLISION_ONENTER, COLLISION_INSIDE}, COLLISION_ONENTER, true, true, false},
        {{COLLISION_ONENTER, COLLISION_NOCOLLIDE}, COLLISION_ONENTER, true, false, false},
        {{COLLISION_ONENTER, COLLISION_ONEXIT}, COLLISION_ONENTER, true, false, false},
        {{COLLISION_ONENTER, COLLISION_ONEXIT}, COLLISION_ONEXIT, true, false, false},
        {{COLLISION_ONEXIT, COLLISION_INSIDE}, COLLISION_ONEXIT, true, true, false},
        {{COLLISION_INSIDE, COLLISION_INSIDE}, COLLISION_ONEXIT, false, false, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string label = "case " + std::to_string(index++);
        std::vector<CGameTrigger*> triggers;
        // One trigger for each count condition, all with the case's status. IGNORE_ENT is expected
        // to hold in every case.
        for (int count : {ANY_ENT, ALL_ENT, NO_ENT, IGNORE_ENT})
            triggers.push_back(MakeTrigger<CGameTrigger>(SOUND_TRIGGER, "t", Watching(c.status, count)));
        std::vector<CEntity*> entities;
        // One runner per event, so the empty cases watch no entities at all.
        for (size_t i = 0; i < c.events.size(); ++i)
            entities.push_back(Runner("e" + std::to_string(i)));
        for (CGameTrigger* trigger : triggers) {
            for (CEntity* entity : entities)
                trigger->AddTriggeringEntity(entity);
            // The events are checked right after they are set, so that a wrong condition result
            // cannot come from a setup that failed.
            SetEvents(*trigger, entities, c.events);
            for (size_t i = 0; i < entities.size(); ++i)
                ASSERT_EQ(c.events[i], trigger->GetEvent(entities[i])) << label;
        }
        EXPECT_EQ(c.any, triggers[0]->CheckEntityCondition()) << label;
        EXPECT_EQ(c.all, triggers[1]->CheckEntityCondition()) << label;
        EXPECT_EQ(c.none, triggers[2]->CheckEntityCondition()) << label;
        EXPECT_TRUE(triggers[3]->CheckEntityCondition()) << label;
        // The factory is cleared so that the next case's triggers and entities, which reuse the
        // names "t" and "e0"…, start fresh.
        Factory().Clear();
    }
}

TEST_F(CGameTriggerTest, AllEntitiesSkipsAPlayerThatIsNotPlayerOne)
{
    // Builds a character with a player controller that is then marked as not player one.
    Game::EntitySetting setting;
    setting.m_ControllerType = Game::PLAYERCONTROLLER;
    Game::CEntity* second = Make(Game::GENERIC_CHARACTER, "player", setting);
    // The cast relies on PLAYERCONTROLLER giving this character a CPlayerController.
    static_cast<Game::CPlayerController*>(second->GetController())->SetPlayerOne(false);
    Game::CEntity* runner = Runner("runner");
    auto* trigger =
        MakeTrigger<CGameTrigger>(Game::SOUND_TRIGGER, "t", Watching(Game::COLLISION_INSIDE, Game::ALL_ENT));
    trigger->AddTriggeringEntity(second);
    trigger->AddTriggeringEntity(runner);
    // The second player never touches the trigger and the runner is inside. ALL_ENT still holds,
    // because the player that is not player one is left out of the count.
    SetEvents(*trigger, {second, runner}, {Game::COLLISION_NOCOLLIDE, Game::COLLISION_INSIDE});
    EXPECT_TRUE(trigger->CheckEntityCondition());

    // With no update in between, the same events now fail ALL_ENT. The condition is read from the
    // player-one flag at the moment of the call.
    static_cast<Game::CPlayerController*>(second->GetController())->SetPlayerOne(true);
    EXPECT_FALSE(trigger->CheckEntityCondition());
}

TEST_F(CGameTriggerTest, TimingFiresOnExactFrames)
{
    using namespace Vesk;
    // Each case gives the fire mode, the after-fire mode, the bypass flag, the count condition and
    // the frames, numbered from 1, on which a sound plays.
    struct Case {
        const char* name;
        int fireMode;
        int afterFire;
        bool bypass;
        int entityCount; // any_ent with nobody watched is never true; ignore_ent always is
        std::vector<int> fireFrames;
    };
    // With dt 0.25 and both delays 0.5, a delay started on frame n fires on n+3, the first frame
    // on which more than 0.5 s have passed (0.75). So "delay sleep" fires on frame 4. "Immediate
    // wait" fires on 1 and then every fourth frame, because the wait starts the frame after a
    // fire. "Delay continue" restarts its delay the frame after a fire (4, 8, 12). "Delay wait"
    // needs a wait and then a delay, so it fires on 4 and then 11.
    const Case cases[] = {
        {"immediate sleep", TRIGGER_IMMEDIATE_FIRE, TRIGGER_AFTER_FIRE_SLEEP, false, Game::IGNORE_ENT, {1}},
        {"immediate continue",
         TRIGGER_IMMEDIATE_FIRE,
         TRIGGER_AFTER_FIRE_CONTINUE,
         false,
         Game::IGNORE_ENT,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"immediate wait", TRIGGER_IMMEDIATE_FIRE, TRIGGER_AFTER_FIRE_WAIT, false, Game::IGNORE_ENT, {1, 5, 9}},
        {"delay sleep", TRIGGER_DELAY_FIRE, TRIGGER_AFTER_FIRE_SLEEP, false, Game::IGNORE_ENT, {4}},
        {"delay continue", TRIGGER_DELAY_FIRE, TRIGGER_AFTER_FIRE_CONTINUE, false, Game::IGNORE_ENT, {4, 8, 12}},
        {"delay wait", TRIGGER_DELAY_FIRE, TRIGGER_AFTER_FIRE_WAIT, false, Game::IGNORE_ENT, {4, 11}},
        {"condition false", TRIGGER_IMMEDIATE_FIRE, TRIGGER_AFTER_FIRE_CONTINUE, false, Game::ANY_ENT, {}},
        {"bypassed",
         TRIGGER_IMMEDIATE_FIRE,
         TRIGGER_AFTER_FIRE_CONTINUE,
         true,
         Game::ANY_ENT,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        // Status INSIDE with the case's count condition. No entity is watched, so only IGNORE_ENT
        // or the bypass lets the trigger fire.
        Game::GameTriggerSetting setting = Watching(Game::COLLISION_INSIDE, c.entityCount);
        setting.m_ConditionPassResponse = c.fireMode;
        setting.m_PostActionResponse = c.afterFire;
        setting.m_BypassCondition = c.bypass;
        setting.m_FireDelayTime = 0.5f;
        setting.m_ReactivationTime = 0.5f;
        // The played file is this name with ".wav" added, as the final check shows.
        setting.m_SoundName = "cheer";
        MakeTrigger<Game::CSoundTrigger>(Game::SOUND_TRIGGER, c.name, setting);
        std::vector<int> fired;
        for (int frame = 1; frame <= 12; ++frame) {
            // A frame counts as a fire when the number of recorded plays grows during it.
            const size_t before = m_Sound->plays.size();
            Frame(0.25f);
            if (m_Sound->plays.size() > before)
                fired.push_back(frame);
        }
        EXPECT_EQ(c.fireFrames, fired) << c.name;
        // Clearing drops this case's trigger, so it cannot add plays to the next case.
        Factory().Clear();
    }
    // Every play from all cases used the same sound file.
    EXPECT_EQ(std::vector<std::string>(SoundsPlayed().size(), "cheer.wav"), SoundsPlayed());
}

TEST_F(CGameTriggerTest, SaveListsLinkedNamesAndLoadResolvesEveryMatch)
{
    // Two entities share the name "crate", so that loading can show a name resolving to every
    // match.
    Game::CEntity* crateA = Runner("crate");
    Game::CEntity* crateB = Runner("crate");
    Game::CEntity* gate = Runner("gate");
    Game::CEntity* player = Runner("player");
    Game::GameTriggerSetting setting;
    setting.m_PlayersAsTriggeringEnts = true;
    // A spawner trigger of size 4 at (1.5, -2, 3) that takes players as triggering entities.
    auto* trigger = MakeTrigger<CGameTrigger>(Game::SPAWNER_TRIGGER, "spawner", setting, CVector3D(1.5f, -2, 3), 4);
    trigger->SetTriggerPrefabName("spawner");
    trigger->AddTriggeringEntity(gate);
    trigger->AddSlaveEntity(crateA, 0);
    trigger->AddSlaveEntity(gate, 0);
    trigger->AddSlaveEntity(crateB, 2);
    trigger->AddSlaveEntity(gate, 7); // kept in memory, not saved
    // The player joins when the trigger is created, through the players flag, so it is listed
    // before the gate, which is added afterwards.
    ASSERT_EQ((std::vector<Game::CEntity*>{player, gate}), trigger->GetTriggeringEntities());

    Vesk::CXmlDocument doc;
    Vesk::CXmlElement element = doc.NewRoot("spatial");
    // Saved groups are 0 to 4; empty groups are written with empty values.
    trigger->Save(element);
    // The player comes first, so the gate, last, ends the list without a comma; the player is
    // kept as the players flag, which the spawner's record does not set.
    EXPECT_EQ("name=spawner type=SPAWNER_TRIGGER gametriggerprefabname=spawner posX=1.5 posY=-2 posZ=3 dimX=4 "
              "dimY=4 dimZ=4 triggeringentnames=gate playersastriggeringents=1 slaveentnames0=crate,gate "
              "slaveentnames1= slaveentnames2=crate slaveentnames3= slaveentnames4= ",
              Attributes(element));

    // With the player last, a trailing comma is left; loading ignores the empty name.
    trigger->RemoveTriggeringEntity(player, false);
    // Removing the player and adding it again moves it to the end of the list. The second save
    // overwrites the same element's attributes.
    trigger->AddTriggeringEntity(player);
    trigger->Save(element);
    EXPECT_STREQ("gate,", element.GetAttribute("triggeringentnames"));

    // A blank trigger of the kind is loaded from the element. Links are resolved by name against
    // the live entities, and the players flag adds the player after the listed gate.
    Game::CEntity* loadedEntity = Factory().CreateUninitialised(Game::SPAWNER_TRIGGER);
    loadedEntity->Load(element);
    auto* loaded = dynamic_cast<CGameTrigger*>(loadedEntity);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("spawner", loaded->GetTriggerPrefabName());
    EXPECT_EQ((std::vector<Game::CEntity*>{gate, player}), loaded->GetTriggeringEntities());
    // Every live "crate" answers each listed name: both are in group 0 and both in group 2.
    std::vector<std::pair<int, Game::CEntity*>> expected = {
        {0, crateA}, {0, crateB}, {0, gate}, {2, crateA}, {2, crateB}};
    std::vector<std::pair<int, Game::CEntity*>> slaves = loaded->GetSlaveEntries();
    std::sort(slaves.begin(), slaves.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, slaves);
    EXPECT_FLOAT_EQ(1.5f, loaded->GetPosition().x);
    EXPECT_FLOAT_EQ(4.0f, loaded->GetDimensions().z);
    // Loading also builds the physics body, and it is one that gives no contact response.
    ASSERT_NE(nullptr, loaded->GetBody());
    EXPECT_EQ(Vesk::BODY_NO_CONTACT_RESPONSE, loaded->GetBody()->GetBodyType());
}

TEST_F(CGameTriggerTest, LoadTakesTheTriggerPrefabOfItsKind)
{
    // Gives SOUND_TRIGGER a "gong" prefab that sets every field, and CAMERA_LOCK_TRIGGER a prefab
    // "other", so that a lookup by the wrong kind can be seen to fail.
    ASSERT_TRUE(UsePrefabs(R"(<Root>
        <GameTriggerSetting mappedname="SOUND_TRIGGER"><prefab prefabname="gong" initialstatus="sleeping"
            conditionpassresponse="delay_fire" postactionresponse="wait" bypasscondition="1" firedelaytime="1.5"
            reactivationtime="4" collisionstatuscondition="inside" entitycountcondition="all_ent"
            playersastriggeringents="1" soundname="cheer"/></GameTriggerSetting>
        <GameTriggerSetting mappedname="CAMERA_LOCK_TRIGGER"><prefab prefabname="other"
            entitycountcondition="no_ent"/></GameTriggerSetting></Root>)"));
    // The player must exist before Load for the prefab's players flag to link it.
    Game::CEntity* player = Runner("player");

    Vesk::CXmlDocument doc;
    Vesk::CXmlElement element = GongElement(doc);
    auto* gong = dynamic_cast<Game::CSoundTrigger*>(Factory().CreateUninitialised(Game::SOUND_TRIGGER));
    gong->Load(element);
    EXPECT_EQ(Vesk::TRIGGER_STATE_SLEEPING, gong->GetState());
    EXPECT_EQ(Vesk::TRIGGER_DELAY_FIRE, gong->GetFireMode());
    EXPECT_EQ(Vesk::TRIGGER_AFTER_FIRE_WAIT, gong->GetAfterFireMode());
    EXPECT_TRUE(gong->GetBypassCondition());
    EXPECT_FLOAT_EQ(1.5f, gong->GetFireDelay());
    EXPECT_FLOAT_EQ(4.0f, gong->GetReactivationDelay());
    EXPECT_EQ(Game::COLLISION_INSIDE, gong->GetCollisionStatusCondition());
    EXPECT_EQ(Game::ALL_ENT, gong->GetEntityCountCondition());
    EXPECT_TRUE(gong->GetPlayersAsTriggeringEntities());
    EXPECT_EQ((std::vector<Game::CEntity*>{player}), gong->GetTriggeringEntities());
    EXPECT_EQ("cheer", gong->GetSoundName());

    // A prefab of another kind is not found: the record's defaults hold.
    element.SetAttribute("gametriggerprefabname", "other");
    // The prefab name "other" exists only for camera-lock triggers, so this sound trigger keeps
    // its record's defaults: IGNORE_ENT, ONENTER, awake and no players.
    auto* plain = dynamic_cast<CGameTrigger*>(Factory().CreateUninitialised(Game::SOUND_TRIGGER));
    plain->Load(element);
    EXPECT_EQ(Game::IGNORE_ENT, plain->GetEntityCountCondition());
    EXPECT_EQ(Game::COLLISION_ONENTER, plain->GetCollisionStatusCondition());
    EXPECT_EQ(Vesk::TRIGGER_STATE_AWAKE, plain->GetState());
    EXPECT_FALSE(plain->GetPlayersAsTriggeringEntities());
}

TEST_F(CGameTriggerTest, APlayerUnlinkedFromATriggerWhoseRecordTakesPlayersStaysUnlinkedThroughASave)
{
    ASSERT_TRUE(UsePrefabs(R"(<Root>
        <GameTriggerSetting mappedname="SOUND_TRIGGER"><prefab prefabname="gong"
            playersastriggeringents="1"/></GameTriggerSetting></Root>)"));
    // Created before the load so that the prefab's players flag links it.
    Game::CEntity* player = Runner("player");
    Vesk::CXmlDocument doc;
    auto* gong = dynamic_cast<CGameTrigger*>(Factory().CreateUninitialised(Game::SOUND_TRIGGER));
    gong->Load(GongElement(doc));
    ASSERT_EQ((std::vector<Game::CEntity*>{player}), gong->GetTriggeringEntities());

    // Holding the player as its record says, the trigger writes no flag.
    Vesk::CXmlElement kept = doc.NewRoot("spatial");
    // While the held players match the prefab, Save omits the flag.
    gong->Save(kept);
    EXPECT_EQ(nullptr, kept.GetAttribute("playersastriggeringents"));

    // Unlinking the player makes Save write "0" explicitly, which overrides the prefab's "1" when
    // the element is loaded again.
    gong->RemoveTriggeringEntity(player, false);
    Vesk::CXmlElement unlinked = doc.NewRoot("spatial");
    gong->Save(unlinked);
    EXPECT_STREQ("0", unlinked.GetAttribute("playersastriggeringents"));
    auto* loaded = dynamic_cast<CGameTrigger*>(Factory().CreateUninitialised(Game::SOUND_TRIGGER));
    loaded->Load(unlinked);
    EXPECT_TRUE(loaded->GetTriggeringEntities().empty()) << "the unlinked player came back";
    EXPECT_FALSE(loaded->GetPlayersAsTriggeringEntities());
}

TEST_F(CGameTriggerTest, PlayersJoinedByNameAreLinkedBothWays)
{
    // Placed at kInside, inside the camera-lock trigger's default box.
    Game::CEntity* player = Runner("player", kInside);
    Game::GameTriggerSetting setting;
    setting.m_PlayersAsTriggeringEnts = true;
    auto* trigger = MakeTrigger<CGameTrigger>(Game::CAMERA_LOCK_TRIGGER, "lock", setting);
    ASSERT_EQ((std::vector<Game::CEntity*>{player}), trigger->GetTriggeringEntities());
    // The flag links both sides: the trigger lists the player and the player lists the trigger.
    EXPECT_EQ((std::vector<CGameTrigger*>{trigger}), player->GetTriggerLinks());

    // The player goes first: the trigger forgets it and its pair callback, and frames go on.
    Factory().DestroyEntity(player);
    EXPECT_TRUE(trigger->GetTriggeringEntities().empty());
    // A frame after the player is destroyed must run without the trigger reaching the destroyed
    // entity.
    Frame();

    // Clear frees characters before triggers; the trigger's release must not reach the player.
    Game::CEntity* again = Make(Game::GENERIC_CHARACTER, "player");
    // Linking by name finds the new character called "player" and records the link on its side
    // too.
    trigger->AddTriggeringEntitiesByName("player");
    EXPECT_EQ((std::vector<CGameTrigger*>{trigger}), again->GetTriggerLinks());
    Factory().Clear();
    // Clear must finish with no live entity left, even though the trigger's release runs after the
    // linked character has been freed.
    EXPECT_TRUE(Factory().GetLiveEntities().empty());
}

TEST_F(CGameTriggerTest, DestroyingLinkedEntitiesMidGameLeavesTheTriggerWorking)
{
    // ANY_ENT with INSIDE, and an after-fire mode left at the default, which fires on every frame
    // that passes.
    Game::GameTriggerSetting setting = Watching(Game::COLLISION_INSIDE, Game::ANY_ENT);
    setting.m_SoundName = "cheer";
    auto* trigger = MakeTrigger<Game::CSoundTrigger>(Game::SOUND_TRIGGER, "zone", setting);
    Game::CEntity* first = Runner("first", kInside);
    // At x = -3 the 2-unit runner still reaches the default box, so it alone can keep ANY_ENT
    // true.
    Game::CEntity* second = Runner("second", CVector3D(-3, 0, 0));
    Game::CEntity* slave = Runner("slave");
    trigger->AddTriggeringEntity(first);
    trigger->AddTriggeringEntity(second);
    trigger->AddSlaveEntity(slave, 1);
    Frame();
    Frame();
    // Frame 1 makes both runners enter; frame 2 finds them inside and fires.
    ASSERT_EQ(1u, m_Sound->plays.size()); // inside from the second frame

    // The first runner is queued and the slave destroyed at once. After the next frame, both are
    // gone from the trigger's lists.
    Factory().QueueDestroy(first);
    Factory().DestroyEntity(slave);
    Frame();
    EXPECT_EQ((std::vector<Game::CEntity*>{second}), trigger->GetTriggeringEntities());
    EXPECT_TRUE(trigger->GetSlaveEntities().empty());
    Frame();
    // Frames 3 and 4 each fire once, through the surviving runner, bringing the plays from 1 to 3.
    EXPECT_EQ(3u, m_Sound->plays.size()) << "the survivor keeps the trigger firing";

    // The trigger goes while the entity lives: the entity's link goes with it.
    Factory().DestroyEntity(trigger);
    EXPECT_TRUE(second->GetTriggerLinks().empty());
    Frame();
    // After the next frame, the trigger manager no longer lists the destroyed trigger.
    EXPECT_FALSE(Vesk::CTriggerManager::GetInstance().IsInFirstList(trigger));
}

TEST_F(CGameTriggerTest, TimingListsFollowTheTriggerAndSlaveGroupsGoTogether)
{
    auto* trigger = MakeTrigger<CGameTrigger>(Game::SOUND_TRIGGER, "t", Game::GameTriggerSetting());
    Vesk::CTriggerManager& manager = Vesk::CTriggerManager::GetInstance();
    // A newly made trigger sits in the manager's first list. AddToTimingManager moves it to the
    // second list.
    EXPECT_TRUE(manager.IsInFirstList(trigger));
    trigger->AddToTimingManager();
    EXPECT_FALSE(manager.IsInFirstList(trigger));
    EXPECT_TRUE(manager.IsInSecondList(trigger));

    Game::CEntity* a = Runner("a");
    Game::CEntity* b = Runner("b");
    trigger->AddSlaveEntity(a, 3);
    // A repeated add to the same group is ignored. So a ends with two links, one for group 3 and
    // one for group 4.
    trigger->AddSlaveEntity(a, 3); // once per group
    trigger->AddSlaveEntity(b, 3);
    trigger->AddSlaveEntity(a, 4);
    EXPECT_EQ(2u, a->GetTriggerLinks().size());
    // Dropping group 3 removes a's group-3 link and b's only link, and leaves a's entry in group
    // 4.
    trigger->RemoveSlaveGroup(3, false);
    EXPECT_EQ(1u, a->GetTriggerLinks().size());
    EXPECT_TRUE(b->GetTriggerLinks().empty());
    EXPECT_EQ((std::vector<std::pair<int, Game::CEntity*>>{{4, a}}), trigger->GetSlaveEntries());

    // Release takes the trigger out of the manager's list and removes the link it still holds on
    // a.
    trigger->Release();
    EXPECT_FALSE(manager.IsInSecondList(trigger));
    EXPECT_TRUE(a->GetTriggerLinks().empty());
}

// Link lists are read at commas, blanks around a name ignored, so that a name holding a blank
// comes back whole; lists written with ", " or "," and older ones separated by blanks alone still
// resolve.
TEST_F(CGameTriggerTest, LinkListsKeepNamesHoldingBlanksAndReadOlderLists)
{
    // "big crate" exists beside "big" and "crate", so a list holding "big crate" shows whether it
    // resolves as one name or two.
    Runner("big crate");
    Runner("big");
    Runner("crate");
    Runner("gate");
    // Each row gives a triggeringentnames value and the sorted names it must resolve to. "big
    // crate" yields the one entity. "gate crate", which names nobody, yields two, read as a list
    // separated by blanks. Empty pieces and stray blanks resolve to nothing.
    const struct {
        const char* list;
        std::vector<std::string> names;
    } rows[] = {
        {"big crate", {"big crate"}},
        {"gate,big crate", {"big crate", "gate"}},
        {"gate, big crate", {"big crate", "gate"}},
        {"gate,crate", {"crate", "gate"}},
        {" gate ,, crate,", {"crate", "gate"}},
        {"gate crate", {"crate", "gate"}},
        {"gate,, ,", {"gate"}},
        {"", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.list + "\"");
        Vesk::CXmlDocument doc;
        Vesk::CXmlElement element = doc.NewRoot("spatial");
        element.SetAttribute("name", "zone");
        // Only the name, the width and the list are given; everything else comes from the
        // defaults.
        element.SetAttribute("dimX", "4");
        element.SetAttribute("triggeringentnames", row.list);
        Game::CEntity* entity = Factory().CreateUninitialised(Game::SOUND_TRIGGER);
        entity->Load(element);
        std::vector<std::string> names;
        for (Game::CEntity* held : dynamic_cast<CGameTrigger&>(*entity).GetTriggeringEntities())
            names.push_back(held->GetName());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(row.names, names);
        // Each loaded trigger is destroyed before the next row, so no earlier trigger lingers.
        Factory().DestroyEntity(entity);
    }

    // A trigger holding "big crate" as a triggering entity and a slave keeps both through a save.
    auto* trigger = MakeTrigger<CGameTrigger>(Game::SOUND_TRIGGER, "zone", Game::GameTriggerSetting());
    Game::CEntity* bigCrate = Factory().GetEntityByName("big crate");
    trigger->AddTriggeringEntity(Factory().GetEntityByName("gate"));
    trigger->AddTriggeringEntity(bigCrate);
    trigger->AddSlaveEntity(bigCrate, 1);
    Vesk::CXmlDocument doc;
    // The save writes "big crate" into both the triggering list and group 1, and the load must
    // bring the same entity back in each.
    trigger->Save(doc.NewRoot("spatial"));
    Game::CEntity* loaded = Factory().CreateUninitialised(Game::SOUND_TRIGGER);
    loaded->Load(doc.GetRoot());
    auto& copy = dynamic_cast<CGameTrigger&>(*loaded);
    EXPECT_EQ(trigger->GetTriggeringEntities(), copy.GetTriggeringEntities());
    EXPECT_EQ((std::vector<std::pair<int, Game::CEntity*>>{{1, bigCrate}}), copy.GetSlaveEntries());
}

// A trigger or a collision box given a new size takes it at once: its body and box are the new
// size where the old one stood, and the trigger hears its triggering entities by the new box (an
// entity the larger box reaches enters, and leaves when it shrinks back). A kind whose element
// keeps no size refuses a new one.
TEST_F(CGameTriggerTest, ANewSizeTakesEffectAtOnceForKindsThatKeepIt)
{
    // A 4-unit trigger at the origin reaches x = ±2. The runner at x = 6 reaches down only to 5,
    // so there is no contact.
    auto* trigger =
        MakeTrigger<CGameTrigger>(Game::SOUND_TRIGGER, "zone", Game::GameTriggerSetting(), CVector3D(0, 0, 0), 4.0f);
    Game::CEntity* runner = Runner("runner", CVector3D(6, 0, 0));
    trigger->AddTriggeringEntity(runner);
    Frame();
    Frame();
    ASSERT_EQ(Game::COLLISION_NOCOLLIDE, trigger->GetEvent(runner));
    CAABB small;
    trigger->GetBoundingBox(small);

    // Width 14 reaches x = ±7, which takes in the runner's near face at 5. The next frame reports
    // it as entering.
    ASSERT_TRUE(trigger->SetDimensions(CVector3D(14, 4, 4)));
    CAABB large;
    trigger->GetBoundingBox(large);
    EXPECT_EQ((std::vector<float>{-7, -2, -2, 7, 2, 2}), terraintest::Corners(large));
    EXPECT_EQ(Vesk::BODY_NO_CONTACT_RESPONSE, trigger->GetBody()->GetBodyType());
    Frame();
    EXPECT_EQ(Game::COLLISION_ONENTER, trigger->GetEvent(runner));

    // Shrinking back to 4 restores the original corners, and the next frame reports the runner as
    // leaving.
    ASSERT_TRUE(trigger->SetDimensions(CVector3D(4, 4, 4)));
    CAABB back;
    trigger->GetBoundingBox(back);
    EXPECT_EQ(terraintest::Corners(small), terraintest::Corners(back));
    Frame();
    EXPECT_EQ(Game::COLLISION_ONEXIT, trigger->GetEvent(runner));

    // A collision box: its static body takes the new size where it stood.
    Game::EntitySetting wallSetting;
    wallSetting.m_DimX = wallSetting.m_DimY = wallSetting.m_DimZ = 2.0f;
    wallSetting.m_StartPosition = CVector3D(0, 0, 20);
    Game::CEntity* wall = Factory().CreateEntity(Game::COLLISIONBOX, "wall", wallSetting);
    ASSERT_NE(nullptr, wall);
    // A wall centred at z = 20 and stretched to 38 spans z = 20 ± 19, that is 1 to 39, as the
    // corners show.
    ASSERT_TRUE(wall->SetDimensions(CVector3D(2, 2, 38)));
    CAABB wallBox;
    wall->GetBoundingBox(wallBox);
    EXPECT_EQ((std::vector<float>{-1, -1, 1, 1, 1, 39}), terraintest::Corners(wallBox));
    EXPECT_EQ(Vesk::BODY_STATIC, wall->GetBody()->GetBodyType());

    const CVector3D runnerSize = runner->GetDimensions();
    // A generic entity refuses a new size, returns false and keeps its old dimensions.
    EXPECT_FALSE(runner->SetDimensions(CVector3D(9, 9, 9)));
    EXPECT_EQ(runnerSize.x, runner->GetDimensions().x);
}
