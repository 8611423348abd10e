#include "game/states/LevelLoadNotice.h"

#include "core/TextWrap.h"
#include "game/gui/CSpriteText.h"
#include "game/states/CMenuBoundScreen.h"

namespace Game {

namespace {

const char* const kFont = "GameFontWhite";
constexpr float kTitleScale = 0.7f;
constexpr float kLineScale = 0.5f;
constexpr float kTitleY = 0.3f;
constexpr float kLineGap = 0.06f;
// At the line scale a character takes 0.02 of the width: a full text of 40 leaves a tenth of the
// width either side.
constexpr size_t kLineWidth = CSpriteText::kMaxCharacters;
// The file's name takes at most this many lines; a longer one ends in "...".
constexpr size_t kNameLines = 4;

} // namespace

LevelLoadNotice::LevelLoadNotice(const std::string& path)
{
    float y = kTitleY;
    AddLine("LEVEL COULD NOT BE LOADED", kTitleScale, y);
    y += kLineGap * 1.5f;
    AddLine("The file", kLineScale, y);
    std::vector<std::string> name =
        Vesk::WrapText(path.empty() ? std::string("(none)") : path, float(kLineWidth), [](char) { return 1.0f; });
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

} // namespace Game
