// The input script of an editor run, written frame by frame with mouse and key events, and the
// opening both editor runs share: the editor opened over the level and its ground raised and
// painted with the terrain brush; and what their checks read back of a saved level file and
// look for in their pictures.
#pragma once

#include "ProgramRunner.h"

#include "core/CXmlDocument.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace e2e {

// The attribute of the level file's element with that attribute value ("" when there is none).
inline std::string LevelAttribute(const std::string& path, const std::string& key, const std::string& value,
                                  const std::string& attribute)
{
    Vesk::CXmlDocument level;
    if (!level.Load(path))
        return "";
    for (Vesk::CXmlElement e = level.GetRoot().FirstChildElement(); e != nullptr; ++e) {
        const char* v = e.GetAttribute(key);
        const char* a = e.GetAttribute(attribute);
        if (v && value == v)
            return a ? a : "";
    }
    return "";
}

class EditorScript {
public:
    void At(int frame, const std::string& event) { m_Text << frame << " " << event << "\n"; }
    void Tap(int frame, const std::string& key) { m_Text << e2e::Tap(frame, key.c_str(), 1); }
    void CtrlTap(int frame, const std::string& key)
    {
        At(frame, "key down CONTROL");
        Tap(frame + 1, key);
        At(frame + 2, "key up CONTROL");
    }
    // Press at (x0, y0), move in steps to (x1, y1), let go there; returns the next free frame.
    int Drag(int frame, const std::string& button, int x0, int y0, int x1, int y1, int steps)
    {
        At(frame, "mouse move " + Point(x0, y0));
        At(frame + 1, "mouse down " + button + " " + Point(x0, y0));
        for (int i = 1; i <= steps; ++i)
            At(frame + 1 + i, "mouse move " + Point(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
        At(frame + 2 + steps, "mouse up " + button + " " + Point(x1, y1));
        return frame + 3 + steps;
    }
    int Click(int frame, int x, int y) { return Drag(frame, "left", x, y, x, y, 0); }
    // Three clicks drawing a box: its corner, the opposite corner (the pointer moving there in
    // four steps), then its top, the pointer moving up by `rise` pixels.
    void Box(int frame, int x0, int y0, int x1, int y1, int rise)
    {
        Click(frame, x0, y0);
        for (int i = 1; i <= 4; ++i)
            At(frame + 3 + i, "mouse move " + Point(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4));
        Click(frame + 9, x1, y1);
        for (int i = 1; i <= 4; ++i)
            At(frame + 12 + i, "mouse move " + Point(x1, y1 - rise * i / 4));
        Click(frame + 18, x1, y1 - rise);
    }
    // The editor's view over level 1 as its runs see it: a Ctrl+right drag tilts the camera and
    // a middle drag pans it. Ends 26 frames after the first.
    void TurnTheView(int frame)
    {
        At(frame, "key down CONTROL");
        const int f = Drag(frame + 1, "right", 640, 500, 640, 320, 9);
        At(f, "key up CONTROL");
        Drag(f + 1, "middle", 890, 300, 640, 180, 10);
    }
    // Ctrl+F2 opens the editor over level 1 at frame 120; Tab chooses the Terrain layer and the
    // view is turned; '`' picks Building, N and H widen the cubic brush to 3 x 3, three clicks on
    // one place and a drag raise the ground; '`' again picks Painting, 2 the diamond, and a click
    // and a drag paint it. Ends by frame 236.
    void OpenAndShapeTheGround()
    {
        CtrlTap(120, "F2");
        Tap(140, "TAB");
        TurnTheView(150);
        Tap(180, "0xC0");
        for (int frame : {182, 184})
            Tap(frame, "N");
        for (int frame : {186, 188})
            Tap(frame, "H");
        for (int frame : {190, 194, 198})
            Click(frame, 720, 290);
        Drag(204, "left", 520, 250, 480, 250, 2);
        Tap(214, "0xC0");
        Tap(216, "2");
        Click(220, 850, 190);
        Drag(225, "left", 960, 140, 840, 140, 4);
        At(235, "mouse move 640 390");
    }
    std::string Text() const { return m_Text.str(); }

private:
    static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    std::ostringstream m_Text;
};

// The linker's pink, in which it draws triggering links.
inline bool IsLinkPink(int r, int g, int b)
{
    return std::abs(r - 255) <= 8 && std::abs(g - 105) <= 8 && std::abs(b - 180) <= 8;
}

// The editor runs' start: level 1 in a 1280 x 720 window, without sound.
inline void WriteEditorConfig(const RunDirectory& dir)
{
    dir.WriteConfig({{"fullscreen", "0"},
                     {"initialstate", "PlayState"},
                     {"levelfile", "assets/levels/arena2.xml"},
                     {"mute", "1"},
                     {"scrn_width", "1280"},
                     {"scrn_height", "720"}});
}

} // namespace e2e
