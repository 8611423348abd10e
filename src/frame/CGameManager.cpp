/*
 * Drives the game's lifetime. Init opens a startup log and starts an ordered table of manager
 * steps, Run pumps window messages, and the window hooks run Update once a frame. Update times the
 * frame and applies freezing or slow motion. It then steps physics, the states, triggers,
 * animations, the camera and audio, and either draws or skips drawing. Last, it applies queued
 * state-stack requests, restarts and quitting. States live on a stack of raw pointers that the
 * manager deletes when they leave it. Push, Pop and Change calls made while states exist are
 * queued until after the frame. Shutdown pops every state, stops the managers and resets every
 * option so Init can run again.
 */
#include "frame/CGameManager.h"

#include "audio/CAudioSystem.h"
#include "core/CFrameClock.h"
#include "core/Log.h"
#include "debug/CDebugOutputManager.h"
#include "devgui/IDevGUI.h"
#include "frame/CMiniDumper.h"
#include "input/CInputManager.h"
#include "math/Random.h"
#include "particles/CParticleSystem.h"
#include "physics/CPhysicsSystem.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Timer.h"
#include "profiler/CFrameProfiler.h"
#include "profiler/ProfileOverlay.h"
#include "render/CCameraManager.h"
#include "render/CRenderer.h"
#include "resources/CResourceManager.h"
#include "scene/CRenderVisitor.h"
#include "scene/CSceneGraph.h"
#include "triggers/CTriggerManager.h"
#include "ui2d/CDisplay2DSystem.h"
#include "window/CWindowSystem.h"

#include <algorithm>
#include <cfloat>

namespace Vesk {

namespace {

// A freeze timer above 0.1 s gives slow motion; a positive timer at or below it freezes the world.
constexpr float kSlowMotionThreshold = 0.1f;
constexpr float kSlowMotionFactor = 0.05f;
// Caps the step handed to the world, after slow motion is applied.
constexpr float kMaxTimeStep = 0.04f;
// Fixed physics substep: a 0.04 s step gives int(0.04 * 60 + 0.5) = 2 substeps.
constexpr float kPhysicsStep = 1.0f / 60.0f;

const char* const kLevelEditorState = "LevelEditorState";

// A start-up step over one manager's Init and Shutdown: logs the line on success, otherwise shows
// the manager's message.
template <typename Manager>
ManagerStep ManagerInitStep(CGameManager& game, Manager& manager, const char* line)
{
    // The start lambda captures game and manager by reference, so both must outlive the table.
    return {line,
            [&game, &manager, line] {
                if (!manager.Init()) {
                    game.ShowError(manager.GetErrorMessage());
                    return false;
                }
                game.LogStep(line);
                return true;
            },
            [&manager] { manager.Shutdown(); }};
}

} // namespace

CGameManager::CGameManager() = default;

CGameManager::~CGameManager() = default;

void CGameManager::LogStep(const char* line)
{
    // Flushing after each line keeps every finished step in the file, even if the process ends
    // during a later one.
    m_StartupLog << line << "\n";
    m_StartupLog.flush();
}

void CGameManager::SetCounter(std::function<int64_t()> counter, int64_t frequency)
{
    // Takes effect only if set before Init's timer step, which reads the frequency once.
    m_Counter = std::move(counter);
    m_CounterFrequency = frequency;
}

float CGameManager::GetFrameDuration() const
{
    // A fixed step overrides the measured one; before the timer exists, the duration is 0.
    if (m_FixedTimeStep > 0.0f)
        return m_FixedTimeStep;
    return m_Timer ? m_Timer->lastFrameDuration : 0.0f;
}

int64_t CGameManager::ReadCounter() const { return m_Counter ? m_Counter() : win::QueryPerformanceCounter(); }

bool CGameManager::Init(int x, int y, int width, int height, const std::string& title, bool fullscreen)
{
    // Closing and clearing the error flags lets a repeated Init truncate and reopen the log
    // cleanly.
    m_StartupLog.close();
    m_StartupLog.clear();
    m_StartupLog.open("startup.log", std::ios::out | std::ios::trunc);
    m_Managers = MakeManagerTable(x, y, width, height, title, fullscreen);
    if (!m_Managers.Start())
        return false;
    // The window is shown only after every step has started.
    if (win::Window* window = CWindowSystem::GetInstance().GetWindow()) {
        window->Show(win::ShowCommand::Default);
    }
    SeedRandomFromClock();
    return true;
}

void CGameManager::InstallWindowHooks()
{
    WindowHooks hooks;
    // Input starts its frame before the GUI releases held-back keys, and only once the GUI is up.
    hooks.beginFrame = [] {
        CInputManager::GetInstance().BeginFrame();
        IDevGUI& gui = IDevGUI::GetInstance();
        if (gui.IsInitialised())
            gui.BeginInputFrame();
    };
    hooks.endFrame = [] { CInputManager::GetInstance().EndFrame(); };
    hooks.runFrame = [this] { Update(); };
    // Messages reach the GUI first, and only once it is initialised; true keeps the message from
    // the game.
    hooks.takeMessage = [](const win::Message& message) {
        IDevGUI& gui = IDevGUI::GetInstance();
        return gui.IsInitialised() && gui.HandleMessage(message);
    };
    // The renderer may choose another size; the size it actually uses is written back through the
    // references.
    hooks.resizeBackBuffer = [](int& width, int& height, bool windowed) {
        CRenderer& renderer = CRenderer::GetInstance();
        renderer.SetBackBufferSize(width, height, windowed);
        width = renderer.GetScreenWidth();
        height = renderer.GetScreenHeight();
    };
    // Device-restore messages can arrive before the renderer step has run, hence the check.
    hooks.restoreDevice = [] {
        CRenderer& renderer = CRenderer::GetInstance();
        if (renderer.IsInitialised())
            renderer.ResetDevice();
    };
    CWindowSystem::GetInstance().SetHooks(std::move(hooks));
}

CManagerTable CGameManager::MakeManagerTable(int x, int y, int width, int height, const std::string& title,
                                             bool fullscreen)
{
    CWindowSystem& windowSystem = CWindowSystem::GetInstance();
    ManagerStep window{"Window Initialized",
                       [this, x, y, width, height, title, fullscreen, &windowSystem] {
                           // Hooks go in before the window exists so that messages sent during
                           // creation already find them.
                           InstallWindowHooks();
                           if (!windowSystem.CreateMainWindow(x, y, width, height, title, fullscreen)) {
                               ShowError(windowSystem.GetErrorMessage());
                               return false;
                           }
                           LogStep("Window Initialized");
                           return true;
                       },
                       [&windowSystem] { windowSystem.DestroyMainWindow(); }};
    // Without a stop, nothing undoes the installation at shutdown.
    ManagerStep minidump{"Minidump Initialized",
                         [this] {
                             CMiniDumper::Install();
                             LogStep("Minidump Initialized");
                             return true;
                         },
                         nullptr};
    ManagerStep profiler{"Profiler Initialized",
                         [this] {
                             CFrameProfiler::GetInstance().Init();
                             LogStep("Profiler Initialized");
                             return true;
                         },
                         [] { CFrameProfiler::GetInstance().Shutdown(); }};
    ManagerStep timer{"Timer Initialized",
                      [this] {
                          // A counter installed by SetCounter brings its own frequency; otherwise
                          // the system's is used.
                          const int64_t frequency = m_Counter ? m_CounterFrequency : win::QueryPerformanceFrequency();
                          if (frequency <= 0) {
                              ShowError("CGameManager:: Unable to initialize timer");
                              return false;
                          }
                          m_Timer = std::make_unique<FrameTimer>();
                          // For example, 10,000,000 ticks per second gives 1e-7 seconds per tick.
                          m_Timer->secondsPerTick = 1.0 / static_cast<double>(frequency);
                          LogStep("Timer Initialized");
                          return true;
                      },
                      [this] { m_Timer.reset(); }};
    ManagerStep input{"Input",
                      [] {
                          CInputManager::GetInstance().Init();
                          return true;
                      },
                      [] { CInputManager::GetInstance().Shutdown(); }};
    // Placed after the window and the renderer because its Init reads the renderer's device state
    // and the window's client size.
    ManagerStep devGui{"DevGUI Component Initialized",
                       [this, &windowSystem] {
                           IDevGUI::GetInstance().Init();
                           IDevGUI::GetInstance().WindowSize(windowSystem.GetClientWidth(),
                                                             windowSystem.GetClientHeight());
                           LogStep("DevGUI Component Initialized");
                           return true;
                       },
                       [] { IDevGUI::GetInstance().Terminate(); }};
    ManagerStep triggers{"Triggers",
                         [] {
                             CTriggerManager::GetInstance().Init();
                             return true;
                         },
                         [] { CTriggerManager::GetInstance().Shutdown(); }};
    // Steps run in this order, so each manager can rely on the ones listed before it.
    return CManagerTable(
        {window, minidump, profiler, timer, input,
         ManagerInitStep(*this, CCameraManager::GetInstance(), "Camera Manager Initialized"),
         ManagerInitStep(*this, CRenderer::GetInstance(), "Renderer Initialized"),
         ManagerInitStep(*this, CPhysicsSystem::GetInstance(), "Physics Initialized"), devGui,
         ManagerInitStep(*this, CResourceManager::GetInstance(), "Resource Manager Initialized"),
         ManagerInitStep(*this, CDebugOutputManager::GetInstance(), "Debug Output Manager Initialized"),
         ManagerInitStep(*this, CDisplay2DSystem::GetInstance(), "CDisplay2D System Initialized"),
         ManagerInitStep(*this, CParticleSystem::GetInstance(), "CParticle System Initialized"),
         ManagerInitStep(*this, CAudioSystem::GetInstance(), "Audio System Initialized"), triggers,
         ManagerInitStep(*this, CSceneGraph::GetInstance(), "SceneGraph Initialized")});
}

// Frames run inside the pump through the runFrame hook.
void CGameManager::Run() { CWindowSystem::GetInstance().PumpMessages(); }

void CGameManager::ShowError(const std::string& text) const
{
    // Before the window step succeeds, the window may be null.
    win::MessageBox(CWindowSystem::GetInstance().GetWindow(), text, "Error");
}

bool CGameManager::TopIsLevelEditor() const
{
    return !m_States.empty() && m_States.back()->GetName() == kLevelEditorState;
}

bool CGameManager::TopIsEditorState() const
{
    if (m_States.empty())
        return false;
    const std::string& name = m_States.back()->GetName();
    return name == kLevelEditorState || name == "AnimEditorState" || name == "ModelEditorState";
}

float CGameManager::SlowMotionFactor() const { return m_FreezeTimer > kSlowMotionThreshold ? kSlowMotionFactor : 1.0f; }

// Trace: a timer of 0.5 and a 0.016 s frame leaves 0.484, so dt = 0.0008. At 0.09 the status
// becomes frozen and dt = 0. Once the timer reaches 0, the status returns to run.
float CGameManager::TakeTimeStep(float frameSeconds)
{
    m_FreezeTimer = std::max(m_FreezeTimer - frameSeconds, 0.0f);
    float dt = frameSeconds * SlowMotionFactor();
    const bool slowMotion = m_FreezeTimer > kSlowMotionThreshold;
    if (!slowMotion && m_FreezeTimer > FLT_MIN) {
        // Freezing must not swallow a restart or quit requested just before this frame.
        m_RestartPending = m_RestartPending || m_Status == StatusRestart;
        m_QuitPending = m_QuitPending || m_Status == StatusQuit;
        m_Status = StatusFrozen;
    } else if (!slowMotion && m_Status == StatusFrozen) {
        m_Status = StatusRun;
    }
    if (m_Status == StatusFrozen)
        dt = 0.0f;
    return dt;
}

bool CGameManager::Update()
{
    CFrameProfiler& profiler = CFrameProfiler::GetInstance();
    profiler.BeginFrame();
    // With no state or no timer the frame does nothing, so a state must be pushed before frames
    // count.
    if (m_States.empty() || !m_Timer)
        return true;

    m_Timer->frameStart = ReadCounter();
    // The measured duration is that of the previous frame.
    const float frameSeconds = GetFrameDuration();
    float dt = TakeTimeStep(frameSeconds);

    // The overlay's rate is that of real frames, also in slow motion and frozen frames.
    if (m_ShowProfiler)
        DrawProfile(frameSeconds);
    else
        CDebugOutputManager::GetInstance().ClearLines();

    dt = std::min(dt, kMaxTimeStep);
    // Publishes the capped world step and the uncapped scaled step.
    CFrameClock::GetInstance().SetSteps(dt, frameSeconds * SlowMotionFactor());
    // The top state decides whether the world steps in this frame (it is decided before the
    // update, which may queue requests but changes the stack only after the frame).
    const bool worldSteps = !m_States.back()->HoldsWorldStill();

    {
        CProfileScope section(FRAME_COLLISION);
        if (worldSteps)
            CPhysicsSystem::GetInstance().ProcessCollisions();
    }
    {
        CProfileScope section(FRAME_STATE_UPDATE);
        m_States.back()->Update(dt);
        // In the level editor, the state beneath it updates too, with the same dt.
        if (TopIsLevelEditor() && m_States.size() > 1)
            m_States[m_States.size() - 2]->Update(dt);
        if (worldSteps)
            CTriggerManager::GetInstance().Update(dt);
    }
    {
        CProfileScope section(FRAME_COLLISIONRES_PHYSICS);
        if (worldSteps)
            CPhysicsSystem::GetInstance().StepSimulation(dt, static_cast<int>(dt / kPhysicsStep + 0.5f), kPhysicsStep);
    }
    // Animations advance with the simulation, once a frame, whether their nodes get drawn or not.
    if (worldSteps)
        CSceneGraph::GetInstance().AdvanceAnimations(dt);
    // The camera updates even while the world is held still, with the same dt.
    if (CCamera* camera = CCameraManager::GetInstance().GetCurrentCamera())
        camera->Update(dt);
    {
        CProfileScope section(FRAME_AUDIO);
        CAudioSystem::GetInstance().Update();
    }

    // The developer panels of an editor state take their input through being drawn: such frames
    // are drawn also when only screenshots would be.
    if (m_Drawing && (!m_DrawingScreenshotsOnly || SavesScreenshot() || TopIsEditorState()))
        Draw(dt);
    else {
        // Debug shapes queued this frame are discarded rather than left to pile up, and 2D
        // displays still advance.
        CRenderer::GetInstance().DiscardDebugShapes();
        CDisplay2DSystem::GetInstance().Advance(dt);
    }

    m_Timer->frameEnd = ReadCounter();
    // For example, 160,000 ticks at 1e-7 s per tick give 0.016 s, which the next frame reads.
    m_Timer->lastFrameDuration =
        static_cast<float>(static_cast<double>(m_Timer->frameEnd - m_Timer->frameStart) * m_Timer->secondsPerTick);
    if (m_FrameEndHook)
        m_FrameEndHook(m_FrameCount);

    // Queued stack changes run only now, so no state is swapped in the middle of a frame.
    RunRequests();

    // A restart re-enters the top state after the requests have run, so it applies to the new top.
    if ((m_Status == StatusRestart || m_RestartPending) && !m_States.empty()) {
        m_States.back()->Exit();
        m_States.back()->Enter();
    }
    if (m_Status == StatusRestart)
        m_Status = StatusRun;
    m_RestartPending = false;

    ++m_FrameCount;
    // Publishes the new index; IDevGUI::PanelsShown compares its drawn frame plus one against it.
    CFrameClock::GetInstance().SetFrameIndex(m_FrameCount);
    // A limit of 0 means no limit; with 100, quitting is posted once the 100th frame ends.
    const bool frameLimitReached = m_FrameLimit != 0 && m_FrameCount == m_FrameLimit;
    if (m_Status == StatusQuit || m_QuitPending || frameLimitReached) {
        win::PostQuitMessage(0);
        if (m_Status == StatusQuit)
            m_Status = StatusRun;
        m_QuitPending = false;
    }
    profiler.EndFrame();
    return true;
}

void CGameManager::Draw(float dt)
{
    CRenderer& renderer = CRenderer::GetInstance();
    CSceneGraph& scene = CSceneGraph::GetInstance();
    {
        CProfileScope section(FRAME_RENDERING_3D);
        // Device loss is handled before anything is drawn this frame.
        renderer.HandleDeviceLost();
        scene.CullAndRender();
        if (CRenderer::PreSceneCallback preScene = renderer.GetPreSceneCallback())
            preScene();
        // Scene calls are made only when a device exists.
        if (renderer.HasDevice()) {
            renderer.SetDefaultRenderStates();
            renderer.ClearViewport();
            renderer.BeginScene();
        }
        if (CRenderVisitor* visitor = scene.GetRenderVisitor())
            visitor->RenderLateBuckets();
        if (scene.GetPostDrawHook())
            scene.GetPostDrawHook()();
        // The visitor is dropped only after its late buckets and the post-draw hook have used it.
        scene.DeleteRenderVisitor();
        CParticleSystem::GetInstance().Render();
        renderer.RenderDebugLines();
        renderer.RenderDebugQuads();
    }
    {
        CProfileScope section(FRAME_RENDERING_2D);
        renderer.Begin2D();
        CDisplay2DSystem::GetInstance().Render(dt);
    }
    {
        CProfileScope section(FRAME_OTHERS_1);
        // Debug text and the editor panels draw over the 2D layer.
        CDebugOutputManager::GetInstance().Render();
        if (TopIsEditorState())
            IDevGUI::GetInstance().Draw();
        // The scene ends before screenshots are saved, so they hold the finished frame; Present
        // comes after them.
        renderer.EndScene();
        if (!m_ScreenshotPath.empty() && IsLastFrame() && !renderer.SaveScreenshot(m_ScreenshotPath))
            LogLine("CGameManager: cannot save the screenshot " + m_ScreenshotPath);
        const auto timed = m_TimedScreenshots.find(m_FrameCount);
        if (timed != m_TimedScreenshots.end() && !renderer.SaveScreenshot(timed->second))
            LogLine("CGameManager: cannot save the screenshot " + timed->second);
        renderer.Present();
    }
}

bool CGameManager::SavesScreenshot() const
{
    // Matches the screenshot conditions in Draw, so Update draws every frame that saves one.
    return (!m_ScreenshotPath.empty() && IsLastFrame()) || m_TimedScreenshots.count(m_FrameCount) != 0;
}

void CGameManager::DrawProfile(float dt)
{
    CDebugOutputManager& debug = CDebugOutputManager::GetInstance();
    const CFrameProfiler& profiler = CFrameProfiler::GetInstance();
    // Slot 0 holds the rate line, and the sections follow from slot 1.
    debug.SetLine(FormatFpsLine(dt), 0);
    for (int i = 0; i < FRAME_SECTION_COUNT; ++i)
        debug.SetLine(FormatSectionLine(i, profiler.GetShare(i)), static_cast<unsigned>(i + 1));
}

void CGameManager::PushState(IGameState* state)
{
    // The first state is pushed at once, so Update has a state to run.
    if (m_States.empty())
        DoPush(state);
    else
        m_Requests.push_back({Request::Push, state});
}

// Always queued, even on an empty stack.
void CGameManager::PopState() { m_Requests.push_back({Request::Pop, nullptr}); }

void CGameManager::ChangeState(IGameState* state)
{
    if (m_States.empty())
        DoChange(state);
    else
        m_Requests.push_back({Request::Change, state});
}

IGameState* CGameManager::GetCurrentState() const { return m_States.empty() ? nullptr : m_States.back(); }

// The requests run in order. Only quitting ends the game: a pop that would leave the stack empty
// is refused unless a state queued after it takes the last one's place.
void CGameManager::RunRequests()
{
    // True when a later push or change in the queue carries a state, e.g. Pop then Change(B) on
    // one state: the pop runs and B replaces it.
    const auto stateQueued = [this] {
        return std::any_of(m_Requests.begin(), m_Requests.end(),
                           [](const Request& request) { return request.kind != Request::Pop && request.state; });
    };
    while (!m_Requests.empty()) {
        // Copied before removal, so a state's Init or Enter may queue new requests; the loop runs
        // those too.
        Request request = m_Requests.front();
        m_Requests.pop_front();
        switch (request.kind) {
        case Request::Change: DoChange(request.state); break;
        case Request::Push: DoPush(request.state); break;
        case Request::Pop:
            if (m_States.size() == 1 && !stateQueued())
                LogLine("CGameManager: the last state is kept; only quitting empties the state stack");
            else
                DoPop();
            break;
        }
    }
}

void CGameManager::DoPush(IGameState* state)
{
    if (!state)
        return;
    // The state beneath is paused before the new one enters.
    if (!m_States.empty())
        m_States.back()->Pause();
    m_States.push_back(state);
    state->Init();
    state->Enter();
}

void CGameManager::DoPop()
{
    if (m_States.empty())
        return;
    // The popped state is deleted when this scope ends, after its Exit and Cleanup.
    std::unique_ptr<IGameState> top = TakeTop();
    if (!m_States.empty())
        m_States.back()->Resume();
}

void CGameManager::DoChange(IGameState* state)
{
    if (!state)
        return;
    // The replaced state is deleted; the states below it are neither resumed nor paused.
    if (!m_States.empty())
        TakeTop();
    CSceneGraph& scene = CSceneGraph::GetInstance();
    // The scene graph is shut down and reset between the old state and the new one.
    scene.Shutdown();
    scene.Reset();
    m_States.push_back(state);
    state->Init();
    state->Enter();
}

std::unique_ptr<IGameState> CGameManager::TakeTop()
{
    std::unique_ptr<IGameState> top(m_States.back());
    // Exit, then Cleanup, then removal; the returned pointer owns the state.
    top->Exit();
    top->Cleanup();
    m_States.pop_back();
    return top;
}

void CGameManager::PopAllStates()
{
    while (!m_States.empty())
        TakeTop();
    // Queued states never entered the stack, so they are deleted here; a pop's null pointer is
    // harmless to delete.
    for (const Request& request : m_Requests)
        delete request.state;
    m_Requests.clear();
}

void CGameManager::Shutdown()
{
    PopAllStates();
    // Also before any Init: the table's stops are harmless on managers that are not up.
    if (m_Managers.GetSteps().empty())
        m_Managers = MakeManagerTable(0, 0, 0, 0, std::string(), false);
    m_Managers.Stop();
    // The window went last. The next Init starts as the first did: no frame counted, no developer
    // option, no request.
    m_Counter = nullptr;
    m_CounterFrequency = 0;
    m_FixedTimeStep = 0.0f;
    m_FrameLimit = 0;
    m_ScreenshotPath.clear();
    m_TimedScreenshots.clear();
    m_Drawing = true;
    m_DrawingScreenshotsOnly = false;
    m_FrameEndHook = nullptr;
    m_FrameCount = 0;
    CFrameClock::GetInstance().SetFrameIndex(0);
    CFrameClock::GetInstance().SetSteps(0.0f, 0.0f);
    m_RestartPending = false;
    m_QuitPending = false;
    m_Status = StatusRun;
    m_FreezeTimer = 0.0f;
    // The profile overlay is shown again by default.
    m_ShowProfiler = true;
}

} // namespace Vesk
