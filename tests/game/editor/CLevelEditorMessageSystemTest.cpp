// The edit history and its packets: the history walks and drops its undone tail; every packet
// kind does, undoes and redoes its edit and reports on line 27; a packet whose entity was
// destroyed meanwhile reports so and touches nothing; entities made anew by a redo or an undone
// deletion keep the later edits; terrain undo restores every cell exactly.
#include "EditorTestSupport.h"

#include "game/base/GameEnums.h"
#include "game/entities/CGameTrigger.h"

#include <functional>
#include <sstream>

namespace {

using CLevelEditorMessageSystemTest = editortest::EditorFixture;
using Game::CEntity;
using Game::EntityHandle;

// A packet that records what was done to it in a shared log.
class RecordingPacket : public Game::iLEMessagePacket {
public:
    // The log is borrowed, not owned: the destructor writes to it, so it must outlive every packet
    // the history still holds. The changes flag defaults to true, which makes a packet count as a
    // real edit unless a test asks otherwise.
    RecordingPacket(std::string* log, char id, bool changes = true) : m_Log(log), m_Id(id), m_Changes(changes) {}
    // The "~" entry shows when the history destroys a packet: when it drops an undone tail, on
    // Clear, or straight after executing a packet that changed nothing.
    ~RecordingPacket() override { *m_Log += std::string("~") + m_Id; }
    // A Redo shows up in the log as a second "E" entry for the same id, because the history
    // performs it through Execute.
    void Execute() override { *m_Log += std::string("E") + m_Id; }
    void Undo() override { *m_Log += std::string("U") + m_Id; }
    // The history asks this after Execute, and the answer decides whether the packet is kept as a
    // step. With false it is destroyed at once, as the "En~n" check below shows.
    bool ChangedSomething() const override { return m_Changes; }

private:
    std::string* m_Log;
    char m_Id;
    bool m_Changes;
};

// Each expected log string below is a trace of the calls the history made on the recording
// packets, in order.
TEST_F(CLevelEditorMessageSystemTest, HistoryWalksAndDropsTheUndoneTail)
{
    std::string log;
    // On an empty history Undo and Redo do nothing: the index stays at -1, meaning no step is
    // applied.
    History().Undo();
    History().Redo();
    EXPECT_EQ(History().GetCurrentIndex(), -1);

    // Each packet is executed as soon as it is added, so the log reads EaEbEc and the current
    // index ends at 2.
    for (char id : {'a', 'b', 'c'})
        History().AddMessage(std::make_unique<RecordingPacket>(&log, id));
    History().Undo();
    History().Undo();
    EXPECT_EQ(log, "EaEbEcUcUb");
    // After two undos only a is applied; b and c stay in the history as redoable steps.
    EXPECT_EQ(History().GetCurrentIndex(), 0);

    // An edit that changed nothing is performed and destroyed; the undone steps stay.
    EXPECT_FALSE(History().AddMessage(std::make_unique<RecordingPacket>(&log, 'n', false)));
    // The no-change packet was executed and then destroyed. The size of 3 and the index of 0 show
    // that the undone tail b, c was not dropped.
    EXPECT_EQ(log, "EaEbEcUcUbEn~n");
    EXPECT_EQ(History().GetHistorySize(), 3u);
    EXPECT_EQ(History().GetCurrentIndex(), 0);
    log.clear();

    // A real edit added at index 0 executes d and then destroys the undone tail, c before b. That
    // leaves a and d, so the size is 2.
    EXPECT_TRUE(History().AddMessage(std::make_unique<RecordingPacket>(&log, 'd')));
    EXPECT_EQ(log, "Ed~c~b");
    EXPECT_EQ(History().GetHistorySize(), 2u);
    History().Redo();
    // Once the tail is dropped there is nothing to redo, so the log does not change.
    EXPECT_EQ(log, "Ed~c~b");

    History().Undo();
    History().Undo();
    History().Undo(); // nothing left to undo
    History().Redo();
    // Undo d, undo a, and the third Undo at index -1 does nothing; the Redo then executes a again,
    // giving UdUaEa.
    EXPECT_EQ(log, "Ed~c~bUdUaEa");
    History().Clear();
    // Clear destroys the packets still held, a and then d, and resets the index to -1.
    EXPECT_EQ(log, "Ed~c~bUdUaEa~a~d");
    EXPECT_EQ(History().GetCurrentIndex(), -1);
}

// Each test here starts from a loaded level holding only a crate and a sound trigger, with an
// empty history.
class PacketTableTest : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(Manager().LoadLevel(""));
        // MakeEntities is called here and again for each table row, so every row starts from the
        // same two entities.
        MakeEntities();
    }

    // A crate and a sound trigger in a world with nothing else, and an empty history.
    void MakeEntities()
    {
        // The history is cleared before the factory, so each row gets no leftover steps and a
        // world with only the two entities made below.
        History().Clear();
        Factory().Clear();
        // Both are held through EntityHandle. The tests below rely on its Get() giving null once
        // the entity is destroyed, for example after an undone creation.
        m_Crate = EntityHandle(Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate", Game::EntitySetting()));
        m_Sound = EntityHandle(Factory().CreateGameTrigger(Game::SOUND_TRIGGER, "sound", Game::EntitySetting(),
                                                           Game::GameTriggerSetting()));
        ASSERT_NE(m_Crate.Get(), nullptr);
        ASSERT_NE(m_Sound.GetAs<Game::CGameTrigger>(), nullptr);
        // This position is what the move and rotate rows print on undo as "x : 10y : 4z : 2".
        m_Crate.Get()->SetPosition(CVector3D(10.0f, 4.0f, 2.0f));
    }

    // The part of the world the packets change: the live names, the crate's place and the sound
    // trigger's links.
    std::string World() const
    {
        // Everything the packets can change is put into one string, so a whole-world comparison is
        // a single equality check with readable failure output.
        std::ostringstream text;
        for (const std::string& name : LiveNames())
            text << name << ' ';
        // The crate is looked up by name rather than through m_Crate. A crate made again by an
        // undone deletion is still described, while a crate renamed to box drops out of this part.
        if (CEntity* crate = Factory().GetEntityByName("crate")) {
            const CVector3D& p = crate->GetPosition();
            const CVector3D& d = crate->GetDirection();
            text << "| crate at " << p.x << ',' << p.y << ',' << p.z << " facing " << d.x << ',' << d.y << ',' << d.z;
        }
        // Once the sound trigger is destroyed the handle yields null and the links part is left
        // out, so World stays callable after destructions.
        if (auto* sound = m_Sound.GetAs<Game::CGameTrigger>()) {
            text << " | triggering";
            for (CEntity* e : sound->GetTriggeringEntities())
                text << ' ' << e->GetName();
            text << " | slaves";
            // Slave entries print as group:name pairs, so an entity moved into a different group
            // changes the text.
            for (const auto& entry : sound->GetSlaveEntries())
                text << ' ' << entry.first << ':' << entry.second->GetName();
        }
        return text.str();
    }

    // These are handles rather than raw pointers, so a destroyed entity reads as null instead of
    // dangling.
    EntityHandle m_Crate, m_Sound;
};

struct PacketRow {
    const char* kind;
    // make receives the current crate and sound. It may also change the world before building its
    // packet: the unlink row adds the link it will remove.
    std::function<std::unique_ptr<Game::iLEMessagePacket>(CEntity* crate, CEntity* sound)> make;
    const char* executed; // line 27 after Execute (and after Redo)
    const char* undone;   // line 27 after Undo
};

// The rows are rebuilt on each call, so every test gets fresh makers.
std::vector<PacketRow> PacketRows()
{
    return {
        {"create",
         [](CEntity*, CEntity*) {
             // The creation is given only a type and a prefab; the new entity's name comes from
             // the factory's default naming, which is why a redone creation can differ from the
             // first run.
             auto p = std::make_unique<Game::CreateEntityMessagePacket>();
             p->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
             p->m_EntitySettingPrefabName = "barrel";
             return p;
         },
         "Entity successfully created.", "Undo entity creation successful."},
        {"delete", [](CEntity* crate, CEntity*) { return std::make_unique<Game::DeleteEntityMessagePacket>(crate); },
         "Entity deleted: crate", "Undo entity deletion successful."},
        {"move",
         [](CEntity* crate, CEntity*) {
             // Only the position changes, from (10,4,2) to (1.5,0,-20). The direction is copied
             // into both old and new, so undo restores exactly the old values.
             auto p = std::make_unique<Game::MoveEntityMessagePacket>();
             p->m_Entity = EntityHandle(crate);
             p->m_OldPosition = crate->GetPosition();
             p->m_NewPosition = CVector3D(1.5f, 0.0f, -20.0f);
             p->m_OldDirection = p->m_NewDirection = crate->GetDirection();
             return p;
         },
         "Entity moved: Position set to x : 1.5y : 0z : -20", "Undo: Position set to x : 10y : 4z : 2"},
        {"rotate",
         [](CEntity* crate, CEntity*) {
             // Here the position is left unchanged and only the direction turns to +x. Both
             // messages therefore print the unchanged position 10,4,2.
             auto p = std::make_unique<Game::MoveEntityMessagePacket>();
             p->m_Entity = EntityHandle(crate);
             p->m_OldPosition = p->m_NewPosition = crate->GetPosition();
             p->m_OldDirection = crate->GetDirection();
             p->m_NewDirection = CVector3D(1.0f, 0.0f, 0.0f);
             return p;
         },
         "Entity moved: Position set to x : 10y : 4z : 2", "Undo: Position set to x : 10y : 4z : 2"},
        {"properties",
         [](CEntity* crate, CEntity*) {
             // The constructor's m_New starts from the crate's present values, as the no-change
             // test further down relies on, so only the name and position differ here.
             auto p = std::make_unique<Game::EntityPropertiesMessagePacket>(crate);
             p->m_New.name = "box";
             p->m_New.position = CVector3D(0.0f, 1.0f, 2.0f);
             return p;
         },
         "Entity properties set: box", "Undo: entity properties restored: crate"},
        {"link",
         [](CEntity* crate, CEntity* sound) {
             // Mode 1 with group 2 makes the crate a slave of the sound trigger in group 2; the
             // undo message names both ends of the link.
             auto p = std::make_unique<Game::LinkEntityMessagePacket>();
             p->m_FirstEntity = EntityHandle(crate);
             p->m_SecondEntity = EntityHandle(sound);
             p->m_LinkMode = 1;
             p->m_SlaveGroup = 2;
             return p;
         },
         "Entity successfully linked", "Undo: link of crate to sound removed"},
        {"unlink",
         [](CEntity* crate, CEntity* sound) {
             // This runs inside make, before the world is recorded as before, so the triggering
             // link is part of the starting state the unlink removes and Undo must restore.
             static_cast<Game::CGameTrigger*>(sound)->AddTriggeringEntity(crate);
             auto p = std::make_unique<Game::UnlinkEntitiesMessagePacket>();
             p->m_Trigger = EntityHandle(sound);
             // m_Triggering set to true targets the trigger's triggering entities, which is where
             // the crate was added above.
             p->m_Triggering = true;
             return p;
         },
         "GameTrigger successfully unlinked connected entities", "Undo: links of sound restored"},
    };
}

TEST_F(PacketTableTest, EachKindExecutesUndoesAndRedoes)
{
    for (const PacketRow& row : PacketRows()) {
        SCOPED_TRACE(row.kind);
        // Fresh entities for each row keep one row's leftovers, such as a renamed crate, from
        // reaching the next.
        MakeEntities();
        auto packet = row.make(m_Crate.Get(), m_Sound.Get());
        const std::string before = World();
        Vesk::CDebugOutputManager::GetInstance().SetLine("", Game::kEditorMessageLine);

        History().AddMessage(std::move(packet));
        const std::string executed = World();
        // Every kind must change the world; otherwise the history would drop it as a no-change
        // edit and the Undo checks below would test nothing.
        EXPECT_NE(executed, before);
        EXPECT_EQ(Line27(), row.executed);

        Vesk::CDebugOutputManager::GetInstance().SetLine("", Game::kEditorMessageLine);
        History().Undo();
        EXPECT_EQ(World(), before);
        EXPECT_EQ(Line27(), row.undone);

        History().Redo();
        EXPECT_EQ(Line27(), row.executed);
        if (std::string(row.kind) != "create") { // a redone creation makes the next default name
            EXPECT_EQ(World(), executed);
        }
        // A final undo after the redo must again restore the original, so undo keeps working after
        // a redo.
        History().Undo();
        EXPECT_EQ(World(), before);
    }
}

TEST_F(PacketTableTest, EachKindIsSafeOnceItsEntityWasDestroyed)
{
    for (const PacketRow& row : PacketRows()) {
        SCOPED_TRACE(row.kind);
        MakeEntities();
        // The create row is the only one whose target is not the crate or the trigger, so it needs
        // its own destruction.
        const bool create = std::string(row.kind) == "create";
        History().AddMessage(row.make(m_Crate.Get(), m_Sound.Get()));
        // The entity the packet works on goes outside the history: the created one, or the crate
        // and the trigger (a deleted crate was already destroyed by the packet itself).
        if (create)
            Factory().DestroyEntity(
                static_cast<Game::CreateEntityMessagePacket*>(History().GetPacket(0))->m_ResultantEntity.Get());
        Factory().DestroyEntity(m_Crate.Get());
        Factory().DestroyEntity(m_Sound.Get());
        // This world is the baseline: every later Undo or Redo must leave it as it is.
        const std::string world = World();

        // The delete row is the exception: its packet kept enough to make the crate again, so undo
        // succeeds instead of reporting the entity gone.
        History().Undo();
        if (std::string(row.kind) == "delete") {
            // The deletion itself kept what it needs to make the crate again.
            EXPECT_EQ(Line27(), "Undo entity deletion successful.");
            EXPECT_NE(Factory().GetEntityByName("crate"), nullptr);
            continue;
        }
        // Every other kind finds its entity gone, reports kEditEntityGone, and must leave the
        // world untouched.
        EXPECT_EQ(Line27(), Game::kEditEntityGone);
        EXPECT_EQ(World(), world);
        if (create)
            continue; // its redo makes a fresh entity
        // Redo of a packet whose entity is gone must behave the same way as its Undo.
        History().Redo();
        EXPECT_EQ(Line27(), Game::kEditEntityGone);
        EXPECT_EQ(World(), world);
    }
}

TEST_F(PacketTableTest, EditsFollowAnEntityMadeAnewByRedoOrUndoneDeletion)
{
    auto create = std::make_unique<Game::CreateEntityMessagePacket>();
    create->m_EntityType = Game::DESTRUCTIBLE_OBJECT;
    Game::CreateEntityMessagePacket* creation = create.get();
    History().AddMessage(std::move(create));
    auto move = std::make_unique<Game::MoveEntityMessagePacket>();
    // The move holds a copy of the creation's handle. The test shows that the copy still reaches
    // the entity that a later redo makes anew.
    move->m_Entity = creation->m_ResultantEntity;
    move->m_NewPosition = CVector3D(7.0f, 8.0f, 9.0f);
    move->m_NewDirection = CVector3D(0.0f, 0.0f, 1.0f);
    History().AddMessage(std::move(move));
    // The deletion is built from the entity as it stands now; the undo below makes it again.
    History().AddMessage(std::make_unique<Game::DeleteEntityMessagePacket>(creation->m_ResultantEntity.Get()));

    History().Undo(); // the deleted entity is made again
    History().Undo(); // the move is undone on it
    History().Undo(); // and the creation removes it
    // Undoing the creation destroys the entity, so the creation's own handle reads null.
    EXPECT_EQ(creation->m_ResultantEntity.Get(), nullptr);
    History().Redo();
    History().Redo(); // the move reaches the entity the redo made
    CEntity* made = creation->m_ResultantEntity.Get();
    ASSERT_NE(made, nullptr);
    // The position proves that the redone move acted on the newly made entity and not on the
    // destroyed one.
    EXPECT_EQ(terraintest::V(made->GetPosition()), terraintest::V(CVector3D(7.0f, 8.0f, 9.0f)));
    History().Redo();
    // The third Redo is the deletion again, so the handle is null once more.
    EXPECT_EQ(creation->m_ResultantEntity.Get(), nullptr);
}

TEST_F(PacketTableTest, LinkDecisionTable)
{
    // The modifier trigger is the only one that can take another trigger as a slave in mode 1, as
    // the last row shows.
    CEntity* modifier = Factory().CreateGameTrigger(Game::TRIGGERMODIFIER_TRIGGER, "modifier", Game::EntitySetting(),
                                                    Game::GameTriggerSetting());
    CEntity* other =
        Factory().CreateGameTrigger(Game::SOUND_TRIGGER, "other", Game::EntitySetting(), Game::GameTriggerSetting());
    ASSERT_NE(modifier, nullptr);
    struct Row {
        CEntity* first;
        CEntity* second;
        uint32_t mode;
        const char* message;
        CEntity* slaveOfModifier;
    } rows[] = {
        {m_Crate.Get(), Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate2", Game::EntitySetting()), 1,
         "Failed to link entities. Both types are units!", nullptr},
        {m_Sound.Get(), other, 0, "Cannot add a trigger as a triggering entity to this trigger", nullptr},
        {m_Sound.Get(), other, 1, "Neither Trigger is of type TRIGGERMODIFIER_TRIGGER", nullptr},
        {other, modifier, 1, "Triggers successfully linked", other},
    };
    // The rows share one history and one world. The failing links are not steps, so only the last
    // row changes what the modifier holds.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        auto p = std::make_unique<Game::LinkEntityMessagePacket>();
        p->m_FirstEntity = EntityHandle(row.first);
        p->m_SecondEntity = EntityHandle(row.second);
        p->m_LinkMode = row.mode;
        History().AddMessage(std::move(p));
        EXPECT_EQ(Line27(), row.message);
        // The modifier's slaves are checked after every row: they stay empty until the successful
        // trigger link.
        const auto slaves = static_cast<Game::CGameTrigger*>(modifier)->GetSlaveEntities();
        EXPECT_EQ(slaves, row.slaveOfModifier ? std::vector<CEntity*>{row.slaveOfModifier} : std::vector<CEntity*>{});
    }
}

// Undo gives back the links exactly as they were before each packet: a link that was there
// already stays, a slave keeps its other groups, and a deleted entity comes back held by the
// triggers that held it.
TEST_F(PacketTableTest, LinkUndoAndDeleteUndoRestoreTheExactPriorLinks)
{
    // A maker of link packets for the given mode and slave group, taking the crate and the sound
    // at the time of the call.
    const auto link = [](uint32_t mode, uint32_t group) {
        return [mode, group](CEntity* crate, CEntity* sound) -> std::unique_ptr<Game::iLEMessagePacket> {
            auto p = std::make_unique<Game::LinkEntityMessagePacket>();
            p->m_FirstEntity = EntityHandle(crate);
            p->m_SecondEntity = EntityHandle(sound);
            p->m_LinkMode = mode;
            p->m_SlaveGroup = group;
            return p;
        };
    };
    // The deletion packet is given the crate current when the maker is called, which may be one
    // remade by an earlier undo.
    const auto remove = [](CEntity* crate, CEntity*) -> std::unique_ptr<Game::iLEMessagePacket> {
        return std::make_unique<Game::DeleteEntityMessagePacket>(crate);
    };
    using Make = std::function<std::unique_ptr<Game::iLEMessagePacket>(CEntity*, CEntity*)>;
    const struct {
        const char* what;
        std::function<void(CEntity* crate, Game::CGameTrigger& sound)> before;
        std::vector<Make> packets;
    } rows[] = {
        {"the same triggering link twice", [](CEntity*, Game::CGameTrigger&) {}, {link(0, 0), link(0, 0)}},
        {"a slave of group 0 linked into group 1 and into group 0 again",
         [](CEntity* crate, Game::CGameTrigger& sound) { sound.AddSlaveEntity(crate, 0); },
         {link(1, 1), link(1, 0)}},
        {"a triggering link there before, made again",
         [](CEntity* crate, Game::CGameTrigger& sound) { sound.AddTriggeringEntity(crate); },
         {link(0, 0)}},
        {"a deleted entity held as triggering entity and slave",
         [](CEntity* crate, Game::CGameTrigger& sound) {
             // The crate is a triggering entity and a slave in two groups at once, so undoing its
             // deletion must restore all three links.
             sound.AddTriggeringEntity(crate);
             sound.AddSlaveEntity(crate, 2);
             sound.AddSlaveEntity(crate, 0);
         },
         {remove}},
        {"links made, then the entity deleted", [](CEntity*, Game::CGameTrigger&) {}, {link(0, 0), link(1, 1), remove}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MakeEntities();
        // These links are set up outside the history, so they belong to the starting state
        // states[0] that the undos must return to.
        row.before(m_Crate.Get(), *m_Sound.GetAs<Game::CGameTrigger>());
        // states[i] is the world after the i-th packet that counted as a step; packets that
        // changed nothing add no entry.
        std::vector<std::string> states = {World()};
        for (const Make& make : row.packets) {
            // The crate may have been made anew by an undone deletion: take it by name. A packet
            // that changed nothing is no step.
            if (History().AddMessage(make(Factory().GetEntityByName("crate"), m_Sound.Get())))
                states.push_back(World());
            else
                EXPECT_EQ(World(), states.back());
        }
        // Walking back from the last step, each Undo must give exactly the state before that step,
        // duplicate or prior links included.
        for (size_t i = states.size() - 1; i > 0; --i) {
            History().Undo();
            EXPECT_EQ(World(), states[i - 1]) << "after undoing step " << i;
        }
        // Each Redo must then reproduce the recorded states in order.
        for (size_t i = 1; i < states.size(); ++i) {
            History().Redo();
            EXPECT_EQ(World(), states[i]) << "after redoing step " << i;
        }
    }
}

TEST_F(PacketTableTest, UnlinkUndoRedoUndoRestoresEachLinkOnce)
{
    auto* sound = m_Sound.GetAs<Game::CGameTrigger>();
    CEntity* crate2 = Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate2", Game::EntitySetting());
    // Two slaves in different groups, 0 and 2, so a restore has to put each back in its own group.
    sound->AddSlaveEntity(m_Crate.Get(), 0);
    sound->AddSlaveEntity(crate2, 2);
    const std::string linked = World();
    auto p = std::make_unique<Game::UnlinkEntitiesMessagePacket>();
    // The triggering flag and the slave group keep their defaults here. The check below expects
    // that to remove both slave entries.
    p->m_Trigger = m_Sound;
    History().AddMessage(std::move(p));
    EXPECT_EQ(sound->GetSlaveEntries().size(), 0u);
    History().Undo();
    History().Redo();
    History().Undo();
    // After Undo, Redo and Undo the world matches the linked state exactly, so no link was
    // restored twice.
    EXPECT_EQ(World(), linked);

    auto none = std::make_unique<Game::UnlinkEntitiesMessagePacket>();
    // An unlink with no trigger set reports "No entity selected".
    History().AddMessage(std::move(none));
    EXPECT_EQ(Line27(), "No entity selected");
}

// Only an edit that changed something becomes a step of the history. Every kind of edit that
// turns out to change nothing - made after an undo - leaves the history exactly as it was: Redo
// brings the undone step back, and the undo after it takes back the last real edit.
TEST_F(PacketTableTest, EditsThatChangeNothingLeaveTheHistoryAsItWas)
{
    using Make = std::function<std::unique_ptr<Game::iLEMessagePacket>(CEntity * crate, CEntity * sound)>;
    // The flags pick the link ends: the crate or the sound first, and the sound or crate2 second.
    const auto link = [](bool crateFirst, bool soundSecond, uint32_t mode) -> Make {
        return [=](CEntity* crate, CEntity* sound) {
            auto p = std::make_unique<Game::LinkEntityMessagePacket>();
            p->m_FirstEntity = EntityHandle(crateFirst ? crate : sound);
            // crate2 is looked up by name because every row makes it anew after MakeEntities.
            p->m_SecondEntity = EntityHandle(soundSecond ? sound : Factory().GetEntityByName("crate2"));
            p->m_LinkMode = mode;
            return p;
        };
    };
    // With withTrigger false the handle is empty; this is the "no entity selected" case.
    const auto unlink = [](bool withTrigger, bool triggering, int group) -> Make {
        return [=](CEntity*, CEntity* sound) {
            auto p = std::make_unique<Game::UnlinkEntitiesMessagePacket>();
            p->m_Trigger = EntityHandle(withTrigger ? sound : nullptr);
            p->m_Triggering = triggering;
            p->m_SlaveGroup = group;
            return p;
        };
    };
    const struct {
        const char* what;
        Make make;
        const char* line; // nullptr: not checked here
    } rows[] = {
        {"a link of two units", link(true, false, 0), "Failed to link entities. Both types are units!"},
        {"a trigger as a triggering entity", link(false, true, 0),
         "Cannot add a trigger as a triggering entity to this trigger"},
        {"two triggers without a modifier", link(false, true, 1), "Neither Trigger is of type TRIGGERMODIFIER_TRIGGER"},
        {"a link the trigger holds already", link(true, true, 0), nullptr},
        {"an unlink of every slave of a trigger with none", unlink(true, false, 99),
         "Nothing to unlink: sound has no slave entities"},
        {"an unlink of an empty slave group", unlink(true, false, 1),
         "Nothing to unlink: sound has no slave entities in group 1"},
        {"an unlink without a trigger", unlink(false, true, 99), "No entity selected"},
        {"a move to where the entity stands",
         [](CEntity* crate, CEntity*) {
             auto p = std::make_unique<Game::MoveEntityMessagePacket>();
             p->m_Entity = EntityHandle(crate);
             p->m_OldPosition = p->m_NewPosition = crate->GetPosition();
             p->m_OldDirection = p->m_NewDirection = crate->GetDirection();
             return p;
         },
         nullptr},
        {"a watcher edit that sets the values there",
         [](CEntity* crate, CEntity*) { return std::make_unique<Game::EntityPropertiesMessagePacket>(crate); },
         nullptr},
        {"a terrain removal of empty cells",
         [](CEntity*, CEntity*) {
             auto p = std::make_unique<Game::TerrainMessagePacket>();
             p->m_Adding = false;
             p->m_Positions = {{3, 3, 40}, {4, 3, 40}};
             return p;
         },
         nullptr},
        {"a creation of an unregistered type",
         [](CEntity*, CEntity*) {
             auto p = std::make_unique<Game::CreateEntityMessagePacket>();
             p->m_EntityType = 8; // no creator
             return p;
         },
         "Failed to create entity. Has it been registered?"},
        {"a deletion of an entity that is gone",
         [](CEntity*, CEntity*) { return std::make_unique<Game::DeleteEntityMessagePacket>(nullptr); },
         Game::kEditEntityGone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MakeEntities();
        // crate2 gives the two-unit link row a second unit.
        ASSERT_NE(Factory().CreateEntity(Game::DESTRUCTIBLE_OBJECT, "crate2", Game::EntitySetting()), nullptr);
        const std::string bare = World();
        // The first real step: the crate becomes a triggering entity of the sound. This also makes
        // the link(true, true, 0) row a link that is already there.
        ASSERT_TRUE(History().AddMessage(link(true, true, 0)(m_Crate.Get(), m_Sound.Get())));
        const std::string linked = World();
        auto move = std::make_unique<Game::MoveEntityMessagePacket>();
        move->m_Entity = m_Crate;
        move->m_OldPosition = m_Crate.Get()->GetPosition();
        move->m_NewPosition = CVector3D(1.0f, 2.0f, 3.0f);
        move->m_OldDirection = move->m_NewDirection = m_Crate.Get()->GetDirection();
        ASSERT_TRUE(History().AddMessage(std::move(move)));
        const std::string moved = World();
        // Undoing the move leaves index 0 with one redoable step, so a no-change edit that wrongly
        // dropped the tail would show in the checks below.
        History().Undo();
        ASSERT_EQ(World(), linked);

        // Every row must be refused as a step: AddMessage returns false.
        EXPECT_FALSE(History().AddMessage(row.make(m_Crate.Get(), m_Sound.Get())));
        if (row.line) {
            EXPECT_EQ(Line27(), row.line);
        }
        EXPECT_EQ(World(), linked);
        EXPECT_EQ(History().GetHistorySize(), 2u);
        EXPECT_EQ(History().GetCurrentIndex(), 0);
        // Redo must still bring back the move, and two undos must reach the world before the link.
        History().Redo();
        EXPECT_EQ(World(), moved);
        History().Undo();
        History().Undo();
        EXPECT_EQ(World(), bare);
    }
}

// Terrain

using Cells = std::vector<Game::TerrainCell>;

// Height is the outer loop, then depth, then width, so two snapshots of the same region list their
// cells in the same order and compare cell by cell.
Cells Snapshot(const Game::CTerrain& terrain, unsigned maxWidth, unsigned maxDepth)
{
    Cells cells;
    for (unsigned h = 0; h < Game::MAX_HEIGHT; ++h)
        for (unsigned d = 0; d < maxDepth; ++d)
            for (unsigned w = 0; w < maxWidth; ++w)
                cells.push_back(terrain.GetCell(Game::BlockPosition(w, d, h)));
    return cells;
}

TEST_F(PacketTableTest, TerrainUndoRestoresEveryCellExactly)
{
    Game::CTerrain& terrain = *Manager().GetTerrain();
    // A red block on the slab, a green column up to the top, a painted empty cell and a block
    // floating over a gap.
    terrain.SetBlock(Game::BlockPosition(3, 3, 1), CVector3D(255.0f, 0.0f, 0.0f), 1);
    terrain.SetBlock(Game::BlockPosition(8, 4, 5), CVector3D(0.0f, 0.0f, 90.0f), 1);
    // The green column fills from the slab to the top height, so the "raise past the top" row has
    // no room left in it.
    for (unsigned h = 1; h < Game::MAX_HEIGHT; ++h)
        terrain.SetBlock(Game::BlockPosition(6, 2, h), CVector3D(0.0f, 255.0f, 0.0f), 1);
    terrain.PaintBlocks({Game::BlockPosition(4, 3, 1)}, CVector3D(9.0f, 8.0f, 7.0f));
    // The original is taken after every setup edit, so each row's undo must restore these cells
    // exactly, colours and the painted empty cell included.
    const Cells original = Snapshot(terrain, 12, 8);

    // Each row describes one packet: adding or removing, whole columns or single cells, how many
    // per position, and the listed positions.
    struct Row {
        const char* name;
        bool adding, column;
        uint32_t count;
        std::vector<Game::BlockPosition> positions;
    } rows[] = {
        {"add over a filled block", true, false, 1, {{3, 3, 1}, {4, 3, 1}, {5, 3, 1}}},
        {"raise past the top", true, true, 5, {{6, 2, 0}, {7, 2, 0}, {7, 2, 0}}},
        {"dig coloured blocks", false, true, 2, {{3, 3, 0}, {6, 2, 0}}},
        {"remove blocks", false, false, 1, {{3, 3, 1}, {3, 3, 0}, {9, 9, 9}}},
        // Each listing edits the column again: the second dig passes the gap to the slab.
        {"dig a column listed twice past a gap", false, true, 1, {{8, 4, 0}, {8, 4, 0}}},
        {"raise a column listed three times", true, true, 2, {{9, 5, 0}, {9, 5, 0}, {9, 5, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto p = std::make_unique<Game::TerrainMessagePacket>();
        p->m_Adding = row.adding;
        p->m_Column = row.column;
        p->m_Count = row.count;
        p->m_Positions = row.positions;
        // New blocks are blue, and other edits get white. The colour only has to differ from the
        // setup colours so that a wrong restore shows up in the snapshot.
        p->m_Colour = row.adding ? CVector3D(0.0f, 0.0f, 255.0f) : CVector3D(255.0f, 255.0f, 255.0f);
        History().AddMessage(std::move(p));
        const Cells edited = Snapshot(terrain, 12, 8);
        // Every row must change some cell; otherwise the undo checks would pass trivially.
        EXPECT_NE(edited, original);
        History().Undo();
        EXPECT_EQ(Snapshot(terrain, 12, 8), original);
        // Besides the cell grid, the terrain mesh must agree with the grid after undo.
        terraintest::ExpectMeshMatchesGrid(terrain);
        History().Redo();
        // Redo must give exactly the cells the first execution gave, and a second undo must return
        // to the original.
        EXPECT_EQ(Snapshot(terrain, 12, 8), edited);
        History().Undo();
        EXPECT_EQ(Snapshot(terrain, 12, 8), original);
    }
}

TEST(RegionBuilderTest, CountsAndClipping)
{
    using Game::BlockPosition;
    std::vector<BlockPosition> out;
    // Box ends are exclusive: x 1 to 2, y 1, z 1 to 3 gives 2 × 1 × 3 = 6 positions.
    Game::AppendBoxRegion(out, BlockPosition(1, 1, 1), BlockPosition(3, 2, 4));
    EXPECT_EQ(out.size(), 6u);
    out.clear();
    // Equal start and end in x leave no width, so the box is empty.
    Game::AppendBoxRegion(out, BlockPosition(3, 1, 1), BlockPosition(3, 2, 4));
    EXPECT_TRUE(out.empty());

    struct Row {
        const char* name;
        bool circle;
        BlockPosition centre;
        uint32_t size;
        int height;
        size_t count;
    } rows[] = {
        {"diamond side 1", false, {5, 5, 5}, 1, 1, 1},
        {"diamond side 2 at x 0", false, {0, 5, 5}, 2, 1, 4},
        {"diamond side 0", false, {5, 5, 5}, 0, 1, 0},
        {"pyramid side 3 height 3", false, {5, 5, 5}, 3, 3, 13 + 5 + 1},
        {"downward pyramid near the floor", false, {5, 5, 1}, 3, -3, 5 + 13},
        {"circle radius 1", true, {5, 5, 5}, 1, 1, 9},
        {"circle at the far corner", true, {249, 249, 49}, 1, 1, 4},
        {"circle of height 0", true, {5, 5, 5}, 1, 0, 0},
    };
    // Cells are counted as a diamond of side n, covering all cells within n-1 steps: 1, 5 and 13
    // for sides 1 to 3. Side 2 at x 0 loses its x -1 cell and keeps 4. The pyramid stacks 13, 5
    // and 1. Downward from height 1 its last layer falls below the floor, leaving 13 + 5. A
    // radius-1 circle is 3 × 3 = 9, clipped to 2 × 2 at the far corner of the 250 × 250 × 50 grid.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        out.clear();
        if (row.circle)
            Game::AppendCircleRegion(out, row.centre, row.size, row.height, 250, 250, 50);
        else
            Game::AppendDiamondRegion(out, row.centre, row.size, row.height, 250, 250, 50);
        // Each position is checked to lie in the grid, so clipping drops cells rather than keeping
        // out-of-range ones.
        EXPECT_EQ(out.size(), row.count);
        for (const BlockPosition& p : out)
            EXPECT_TRUE(p.IsInGrid());
    }
}

} // namespace
