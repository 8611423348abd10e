/*
 * Wraps an SDL window behind a window-style interface. Create takes a video reference, turns the
 * description's style bits into SDL flags and tries an OpenGL window before a plain one. The
 * window is made hidden and is shown only after any switch to full screen. Each window that Create
 * returns holds one video reference, and its destructor gives it back. The other methods forward
 * to SDL on the stored handle.
 */
#include "platform/win/Window.h"

#include "platform/win/Video.h"

#include <SDL.h>

#include <algorithm>

namespace win {

namespace {

std::string& LastErrorText()
{
    // One text is shared by all windows; each failed Create overwrites it, and a successful one
    // leaves it as it was.
    static std::string text;
    return text;
}

} // namespace

const std::string& Window::LastError() { return LastErrorText(); }

std::unique_ptr<Window> Window::Create(const WindowDesc& desc)
{
    if (!AcquireVideo()) {
        LastErrorText() = std::string("no video driver: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // Only WS_POPUP and WS_VISIBLE of the style are acted on; the whole style is only stored.
    if (desc.style & WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    if (desc.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // A full-screen window lets SDL place it; sizes below 1 are raised to 1, so 0 by 0 becomes 1
    // by 1.
    const int x = desc.fullscreen ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : desc.x;
    const int y = desc.fullscreen ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : desc.y;
    const int width = std::max(desc.width, 1);
    const int height = std::max(desc.height, 1);

    SDL_Window* handle = SDL_CreateWindow(desc.title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    // KeepLoadedLibraries runs only when the OpenGL window was made; otherwise a window without
    // OpenGL is tried.
    if (handle)
        KeepLoadedLibraries();
    else
        handle = SDL_CreateWindow(desc.title.c_str(), x, y, width, height, flags);
    if (!handle) {
        LastErrorText() = SDL_GetError();
        // The video reference taken above is given back, since no window will hold it.
        ReleaseVideo();
        return nullptr;
    }

    std::unique_ptr<Window> window(new Window());
    window->m_Window = handle;
    window->m_Style = desc.style;
    window->m_Title = desc.title;
    if (desc.fullscreen)
        window->SetFullscreen(true, width, height);
    if (desc.style & WS_VISIBLE)
        window->Show(ShowCommand::Show);
    return window;
}

Window::~Window()
{
    SDL_DestroyWindow(m_Window);
    ReleaseVideo();
}

void Window::SetStyle(uint32_t style)
{
    m_Style = style;
    SDL_SetWindowBordered(m_Window, (style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
}

void Window::SetTopmost(bool topmost) { SDL_SetWindowAlwaysOnTop(m_Window, topmost ? SDL_TRUE : SDL_FALSE); }

void Window::SetPlacement(int x, int y, int clientWidth, int clientHeight)
{
    SDL_SetWindowPosition(m_Window, x, y);
    SDL_SetWindowSize(m_Window, std::max(clientWidth, 1), std::max(clientHeight, 1));
}

void Window::Show(ShowCommand command)
{
    switch (command) {
    case ShowCommand::Hide: SDL_HideWindow(m_Window); break;
    case ShowCommand::Show: SDL_ShowWindow(m_Window); break;
    case ShowCommand::Default:
    // Default and Restore behave the same: shown, restored if minimised, and raised.
    case ShowCommand::Restore:
        SDL_ShowWindow(m_Window);
        if (IsMinimized())
            SDL_RestoreWindow(m_Window);
        SDL_RaiseWindow(m_Window);
        break;
    case ShowCommand::Maximize:
        SDL_ShowWindow(m_Window);
        // A full-screen window already covers the display; maximising it upsets some window managers.
        if (!IsFullscreen())
            SDL_MaximizeWindow(m_Window);
        SDL_RaiseWindow(m_Window);
        break;
    case ShowCommand::Minimize: SDL_MinimizeWindow(m_Window); break;
    }
}

void Window::SetFullscreen(bool fullscreen, int width, int height)
{
    if (!fullscreen) {
        SDL_SetWindowFullscreen(m_Window, 0);
        return;
    }
    SDL_SetWindowSize(m_Window, std::max(width, 1), std::max(height, 1));
    // Exclusive full screen at the display's mode closest to the size; the desktop otherwise.
    SDL_DisplayMode wanted = {};
    wanted.w = width;
    wanted.h = height;
    // SDL picks the display mode closest to the wanted width and height; when exclusive full
    // screen fails, desktop full screen is used.
    SDL_SetWindowDisplayMode(m_Window, &wanted);
    if (SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The desktop full-screen flag includes this bit, so both kinds of full screen count.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0; }

Rect Window::GetWindowRect() const
{
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m_Window, &x, &y);
    SDL_GetWindowSize(m_Window, &width, &height);
    const BorderSizes borders = GetBorderSizes();
    // Example: client area at (100, 50), 800 by 600, top border 30 and the other borders 1 give
    // 99, 20, 901, 651.
    return Rect{x - borders.left, y - borders.top, x + width + borders.right, y + height + borders.bottom};
}

void Window::GetClientSize(int& width, int& height) const { SDL_GetWindowSize(m_Window, &width, &height); }

BorderSizes Window::GetBorderSizes() const
{
    BorderSizes borders;
    // When SDL cannot report the borders, they are taken as zero, so GetWindowRect gives the
    // client area.
    if (SDL_GetWindowBordersSize(m_Window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
        return BorderSizes{};
    return borders;
}

void Window::SetTitle(const std::string& title)
{
    m_Title = title;
    SDL_SetWindowTitle(m_Window, title.c_str());
}

void Window::SetCursorPos(int x, int y) { SDL_WarpMouseInWindow(m_Window, x, y); }

// SDL's cursor visibility is global, not per window, so this affects every window.
void Window::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

uint32_t Window::GetId() const { return SDL_GetWindowID(m_Window); }

} // namespace win
