#include "game/states/LevelLoadNotice.h"

#include "game/gui/CSpriteText.h"
#include "game/states/CMenuBoundScreen.h"

namespace Game {

namespace {

const char* const kFont = "GameFontWhite";
constexpr float kTitleScale = 0.7f;
constexpr float kLineScale = 0.5f;
constexpr float kTitleY = 0.3f;
constexpr float kLineGap = 0.06f;
// At the line scale a character takes 0.02 of the width: 36 of them leave a margin either side.
constexpr size_t kLineWidth = 36;
// The file's name takes at most this many lines; a longer one ends in "...".
constexpr size_t kNameLines = 4;

} // namespace

LevelLoadNotice::LevelLoadNotice(const std::string& path)
{
    float y = kTitleY;
    AddLine("LEVEL COULD NOT BE LOADED", kTitleScale, y);
    y += kLineGap * 1.5f;
    AddLine("The file", kLineScale, y);
    std::vector<std::string> name = Wrap(path.empty() ? std::string("(none)") : path, kLineWidth);
    if (name.size() > kNameLines) {
        name.resize(kNameLines);
        name.back() = name.back().substr(0, kLineWidth - 3) + "...";
    }
    for (const std::string& line : name)
        AddLine(line, kLineScale, y += kLineGap);
    AddLine("is missing or cannot be read.", kLineScale, y += kLineGap);
    AddLine("Press Enter to go to the title page.", kLineScale, y + kLineGap * 2.0f);
}

LevelLoadNotice::~LevelLoadNotice() = default;

void LevelLoadNotice::AddLine(const std::string& text, float scale, float y)
{
    auto line = std::make_unique<CSpriteText>(scale, kFont);
    line->SetAlignment(CSpriteText::AlignCentre);
    line->SetText(text);
    line->SetPosition(0.5f, y);
    line->SetVisible(true);
    m_Texts.push_back(std::move(line));
}

bool LevelLoadNotice::Update(float dt)
{
    m_Elapsed += dt;
    return CMenuBoundScreen::ConfirmReleased() || m_Elapsed >= kSeconds;
}

std::vector<std::string> LevelLoadNotice::GetLines() const
{
    std::vector<std::string> lines;
    for (const auto& text : m_Texts)
        lines.push_back(text->GetText());
    return lines;
}

std::vector<std::string> LevelLoadNotice::Wrap(const std::string& text, size_t width)
{
    std::vector<std::string> lines;
    if (width == 0)
        return lines;
    size_t begin = 0;
    while (text.size() - begin > width) {
        size_t cut = begin + width;
        const size_t at = text.find_last_of(" /", cut - 1);
        if (at != std::string::npos && at > begin)
            cut = at + 1;
        std::string line = text.substr(begin, cut - begin);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines.push_back(line);
        begin = cut;
        while (begin < text.size() && text[begin] == ' ')
            ++begin;
    }
    if (begin < text.size())
        lines.push_back(text.substr(begin));
    return lines;
}

} // namespace Game
