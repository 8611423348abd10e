// LevelLoadNotice: what the play state shows in place of a level whose file did not load - in the
// game's sprite font, centred, that the level could not be loaded, the file's name wrapped over
// as many lines as it needs, and how to go on - and the wait for a confirming input or a few
// seconds before the way back to the title page.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Game {

class CSpriteText;

class LevelLoadNotice {
public:
    // The notice stays this long at most.
    static constexpr float kSeconds = 6.0f;

    explicit LevelLoadNotice(const std::string& path);
    ~LevelLoadNotice();

    // True once a confirming input was let go or the time has run out.
    bool Update(float dt);

    // The lines shown, top first.
    std::vector<std::string> GetLines() const;
    const std::vector<std::unique_ptr<CSpriteText>>& GetTexts() const { return m_Texts; }

private:
    void AddLine(const std::string& text, float scale, float y);

    std::vector<std::unique_ptr<CSpriteText>> m_Texts;
    float m_Elapsed = 0.0f;
};

} // namespace Game
