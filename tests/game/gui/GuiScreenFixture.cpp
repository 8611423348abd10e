/*
 * Runs the game manager in a scratch directory for GUI screen tests and drives it one frame at a
 * time. SetUp copies the assets, enters that directory, installs the fake pad source, starts the
 * game with a fixed 1/60 s step, restarts audio on a recording output, and swaps the GUI callbacks
 * for ids 2, 3 and 5 for ones that log their id. TearDown puts the saved callbacks back before the
 * managers are reset. Each input helper turns its input into window messages or pad readings and
 * ends in Frame, which pumps them inside one input frame and then runs one game update. TakeCalls
 * and TakeHoverSounds hand over what was recorded since their previous call.
 */
#include "GuiScreenFixture.h"

#include "audio/CAudioSystem.h"
#include "devgui/IDevGUI.h"
#include "frame/CGameManager.h"
#include "game/gui/CGuiManager.h"
#include "input/CInputManager.h"
#include "render/CRenderer.h"
#include "window/CWindowSystem.h"

#include <cmath>

namespace guitest {

namespace {

// The ids of the test callbacks in the order they ran, shared by every fixture; SetUp clears it
// and TakeCalls empties it.
std::vector<int> g_Calls;

// One instantiation per id, so each is a plain function that fits a GuiCallback slot and still
// tells which slot ran.
template <int Id>
void Record()
{
    g_Calls.push_back(Id);
}

// The table entries the tests' buttons use, with what they held before.
struct Override {
    int id;
    Game::GuiCallback test, saved;
};
// saved is filled by SetUp from the GUI manager's table just before test is written into it, and
// TearDown writes it back.
Override g_Overrides[] = {{2, Record<2>, nullptr}, {3, Record<3>, nullptr}, {5, Record<5>, nullptr}};

// Only code and vk are set; the other fields keep win::Message's defaults.
win::Message Key(bool down, uint32_t vk)
{
    win::Message m;
    m.code = down ? win::WM_KEYDOWN : win::WM_KEYUP;
    m.vk = vk;
    return m;
}

} // namespace

void GuiScreenFixture::SetUp()
{
    // Screen files written by the tests land in this copy, and entering m_Dir lets the game open
    // its relative "assets/..." paths there.
    testsupport::CopyTree(testsupport::SourceDir() + "/bin/assets", m_Dir.File("assets"));
    // TakeHoverSounds counts plays by this file name.
    testsupport::WriteFile(m_Dir.File("mouse_over.wav"), "RIFF");
    ASSERT_TRUE(m_WorkingDir.Enter(m_Dir.Path()));
    pad::SetSource(&m_Pads);
    Vesk::CGameManager& game = Vesk::CGameManager::GetInstance();
    game.SetFixedTimeStep(1.0f / 60.0f);
    ASSERT_TRUE(game.Init(10, 10, 500, 280, "Thrummock", false));
    // Set only once Init has passed (a failed ASSERT returns from SetUp early), so TearDown resets
    // the managers only when they were started.
    m_Started = true;
    m_Sound = std::make_shared<sound::Recording>();
    Vesk::CAudioSystem& audio = Vesk::CAudioSystem::GetInstance();
    // The running audio system is shut down first so that Init can take the recording output.
    audio.Shutdown();
    ASSERT_TRUE(audio.Init(sound::CreateRecordingOutput(m_Sound)));
    audio.LoadSound("MouseOver", m_Dir.File("mouse_over.wav"), 0);
    for (Override& entry : g_Overrides) {
        Game::GuiCallback& slot = Game::CGuiManager::GetInstance().GetCallback(entry.id);
        entry.saved = slot;
        slot = entry.test;
    }
    g_Calls.clear();
}

void GuiScreenFixture::TearDown()
{
    // The callbacks go back before the managers are reset.
    for (const Override& entry : g_Overrides)
        Game::CGuiManager::GetInstance().GetCallback(entry.id) = entry.saved;
    if (m_Started)
        testsupport::ResetManagers();
    Vesk::CAudioSystem::GetInstance().Shutdown();
    // The fake pad belongs to the fixture, so the game stops reading it here.
    pad::SetSource(nullptr);
}

void GuiScreenFixture::WriteScreen(const std::string& file, const std::vector<Item>& items) const
{
    // For Item{"button", "ok", 0.2f, 0.5f, 3} the line reads <button name="ok" position="0.200000
    // 0.500000" ... callback_id="3"/>, since std::to_string writes six decimals.
    std::string xml = "<menu>\n";
    for (const Item& item : items) {
        xml += "  <" + item.tag + " name=\"" + item.name + "\" position=\"" + std::to_string(item.x) + " " +
               std::to_string(item.y) + "\" scale=\"1 1\" layer=\"1\" linear_enabled=\"0\" rotation_enabled=\"0\"" +
               " style_enabled=\"0\"";
        if (item.tag == "button")
            xml += " callback_id=\"" + std::to_string(item.callbackId) + "\"";
        xml += "/>\n";
    }
    testsupport::WriteFile(m_Dir.File("assets/scripts/gui/" + file + ".xml"), xml + "  <breaker/>\n</menu>\n");
}

TestScreen* GuiScreenFixture::Open(const std::string& file, Game::ScreenControls controls, int firstSelection)
{
    auto* screen = new TestScreen(file, std::move(controls), firstSelection);
    Vesk::CGameManager::GetInstance().PushState(screen);
    // The first frame enters the screen; hover sounds played while entering are drained so the
    // test counts only its own.
    Frame();
    TakeHoverSounds();
    return screen;
}

void GuiScreenFixture::Frame(const std::vector<win::Message>& messages)
{
    Vesk::CInputManager& input = Vesk::CInputManager::GetInstance();
    input.BeginFrame();
    // As the window's message pump begins a frame's input: the panels' too.
    Vesk::IDevGUI& gui = Vesk::IDevGUI::GetInstance();
    if (gui.IsInitialised())
        gui.BeginInputFrame();
    for (const win::Message& m : messages)
        Vesk::CWindowSystem::GetInstance().WndProc(m);
    input.EndFrame();
    // A failed update ends only this Frame call; the test continues and gtest records the failure.
    ASSERT_TRUE(Vesk::CGameManager::GetInstance().Update());
}

void GuiScreenFixture::TapKeys(const std::vector<uint32_t>& keys)
{
    std::vector<win::Message> down, up;
    // All the keys go down together in the first frame and up together in the second.
    for (uint32_t key : keys) {
        down.push_back(Key(true, key));
        up.push_back(Key(false, key));
    }
    Frame(down);
    Frame(up);
}

void GuiScreenFixture::TapPad(uint16_t buttons, int16_t leftX, int16_t leftY)
{
    pad::Gamepad reading;
    reading.buttons = buttons;
    reading.thumbLX = leftX;
    reading.thumbLY = leftY;
    m_Pads.SetGamepad(0, reading);
    Frame();
    m_Pads.SetGamepad(0, pad::Gamepad{});
    Frame();
}

void GuiScreenFixture::ClientPoint(float x, float y, int& clientX, int& clientY)
{
    const Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
    const Vesk::CWindowSystem& window = Vesk::CWindowSystem::GetInstance();
    const Vesk::ViewportRect viewport = renderer.GetViewportRect();
    const float px = float(viewport.x) + x * float(viewport.width);
    const float py = float(viewport.y) + y * float(viewport.height);
    // With a 640x360 viewport at 0,0, a 640x360 screen and a 500x280 client area, x = 0.5 gives px
    // = 320 and clientX = round(320 x 500 / 640) = 250.
    clientX = int(std::lround(px * float(window.GetClientWidth()) / float(renderer.GetScreenWidth())));
    clientY = int(std::lround(py * float(window.GetClientHeight()) / float(renderer.GetScreenHeight())));
}

void GuiScreenFixture::MoveMouse(float x, float y)
{
    int clientX = 0, clientY = 0;
    ClientPoint(x, y, clientX, clientY);
    MoveMouseTo(clientX, clientY);
}

void GuiScreenFixture::MoveMouseTo(int clientX, int clientY)
{
    m_MouseX = clientX;
    m_MouseY = clientY;
    win::Message move;
    move.code = win::WM_MOUSEMOVE;
    move.x = m_MouseX;
    move.y = m_MouseY;
    Frame({move});
}

void GuiScreenFixture::Click()
{
    win::Message m;
    m.x = m_MouseX;
    m.y = m_MouseY;
    m.code = win::WM_LBUTTONDOWN;
    Frame({m});
    m.code = win::WM_LBUTTONUP;
    Frame({m});
    m.code = win::WM_MOUSEMOVE;
    // Only the message moves; m_MouseX stays, so the next Click lands on the old point.
    m.x += 1;
    Frame({m});
    Frame();
    Frame();
}

std::vector<int> GuiScreenFixture::TakeCalls()
{
    std::vector<int> calls;
    calls.swap(g_Calls);
    return calls;
}

int GuiScreenFixture::TakeHoverSounds()
{
    int count = 0;
    // m_SeenPlays survives between calls, so each play is counted at most once.
    for (; m_SeenPlays < m_Sound->plays.size(); ++m_SeenPlays)
        count += m_Sound->plays[m_SeenPlays].path.find("mouse_over.wav") != std::string::npos;
    return count;
}

} // namespace guitest
