/*
 * Keeps four fixed sets of on-screen text objects: a scrolling log, numbered line slots, per-frame
 * screen texts and notices. Positions are fractions of the screen, and everything is drawn through
 * the renderer's text sprite batch. Init fills each set with fresh objects and lays them out.
 * AddLine, SetLine and AddScreenText only rewrite texts in place, and Render draws each set unless
 * its hidden flag is set. Notices are drawn every frame: LayOutNotices copies each one, wraps it
 * through a per-slot cache that ShowNotice invalidates, and stacks the notices down by their
 * wrapped height.
 */
#include "debug/CDebugOutputManager.h"

#include "core/Log.h"
#include "core/TextWrap.h"
#include "platform/gfx/SpriteBatch.h"
#include "render/CRenderer.h"
#include "resources/IFont.h"

#include <algorithm>
#include <cmath>

namespace Vesk {

namespace {

// Every stacked text steps down by this fraction of the screen height; notices treat it as a
// minimum when the font's own line is taller.
constexpr float kLineHeight = 0.032f;
// The log starts halfway down: with 15 lines the last one sits at 0.5 + 14 * 0.032 = 0.948.
constexpr float kLogTop = 0.5f;
constexpr float kTextLeft = 0.005f;
// ClearLines empties slots 1 to 7 inclusive, so slot 0 keeps its text.
constexpr unsigned kFirstClearedLine = 1;
constexpr unsigned kLastClearedLine = 7;
constexpr float kNoticeTop = 0.005f;
// Caps m_NoticeCount; once four notices are shown, each further one overwrites the last slot.
constexpr unsigned kNoticeCount = 4;
// The screen texts' rectangles reach this far right and down, so only their corner matters.
constexpr float kScreenTextExtent = 1000.0f;

// Drops whatever the set held, so a second Init replaces every text object rather than adding to
// them.
void Fill(std::vector<std::unique_ptr<CDisplayText>>& set, unsigned count)
{
    set.clear();
    for (unsigned i = 0; i < count; ++i)
        set.push_back(std::make_unique<CDisplayText>());
}

// A 0-255 colour channel rounded to the nearest byte.
uint8_t ChannelByte(float value)
{
    // The negated test also sends NaN to 0. For example, 127.6 rounds to 128 and 300 is clamped to
    // 255.
    if (!(value > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::lround(std::min(value, 255.0f)));
}

} // namespace

// The sets are filled before ResetLayout, whose loops lay out only the objects that exist; always
// returns true.
bool CDebugOutputManager::Init()
{
    Fill(m_ScreenTexts, kScreenTextCount);
    Fill(m_Lines, kLineCount);
    Fill(m_LogLines, kLogLineCount);
    Fill(m_Notices, kNoticeCount);
    // The wrap cache is sized lazily by LayOutNotices to match the notice set.
    m_WrappedNotices.clear();
    m_NoticeWraps = 0;
    m_ScreenTextCount = 0;
    m_NoticeCount = 0;
    ResetLayout();
    return true;
}

// Afterwards the setters do nothing, because each one checks its set's size or is bounded by it.
void CDebugOutputManager::Shutdown()
{
    m_LogLines.clear();
    m_Lines.clear();
    m_Notices.clear();
    m_NoticeCount = 0;
    m_WrappedNotices.clear();
    m_ScreenTexts.clear();
    m_ScreenTextCount = 0;
    m_LogHidden = true;
    m_LinesHidden = true;
}

void CDebugOutputManager::AddLine(const std::string& text)
{
    // Before Init or after Shutdown, the text is dropped.
    if (m_LogLines.empty())
        return;
    // Each line takes the next one's text, so index 0, the oldest, is lost and the last index is
    // freed for the new text.
    for (size_t i = 0; i + 1 < m_LogLines.size(); ++i)
        m_LogLines[i]->SetText(m_LogLines[i + 1]->GetText());
    m_LogLines.back()->SetText(text);
}

void CDebugOutputManager::SetLine(const std::string& text, unsigned index)
{
    // The index wraps: with 30 slots, index 31 writes slot 1.
    if (!m_Lines.empty())
        m_Lines[index % m_Lines.size()]->SetText(text);
}

void CDebugOutputManager::ClearLines()
{
    for (size_t i = kFirstClearedLine; i <= kLastClearedLine && i < m_Lines.size(); ++i)
        m_Lines[i]->SetText(std::string());
}

void CDebugOutputManager::ShowNotice(const std::string& text)
{
    // Logged before the emptiness check, so the text is logged even when no notice objects exist.
    LogLine(text);
    if (m_Notices.empty())
        return;
    // With four slots and four notices already shown, this gives slot 3, which is reused for every
    // later notice.
    const size_t slot = std::min<size_t>(m_NoticeCount, m_Notices.size() - 1);
    m_Notices[slot]->SetText(text);
    // Resetting the entry (null font, width -1) forces Wrap to redo this slot. The guard covers a
    // cache not yet sized by a layout.
    if (slot < m_WrappedNotices.size())
        m_WrappedNotices[slot] = WrappedNotice();
    m_NoticeCount = std::min(m_NoticeCount + 1, kNoticeCount);
}

void CDebugOutputManager::AddScreenText(const std::string& text, float x, float y, float red, float green, float blue)
{
    // The count only drops back in ClearScreenText, so this caps the texts between clears.
    if (m_ScreenTextCount >= m_ScreenTexts.size())
        return;
    CDisplayText& screenText = *m_ScreenTexts[m_ScreenTextCount++];
    screenText.SetText(text);
    // Argument order is top, left, right, bottom, so y comes first.
    screenText.SetRect(y, x, x + kScreenTextExtent, y + kScreenTextExtent);
    // The leading component stays 255, as for the line slots; the log lines use 150 there.
    screenText.SetColor({255, ChannelByte(red), ChannelByte(green), ChannelByte(blue)});
}

void CDebugOutputManager::ClearScreenText()
{
    for (unsigned i = 0; i < m_ScreenTextCount; ++i)
        m_ScreenTexts[i]->SetText(std::string());
    m_ScreenTextCount = 0;
}

void CDebugOutputManager::ResetLayout()
{
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        // Slot i sits at i * 0.032 from the top, e.g. slot 3 at 0.096.
        m_Lines[i]->SetRect(i * kLineHeight, kTextLeft, 1.0f, 1.0f);
        m_Lines[i]->SetColor({255, 255, 255, 255});
    }
    for (size_t i = 0; i < m_Notices.size(); ++i) {
        m_Notices[i]->SetRect(kNoticeTop + i * kLineHeight, kTextLeft, 1.0f - kTextLeft, 1.0f);
        m_Notices[i]->SetColor({255, 255, 255, 255});
    }
    for (size_t i = 0; i < m_LogLines.size(); ++i) {
        m_LogLines[i]->SetRect(kLogTop + i * kLineHeight, kTextLeft, 1.0f, 1.0f);
        m_LogLines[i]->SetColor({150, 255, 255, 255});
    }
}

void CDebugOutputManager::Render()
{
    // Fonts draw through the renderer's text batch, which exists only with the device.
    gfx::SpriteBatch* batch = CRenderer::GetInstance().GetTextSpriteBatch();
    // Without a batch nothing is drawn, notices included.
    if (!batch)
        return;
    batch->Begin(gfx::SpriteBatch::ALPHABLEND);
    if (!m_ScreenTextsHidden)
        DrawSet(m_ScreenTexts, m_ScreenTextCount);
    if (!m_LogHidden)
        DrawSet(m_LogLines, m_LogLines.size());
    if (!m_LinesHidden)
        DrawSet(m_Lines, m_Lines.size());
    // Notices ignore the hidden flags.
    for (const CDisplayText& notice : LayOutNotices())
        notice.Draw();
    batch->End();
}

std::vector<CDisplayText> CDebugOutputManager::LayOutNotices()
{
    std::vector<CDisplayText> shown;
    const int viewportHeight = CRenderer::GetInstance().GetViewportHeight();
    float top = kNoticeTop;
    // Resizing keeps existing entries, so each slot's cached wrap survives from frame to frame.
    m_WrappedNotices.resize(m_Notices.size());
    for (size_t i = 0; i < m_NoticeCount && i < m_Notices.size(); ++i) {
        // Works on a copy: the stored notice keeps its unwrapped text, which Wrap reads as its
        // source.
        CDisplayText notice = *m_Notices[i];
        // Set first so the rectangle's width is known before wrapping.
        notice.SetRect(top, kTextLeft, 1.0f - kTextLeft, 1.0f);
        float lineHeight = kLineHeight;
        size_t lines = 1;
        if (const IFont* font = notice.GetFont()) {
            const WrappedNotice& wrapped = Wrap(i, *font, notice.GetRect().right - notice.GetRect().left);
            notice.SetText(wrapped.text);
            lines = wrapped.lines;
            if (viewportHeight > 0)
                lineHeight = std::max(lineHeight, float(font->GetLineHeight()) / float(viewportHeight));
        }
        // The rectangle ends with the notice's last line.
        notice.SetRect(top, kTextLeft, 1.0f - kTextLeft, top + float(lines) * lineHeight);
        shown.push_back(notice);
        // The next notice starts below this one: two lines at 0.032 move top from 0.005 to 0.069.
        top += float(lines) * lineHeight;
    }
    return shown;
}

const CDebugOutputManager::WrappedNotice& CDebugOutputManager::Wrap(size_t index, const IFont& font, int width)
{
    WrappedNotice& wrapped = m_WrappedNotices[index];
    // Font pointer and width form the cache key; text changes are caught by ShowNotice resetting
    // the entry.
    if (wrapped.font == &font && wrapped.width == width)
        return wrapped;
    const std::vector<std::string> lines =
        WrapText(m_Notices[index]->GetText(), float(width), [&font](char c) { return font.GetAdvance(c); });
    wrapped.text.clear();
    for (const std::string& line : lines)
        wrapped.text += (wrapped.text.empty() ? "" : "\n") + line;
    // An empty text still counts as one line, so each notice takes at least one line of height.
    wrapped.lines = std::max<size_t>(1, lines.size());
    wrapped.font = &font;
    wrapped.width = width;
    ++m_NoticeWraps;
    return wrapped;
}

const std::string& CDebugOutputManager::TextOf(const TextSet& set, unsigned index)
{
    // The static object keeps the returned reference valid after the call.
    static const std::string none;
    return index < set.size() ? set[index]->GetText() : none;
}

void CDebugOutputManager::DrawSet(const TextSet& set, size_t count)
{
    for (size_t i = 0; i < count && i < set.size(); ++i)
        set[i]->Draw();
}

} // namespace Vesk
