// The game manager's frame timing (freeze, slow motion, cap), its state stack requests and the
// status requests, driven through a fake counter on a headless window. The manager is a
// process-wide singleton: CTest runs every test in its own process.
#include "core/CFrameClock.h"
#include "debug/CDebugOutputManager.h"
#include "frame/CGameManager.h"
#include "physics/CPhysicsSystem.h"
#include "physics/CRigidBody.h"
#include "platform/win/Messages.h"
#include "render/CRenderer.h"
#include "support/TestSupport.h"
#include "ui2d/CDisplay2DSystem.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Vesk::CGameManager;

namespace {

// Shared log of every RecordingState call, as "Name.Call" in the order made. It is a global, so
// the "Delete" logged from a destructor is still there after the manager has deleted the state.
// SetUp clears it and TakeCalls drains it.
std::vector<std::string> g_Calls;

// A state that logs each lifecycle call to g_Calls and keeps each step it is given. The tests
// create these with new and never delete them: the "Delete" entries show when the manager does.
class RecordingState : public Vesk::IGameState {
public:
    explicit RecordingState(const std::string& name) : IGameState(name) {}
    // The log of this destructor is how the tests see where, among the other calls, the manager
    // deletes a state.
    ~RecordingState() override { Log("Delete"); }
    void Init() override { Log("Init"); }
    void Cleanup() override { Log("Cleanup"); }
    void Enter() override { Log("Enter"); }
    void Exit() override { Log("Exit"); }
    void Pause() override { Log("Pause"); }
    void Resume() override { Log("Resume"); }
    // The step is recorded before m_OnUpdate runs, so requests made from the hook come after this
    // frame's step in the log.
    void Update(float dt) override
    {
        Log("Update");
        m_Steps.push_back(dt);
        if (m_OnUpdate)
            m_OnUpdate();
    }

    // Every dt passed to Update, in order, including the 0 of the first frame.
    std::vector<float> m_Steps;
    // Optional hook run inside Update, so a test can make state requests in the middle of a frame.
    std::function<void()> m_OnUpdate;

private:
    // Prefixes the call with the state's name, so entries from several states can be told apart in
    // one log.
    void Log(const char* call) { g_Calls.push_back(m_Name + "." + call); }
};

// Each frame lasts `frameTicks` counter ticks at 1000 ticks per second.
class GameManagerTest : public ::testing::Test {
protected:
    // The order matters: the assets are copied and the scratch folder is entered before
    // GetInstance first builds the manager, because building it opens "startup.log" in the working
    // folder.
    void SetUp() override
    {
        // The manager opens "startup.log" when it is first built, so enter the scratch folder first;
        // start-up reads the asset definition files from there.
        testsupport::CopyTree(testsupport::SourceDir() + "/bin/assets", m_Dir.File("assets"));
        ASSERT_TRUE(m_WorkingDir.Enter(m_Dir.Path()));
        m_Game = &CGameManager::GetInstance();
        g_Calls.clear();
        // The fake counter moves only on every second read. Reads go 0, 16, 16, 32, 32, 48, so
        // each start/end pair of reads is m_FrameTicks apart. At 1000 ticks per second that is
        // 0.016 s. A change to m_FrameTicks shows at the next advancing read.
        m_Game->SetCounter(
            [this] {
                m_Now += m_ReadingEnd ? m_FrameTicks : 0;
                m_ReadingEnd = !m_ReadingEnd;
                return m_Now;
            },
            1000);
        // Every fixture test needs a successful start, so a failure here stops the test instead of
        // running it on a half-built manager.
        ASSERT_TRUE(m_Game->Init(10, 10, 500, 280, "Thrummock", false));
    }
    void TearDown() override { m_Game->Shutdown(); }

    // The swap leaves g_Calls empty, so each check sees only the calls made since the last take.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(g_Calls);
        return calls;
    }

    testsupport::ScratchDir m_Dir;
    testsupport::WorkingDirectory m_WorkingDir;
    CGameManager* m_Game = nullptr;
    // Counter value handed back by the fake counter; it only grows.
    int64_t m_Now = 0;
    // Ticks per frame. Tests change it between updates to set the measured frame length.
    int64_t m_FrameTicks = 16;
    // True when the next read is the one that advances m_Now.
    bool m_ReadingEnd = false;
};

// Drains the message queue up to the first WM_QUIT and returns true there. It returns false once
// the queue is empty without one. A call made just to clear stale messages, as in the quit test,
// throws them away.
bool QuitPosted()
{
    win::Message message;
    while (win::PeekMessage(message))
        if (message.code == win::WM_QUIT)
            return true;
    return false;
}

} // namespace

TEST_F(GameManagerTest, StartupLogListsEveryStepInOrder)
{
    // Each start-up step writes one line, in the order the steps run; the timer failure test below
    // checks how this list is cut short.
    const std::string expected = "Window Initialized\nMinidump Initialized\nProfiler Initialized\nTimer Initialized\n"
                                 "Camera Manager Initialized\nRenderer Initialized\nPhysics Initialized\n"
                                 "DevGUI Component Initialized\nResource Manager Initialized\n"
                                 "Debug Output Manager Initialized\nCDisplay2D System Initialized\n"
                                 "CParticle System Initialized\nAudio System Initialized\nSceneGraph Initialized\n";
    EXPECT_EQ(expected, testsupport::ReadFile(m_Dir.File("startup.log")));
}

// Trace with 0.02 s frames: after 32 frames the timer holds 0.75 - 0.64 = 0.11, which is still
// above 0.1, so those frames run at 0.05 speed. Frames 33 to 37 leave 0.09 down to 0.01 and are
// frozen, and frame 38 takes it past zero into normal time.
TEST_F(GameManagerTest, FreezeGivesSlowMotionThenFrozenFramesThenNormalTime)
{
    auto* state = new RecordingState("A");
    m_Game->ChangeState(state);
    m_FrameTicks = 20; // 0.02 s per frame
    // This frame's step is recorded as 0 and is steps[0], so the loop's frames are steps[1] to
    // steps[40].
    m_Game->Update();  // the first frame has no measured duration yet
    m_Game->SetFreezeTimer(0.75f);

    // Unscaled countdown: 0.75 -> above 0.1 for 32 frames of 0.02 s, then frozen until 0.
    // The clock hands the steps down: effects keep the frame's own step in frozen frames.
    std::vector<int> statuses;
    std::vector<float> effectSteps;
    const Vesk::CFrameClock& clock = Vesk::CFrameClock::GetInstance();
    for (int i = 0; i < 40; ++i) {
        m_Game->Update();
        statuses.push_back(m_Game->GetStatus());
        effectSteps.push_back(clock.GetEffectStep());
        // Both checks hold on every frame, whatever the status: the state receives exactly the
        // clock's scaled step, and the clock's frame index follows the manager's count.
        EXPECT_EQ(state->m_Steps.back(), clock.GetTimeStep());
        EXPECT_EQ(m_Game->GetFrameCount(), clock.GetFrameIndex());
    }
    const std::vector<float>& steps = state->m_Steps;
    // One step from the frame before the loop plus one for each of the 40 frames in it.
    ASSERT_EQ(41u, steps.size());
    EXPECT_FLOAT_EQ(0.0f, steps[0]);
    for (int i = 1; i <= 32; ++i) {
        // Slow motion scales the step to 0.02 * 0.05 = 0.001 s, and the effect step is scaled with
        // it.
        EXPECT_NEAR(0.02f * 0.05f, steps[i], 1e-6f) << "frame " << i;
        EXPECT_NEAR(0.02f * 0.05f, effectSteps[i - 1], 1e-6f) << "frame " << i;
        EXPECT_EQ(CGameManager::StatusRun, statuses[i - 1]) << "frame " << i;
    }
    for (int i = 33; i <= 37; ++i) {
        EXPECT_EQ(0.0f, steps[i]) << "frame " << i;
        // While frozen the state gets 0, but effects still get the frame's unscaled 0.02 s.
        EXPECT_NEAR(0.02f, effectSteps[i - 1], 1e-6f) << "frame " << i;
        EXPECT_EQ(CGameManager::StatusFrozen, statuses[i - 1]) << "frame " << i;
    }
    EXPECT_NEAR(0.02f, steps[38], 1e-6f);
    EXPECT_EQ(CGameManager::StatusRun, statuses[37]);
}

// A frame of 100 ticks lasts 0.1 s but is handed on as 0.04 s. The first update has no measured
// length yet, so the second one is checked. Freezing with 0.05 on 0.01 s frames leaves 0.04, at
// most 0.1, hence frozen. Raising the timer to 0.5 while frozen does not bring slow motion back,
// and the step stays 0.
TEST_F(GameManagerTest, LongFrameIsCappedAndFreezeRaisedWhileFrozenStaysFrozen)
{
    auto* state = new RecordingState("A");
    m_Game->ChangeState(state);
    m_FrameTicks = 100;
    m_Game->Update();
    m_Game->Update();
    EXPECT_FLOAT_EQ(0.04f, state->m_Steps.back());

    m_FrameTicks = 10;
    m_Game->Update();
    m_Game->SetFreezeTimer(0.05f);
    m_Game->Update();
    EXPECT_EQ(CGameManager::StatusFrozen, m_Game->GetStatus());
    m_Game->SetFreezeTimer(0.5f);
    m_Game->Update();
    EXPECT_EQ(CGameManager::StatusFrozen, m_Game->GetStatus());
    EXPECT_EQ(0.0f, state->m_Steps.back());
}

// Requests made during Update are queued and carried out after it, in the order made. The push
// pauses A before B starts. The pop ends B and resumes A before deleting B. The change then ends
// and deletes A before starting C.
TEST_F(GameManagerTest, StateRequestsRunInOrderAfterTheFrame)
{
    auto* a = new RecordingState("A");
    m_Game->PushState(a);
    EXPECT_EQ((std::vector<std::string>{"A.Init", "A.Enter"}), TakeCalls()) << "push on an empty stack runs at once";

    a->m_OnUpdate = [this] {
        m_Game->PushState(new RecordingState("B"));
        m_Game->PopState();
        m_Game->ChangeState(new RecordingState("C"));
    };
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"A.Update", "A.Pause", "B.Init", "B.Enter", "B.Exit", "B.Cleanup", "A.Resume",
                                        "B.Delete", "A.Exit", "A.Cleanup", "A.Delete", "C.Init", "C.Enter"}),
              TakeCalls());
    EXPECT_EQ(1u, m_Game->GetStateCount());
    EXPECT_EQ("C", m_Game->GetCurrentState()->GetName());
}

// The hook runs after the state's Update but before the queued change. It gets the frame count as
// read before that frame's Update, so the two frames give first and first + 1.
TEST_F(GameManagerTest, FrameEndHookSeesEveryFrameBeforeItsStateRequests)
{
    auto* a = new RecordingState("A");
    m_Game->PushState(a);
    std::vector<uint64_t> frames;
    m_Game->SetFrameEndHook([&frames](uint64_t frame) {
        frames.push_back(frame);
        g_Calls.push_back("hook");
    });
    a->m_OnUpdate = [this] { m_Game->ChangeState(new RecordingState("B")); };
    TakeCalls();
    const uint64_t first = m_Game->GetFrameCount();
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"A.Update", "hook", "A.Exit", "A.Cleanup", "A.Delete", "B.Init", "B.Enter"}),
              TakeCalls());
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"B.Update", "hook"}), TakeCalls());
    EXPECT_EQ((std::vector<uint64_t>{first, first + 1}), frames);

    // Clearing the hook with nullptr stops the calls, so the frame below adds nothing to frames.
    m_Game->SetFrameEndHook(nullptr);
    m_Game->Update();
    EXPECT_EQ(2u, frames.size());
}

// Only the top state, B, is updated, and the change swaps B for C while A stays below it.
TEST_F(GameManagerTest, ChangeReplacesOnlyTheTop)
{
    m_Game->PushState(new RecordingState("A"));
    m_Game->PushState(new RecordingState("B"));
    // The frame lets both pushes take effect before the log is cleared.
    m_Game->Update();
    TakeCalls();
    m_Game->ChangeState(new RecordingState("C"));
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"B.Update", "B.Exit", "B.Cleanup", "B.Delete", "C.Init", "C.Enter"}),
              TakeCalls());
    ASSERT_EQ(2u, m_Game->GetStateCount());
    EXPECT_EQ("C", m_Game->GetCurrentState()->GetName());
}

// Only quitting ends the game: pops never take the last state unless a state queued after them
// takes its place, and the frames go on being counted (a run with a frame limit ends).
TEST_F(GameManagerTest, PopsNeverEmptyTheStack)
{
    // Each case names the states under the requesting "Top", the requests that Top makes in its
    // Update, and the stack expected afterwards.
    const struct {
        const char* what;
        std::vector<const char*> below; // states under the one that requests, bottom first
        std::function<void(CGameManager&)> requests;
        std::vector<std::string> after; // the stack after the frame, bottom first
    } cases[] = {
        {"two pops over one state below",
         {"A"},
         [](CGameManager& g) {
             g.PopState();
             g.PopState();
         },
         {"A"}},
        {"three pops over one state below",
         {"A"},
         [](CGameManager& g) {
             g.PopState();
             g.PopState();
             g.PopState();
         },
         {"A"}},
        {"a pop of the only state", {}, [](CGameManager& g) { g.PopState(); }, {"Top"}},
        {"a pop, then a push that takes its place",
         {},
         [](CGameManager& g) {
             g.PopState();
             g.PushState(new RecordingState("New"));
         },
         {"New"}},
        {"two pops, then a push",
         {"A"},
         [](CGameManager& g) {
             g.PopState();
             g.PopState();
             g.PushState(new RecordingState("New"));
         },
         {"New"}},
        {"a pop, then a change",
         {},
         [](CGameManager& g) {
             g.PopState();
             g.ChangeState(new RecordingState("New"));
         },
         {"New"}},
    };
    // Per case: build the stack, run one frame so it settles, then give Top its requests and run
    // the frame that makes them. Then read the stack and empty it for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : c.below)
            m_Game->PushState(new RecordingState(name));
        auto* top = new RecordingState("Top");
        m_Game->PushState(top);
        m_Game->Update();
        // The requests are installed only after the settling frame, so they are made in exactly
        // one frame. The lambda holds c by reference, and c outlives the loop pass.
        top->m_OnUpdate = [this, &c] { c.requests(*m_Game); };
        m_Game->Update();
        std::vector<std::string> stack;
        // Reads the stack top-first by popping one state per frame. It stops at the last one,
        // because pops never remove it and the loop would never end.
        while (m_Game->GetStateCount() > 0) {
            stack.insert(stack.begin(), m_Game->GetCurrentState()->GetName());
            if (m_Game->GetStateCount() == 1)
                break;
            m_Game->PopState();
            m_Game->Update();
        }
        EXPECT_EQ(c.after, stack);
        const uint64_t frames = m_Game->GetFrameCount();
        // With one state left the game goes on: the frame is counted like any other.
        m_Game->Update();
        EXPECT_EQ(frames + 1, m_Game->GetFrameCount());
        // PopAllStates takes effect at once, with no frame between it and the count check, so the
        // next case starts on an empty stack.
        m_Game->PopAllStates();
        EXPECT_EQ(0u, m_Game->GetStateCount());
    }
}

// A plain RecordingState named "LevelEditorState" is enough, so the manager goes by the state's
// name. The top state is updated first, then the one below it.
TEST_F(GameManagerTest, LevelEditorOnTopUpdatesTheStateBelowToo)
{
    auto* play = new RecordingState("CPlayState");
    m_Game->PushState(play);
    m_Game->PushState(new RecordingState("LevelEditorState"));
    m_Game->Update();
    TakeCalls();
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"LevelEditorState.Update", "CPlayState.Update"}), TakeCalls());
}

// A screen laid over the world: while it is on top the world stands still.
class WorldHoldingState : public RecordingState {
public:
    using RecordingState::RecordingState;
    // The only change from RecordingState: while this state is on top, the world beneath it is not
    // stepped.
    bool HoldsWorldStill() const override { return true; }
};

// The body must be removed from the physics system before box goes out of scope at the end of the
// test.
TEST_F(GameManagerTest, AStateOnTopThatHoldsTheWorldStillStopsItsStepUntilItGoes)
{
    m_Game->PushState(new RecordingState("Play"));
    Vesk::CPhysicsSystem& physics = Vesk::CPhysicsSystem::GetInstance();
    auto box = std::make_unique<Vesk::CRigidBody>(CVector3D(1.0f, 1.0f, 1.0f), nullptr, 1.0f, false);
    ASSERT_TRUE(physics.AddRigidBody(box.get(), -1, -1));
    box->SetPosition(CVector3D(0.0f, 10.0f, 0.0f));
    box->SetLinearVelocity(CVector3D(0.0f, -5.0f, 0.0f)); // awake and falling
    for (int i = 0; i < 5; ++i)
        m_Game->Update();
    const float falling = box->GetPosition().y;
    EXPECT_LT(falling, 10.0f) << "the box falls under the state that runs the world";

    m_Game->PushState(new WorldHoldingState("Pause"));
    // This frame lets the push take effect, so held is read once the pause is on top.
    m_Game->Update();
    const float held = box->GetPosition().y;
    for (int i = 0; i < 30; ++i)
        m_Game->Update();
    EXPECT_EQ(held, box->GetPosition().y) << "nothing steps under the pause";
    TakeCalls();
    m_Game->Update();
    EXPECT_EQ(std::vector<std::string>{"Pause.Update"}, TakeCalls()) << "only the top state is updated";

    m_Game->PopState();
    // The pop takes effect at the end of this frame, so it is the next frame that steps the world
    // again.
    m_Game->Update();
    m_Game->Update();
    EXPECT_LT(box->GetPosition().y, held) << "the world goes on once it has gone";
    physics.RemoveRigidBody(box.get());
}

// Restart calls Exit then Enter on the same state after its Update. It calls neither Cleanup nor
// Init and deletes nothing, and the status goes back to StatusRun.
TEST_F(GameManagerTest, RestartCallsExitAndEnterOnTheSameState)
{
    m_Game->PushState(new RecordingState("A"));
    TakeCalls();
    m_Game->RequestRestart();
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"A.Update", "A.Exit", "A.Enter"}), TakeCalls());
    EXPECT_EQ(CGameManager::StatusRun, m_Game->GetStatus());
}

// A restart and a freeze in the same frame are both carried out: the restart calls still run, and
// the status ends up frozen.
TEST_F(GameManagerTest, RestartIsKeptWhenTheSameFrameFreezes)
{
    m_Game->PushState(new RecordingState("A"));
    m_Game->Update();
    TakeCalls();
    m_Game->RequestRestart();
    m_Game->SetFreezeTimer(0.05f);
    m_Game->Update();
    EXPECT_EQ((std::vector<std::string>{"A.Update", "A.Exit", "A.Enter"}), TakeCalls());
    EXPECT_EQ(CGameManager::StatusFrozen, m_Game->GetStatus());
}

TEST_F(GameManagerTest, QuitStatusAndFrameLimitPostTheQuitMessage)
{
    m_Game->PushState(new RecordingState("A"));
    // Clears any stale messages, so the checks below see only what these frames post.
    QuitPosted();
    m_Game->Update();
    EXPECT_FALSE(QuitPosted());
    m_Game->RequestQuit();
    m_Game->Update();
    EXPECT_TRUE(QuitPosted());

    // With the limit two frames ahead, the first frame does not post the quit message and the
    // second one does.
    m_Game->SetFrameLimit(m_Game->GetFrameCount() + 2);
    m_Game->Update();
    EXPECT_FALSE(QuitPosted());
    m_Game->Update();
    EXPECT_TRUE(QuitPosted());
}

TEST_F(GameManagerTest, ProfilerOverlayShowsTheRealFrameRateAlsoWhenFrozen)
{
    Vesk::CDebugOutputManager& debug = Vesk::CDebugOutputManager::GetInstance();
    m_Game->PushState(new RecordingState("A"));
    m_FrameTicks = 20; // 0.02 s per frame
    m_Game->Update();
    // With no measured duration the rate reads 0; from the next frame 0.02 s gives 1 / 0.02 = 50.
    EXPECT_EQ("FPS : 0", debug.GetLine(0)) << "the first frame has no measured duration";

    // The rate comes from the real frame length, so a frozen frame, whose step is 0, still reads
    // 50.
    m_Game->SetFreezeTimer(0.05f);
    m_Game->Update();
    ASSERT_EQ(CGameManager::StatusFrozen, m_Game->GetStatus());
    EXPECT_EQ("FPS : 50", debug.GetLine(0));
    const char* const names[] = {"FRAME_COLLISION", "FRAME_STATE_UPDATE", "FRAME_COLLISIONRES_PHYSICS",
                                 "FRAME_AUDIO",     "FRAME_RENDERING_3D", "FRAME_RENDERING_2D",
                                 "FRAME_OTHERS_1"};
    for (unsigned i = 0; i < 7; ++i) {
        const std::string& line = debug.GetLine(i + 1);
        ASSERT_EQ(std::string::npos, line.find("FRAME_UNKNOWN"));
        EXPECT_EQ(30u - std::string(names[i]).size(), line.find(names[i])) << line;
    }

    debug.SetLine("kept", 0);
    m_Game->SetProfilerShown(false);
    m_Game->Update();
    EXPECT_EQ("kept", debug.GetLine(0));
}

// Not a fixture test, so no start has run. A counter rate of 0 makes the timer step fail, and the
// log stops after the three steps before it.
TEST(GameManagerStartupTest, TimerFailureStopsStartupAfterTheProfilerStep)
{
    testsupport::ScratchDir dir;
    testsupport::WorkingDirectory workingDir;
    ASSERT_TRUE(workingDir.Enter(dir.Path()));
    CGameManager& game = CGameManager::GetInstance();
    game.SetCounter([] { return int64_t{0}; }, 0);
    EXPECT_FALSE(game.Init(10, 10, 500, 280, "Thrummock", false));
    EXPECT_EQ("Window Initialized\nMinidump Initialized\nProfiler Initialized\n",
              testsupport::ReadFile(dir.File("startup.log")));
}

// With drawing off, the frames still update the states, the 2D objects and the world. Only the
// picture is skipped, so the screenshot of frame 1 is never written.
TEST_F(GameManagerTest, FramesWithoutDrawingRunTheWorldAndTheTwoDObjectsButShowNothing)
{
    // A 2D object that counts its updates.
    struct CountingObject : Vesk::CDisplayObject2D {
        CountingObject() : CDisplayObject2D("counting") {}
        void Update(float dt) override
        {
            ++updates;
            CDisplayObject2D::Update(dt);
        }
        int updates = 0;
    };
    m_Game->PushState(new RecordingState("Play"));
    Vesk::CPhysicsSystem& physics = Vesk::CPhysicsSystem::GetInstance();
    auto box = std::make_unique<Vesk::CRigidBody>(CVector3D(1.0f, 1.0f, 1.0f), nullptr, 1.0f, false);
    ASSERT_TRUE(physics.AddRigidBody(box.get(), -1, -1));
    box->SetPosition(CVector3D(0.0f, 10.0f, 0.0f));
    box->SetLinearVelocity(CVector3D(0.0f, -5.0f, 0.0f));
    CountingObject object;
    // The object is removed again at the end, before it goes out of scope.
    Vesk::CDisplay2DSystem::GetInstance().AddObject(&object, 1);
    const std::string undrawn = m_Dir.File("undrawn.bmp"), drawn = m_Dir.File("drawn.bmp");
    m_Game->AddScreenshotAt(1, undrawn);
    m_Game->AddScreenshotAt(4, drawn);

    TakeCalls();
    m_Game->SetDrawing(false);
    for (int i = 0; i < 3; ++i)
        m_Game->Update();
    EXPECT_EQ(std::vector<std::string>(3, "Play.Update"), TakeCalls()) << "the state is updated in every frame";
    EXPECT_EQ(3, object.updates) << "the 2D objects advance";
    EXPECT_LT(box->GetPosition().y, 10.0f) << "the world steps";
    EXPECT_FALSE(testsupport::FileExists(undrawn)) << "no picture of a frame that was not drawn";

    // After two more frames, five in all, the screenshot of frame 4 is written, because drawing is
    // back on.
    m_Game->SetDrawing(true);
    m_Game->Update();
    m_Game->Update();
    EXPECT_EQ(5, object.updates);
    EXPECT_TRUE(testsupport::FileExists(drawn)) << "drawing again";
    Vesk::CDisplay2DSystem::GetInstance().RemoveObject(&object, 1);
    physics.RemoveRigidBody(box.get());
}

// Frames without drawing are a developer option of one run: the next start draws again.
TEST_F(GameManagerTest, ANewStartDrawsAgainAfterFramesWithoutDrawing)
{
    // The option is set and then the manager is stopped and started again, to show that a new
    // start does not keep it.
    m_Game->SetDrawing(false);
    m_Game->Shutdown();
    ASSERT_TRUE(m_Game->Init(10, 10, 500, 280, "Thrummock", false));
    m_Game->PushState(new RecordingState("Play"));
    const std::string shot = m_Dir.File("again.bmp");
    m_Game->AddScreenshotAt(1, shot);
    m_Game->Update();
    m_Game->Update();
    EXPECT_TRUE(testsupport::FileExists(shot));
}

// Drawing only the screenshots: the frames whose picture is saved are drawn, and so is every frame
// with an editor state on top (its developer panels take input through being drawn); the debug
// shapes queued in a frame that is not drawn do not pile up until the next drawn one.
TEST_F(GameManagerTest, DrawingOnlyScreenshotsDrawsTheSavedFramesAndTheEditorsFrames)
{
    // Static, so the callback, a lambda with no captures, can reach it. It is reset by hand
    // because a static keeps its value.
    static int draws;
    draws = 0;
    Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    renderer.SetPreSceneCallback([] { ++draws; });
    m_Game->PushState(new RecordingState("Play"));
    const std::string shot = m_Dir.File("shot.bmp");
    m_Game->AddScreenshotAt(2, shot);
    m_Game->SetDrawingScreenshotsOnly(true);

    // Frames 0 and 1 are not drawn, yet the lines and boxes queued in each are dropped by the end
    // of that frame.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.DrawLine(CVector3D(), CVector3D(1.0f, 0.0f, 0.0f), 255, 0, 0);
        renderer.DrawAABBOnTop(CAABB(CVector3D(), 1.0f, 1.0f, 1.0f), 255, 0, 0);
        m_Game->Update();
        EXPECT_TRUE(renderer.GetQueuedLines().empty()) << "frame " << frame;
        EXPECT_TRUE(renderer.GetQueuedLinesOnTop().empty()) << "frame " << frame;
    }
    EXPECT_EQ(0, draws);
    // The frame with the screenshot is drawn: one draw, and the file is written.
    m_Game->Update();
    EXPECT_EQ(1, draws) << "the screenshot's frame";
    EXPECT_TRUE(testsupport::FileExists(shot));

    // A change of state takes effect at the end of the frame.
    m_Game->ChangeState(new RecordingState("LevelEditorState"));
    // The change takes effect at the end of this undrawn Play frame, so the next frame, with the
    // editor on top, is drawn and the count reaches 2.
    m_Game->Update();
    m_Game->Update();
    EXPECT_EQ(2, draws) << "the level editor's frame";
    m_Game->ChangeState(new RecordingState("Play"));
    // The editor is still on top in this frame, so it is drawn and the count reaches 3. The change
    // back to Play takes effect at its end, and the frame after is not drawn.
    m_Game->Update();
    m_Game->Update();
    EXPECT_EQ(3, draws) << "the level editor's last frame, then none";
    renderer.SetPreSceneCallback(nullptr);
}
