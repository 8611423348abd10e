// A seeded check of the editor's saves in a level opened from a copied level file, which shares
// the terrain model of the level it copies. Each stream copies one of the game's levels under
// another name, opens the copy with Load.. and runs a random session of edits (crates made,
// deleted, moved and renamed, terrain raised and dug, undo, redo) and every save there: Save
// Terrain with its question answered yes or no, Save Recent, Save Entity, Save As under a new
// name, and Reset. After every save each file of the levels, the models and the wave files is
// compared with the reading before it: only the files of the level edited may change, and the
// shared model only after a yes. Save Terrain asks exactly while the level shares its original's
// model (a Save As gives it its own), naming the original's file; a yes writes the terrain as
// shown. Reset loads the file the saves write. THRUMMOCK_COPY_STREAMS sets how many streams run,
// THRUMMOCK_COPY_SEED the first stream's seed (a failure names its seed and its steps).
#include "EditorStateFixture.h"
#include "EditorTestSupport.h"
#include "SavedFilesSupport.h"

#include "game/editor/LEMessagePackets.h"
#include "game/terrain/CTerrain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using editortest::Files;

constexpr const char* kOriginals[] = {"arena2", "emeraldroom", "purpleroom", "testarena"};
constexpr const char* kCopy = "mycopy";

std::string LevelFile(const std::string& level) { return Game::CLevelManager::GetLevelFiles(level).level; }

class EditorCopiedLevelSaveTest : public editortest::EditorStateFixture, protected editortest::RandomSession {
protected:
    // One random session; the faults it found, empty when none.
    std::vector<std::string> RunStream(unsigned seed, int steps)
    {
        BeginSession(seed);
        OpenCopy(kOriginals[Pick(std::size(kOriginals))]);
        for (int i = 0; i < steps && m_Faults.empty() && !HasFatalFailure(); ++i)
            Step();
        return m_Faults;
    }

    Files m_Pristine;

private:
    // The assets as shipped, the level's file copied under kCopy, and the copy opened in the
    // editor.
    void OpenCopy(const std::string& original)
    {
        editortest::RestoreFiles(m_Dir, m_Pristine, m_Files);
        fs::copy_file(m_Dir.File(LevelFile(original)), m_Dir.File(LevelFile(kCopy)));
        Note("copy " + original + ".xml as " + kCopy + ".xml and open the copy");
        const std::string path = m_Dir.File(LevelFile(kCopy));
        if (GameManager().GetStateCount() == 0) {
            Levels().SetLevelFileName(path);
            Play(0);
        } else {
            m_Dialogs->QueueChoice(path);
            Editor().Load();
            Answer();
        }
        OpenEditor();
        m_Original = original;
        m_Level = kCopy;
        m_Shared = true;
        m_Files = editortest::SavedFiles(m_Dir, m_Files);
    }

    enum Kind {
        CreateCrate,
        Delete,
        Move,
        Rename,
        Terrain,
        Undo,
        Redo,
        SaveTerrainYes,
        SaveTerrainNo,
        SaveRecent,
        SaveEntity,
        SaveAsNew,
        Reset,
        Kinds
    };

    void Step()
    {
        static const int weights[Kinds] = {4, 3, 4, 3, 6, 4, 3, 6, 6, 4, 4, 2, 2};
        std::discrete_distribution<int> kinds(std::begin(weights), std::end(weights));
        switch (kinds(m_Random)) {
        case CreateCrate:
            Note("create a crate");
            editortest::CreateCrate();
            break;
        case Delete:
            if (Game::CEntity* entity = PickEntity()) {
                Note("delete " + entity->GetName());
                editortest::Delete(entity);
            }
            break;
        case Move:
            if (Game::CEntity* entity = PickEntity()) {
                auto packet = std::make_unique<Game::MoveEntityMessagePacket>();
                packet->m_Entity = Game::EntityHandle(entity);
                packet->m_OldPosition = entity->GetPosition();
                packet->m_OldDirection = packet->m_NewDirection = entity->GetDirection();
                packet->m_NewPosition =
                    CVector3D(float(Between(10, 150)), float(Between(10, 30)), float(Between(10, 120)));
                Note("move " + entity->GetName());
                History().AddMessage(std::move(packet));
            }
            break;
        case Rename:
            if (Game::CEntity* entity = PickEntity()) {
                auto packet = std::make_unique<Game::EntityPropertiesMessagePacket>(entity);
                packet->m_New.name = "renamed" + std::to_string(++m_Counter);
                Note("rename " + entity->GetName() + " " + packet->m_New.name);
                History().AddMessage(std::move(packet));
            }
            break;
        case Terrain: History().AddMessage(RandomTerrainEdit()); break;
        case Undo:
            Note("undo");
            History().Undo();
            break;
        case Redo:
            Note("redo");
            History().Redo();
            break;
        case SaveTerrainYes: SaveTheTerrain(true); break;
        case SaveTerrainNo: SaveTheTerrain(false); break;
        case SaveRecent:
            Note("save recent");
            Editor().SaveRecent();
            ExpectLine("Save Recent", "Recently added/removed Entities Saved");
            CheckFiles("Save Recent", {LevelFile(m_Level)});
            break;
        case SaveEntity:
            if (Game::CEntity* entity = PickEntity()) {
                Note("save entity " + entity->GetName());
                Editor().SelectEntity(entity);
                Editor().SaveEntity();
                ExpectLine("Save Entity", "Entity Saved: ");
                CheckFiles("Save Entity", {LevelFile(m_Level)});
            }
            break;
        case SaveAsNew: {
            const std::string level = "saved" + std::to_string(++m_Counter);
            Note("save as " + level);
            SaveAsLevel(level + ".xml");
            ExpectLine("Save As", "Level saved as " + level + ".xml");
            const Game::CLevelManager::LevelFiles files = Game::CLevelManager::GetLevelFiles(level);
            CheckFiles("Save As",
                       {files.level, files.terrain, files.wall, files.heightMap, files.waves, editortest::kModelList});
            m_Level = level;
            m_Shared = false;
            break;
        }
        case Reset:
            Note("reset");
            Editor().Reset();
            Frame();
            OpenEditor();
            if (std::error_code error; !fs::equivalent(Levels().GetLevelPath(), m_Dir.File(LevelFile(m_Level)), error))
                Fault("Reset loaded " + Levels().GetLevelPath() + ", not " + LevelFile(m_Level));
            CheckFiles("Reset", {});
            break;
        }
    }

    // A live entity of the level but the player, or null.
    Game::CEntity* PickEntity()
    {
        std::vector<Game::CEntity*> picked;
        for (const auto& [name, entity] : Factory().GetLiveEntities())
            if (!entity->IsTransient() && name != "player")
                picked.push_back(entity);
        return picked.empty() ? nullptr : picked[Pick(picked.size())];
    }

    // Save Terrain asks exactly while the level shares its original's model; the shared model is
    // written only on a yes, the level's own model always.
    void SaveTheTerrain(bool yes)
    {
        const std::string what = std::string("Save Terrain answered ") + (yes ? "yes" : "no");
        Note(m_Shared ? what : "save terrain");
        const size_t requests = m_Dialogs->GetRequests().size();
        Editor().SaveTerrain();
        const bool asked = m_Dialogs->GetRequests().size() > requests;
        if (asked) {
            const dialogs::FileDialogRequest& request = m_Dialogs->GetRequests().back();
            if (!m_Shared)
                Fault(what + ": a level that owns its model was asked \"" + request.question + "\"");
            else if (request.kind != dialogs::FileDialogKind::Question ||
                     request.question.find(LevelFile(m_Original)) == std::string::npos)
                Fault(what + ": the question does not name " + LevelFile(m_Original) + ": \"" + request.question +
                      "\"");
            yes ? m_Dialogs->QueueYes() : m_Dialogs->QueueNo();
            dialogs::GetFileDialogs().Update();
        } else if (m_Shared) {
            Fault(what + ": nothing was asked, though the model is " + m_Original + "'s");
        }
        const bool written = !m_Shared || (asked && yes);
        const Game::CLevelManager::LevelFiles model =
            Game::CLevelManager::GetLevelFiles(m_Shared ? m_Original : m_Level);
        ExpectLine(what, written ? "Terrain Saved" : "Terrain not saved: nothing was written");
        std::string shown;
        if (written && (!Levels().GetTerrain()->MeshFileText(Levels().GetTerrainSaveName(), shown) ||
                        testsupport::ReadFile(m_Dir.File(model.terrain)) != shown))
            Fault(what + ": " + model.terrain + " is not the terrain shown");
        if (written)
            CheckFiles(what, {model.terrain, model.heightMap, editortest::kModelList});
        else
            CheckFiles(what, {});
    }

    void ExpectLine(const std::string& save, const std::string& start)
    {
        if (Line27().rfind(start, 0) != 0)
            Fault(save + ": the line reads \"" + Line27() + "\", not \"" + start + "...\"");
    }

    // Only the files allowed may have changed since the last reading; the others' bytes are as
    // they were.
    void CheckFiles(const std::string& save, const std::set<std::string>& allowed)
    {
        const Files& was = m_Files;
        const Files now = editortest::SavedFiles(m_Dir, was);
        std::set<std::string> paths;
        for (const Files* files : {&was, &now})
            for (const auto& entry : *files)
                paths.insert(entry.first);
        for (const std::string& path : paths) {
            const auto before = was.find(path), after = now.find(path);
            const bool same = before != was.end() && after != now.end() && before->second == after->second;
            if (!same && !allowed.count(path))
                Fault(save + (after == now.end() ? " removed " : before == was.end() ? " made " : " changed ") + path);
        }
        m_Files = now;
    }

    // The level copied, the level whose files the saves write, and whether its terrain model is
    // still the original's.
    std::string m_Original, m_Level;
    bool m_Shared = true;
    Files m_Files;
};

TEST_F(EditorCopiedLevelSaveTest, RandomSessionsInACopyChangeNoOtherLevelWithoutAYes)
{
    m_Pristine = editortest::SavedFiles(m_Dir, {});
    const int streams = editortest::EnvironmentNumber("THRUMMOCK_COPY_STREAMS", 20);
    const unsigned first = unsigned(editortest::EnvironmentNumber("THRUMMOCK_COPY_SEED", 1));
    for (int i = 0; i < streams; ++i) {
        const unsigned seed = first + unsigned(i);
        const std::vector<std::string> faults = RunStream(seed, 20);
        ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << StepList();
        ASSERT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.front() << "\nsteps:" << StepList()
                                    << "\n(THRUMMOCK_COPY_SEED=" << seed << " THRUMMOCK_COPY_STREAMS=1 repeats it)";
    }
    std::printf("%d streams from seed %u: no save changed another level without a yes\n", streams, first);
}

} // namespace
