// Every state the program can start with, restarted as Ctrl+R does it (its Exit, then its Enter),
// comes back as it was first entered: the same managers up with what they loaded (the sound list
// among them), the same screen, lights, level, entities, scene and camera.
#include "AppStatesFixture.h"

#include "app/Startup.h"
#include "game/entities/CEntityFactory.h"
#include "game/world/CGameMaster.h"
#include "game/world/CLevelManager.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "scene/CSceneGraph.h"
#include "scene/CSceneNodes.h"
#include "ui2d/CDisplay2DSystem.h"

#include <map>
#include <ostream>

namespace {

// What a state has built, as far as a player sees it or the next frame uses it.
struct Built {
    std::string top;
    size_t states = 0;
    std::string camera;
    int lights = 0;
    std::string level;
    bool terrain = false;
    std::map<std::string, int> entities; // live entities by name
    size_t pictures = 0;                 // 2D objects on all layers (screens, HUD, texts)
    size_t sceneNodes = 0;               // nodes under the scene graph's root
    int sounds = 0;                      // sound effects the game master can play

    bool operator==(const Built& o) const
    {
        return top == o.top && states == o.states && camera == o.camera && lights == o.lights && level == o.level &&
               terrain == o.terrain && entities == o.entities && pictures == o.pictures && sceneNodes == o.sceneNodes &&
               sounds == o.sounds;
    }
};

std::ostream& operator<<(std::ostream& out, const Built& b)
{
    out << "top=" << b.top << " states=" << b.states << " camera=" << b.camera << " lights=" << b.lights
        << " level=" << b.level << " terrain=" << b.terrain << " pictures=" << b.pictures
        << " sceneNodes=" << b.sceneNodes << " sounds=" << b.sounds << " entities=";
    for (const auto& [name, count] : b.entities)
        out << name << "x" << count << ",";
    return out;
}

class StateRestartTest : public apptest::AppStatesFixture {
protected:
    static Built Look()
    {
        Built b;
        b.top = TopName();
        b.states = Game().GetStateCount();
        if (const Vesk::CCamera* camera = Vesk::CCameraManager::GetInstance().GetCurrentCamera())
            b.camera = camera->GetName();
        b.lights = Vesk::CRenderer::GetInstance().GetLightCount();
        const Game::CLevelManager& levels = Game::CLevelManager::GetInstance();
        b.level = levels.GetLevelName();
        b.terrain = levels.GetTerrain() != nullptr;
        for (const auto& entry : Game::CEntityFactory::GetInstance().GetLiveEntities())
            ++b.entities[entry.first];
        b.pictures = Vesk::CDisplay2DSystem::GetInstance().GetObjectCount();
        if (const Vesk::CTransformNode* root = Vesk::CSceneGraph::GetInstance().GetRoot())
            b.sceneNodes = root->GetChildren().size();
        float volume = 0.0f;
        for (const char* sound : {"ready", "score_impact", "stage_complete", "cheer"})
            b.sounds += Game::CGameMaster::GetInstance().GetSoundVolume(sound, volume);
        return b;
    }
};

TEST_F(StateRestartTest, EveryStartingStateComesBackAsItWasFirstEntered)
{
    for (const char* name : {"CtrlState", "MenuState", "PlayState", "PhysicsTest", "CubeTest", "pmarlSandbox",
                             "UloSandbox", "PlimmSandbox", "RessaSandbox"}) {
        SCOPED_TRACE(name);
        Game().ChangeState(Game::CreateInitialState(name, ""));
        // As many frames before the look as the restart takes below.
        Frames(6);
        const Built first = Look();
        Chord(win::VkFromChar('R'));
        Frames(3);
        EXPECT_EQ(first, Look());
        if (std::string(name) == "PlayState") {
            EXPECT_EQ(4, first.sounds) << "the play state has its sound effects";
        }
        Game().PopAllStates();
    }
}

} // namespace
