// Generates the GUI's sprite sheets: the five sprite fonts, the labelled buttons, the in-game
// HUD (bars, icons, prompts, wave plates, score screen), the screens around play (backdrops,
// titles, the controls chart, the how-to-play pages, the credits, the transitions, the pause,
// options and question dialogs with the volume bar) and the highscore screens (table title,
// name-entry panel and letter cursor), their images
// under <assets>/textures and their entries in <assets>/sprites.xml, between the two marker
// comments that this tool owns (the rest of the file is kept as it is).
//
// Visual style shared by every screen:
//   ink      (20, 14, 8)    outlines of letters, button rims and drop shadows
//   gold     (255, 206, 84) button borders and the default font's lower half
//   pale     (255, 244, 176) highlighted borders, the default font's upper half
//   panel    (38, 46, 74) to (24, 28, 48), top to bottom: the button face at rest
//   hover    (64, 78, 124) to (38, 46, 80): the face under the mouse or the keyboard selection
//   pressed  (16, 18, 32) to (28, 32, 54): the face while a click is pending, label 2 px lower
//   ember    (236, 148, 52) the border of a pressed button
// Letters are bold, filled with a top-to-bottom gradient of their colour, ringed by a 3-pixel ink
// outline and a soft shadow, so they read over any part of the game's picture.
//
// Fonts: one 16 x 6 sheet of 32 x 56 cells per colour, one animation per printable ASCII
// character named by the character itself (" " included); the cell width matches the 0.04-screen
// step of a sprite text at scale 1. Buttons: 256 x 64 frames (arrows 64 x 64) stacked as the
// animations "idle", "mouseover" and "mouseclick". HUD sheets stack their frames top to bottom;
// the health and boss bar slices are square-ended so that the game can stretch them.
// Usage: gen_gui_sprites [assets directory, default bin/assets]. Output is deterministic.
#include "SpriteImage.h"
#include "core/AtomicFile.h"
#include "platform/gfx/GlyphRaster.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The palette shared by the fonts, buttons and HUD pieces. kInk is the colour of the outlines and
// drop shadows painted here, so changing it changes all of them at once.
const Rgb kInk{20, 14, 8}, kGold{255, 206, 84}, kPale{255, 244, 176}, kEmber{236, 148, 52};

// One coloured sprite font. sprite becomes the element name in sprites.xml and file the texture
// name under textures. MakeFont fades the fill from top at the capital's top row to bottom at the
// baseline, so descenders keep the bottom colour.
struct FontStyle {
    const char* sprite;
    const char* file;
    Rgb top, bottom;
};

// Each entry yields one 512 x 336 sheet and one sprites.xml element, written in this order. All
// five are drawn from the same face; only the gradient differs between them.
const FontStyle kFonts[] = {
    {"GameFont", "gamefont.png", kPale, kGold},
    {"GameFontWhite", "gamefont_white.png", {255, 255, 255}, {206, 214, 228}},
    {"GameFontRed", "gamefont_red.png", {255, 132, 110}, {210, 38, 30}},
    {"GameFontGreen", "gamefont_green.png", {170, 255, 150}, {40, 176, 64}},
    {"GameFontYellow", "gamefont_yellow.png", {255, 250, 150}, {250, 196, 20}},
};

// How one button frame looks: the face's vertical gradient, its border colour, and labelDrop, the
// number of pixels the label or arrow is moved down.
struct ButtonStyle {
    Rgb faceTop, faceBottom, border;
    int labelDrop;
};

// Indexed by frame. Entries 0, 1 and 2 become the sheet's rows and the animations idle, mouseover
// and mouseclick that ButtonEntries writes. MakeButton also lightens the label for index 1 only.
const ButtonStyle kButtonFrames[] = {
    {{38, 46, 74}, {24, 28, 48}, kGold, 0},  // idle
    {{64, 78, 124}, {38, 46, 80}, kPale, 0}, // mouseover
    {{16, 18, 32}, {28, 32, 54}, kEmber, 2}, // mouseclick
};

// None gives a 256-wide labelled button. Left and Right give a 64-wide square whose face carries a
// triangle pointing that way instead of text.
enum class Arrow { None, Left, Right };

// One button picture. Every name in sprites gets its own element, and each element points at the
// same file. label is ignored when arrow is not None.
struct ButtonSheet {
    std::vector<const char*> sprites; // sprite names sharing the sheet
    const char* file;
    const char* label;
    Arrow arrow;
};

// Btn has an empty label, so StampLine stamps nothing and its frames carry only the face. The two
// arrow sheets are listed under two names each, so the volume control's arrows reuse the Prev and
// Next pictures.
const ButtonSheet kButtons[] = {
    {{"Btn"}, "btn_blank.png", "", Arrow::None},
    {{"BtnPlay"}, "btn_play.png", "Play", Arrow::None},
    {{"BtnLevelSelect"}, "btn_levelselect.png", "Select Level", Arrow::None},
    {{"BtnOptions"}, "btn_options.png", "Options", Arrow::None},
    {{"BtnHowToPlay"}, "btn_howtoplay.png", "How to Play", Arrow::None},
    {{"BtnHighscores"}, "btn_highscores.png", "Highscores", Arrow::None},
    {{"BtnCredits"}, "btn_credits.png", "Credits", Arrow::None},
    {{"BtnQuit"}, "btn_quit.png", "Quit", Arrow::None},
    {{"BtnResume"}, "btn_resume.png", "Resume", Arrow::None},
    {{"BtnRestart"}, "btn_restart.png", "Restart", Arrow::None},
    {{"BtnMenu"}, "btn_menu.png", "Main Menu", Arrow::None},
    {{"BtnYes"}, "btn_yes.png", "Yes", Arrow::None},
    {{"BtnNo"}, "btn_no.png", "No", Arrow::None},
    {{"BtnBack"}, "btn_back.png", "Back", Arrow::None},
    {{"BtnLevel1"}, "btn_level1.png", "Level 1", Arrow::None},
    {{"BtnLevel2"}, "btn_level2.png", "Level 2", Arrow::None},
    {{"BtnLevel3"}, "btn_level3.png", "Level 3", Arrow::None},
    {{"BtnMute"}, "btn_mute.png", "Sound On/Off", Arrow::None},
    {{"BtnFullscreen"}, "btn_fullscreen.png", "Fullscreen", Arrow::None},
    {{"Btn800x600"}, "btn_800x600.png", "800 x 600", Arrow::None},
    {{"Btn1024x768"}, "btn_1024x768.png", "1024 x 768", Arrow::None},
    {{"BtnMaxRes"}, "btn_maxres.png", "Largest", Arrow::None},
    {{"BtnDone"}, "btn_done.png", "Done", Arrow::None},
    {{"BtnPrev", "OptionsVolumeLeft"}, "btn_prev.png", "", Arrow::Left},
    {{"BtnNext", "OptionsVolumeRight"}, "btn_next.png", "", Arrow::Right},
};

// The font sheet is 16 x 32 = 512 pixels wide and 6 x 56 = 336 pixels high. Its 96 cells hold the
// 95 codes 32 to 126, which leaves the last cell empty.
constexpr int kCellWidth = 32, kCellHeight = 56, kColumns = 16, kRows = 6;
// The em size handed to the rasterizer for font glyphs. The baseline and the capital height used
// for the gradient are also measured at this size.
constexpr float kFontEm = 43.0f;
constexpr int kButtonWidth = 256, kArrowWidth = 64, kButtonHeight = 64;
// The em size of button labels. The ascent and descent that place the label's baseline are taken
// at this size too.
constexpr float kLabelEm = 30.0f;

// A coverage map the size of a region of the picture, 0..1 per pixel.
struct Coverage {
    // value is row-major, with one float per pixel at index y * width + x, and every pixel starts
    // at zero.
    int width, height;
    std::vector<float> value;
    Coverage(int w, int h) : width(w), height(h), value(size_t(w) * h, 0.0f) {}
    float At(int x, int y) const
    {
        // Reads outside the map give 0. This lets Dilate's neighbourhood and PaintText's shifted
        // shadow look past the edges without bounds checks, treating the outside as empty.
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : value[size_t(y) * width + x];
    }
};

// The glyph placed with its pen at (penX, baseline) of a region of the given size.
void Stamp(Coverage& target, const gfx::GlyphBitmap& glyph, float penX, int baseline)
{
    // glyph.left shifts the bitmap from the rounded pen, and glyph.top is added to the baseline.
    // Rows above the baseline therefore come from a negative top, which MakeFont's baseline +
    // capital.top also relies on.
    const int left = int(std::lround(penX)) + glyph.left, top = baseline + glyph.top;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // Pixels that fall outside the region are dropped. Values are written, not combined:
            // where two glyph boxes overlap, the later glyph's coverage replaces the earlier
            // one's, and bytes 0 to 255 become 0 to 1.
            const int tx = left + x, ty = top + y;
            if (tx >= 0 && ty >= 0 && tx < target.width && ty < target.height)
                target.value[size_t(ty) * target.width + tx] = glyph.coverage[size_t(y) * glyph.width + x] / 255.0f;
        }
}

// A line of text centred on centreX with its baseline at the given row.
void StampLine(Coverage& target, const gfx::GlyphRasterizer& raster, const std::string& text, float em, float centreX,
               int baseline)
{
    // Every glyph is rasterized first, so that the summed advances give the line's width before
    // anything is stamped. Example: three glyphs of advance 18 sum to 54; centred on 128, the pen
    // starts at 101 and then moves to 119 and 137.
    std::vector<gfx::GlyphBitmap> glyphs;
    float width = 0.0f;
    for (char c : text) {
        glyphs.push_back(raster.Rasterize(c, em));
        width += glyphs.back().advance;
    }
    float pen = centreX - width * 0.5f;
    for (const gfx::GlyphBitmap& glyph : glyphs) {
        Stamp(target, glyph, pen, baseline);
        pen += glyph.advance;
    }
}

// The shape grown by radius pixels with a one-pixel soft edge.
Coverage Dilate(const Coverage& shape, float radius)
{
    // reach covers every offset whose distance can still fall under radius + 1. With radius 2.5,
    // reach is 4, a 9 x 9 window per pixel: 81 samples for each of the 1792 pixels of a 32 x 56
    // font cell.
    Coverage grown(shape.width, shape.height);
    const int reach = int(std::ceil(radius)) + 1;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    // The weight falls off linearly over the last pixel. With radius 2.5, a
                    // neighbour at distance 2.5 or less counts fully, one at 3.0 counts half, and
                    // one at 3.5 or beyond not at all. The grown value is the best weighted
                    // neighbour.
                    const float edge = std::clamp(radius + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    best = std::max(best, shape.At(x + dx, y + dy) * edge);
                }
            grown.value[size_t(y) * shape.width + x] = best;
        }
    return grown;
}

// Shadow, outline and gradient fill of a text shape onto the region at (originX, originY).
void PaintText(SpriteImage& image, int originX, int originY, const Coverage& text, float outline, const Rgb& top,
               const Rgb& bottom, float fillTop, float fillBottom)
{
    // The layers go shadow, then rim, then fill, each composited over the last by Over, so the
    // fill ends on top. Swapping the passes would let the rim cover the letters.
    const Coverage rim = Dilate(text, outline);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            image.Over(originX + x, originY + y, kInk, 0.45f * rim.At(x - 2, y - 3));
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            image.Over(originX + x, originY + y, kInk, rim.At(x, y));
    for (int y = 0; y < text.height; ++y) {
        // Rows above fillTop take top, rows below fillBottom take bottom, and rows between mix
        // linearly. The max with 1 keeps the divisor positive when the two rows coincide. Example:
        // fillTop 10 and fillBottom 30 give row 20 a half mix.
        const float t = std::clamp((float(y) - fillTop) / std::max(1.0f, fillBottom - fillTop), 0.0f, 1.0f);
        const Rgb colour = Mix(top, bottom, t);
        for (int x = 0; x < text.width; ++x)
            image.Over(originX + x, originY + y, colour, text.At(x, y));
    }
}

// Tries the paths in order and returns the first rasterizer that opens; each failure's error text
// is discarded. When none opens it returns null and names only the first path, and main stops on
// that null.
std::unique_ptr<gfx::GlyphRasterizer> OpenFirst(const std::vector<std::string>& candidates)
{
    for (const std::string& path : candidates) {
        std::string error;
        if (auto raster = gfx::GlyphRasterizer::Open(path, error))
            return raster;
    }
    std::fprintf(stderr, "gen_gui_sprites: none of the font files could be read (first: %s)\n",
                 candidates.front().c_str());
    return nullptr;
}

// Escapes the characters that would end or corrupt a double-quoted XML attribute; it is used for
// the font animation names. The apostrophe passes through unchanged, since every attribute written
// here is double-quoted.
std::string XmlEscaped(char c)
{
    switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return std::string(1, c);
    }
}

// Draws one font sheet: every printable ASCII glyph from the given face, centred in its own cell,
// outlined by 2.5 pixels and shaded from style.top to style.bottom. Returns the result of writing
// the picture.
bool MakeFont(const gfx::GlyphRasterizer& raster, const FontStyle& style, const std::string& path)
{
    SpriteImage image(kCellWidth * kColumns, kCellHeight * kRows);
    const float ascent = raster.Ascent(kFontEm);
    // Centres the line box in the cell. With ascent 40 and descent 10, the baseline is row (56 +
    // 40 - 10) / 2 = 43, leaving 3 rows above the ascent and 3 below the descent. Every glyph
    // shares this baseline, so text lines up across cells.
    const int baseline = int(std::lround((float(kCellHeight) + ascent - raster.Descent(kFontEm)) * 0.5f));
    // Capital height, where the gradient turns fully to the lower colour.
    const gfx::GlyphBitmap capital = raster.Rasterize('H', kFontEm);
    // Cells are filled row by row, starting from code 32. Example: 'A' is code 65, index 33, so it
    // takes column 1 of row 2, and its cell starts at pixel (32, 112).
    for (int code = 32; code < 127; ++code) {
        const int index = code - 32;
        const gfx::GlyphBitmap glyph = raster.Rasterize(code, kFontEm);
        Coverage shape(kCellWidth, kCellHeight);
        // Each glyph's advance is centred in the 32-pixel cell with pen = (32 - advance) / 2. An
        // advance of 26, for example, starts the pen at 3.
        Stamp(shape, glyph, (float(kCellWidth) - glyph.advance) * 0.5f, baseline);
        // Each cell gets its own coverage map, so its outline and shadow never reach into a
        // neighbouring cell.
        PaintText(image, (index % kColumns) * kCellWidth, (index / kColumns) * kCellHeight, shape, 2.5f, style.top,
                  style.bottom, float(baseline + capital.top), float(baseline));
    }
    return image.Write(path, "gen_gui_sprites");
}

// The sprites.xml element for one font: the whole sheet with its 16 x 6 grid, and one single-frame
// animation per character.
std::string FontEntry(const FontStyle& style)
{
    std::ostringstream xml;
    xml << "  <" << style.sprite << ">\n    <dimension width=\"" << kCellWidth * kColumns << "\" height=\""
        << kCellHeight * kRows << "\" xgrid=\"" << kColumns << "\" ygrid=\"" << kRows << "\"/>\n"
        << "    <texture path=\"assets/textures/" << style.file << "\"/>\n";
    // Frames count from 1, so code - 31 is the cell index plus one: the space is frame 1, 'A' is
    // frame 34 and '~' is frame 95.
    for (int code = 32; code < 127; ++code)
        xml << "    <animation name=\"" << XmlEscaped(char(code)) << "\" fps=\"1\" start=\"" << code - 31 << "\" end=\""
            << code - 31 << "\"/>\n";
    xml << "  </" << style.sprite << ">\n";
    return xml.str();
}

// Inside a rectangle of the given half size with rounded corners, centred on the origin.
std::function<bool(float, float)> RoundedBox(float halfWidth, float halfHeight, float radius)
{
    // A point is inside when it lies in the box and within radius of the box shrunk by radius; dx
    // and dy are its distances past that inner box on each axis. Example: half sizes 10 and radius
    // 4 put (9, 9) at dx = dy = 3, a hypot of 4.24, so that corner point is cut off.
    return [=](float x, float y) {
        const float dx = std::max(std::fabs(x) - (halfWidth - radius), 0.0f);
        const float dy = std::max(std::fabs(y) - (halfHeight - radius), 0.0f);
        return std::fabs(x) <= halfWidth && std::fabs(y) <= halfHeight && std::hypot(dx, dy) <= radius;
    };
}

std::function<bool(float, float)> Triangle(float size, bool right)
{
    // along runs toward the tip. The half height, (0.6 size - along) * 0.8, is widest at the base
    // and zero at the tip. With size 24, the base sits at along = -14.4 with half height 23.04 and
    // the tip at 14.4, so right = true points toward positive x.
    return [=](float x, float y) {
        const float along = right ? x : -x;
        return along >= -size * 0.6f && along <= size * 0.6f && std::fabs(y) <= (size * 0.6f - along) * 0.8f;
    };
}

// kNight and kNightLow shade the dark wells of slots, backings and covers; the white pair shades
// white letters and the key cap.
const Rgb kWhiteTop{255, 255, 255}, kWhiteBottom{206, 214, 228}, kNight{16, 18, 32}, kNightLow{28, 32, 54};

using Shape = std::function<bool(float, float)>;

Shape Circle(float radius)
{
    return [=](float x, float y) { return x * x + y * y <= radius * radius; };
}

Shape Rect(float halfWidth, float halfHeight)
{
    return [=](float x, float y) { return std::fabs(x) <= halfWidth && std::fabs(y) <= halfHeight; };
}

// A gradient from top to bottom colour over the rows [from, to] of the picture.
std::function<Rgb(int)> Rows(const Rgb& top, const Rgb& bottom, float from, float to)
{
    // Row y maps to top at from and to bottom at to, clamped beyond both, which is the same rule
    // as PaintText's fill; the max with 1 guards a zero span. Example: Rows(a, b, 10, 30) at row
    // 20 gives the half mix.
    return
        [=](int y) { return Mix(top, bottom, std::clamp((float(y) - from) / std::max(1.0f, to - from), 0.0f, 1.0f)); };
}

// The button look on any rounded box: drop shadow, ink rim, coloured border and a shaded face.
void PaintPanel(SpriteImage& image, float cx, float cy, float hw, float hh, float radius, const Rgb& border,
                const Rgb& faceTop, const Rgb& faceBottom)
{
    // Five layers in this order: a half-ink shadow moved by (2, 3), a solid ink box, the border 2
    // pixels in, the shaded face 5 pixels in, and a faint pale gloss. The insets leave a 2-pixel
    // ink ring and a 3-pixel border; radii shrink with each inset but not below 1.
    image.Paint(cx + 2.0f, cy + 3.0f, kInk, 0.5f, RoundedBox(hw, hh, radius));
    image.Paint(cx, cy, kInk, 1.0f, RoundedBox(hw, hh, radius));
    image.Paint(cx, cy, border, 1.0f, RoundedBox(hw - 2.0f, hh - 2.0f, std::max(radius - 2.0f, 1.0f)));
    const Shape inner = RoundedBox(hw - 5.0f, hh - 5.0f, std::max(radius - 5.0f, 1.0f));
    // The face gradient spans the whole panel's rows, not just the face's. The face's top row, 5
    // pixels in, therefore starts slightly mixed toward faceBottom.
    image.PaintShaded(cx, cy, Rows(faceTop, faceBottom, cy - hh, cy + hh), 1.0f, inner);
    // The gloss covers only the face's top 10 rows and is cut to the face shape, so it never tints
    // the border.
    image.Paint(cx, cy, kPale, 0.18f, [&](float x, float y) { return y < -hh + 10.0f && inner(x, y); });
}

void PaintFace(SpriteImage& image, int frameTop, int width, const ButtonStyle& style)
{
    // Centres the panel in its 64-row frame with a 3-pixel margin on every side. For a 256-wide
    // button this is a 250 x 58 box with 12-pixel corners.
    PaintPanel(image, float(width) * 0.5f, float(frameTop) + kButtonHeight * 0.5f, float(width) * 0.5f - 3.0f,
               kButtonHeight * 0.5f - 3.0f, 12.0f, style.border, style.faceTop, style.faceBottom);
}

bool MakeButton(const gfx::GlyphRasterizer& raster, const ButtonSheet& sheet, const std::string& path)
{
    // Arrow sheets are 64 pixels wide and labelled ones 256; both stack three 64-row frames.
    const int width = sheet.arrow == Arrow::None ? kButtonWidth : kArrowWidth;
    SpriteImage image(width, kButtonHeight * 3);
    // The label laid out once; each frame paints it at its own drop.
    const float ascent = raster.Ascent(kLabelEm), descent = raster.Descent(kLabelEm);
    for (int frame = 0; frame < 3; ++frame) {
        const ButtonStyle& style = kButtonFrames[frame];
        const int frameTop = frame * kButtonHeight;
        PaintFace(image, frameTop, width, style);
        // Only the mouseover frame brightens the label's upper colour, and every label fades into
        // gold. For arrow sheets, the same colour fills the triangle.
        const Rgb labelTop = frame == 1 ? Rgb{255, 255, 235} : kPale;
        if (sheet.arrow != Arrow::None) {
            // The triangle's centre moves down with labelDrop, so the pressed arrow sinks by 2
            // pixels just as a label does.
            const float cx = float(width) * 0.5f, cy = float(frameTop + style.labelDrop) + kButtonHeight * 0.5f;
            const bool right = sheet.arrow == Arrow::Right;
            // A size-24 ink triangle under a size-17 one in labelTop gives the arrow its outline.
            image.Paint(cx, cy, kInk, 1.0f, Triangle(24.0f, right));
            image.Paint(cx, cy, labelTop, 1.0f, Triangle(17.0f, right));
            // Arrow frames end here and skip the text path.
            continue;
        }
        // Each frame gets a fresh frame-sized coverage map, painted at frameTop, which keeps each
        // frame's outline and shadow inside its own rows.
        Coverage text(width, kButtonHeight);
        // Uses the same centring as the font cells, over 64 rows, plus labelDrop. With ascent 28
        // and descent 7, (64 + 28 - 7) / 2 = 42.5 rounds to 43, and the pressed frame gets 45.
        const int baseline = int(std::lround((float(kButtonHeight) + ascent - descent) * 0.5f)) + style.labelDrop;
        StampLine(text, raster, sheet.label, kLabelEm, float(width) * 0.5f, baseline);
        // The fill fades from labelTop, at 0.7 of the ascent above the baseline, to gold at the
        // baseline, under a 2-pixel outline.
        PaintText(image, 0, frameTop, text, 2.0f, labelTop, kGold, float(baseline) - ascent * 0.7f, float(baseline));
    }
    return image.Write(path, "gen_gui_sprites");
}

std::string ButtonEntries(const ButtonSheet& sheet)
{
    // Writes one element per sprite name, all pointing at the same texture. Each element lists the
    // three frames as single-frame animations numbered 1 to 3, in the order MakeButton paints
    // them.
    const int width = sheet.arrow == Arrow::None ? kButtonWidth : kArrowWidth;
    std::ostringstream xml;
    for (const char* sprite : sheet.sprites)
        xml << "  <" << sprite << ">\n    <dimension width=\"" << width << "\" height=\"" << kButtonHeight * 3
            << "\" xgrid=\"1\" ygrid=\"3\"/>\n    <texture path=\"assets/textures/" << sheet.file << "\"/>\n"
            << "    <animation name=\"idle\" fps=\"1\" start=\"1\" end=\"1\"/>\n"
            << "    <animation name=\"mouseover\" fps=\"1\" start=\"2\" end=\"2\"/>\n"
            << "    <animation name=\"mouseclick\" fps=\"1\" start=\"3\" end=\"3\"/>\n  </" << sprite << ">\n";
    return xml.str();
}

// ---- The in-game HUD: bars, icons, prompts, the wave plates and the score screen. ----

// A bar frame: the panel rim around a see-through window of the given half size, where the bars
// below it show.
void PaintBarFrame(SpriteImage& image, float windowHw, float windowHh, const Rgb& border)
{
    // The frame fills the whole picture with a 1-pixel margin, and the window is centred on the
    // same point.
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
    const float hw = cx - 1.0f, hh = cy - 1.0f;
    const Shape window = Rect(windowHw, windowHh);
    // Wraps a shape so that the window is left out of it; every layer below uses it, so no layer
    // touches the window's pixels.
    const auto framed = [&](const Shape& outer) {
        return [=](float x, float y) { return outer(x, y) && !window(x, y); };
    };
    image.Paint(cx, cy, kInk, 1.0f, framed(RoundedBox(hw, hh, 6.0f)));
    image.Paint(cx, cy, border, 1.0f, framed(RoundedBox(hw - 2.0f, hh - 2.0f, 4.0f)));
    // An ink ring 2 pixels wide around the window itself, lying between the border and the
    // opening.
    image.Paint(cx, cy, kInk, 1.0f, framed(Rect(windowHw + 2.0f, windowHh + 2.0f)));
    // A 35% pale sheen on the border's topmost rows, within 4 of its upper edge, with the window
    // still excluded.
    image.Paint(cx, cy, kPale, 0.35f, [&](float x, float y) {
        return framed(RoundedBox(hw - 2.0f, hh - 2.0f, 4.0f))(x, y) && y < -hh + 4.0f;
    });
}

// A bar slice filling the whole frame: a gradient with a sheen on its upper third, ink top and
// bottom edges; left and right stay square so that stretched slices join.
void PaintBar(SpriteImage& image, int frameTop, int height, const Rgb& top, const Rgb& bottom)
{
    // Fills the full width and this frame's rows only. The gradient restarts at frameTop, so
    // stacked frames could share one picture.
    const float w = float(image.Width());
    const float cy = float(frameTop) + height * 0.5f;
    image.PaintShaded(w * 0.5f, cy, Rows(top, bottom, float(frameTop), float(frameTop + height)), 1.0f,
                      Rect(w * 0.5f, height * 0.5f));
    // The sheen covers offsets from one pixel under the top to a sixth of the height above the
    // centre. For a 14-row slice that is y between -6 and about -2.33.
    image.Paint(w * 0.5f, cy, kWhiteTop, 0.3f,
                [&](float, float y) { return y > -height * 0.5f + 1.0f && y < -height / 6.0f; });
    // Only the outermost rows, where |y| exceeds half the height minus 1, get 60% ink. There is no
    // column test, so the ends stay square and stretched slices join.
    image.Paint(w * 0.5f, cy, kInk, 0.6f, [&](float, float y) { return std::fabs(y) > height * 0.5f - 1.0f; });
}

// Text centred on cx with its capitals centred on cy, outlined and shaded like the fonts.
void PaintLabel(SpriteImage& image, const gfx::GlyphRasterizer& raster, const std::string& text, float em, float cx,
                float cy, const Rgb& top, const Rgb& bottom)
{
    // The coverage spans the whole picture, so the Dilate inside PaintText runs over every pixel
    // of it; PaintLine limits this work to a band.
    Coverage shape(image.Width(), image.Height());
    const gfx::GlyphBitmap capital = raster.Rasterize('H', em);
    // The baseline sits half a capital height below cy, which centres the capitals on cy. Example:
    // cy 24 with an 'H' 13 rows high gives round(30.5) = 31.
    const int baseline = int(std::lround(cy + capital.height * 0.5f));
    StampLine(shape, raster, text, em, cx, baseline);
    // The outline grows with the size, em / 14, but not below 1.5: em 18 gives 1.5 and em 52 about
    // 3.7. The gradient runs over the capital's rows.
    PaintText(image, 0, 0, shape, std::max(1.5f, em / 14.0f), top, bottom, float(baseline - capital.height),
              float(baseline));
}

// An animation's start and end are 1-based, inclusive frame numbers in the sheet's stack, shown at
// fps.
struct HudAnimation {
    const char* name;
    int fps, start, end;
};

// One HUD sheet: frames of width x height stacked top to bottom, each painted by paint(frame).
struct HudSheet {
    const char* sprite;
    const char* file;
    // height is one frame's height; the picture is height * frames rows tall.
    int width, height, frames;
    std::vector<HudAnimation> animations;
    // Called once per frame on the same picture. The painter must offset by frame * height itself,
    // as the revive prompt and the orbs do.
    std::function<void(SpriteImage&, const gfx::GlyphRasterizer&, int frame)> paint;
};

void PaintSkull(SpriteImage& image)
{
    // The centre sits 3 pixels above the middle so that the jaw, which reaches 20 below it, fits:
    // in 48 rows that is row 21 down to row 41.
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f - 3.0f;
    const Rgb bone{240, 232, 210}, boneLow{186, 170, 140};
    // The skull is a disc of radius 17 joined to a jaw 20 wide that reaches 20 rows below the
    // centre.
    const Shape head = [](float x, float y) {
        return x * x + y * y <= 17.0f * 17.0f || (std::fabs(x) <= 10.0f && y >= 0.0f && y <= 20.0f);
    };
    image.Paint(cx + 2.0f, cy + 3.0f, kInk, 0.5f, head);
    // The ink outline comes from the head enlarged by 1 / 0.86, about 16%. That gives a rim of
    // about 2.8 pixels around the disc and 3.3 pixels below the jaw.
    image.Paint(cx, cy, kInk, 1.0f, [&](float x, float y) { return head(x * 0.86f, y * 0.86f) || head(x, y - 1.5f); });
    image.PaintShaded(cx, cy, Rows(bone, boneLow, cy - 17.0f, cy + 20.0f), 1.0f, head);
    // The eye sockets sit 7 pixels to either side of the centre and 2 pixels below it.
    for (float side : {-1.0f, 1.0f})
        image.Paint(cx + side * 7.0f, cy + 2.0f, kInk, 1.0f, Circle(5.0f));
    // The nose is a small triangle with its point up, widening from y = -2 to a half width of 2.7
    // at y = 2.5, placed 10 below the centre.
    image.Paint(cx, cy + 10.0f, kInk, 1.0f,
                [](float x, float y) { return y >= -2.0f && y <= 2.5f && std::fabs(x) <= (y + 2.0f) * 0.6f; });
    // Three thin ink gaps cut teeth into the lower jaw.
    for (float x : {-5.0f, 0.0f, 5.0f})
        image.Paint(cx + x, cy + 17.0f, kInk, 1.0f, Rect(0.8f, 3.5f));
}

// The orb of a power slot, lit from the upper left.
void PaintOrb(SpriteImage& image, int frameTop, const Rgb& top, const Rgb& bottom, const Rgb& glow)
{
    // The frame is square, its height equal to the picture's width, so the orb's centre is derived
    // from the width. r leaves 4 pixels for the glow: a 44-wide picture gives r = 18.
    const float cx = image.Width() * 0.5f, cy = float(frameTop) + image.Width() * 0.5f, r = cx - 4.0f;
    // The layers go glow ring, ink disc, shaded face, then highlight, each over the last.
    image.Paint(cx, cy, glow, 0.35f, Circle(r + 3.0f));
    image.Paint(cx, cy, kInk, 1.0f, Circle(r));
    image.PaintShaded(cx, cy, Rows(top, bottom, cy - r, cy + r), 1.0f, Circle(r - 2.5f));
    // The highlight is an ellipse up and to the left of the centre, with semi-axes of about 0.35 r
    // and 0.22 r from the 0.12 and 0.05 factors.
    image.Paint(cx - r * 0.3f, cy - r * 0.35f, kWhiteTop, 0.55f,
                [=](float x, float y) { return x * x / (r * r * 0.12f) + y * y / (r * r * 0.05f) <= 1.0f; });
}

// The attack key as the player's input shows it: the keyboard's J key cap, or the pad's X button.
void PaintAttackInput(SpriteImage& image, const gfx::GlyphRasterizer& raster, float cx, float cy, bool pad)
{
    // The pad version is a blue disc carrying an X; the keyboard version is a white key cap with a
    // dark J. Both are about 26 to 28 pixels across, centred on (cx, cy).
    if (pad) {
        image.Paint(cx, cy, kInk, 1.0f, Circle(13.0f));
        image.PaintShaded(cx, cy, Rows({120, 170, 255}, {30, 80, 200}, cy - 11.0f, cy + 11.0f), 1.0f, Circle(10.5f));
        image.Paint(cx - 3.0f, cy - 4.0f, kWhiteTop, 0.3f, Circle(4.0f));
        PaintLabel(image, raster, "X", 14.0f, cx, cy, kWhiteTop, kWhiteBottom);
    } else {
        image.Paint(cx, cy, kInk, 1.0f, RoundedBox(14.0f, 13.0f, 4.0f));
        image.PaintShaded(cx, cy, Rows(kWhiteTop, kWhiteBottom, cy - 11.0f, cy + 11.0f), 1.0f,
                          RoundedBox(11.5f, 10.5f, 3.0f));
        PaintLabel(image, raster, "J", 15.0f, cx, cy, {56, 64, 96}, {24, 28, 48});
    }
}

std::vector<HudSheet> HudSheets()
{
    // The painters capture these colours by copy, so the returned sheets stay usable after this
    // call ends.
    const Rgb green{170, 255, 150}, greenLow{40, 176, 64}, red{255, 132, 110}, redLow{210, 38, 30};
    const Rgb yellow{255, 250, 150}, yellowLow{250, 196, 20};
    // still builds a one-frame idle list. prompt maps the keyboard picture to idle and the pad
    // picture, frame 2, to idleController.
    const auto still = [](const char* name) { return std::vector<HudAnimation>{{name, 1, 1, 1}}; };
    const auto prompt = std::vector<HudAnimation>{{"idle", 1, 1, 1}, {"idleController", 1, 2, 2}};
    return {
        {"WaveStartBanner", "hud_banner.png", 512, 96, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 256.0f, 48.0f, 250.0f, 40.0f, 16.0f, kGold, {64, 78, 124}, {24, 28, 48});
             PaintLabel(image, raster, "GET READY!", 52.0f, 256.0f, 47.0f, kPale, kGold);
         }},
        {"wave_number", "hud_wave_number.png", 180, 44, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             // A panel over the left part of the plate, with a dark inset slot on its right at x =
             // 109, beside the WAVE label at x = 43.
             PaintPanel(image, 74.0f, 22.0f, 70.0f, 19.0f, 10.0f, kGold, {38, 46, 74}, {24, 28, 48});
             image.Paint(109.0f, 22.0f, kInk, 1.0f, RoundedBox(31.0f, 14.0f, 7.0f));
             image.PaintShaded(109.0f, 22.0f, Rows(kNight, kNightLow, 9.0f, 35.0f), 1.0f,
                               RoundedBox(29.0f, 12.0f, 6.0f));
             PaintLabel(image, raster, "WAVE", 20.0f, 43.0f, 22.0f, kPale, kGold);
         }},
        {"wavebg", "hud_wavebg.png", 800, 64, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             // A band across the screen whose ends fade out.
             for (int y = 4; y < 60; ++y)
                 for (int x = 0; x < 800; ++x) {
                     // fade is the distance to the nearer end divided by 160. x = 80 gives 0.5,
                     // and the band is fully opaque from x = 160 to x = 639.
                     const float fade = std::clamp(std::min(float(x), 799.0f - float(x)) / 160.0f, 0.0f, 1.0f);
                     // Rows 0 to 3 and 60 to 63 stay empty. Rows 4 and 59 are ink; rows 5, 6, 57
                     // and 58 are gold; rows 7 to 56 are the fill, which mixes over (y - 7) / 50
                     // and is drawn at 80%.
                     const bool rim = y < 7 || y >= 57, ink = y < 5 || y >= 59;
                     const Rgb colour = ink   ? kInk
                                        : rim ? kGold
                                              : Mix({38, 46, 74}, {16, 18, 32}, float(y - 7) / 50.0f);
                     image.Over(x, y, colour, fade * (rim || ink ? 1.0f : 0.8f));
                 }
         }},
        {"P1HealthBarFrame", "hud_health_frame.png", 164, 30, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBarFrame(image, 72.0f, 7.0f, kGold); }},
        {"P1HealthBarCurrent", "hud_health_current.png", 64, 14, 1, still("idle"),
         [=](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBar(image, 0, 14, green, greenLow); }},
        {"P1HealthBarCurrentRed", "hud_health_red.png", 64, 14, 1, still("idle"),
         [=](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBar(image, 0, 14, red, redLow); }},
        {"P1HealthBarBacking", "hud_health_backing.png", 150, 18, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBar(image, 0, 18, kNight, kNightLow); }},
        {"ComboBar", "hud_combo_bar.png", 64, 10, 1, still("idle"),
         [=](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             PaintBar(image, 0, 10, yellow, yellowLow);
             // After the bar itself, darkens the outermost column at each end, where |x| is beyond
             // 31 from the centre at 32.
             image.Paint(32.0f, 5.0f, kInk, 0.8f, [](float x, float) { return std::fabs(x) > 31.0f; });
         }},
        {"SkullCounter", "hud_skull.png", 48, 48, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintSkull(image); }},
        {"P1ManaBarFrame", "hud_mana_frame.png", 124, 22, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBarFrame(image, 54.0f, 4.0f, kGold); }},
        {"P1ManaBarBacking", "hud_mana_backing.png", 112, 12, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             PaintBar(image, 0, 12, {30, 40, 90}, {16, 18, 48});
         }},
        {"msg_revive", "hud_msg_revive.png", 310, 48, 2, prompt,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int frame) {
             // Each frame paints at its own 48-row offset. Frame 1, the pad picture, swaps the J
             // key for the pad's X button.
             const float cy = frame * 48.0f + 24.0f;
             PaintPanel(image, 155.0f, cy, 151.0f, 21.0f, 10.0f, kGold, {38, 46, 74}, {24, 28, 48});
             PaintLabel(image, raster, "PRESS", 18.0f, 48.0f, cy, kWhiteTop, kWhiteBottom);
             PaintAttackInput(image, raster, 97.0f, cy, frame == 1);
             PaintLabel(image, raster, "ATTACK TO REVIVE", 18.0f, 203.0f, cy, kPale, kGold);
         }},
        // The game puts it just above the power slots, so its letters keep to the upper rows.
        {"msg_charge", "hud_msg_charge.png", 220, 56, 2, prompt,
         [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int frame) {
             // Frame 1, the pad picture, names the button instead of the key; both lines are
             // placed relative to their own frame's top.
             const float top = frame * 56.0f;
             PaintLabel(image, raster, frame == 1 ? "HOLD SPECIAL BUTTON" : "HOLD SPECIAL KEY", 12.0f, 110.0f,
                        top + 8.0f, kWhiteTop, kWhiteBottom);
             PaintLabel(image, raster, "CHARGE!", 22.0f, 110.0f, top + 28.0f, yellow, yellowLow);
         }},
        {"powerslot_blank", "hud_powerslot_blank.png", 56, 56, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             // The layers are a shadow, an ink disc, a gold ring from radius 24, an inner ink ring
             // at 20.5 and the dark well at 19, so the gold band is about 3.5 pixels wide.
             image.Paint(30.0f, 31.0f, kInk, 0.5f, Circle(26.0f));
             image.Paint(28.0f, 28.0f, kInk, 1.0f, Circle(26.0f));
             image.PaintShaded(28.0f, 28.0f, Rows(kPale, kGold, 4.0f, 52.0f), 1.0f, Circle(24.0f));
             image.Paint(28.0f, 28.0f, kInk, 1.0f, Circle(20.5f));
             image.PaintShaded(28.0f, 28.0f, Rows(kNight, kNightLow, 8.0f, 48.0f), 1.0f, Circle(19.0f));
         }},
        {"powerslot_active",
         "hud_powerslot_active.png",
         44,
         44,
         4,
         {{"idle", 1, 1, 1}, {"active", 1, 2, 2}, {"blink", 8, 3, 4}},
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int frame) {
             // One row per frame, holding the top, bottom and glow colours. Frame 0 is grey for
             // idle and frame 1 ember for active; frames 2 and 3 alternate white and ember for the
             // 8 fps blink.
             static const Rgb kOrbs[4][3] = {{{120, 124, 150}, {54, 58, 84}, {90, 96, 130}},
                                             {kPale, kEmber, kEmber},
                                             {{255, 255, 255}, kPale, kPale},
                                             {kPale, kEmber, kEmber}};
             PaintOrb(image, frame * 44, kOrbs[frame][0], kOrbs[frame][1], kOrbs[frame][2]);
         }},
        {"BossHealthBarFrame", "hud_boss_frame.png", 212, 32, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBarFrame(image, 96.0f, 7.0f, kEmber); }},
        {"BossHealthBarCurrent", "hud_boss_current.png", 256, 14, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             PaintBar(image, 0, 14, {236, 140, 255}, {120, 30, 160});
         }},
        {"BossHealthBarBacking", "hud_boss_backing.png", 198, 18, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintBar(image, 0, 18, kNight, kNightLow); }},
        {"ScoreBackdrop", "hud_score_backdrop.png", 16, 128, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             for (int y = 0; y < 128; ++y)
                 for (int x = 0; x < 16; ++x) {
                     // edge is the distance to the nearer end. Rows 0, 1, 126 and 127 are
                     // transparent, rows 2 and 125 gold, rows 3 and 124 ink, and the rest is the
                     // 78% fill, whose gradient runs over the whole height.
                     const int edge = std::min(y, 127 - y);
                     // Gold is tested before ink, since edge == 2 also satisfies edge < 4.
                     const Rgb colour = edge == 2  ? kGold
                                        : edge < 4 ? kInk
                                                   : Mix({38, 46, 74}, kNight, float(y) / 127.0f);
                     image.Over(x, y, colour, edge < 2 ? 0.0f : edge < 4 ? 1.0f : 0.78f);
                 }
         }},
        // The physics sandbox's three overlapping 2D pictures, one per display layer.
        {"Red", "dev_red.png", 96, 96, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 48.0f, 48.0f, 44.0f, 44.0f, 12.0f, kPale, {236, 70, 64}, {150, 24, 30});
             PaintLabel(image, raster, "3", 40.0f, 48.0f, 48.0f, kWhiteTop, kWhiteBottom);
         }},
        {"Green", "dev_green.png", 96, 96, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 48.0f, 48.0f, 44.0f, 44.0f, 12.0f, kPale, {90, 220, 96}, {24, 120, 44});
             PaintLabel(image, raster, "2", 40.0f, 48.0f, 48.0f, kWhiteTop, kWhiteBottom);
         }},
        {"Blue", "dev_blue.png", 96, 96, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 48.0f, 48.0f, 44.0f, 44.0f, 12.0f, kPale, {80, 130, 240}, {28, 46, 150});
             PaintLabel(image, raster, "1", 40.0f, 48.0f, 48.0f, kWhiteTop, kWhiteBottom);
         }},
        // The effects sandbox's skill-pocket plate.
        {"SkillPocket", "dev_skillpocket.png", 160, 160, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 80.0f, 80.0f, 74.0f, 74.0f, 18.0f, kGold, {64, 78, 124}, {24, 28, 48});
             // SKILL and POCKET sit 18 rows above and 18 rows below the plate's centre.
             PaintLabel(image, raster, "SKILL", 30.0f, 80.0f, 62.0f, kPale, kGold);
             PaintLabel(image, raster, "POCKET", 30.0f, 80.0f, 98.0f, kPale, kGold);
         }},
        {"ScorePrompt", "hud_score_prompt.png", 420, 40, 1, still("idle"),
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintLabel(image, raster, "PRESS ENTER TO CONTINUE", 24.0f, 210.0f, 20.0f, kWhiteTop, kWhiteBottom);
         }},
        {"ScoreTitle", "hud_score_title.png", 480, 96, 1, still("idle"),
         [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             // An underline at row 80, beneath the title, which is centred on row 40.
             image.Paint(240.0f, 80.0f, kInk, 1.0f, RoundedBox(200.0f, 5.0f, 4.0f));
             image.PaintShaded(240.0f, 80.0f, Rows(kPale, kGold, 76.0f, 84.0f), 1.0f, RoundedBox(198.0f, 3.0f, 3.0f));
             PaintLabel(image, raster, "STAGE CLEAR!", 60.0f, 240.0f, 40.0f, yellow, yellowLow);
         }},
    };
}

// ---- The screens around play: backdrops, titles, the controls chart, the how-to-play pages,
// the credits, the title page and the transitions. ----

float LineWidth(const gfx::GlyphRasterizer& raster, const std::string& text, float em)
{
    // Sums the advances exactly as StampLine does, so a width measured here matches the width of
    // the painted line.
    float width = 0.0f;
    for (char c : text)
        width += raster.Rasterize(c, em).advance;
    return width;
}

// One line of text centred on cx with its capitals centred on cy, outlined and shaded like the
// fonts; only the band of rows around the line is worked on, so tall pictures stay quick.
void PaintLine(SpriteImage& image, const gfx::GlyphRasterizer& raster, const std::string& text, float em, float cx,
               float cy, const Rgb& top, const Rgb& bottom)
{
    // The band holds twice the em plus 8 rows: em 24 gives 56 rows, starting at round(cy) - 28.
    // Letters, outline and shadow outside the band are cut off.
    const int band = int(em * 2.0f) + 8;
    const int originY = int(std::lround(cy)) - band / 2;
    Coverage shape(image.Width(), band);
    const gfx::GlyphBitmap capital = raster.Rasterize('H', em);
    // The baseline is placed in band coordinates. With a 13-row capital, half of 13 rounds to 7,
    // so the baseline falls at row 35 of a 56-row band.
    const int baseline = band / 2 + int(std::lround(capital.height * 0.5f));
    StampLine(shape, raster, text, em, cx, baseline);
    // Uses the same outline rule as PaintLabel, applied only to the band's rows.
    PaintText(image, 0, originY, shape, std::max(1.5f, em / 14.0f), top, bottom, float(baseline - capital.height),
              float(baseline));
}

// As PaintLine, with the line's left end at x.
void PaintLineFrom(SpriteImage& image, const gfx::GlyphRasterizer& raster, const std::string& text, float em, float x,
                   float cy, const Rgb& top, const Rgb& bottom)
{
    // The measured width moves the centre half a line to the right of x.
    PaintLine(image, raster, text, em, x + LineWidth(raster, text, em) * 0.5f, cy, top, bottom);
}

const Rgb kYellow{255, 250, 150}, kYellowLow{250, 196, 20}, kPanelTop{38, 46, 74};

// A title: yellow letters over a gold underline.
void PaintTitle(SpriteImage& image, const gfx::GlyphRasterizer& raster, const std::string& text, float em)
{
    // The underline sits 12 rows above the bottom, and the text is centred in the rows above it.
    // An 80-row title therefore has its line at row 68 and its capitals centred on row 32.
    const float cx = image.Width() * 0.5f, lineY = image.Height() - 12.0f;
    // The ink bar leaves 40 pixels clear at each side and the gold bar 42.
    image.Paint(cx, lineY, kInk, 1.0f, RoundedBox(cx - 40.0f, 5.0f, 4.0f));
    image.PaintShaded(cx, lineY, Rows(kPale, kGold, lineY - 4.0f, lineY + 4.0f), 1.0f,
                      RoundedBox(cx - 42.0f, 3.0f, 3.0f));
    PaintLine(image, raster, text, em, cx, (image.Height() - 16.0f) * 0.5f, kYellow, kYellowLow);
}

// A row of a controls list: the action in gold on the left, the input in white on the right.
void PaintControlRow(SpriteImage& image, const gfx::GlyphRasterizer& raster, float left, float right, float cy,
                     const std::string& action, const std::string& input, float em)
{
    PaintLineFrom(image, raster, action, em, left, cy, kPale, kGold);
    // The input is right-aligned: its centre is right minus half its width.
    PaintLine(image, raster, input, em, right - LineWidth(raster, input, em) * 0.5f, cy, kWhiteTop, kWhiteBottom);
}

// A full-screen cover of few pixels that the screens stretch: a navy gradient top to bottom,
// with a gold and ink rim along the bottom rows when rimmed.
void PaintCover(SpriteImage& image, int frameTop, int height, bool rimmed)
{
    // fromBottom counts rows up from the last one. When rimmed, the bottom 2 rows are ink and the
    // 3 above them gold. The fill mixes by y / (height - 1), so the first row is kPanelTop and the
    // last kNight.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const int fromBottom = height - 1 - y;
            const Rgb colour = rimmed && fromBottom < 2   ? kInk
                               : rimmed && fromBottom < 5 ? kGold
                                                          : Mix(kPanelTop, kNight, float(y) / float(height - 1));
            image.Over(x, frameTop + y, colour, 1.0f);
        }
}

HudSheet ControlRow(const char* sprite, const char* file, const char* action, const char* input)
{
    return {sprite,
            file,
            460,
            40,
            1,
            {{"idle", 1, 1, 1}},
            [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
                // The action starts at x = 12 and the input ends at x = 448, both on row 20 at em
                // 22.
                PaintControlRow(image, raster, 12.0f, 448.0f, 20.0f, action, input, 22.0f);
            }};
}

HudSheet TitleSheet(const char* sprite, const char* file, const char* text, int width, float em)
{
    return {sprite,
            file,
            width,
            80,
            1,
            {{"idle", 1, 1, 1}},
            [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) { PaintTitle(image, raster, text, em); }};
}

// A block of lines in white, centred, one every `spacing` rows from the top.
HudSheet TextBlock(const char* sprite, const char* file, int width, int height, float em, float spacing,
                   std::vector<std::string> lines)
{
    // Line i is centred on spacing * (i + 0.5): with spacing 33, six lines fall on rows 16.5, 49.5
    // and so on down to 181.5 of a 200-row picture. lines is copied into the painter.
    return {sprite,
            file,
            width,
            height,
            1,
            {{"idle", 1, 1, 1}},
            [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
                for (size_t i = 0; i < lines.size(); ++i)
                    PaintLine(image, raster, lines[i], em, width * 0.5f, spacing * (float(i) + 0.5f), kWhiteTop,
                              kWhiteBottom);
            }};
}

// The credits: headings in gold, names and words in white, read from the top down.
void PaintCredits(SpriteImage& image, const gfx::GlyphRasterizer& raster)
{
    struct Line {
        char kind; // 'T' title, 'H' heading, 'L' line, ' ' gap
        const char* text;
    };
    static const Line kLines[] = {
        {'T', "THRUMMOCK"},
        {'L', "a side-scrolling voxel brawler"},
        {' ', ""},
        {'H', "GAME DESIGN"},
        {'L', "The Thrummock team"},
        {' ', ""},
        {'H', "PROGRAMMING"},
        {'L', "Engine, renderer and physics glue"},
        {'L', "Fighters, waves and bosses"},
        {'L', "Menus, cameras and the level editor"},
        {'L', "The Thrummock team"},
        {' ', ""},
        {'H', "VOXEL ART"},
        {'L', "Every hero, kobold, golem and island"},
        {'L', "built cube by cube by our generators"},
        {' ', ""},
        {'H', "SOUND AND MUSIC"},
        {'L', "Synthesized from scratch, note by note"},
        {' ', ""},
        {'H', "LEVELS"},
        {'L', "Pixeled Pitfight"},
        {'L', "Jade Jamboree"},
        {'L', "Heretic Hallway"},
        {' ', ""},
        {'H', "BUILT WITH"},
        {'L', "SDL2 and SDL_mixer"},
        {'L', "OpenGL 3.3"},
        {'L', "Bullet Physics"},
        {'L', "Dear ImGui"},
        {'L', "TinyXML-2"},
        {'L', "Liberation and DejaVu fonts"},
        {' ', ""},
        {'H', "PLAY TESTING"},
        {'L', "Everyone who fell off the arena"},
        {'L', "and pressed attack to get back up"},
        {' ', ""},
        {' ', ""},
        {'T', "THANKS FOR PLAYING!"},
    };
    // y is the centre row of the next line, and each kind advances it by its own step. With this
    // list, the final title lands on row 60 + 80 + 7 x 54 + 20 x 40 + 9 x 44 = 1714, inside the
    // 2000-row picture.
    float y = 60.0f;
    const float cx = image.Width() * 0.5f;
    for (const Line& line : kLines) {
        switch (line.kind) {
        case 'T':
            PaintLine(image, raster, line.text, 44.0f, cx, y, kYellow, kYellowLow);
            y += 80.0f;
            break;
        case 'H':
            PaintLine(image, raster, line.text, 30.0f, cx, y, kPale, kGold);
            y += 54.0f;
            break;
        case 'L':
            PaintLine(image, raster, line.text, 24.0f, cx, y, kWhiteTop, kWhiteBottom);
            y += 40.0f;
            break;
        // Gaps, and any unknown kind, only advance y.
        default: y += 44.0f;
        }
    }
}

// The music volume of the options screen: "MUSIC" and ten steps, the first `lit` of them lit, the
// steps rising in height from left to right.
void PaintVolumeBar(SpriteImage& image, const gfx::GlyphRasterizer& raster, int frameTop, int lit)
{
    const float top = float(frameTop);
    // The label and the steps sit on a panel that spans the 360 x 48 frame.
    PaintPanel(image, 180.0f, top + 24.0f, 177.0f, 21.0f, 10.0f, kGold, {38, 46, 74}, {24, 28, 48});
    PaintLabel(image, raster, "MUSIC", 17.0f, 52.0f, top + 24.0f, kPale, kGold);
    for (int step = 0; step < 10; ++step) {
        // Steps stand 22 apart from x = 114 and grow by 2 rows each from 8: step 0 is 8 rows tall
        // at x 114, and step 9 is 26 rows tall at x 312.
        const float cx = 114.0f + 22.0f * float(step), height = 8.0f + 2.0f * float(step);
        // All steps share a bottom edge 37 rows below the frame top, so each centre is that edge
        // minus half the step's height.
        const float cy = top + 37.0f - height * 0.5f;
        image.Paint(cx, cy, kInk, 1.0f, RoundedBox(8.0f, height * 0.5f + 1.5f, 2.5f));
        // Lit steps get the yellow gradient and the rest a flat dark fill; lit 0 leaves every step
        // dark and lit 10 lights them all.
        if (step < lit)
            image.PaintShaded(cx, cy, Rows(kYellow, kYellowLow, cy - height * 0.5f, cy + height * 0.5f), 1.0f,
                              RoundedBox(6.5f, height * 0.5f, 2.0f));
        else
            image.Paint(cx, cy, kNight, 1.0f, RoundedBox(6.5f, height * 0.5f, 2.0f));
    }
}

// A question or a line of a dialog in white, centred.
HudSheet QuestionSheet(const char* sprite, const char* file, const char* text)
{
    return {sprite,
            file,
            520,
            52,
            1,
            {{"idle", 1, 1, 1}},
            [=](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
                PaintLine(image, raster, text, 28.0f, 260.0f, 26.0f, kWhiteTop, kWhiteBottom);
            }};
}

// A plain panel of the buttons' look to lay a dialog on.
HudSheet PanelSheet(const char* sprite, const char* file, int width, int height)
{
    return {
        sprite, file, width, height, 1, {{"idle", 1, 1, 1}}, [=](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
            // A 6-pixel margin and 20-pixel corners; the face fades down to the darker night
            // colour.
            PaintPanel(image, width * 0.5f, height * 0.5f, width * 0.5f - 6.0f, height * 0.5f - 6.0f, 20.0f, kGold,
                       {38, 46, 74}, {16, 18, 32});
        }};
}

std::vector<HudSheet> ScreenSheets()
{
    static const char* const kVolumeSteps[] = {"vol0", "vol1", "vol2", "vol3", "vol4", "vol5",
                                               "vol6", "vol7", "vol8", "vol9", "vol10"};
    std::vector<HudAnimation> volume;
    // vol0 to vol10 map to frames 1 to 11. OptionsVolume paints frame k with k steps lit, so volN
    // shows N lit steps.
    for (int step = 0; step <= 10; ++step)
        volume.push_back({kVolumeSteps[step], 1, step + 1, step + 1});
    const auto still = std::vector<HudAnimation>{{"idle", 1, 1, 1}};
    // All three button animations point at frame 1, for sheets that have a single frame.
    const auto button = std::vector<HudAnimation>{{"idle", 1, 1, 1}, {"mouseover", 1, 1, 1}, {"mouseclick", 1, 1, 1}};
    // White covers that the screens stretch and fade.
    const auto white = [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
        // Rect(3, 3) centred on (2, 2) covers the whole 4 x 4 picture.
        image.Paint(2.0f, 2.0f, kWhiteTop, 1.0f, Rect(3.0f, 3.0f));
    };
    return {
        {"ScreenBackdrop", "screen_backdrop.png", 8, 112, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintCover(image, 0, 112, false); }},
        {"TransitCurtain", "screen_curtain.png", 8, 224, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintCover(image, 0, 224, true); }},
        // A button nobody sees: the transitions time themselves with its fading tween.
        {"TransitTimer", "screen_timer.png", 4, 4, 1, button, [](SpriteImage&, const gfx::GlyphRasterizer&, int) {}},
        {"SplashBG", "screen_white.png", 4, 4, 1, still, white},
        {"whiteout", "screen_whiteout.png", 4, 4, 1, still, white},
        // A dark band that fades out to its top and bottom, behind the title page's prompt.
        {"blackout", "screen_blackout.png", 8, 64, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             // Alpha is 0.75 over the rows within about 12 of the middle, where 1.6 times the
             // falloff reaches 1. It tapers to about 0.02 at rows 0 and 63.
             for (int y = 0; y < 64; ++y)
                 for (int x = 0; x < 8; ++x)
                     image.Over(x, y, kNight,
                                0.75f * std::clamp(1.6f * (1.0f - std::fabs(float(y) - 31.5f) / 32.0f), 0.0f, 1.0f));
         }},
        {"PressTitle", "screen_press_title.png", 420, 48, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintLine(image, raster, "PRESS ANY KEY", 30.0f, 210.0f, 24.0f, kWhiteTop, kWhiteBottom);
         }},
        {"SplashLogo", "screen_logo.png", 600, 200, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 300.0f, 100.0f, 292.0f, 92.0f, 22.0f, kGold, {64, 78, 124}, {24, 28, 48});
             PaintLine(image, raster, "THRUMMOCK", 76.0f, 300.0f, 82.0f, kYellow, kYellowLow);
             PaintLine(image, raster, "A VOXEL BRAWLER", 22.0f, 300.0f, 150.0f, kWhiteTop, kWhiteBottom);
         }},
        {"ScreenPanel", "screen_panel.png", 540, 380, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             PaintPanel(image, 270.0f, 190.0f, 264.0f, 184.0f, 20.0f, kGold, {38, 46, 74}, {16, 18, 32});
         }},
        TitleSheet("TitleControls", "screen_title_controls.png", "CONTROLS", 420, 44.0f),
        TitleSheet("TitleLevelSelect", "screen_title_levels.png", "SELECT A LEVEL", 460, 40.0f),
        {"CtrlChart", "screen_controls_chart.png", 700, 290, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintPanel(image, 350.0f, 145.0f, 344.0f, 139.0f, 18.0f, kGold, {38, 46, 74}, {16, 18, 32});
             PaintLine(image, raster, "KEYBOARD", 24.0f, 190.0f, 34.0f, kYellow, kYellowLow);
             PaintLine(image, raster, "GAMEPAD", 24.0f, 530.0f, 34.0f, kYellow, kYellowLow);
             // A gold divider 2 pixels wide between the two columns, 220 rows tall and centred on
             // row 160.
             image.Paint(360.0f, 160.0f, kGold, 0.6f, Rect(1.0f, 110.0f));
             // Each row holds the action, the keyboard input and the pad input. The keyboard
             // column runs from x = 28 to an input right-aligned at 340; the pad input is centred
             // on 530, under GAMEPAD.
             const char* const rows[][3] = {
                 {"MOVE", "ARROWS / WASD", "LEFT STICK"}, {"ATTACK", "J / C", "X"}, {"DODGE", "K / X", "A"},
                 {"SPECIAL", "L / Z  (HOLD)", "B / RT"},  {"ZOOM", "-", "HOLD LT"}, {"PAUSE", "ESC", "START"}};
             for (int i = 0; i < 6; ++i) {
                 // Rows are 36 apart, from row 76 down to row 256.
                 const float cy = 76.0f + 36.0f * float(i);
                 PaintControlRow(image, raster, 28.0f, 340.0f, cy, rows[i][0], rows[i][1], 19.0f);
                 PaintLine(image, raster, rows[i][2], 19.0f, 530.0f, cy, kWhiteTop, kWhiteBottom);
             }
         }},
        {"PressContinue", "screen_press_continue.png", 460, 40, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintLine(image, raster, "PRESS ENTER OR SPACE TO GO ON", 22.0f, 230.0f, 20.0f, kWhiteTop, kWhiteBottom);
         }},
        {"CreditsText", "screen_credits.png", 600, 2000, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) { PaintCredits(image, raster); }},
        // What lies over a level or the title scene (pause, options, questions) dims it.
        {"ScreenShade", "screen_shade.png", 4, 4, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) {
             // A 62% dark wash over the whole 4 x 4 picture.
             image.Paint(2.0f, 2.0f, kNight, 0.62f, Rect(3.0f, 3.0f));
         }},
        PanelSheet("PausePanel", "screen_pause_panel.png", 600, 240),
        PanelSheet("OptionsPanel", "screen_options_panel.png", 640, 400),
        PanelSheet("ConfirmPanel", "screen_confirm_panel.png", 540, 200),
        TitleSheet("TitlePause", "screen_title_pause.png", "PAUSED", 420, 44.0f),
        TitleSheet("TitleOptions", "screen_title_options.png", "OPTIONS", 420, 44.0f),
        {"OptionsVolume", "screen_volume.png", 360, 48, 11, volume,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int frame) {
             // frame doubles as the lit count, so frame k shows k lit steps.
             PaintVolumeBar(image, raster, frame * 48, frame);
         }},
        QuestionSheet("ConfirmQuit", "screen_confirm_quit.png", "QUIT THE GAME?"),
        QuestionSheet("ConfirmMenu", "screen_confirm_menu.png", "LEAVE THE LEVEL FOR THE MENU?"),
        QuestionSheet("ConfirmRestart", "screen_confirm_restart.png", "RESTART THE LEVEL?"),
        TitleSheet("KEYBD1_Title", "howto_keyboard1_title.png", "KEYBOARD: ARROWS", 460, 34.0f),
        ControlRow("KEYBD1_Move", "howto_keyboard1_move.png", "MOVE", "ARROW KEYS"),
        ControlRow("KEYBD1_Dodge", "howto_keyboard1_dodge.png", "DODGE", "X"),
        ControlRow("KEYBD1_Atk", "howto_keyboard1_attack.png", "ATTACK", "C"),
        ControlRow("KEYBD1_Special", "howto_keyboard1_charge.png", "SPECIAL", "Z  (HOLD TO CHARGE)"),
        TitleSheet("KEYBD2_Title", "howto_keyboard2_title.png", "KEYBOARD: W A S D", 460, 34.0f),
        ControlRow("KEYBD2_Move", "howto_keyboard2_move.png", "MOVE", "W A S D"),
        ControlRow("KEYBD2_Dodge", "howto_keyboard2_dodge.png", "DODGE", "K"),
        ControlRow("KEYBD2_Atk", "howto_keyboard2_attack.png", "ATTACK", "J"),
        ControlRow("KEYBD2_Special", "howto_keyboard2_charge.png", "SPECIAL", "L  (HOLD TO CHARGE)"),
        TitleSheet("CTRL_Title", "howto_pad_title.png", "GAMEPAD", 460, 34.0f),
        ControlRow("CTRL_Move", "howto_pad_move.png", "MOVE", "LEFT STICK"),
        ControlRow("CTRL_Dodge", "howto_pad_dodge.png", "DODGE", "A"),
        ControlRow("CTRL_Atk", "howto_pad_attack.png", "ATTACK", "X"),
        ControlRow("CTRL_Special", "howto_pad_charge.png", "SPECIAL", "B OR RIGHT TRIGGER"),
        TitleSheet("INSTR_Title", "howto_title.png", "HOW TO PLAY", 460, 34.0f),
        TextBlock("INSTR_Text1", "howto_text1.png", 480, 200, 18.0f, 33.0f,
                  {"Kobolds, boars, skeletons, ghosts and golems", "storm the arena in waves.",
                   "Beat every wave to clear the level.", "Dodge to roll out of harm's way",
                   "and strike back while they recover.", "Knocked out? Press attack to get back up."}),
        TextBlock("INSTR_Text2", "howto_text2.png", 480, 200, 18.0f, 33.0f,
                  {"Land hit after hit to build your combo.", "Grab the crests that enemies drop:",
                   "they power up your special attack.", "Hold special to charge it, let go to strike.",
                   "Score: every foe and combo counts,", "every hit you take and every fall costs."}),
    };
}

// ---- The highscore screens: the table's title and the name entry's panel, title, controls line
// and letter cursor. ----

// An arrow pointing up, the letter cursor of the name entry; the entry turns it over for the
// cursor below the letter.
void PaintCursor(SpriteImage& image)
{
    // The arrow sits 2 rows below the picture's middle, so in 56 rows the 44-row outline spans
    // rows 8 to 52.
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f + 2.0f;
    // arrow builds an upward triangle of the given height, centred on the origin: zero width at
    // its top row and halfWidth at its base.
    const auto arrow = [](float halfWidth, float height) {
        return [=](float x, float y) {
            const float fromTop = y + height * 0.5f;
            return fromTop >= 0.0f && fromTop <= height && std::fabs(x) <= halfWidth * fromTop / height;
        };
    };
    image.Paint(cx + 2.0f, cy + 3.0f, kInk, 0.5f, arrow(40.0f, 44.0f));
    image.Paint(cx, cy, kInk, 1.0f, arrow(40.0f, 44.0f));
    // The gold fill is 10 rows shorter and shifted 2 down. That leaves 7 rows of ink above its
    // point and 3 under its base.
    image.PaintShaded(cx, cy + 2.0f, Rows(kPale, kGold, cy - 16.0f, cy + 22.0f), 1.0f, arrow(31.0f, 34.0f));
    // A faint white highlight in the upper part of the arrow, near the tip.
    image.Paint(cx, cy - 6.0f, kWhiteTop, 0.35f, arrow(12.0f, 14.0f));
}

// The name entry's panel: a dark inset slot behind each of the three letters, which stand 80
// units apart on the panel's middle row.
void PaintEntryPanel(SpriteImage& image)
{
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
    PaintPanel(image, cx, cy, cx - 4.0f, cy - 4.0f, 22.0f, kGold, {38, 46, 74}, {16, 18, 32});
    // Three slots 80 apart. Each is a 54 x 72 ink box, a 55% gold rim inside it and a 46 x 64 dark
    // well.
    for (float dx : {-80.0f, 0.0f, 80.0f}) {
        image.Paint(cx + dx, cy, kInk, 1.0f, RoundedBox(27.0f, 36.0f, 8.0f));
        image.Paint(cx + dx, cy, kGold, 0.55f, RoundedBox(25.0f, 34.0f, 7.0f));
        image.PaintShaded(cx + dx, cy, Rows(kNight, kNightLow, cy - 32.0f, cy + 32.0f), 1.0f,
                          RoundedBox(23.0f, 32.0f, 6.0f));
    }
}

std::vector<HudSheet> HighscoreSheets()
{
    const auto still = std::vector<HudAnimation>{{"idle", 1, 1, 1}};
    return {
        TitleSheet("TitleHighscores", "screen_title_highscores.png", "HIGHSCORES", 460, 40.0f),
        TitleSheet("HighscoreEntryTitle", "highscore_entry_title.png", "NEW HIGHSCORE!", 460, 36.0f),
        {"HighscoreEntryPanel", "highscore_entry_panel.png", 400, 360, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintEntryPanel(image); }},
        {"HighscoreEntryHint", "highscore_entry_hint.png", 400, 60, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer& raster, int) {
             PaintLine(image, raster, "UP / DOWN: LETTER    LEFT / RIGHT: MOVE", 15.0f, 200.0f, 16.0f, kWhiteTop,
                       kWhiteBottom);
             PaintLine(image, raster, "ENTER OR PAD A: DONE", 17.0f, 200.0f, 43.0f, kPale, kGold);
         }},
        {"HighscoreCursor", "highscore_cursor.png", 96, 56, 1, still,
         [](SpriteImage& image, const gfx::GlyphRasterizer&, int) { PaintCursor(image); }},
    };
}

bool MakeHudSheet(const gfx::GlyphRasterizer& raster, const HudSheet& sheet, const std::string& path)
{
    // One picture holds every frame, and each paint call draws its own frame's rows.
    SpriteImage image(sheet.width, sheet.height * sheet.frames);
    for (int frame = 0; frame < sheet.frames; ++frame)
        sheet.paint(image, raster, frame);
    return image.Write(path, "gen_gui_sprites");
}

std::string HudEntry(const HudSheet& sheet)
{
    std::ostringstream xml;
    // dimension reports the whole stack with a 1 x frames grid; the animations are then written
    // exactly as listed.
    xml << "  <" << sheet.sprite << ">\n    <dimension width=\"" << sheet.width << "\" height=\""
        << sheet.height * sheet.frames << "\" xgrid=\"1\" ygrid=\"" << sheet.frames << "\"/>\n"
        << "    <texture path=\"assets/textures/" << sheet.file << "\"/>\n";
    for (const HudAnimation& a : sheet.animations)
        xml << "    <animation name=\"" << a.name << "\" fps=\"" << a.fps << "\" start=\"" << a.start << "\" end=\""
            << a.end << "\"/>\n";
    xml << "  </" << sheet.sprite << ">\n";
    return xml.str();
}

// Replaces the generated block of sprites.xml (inserted before the closing tag the first time).
bool WriteSpriteEntries(const std::string& path, const std::string& entries)
{
    // The markers must match byte for byte, including the two-space indent and the newline;
    // otherwise a new block is added.
    const std::string begin = "  <!-- gen_gui_sprites: begin -->\n", end = "  <!-- gen_gui_sprites: end -->\n";
    // The file is read whole. If it cannot be opened, the text is empty, and the missing sprites
    // element below ends the call with false.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string xml = buffer.str();
    const size_t from = xml.find(begin), to = xml.find(end);
    const std::string block = begin + entries + end;
    // When both markers are found in order, everything from the begin marker through the end
    // marker is replaced, so running the tool again swaps the block instead of stacking another.
    // Otherwise the block goes just before the last </sprites>, which also happens when only one
    // marker is found.
    if (from != std::string::npos && to != std::string::npos && to > from)
        xml.replace(from, to + end.size() - from, block);
    else if (const size_t close = xml.rfind("</sprites>"); close != std::string::npos)
        xml.insert(close, block);
    else {
        std::fprintf(stderr, "gen_gui_sprites: %s has no sprites element\n", path.c_str());
        return false;
    }
    // The edited text is passed to WriteFileAtomically, and its result is returned.
    return Vesk::WriteFileAtomically(path, xml, "gen_gui_sprites");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string assets = argc > 1 ? argv[1] : "bin/assets";
    // mono draws the fonts, whose cells all share one width; sans draws the buttons and every
    // other sheet. Both must open, or the run ends before anything is written.
    const auto mono = OpenFirst({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf"});
    const auto sans = OpenFirst({"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    if (!mono || !sans)
        return 1;
    // failures counts sheets whose picture was not written. entries collects the XML in the order
    // fonts, buttons, HUD, screens, highscores.
    int failures = 0;
    std::string entries;
    for (const FontStyle& style : kFonts) {
        if (!MakeFont(*mono, style, assets + "/textures/" + style.file))
            ++failures;
        // The entry is added even when its picture failed to write; the final step decides whether
        // any entries are written at all.
        entries += FontEntry(style);
    }
    for (const ButtonSheet& sheet : kButtons) {
        if (!MakeButton(*sans, sheet, assets + "/textures/" + sheet.file))
            ++failures;
        entries += ButtonEntries(sheet);
    }
    std::vector<HudSheet> sheets = HudSheets();
    // The screen and highscore sheets are moved onto the HUD list so that a single loop draws them
    // all.
    for (HudSheet& sheet : ScreenSheets())
        sheets.push_back(std::move(sheet));
    for (HudSheet& sheet : HighscoreSheets())
        sheets.push_back(std::move(sheet));
    for (const HudSheet& sheet : sheets) {
        if (!MakeHudSheet(*sans, sheet, assets + "/textures/" + sheet.file))
            ++failures;
        entries += HudEntry(sheet);
    }
    if (failures)
        std::fprintf(stderr, "gen_gui_sprites: %d sheets could not be written\n", failures);
    // sprites.xml is edited only when every picture was written. Any failure returns 1 without
    // touching the file, and so does a failed edit.
    return failures || !WriteSpriteEntries(assets + "/sprites.xml", entries) ? 1 : 0;
}
