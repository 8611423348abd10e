// The player's HUD on the real in-game screen file: the layout taken from its elements, the
// health bar and its damage trail over frames, the combo column, the power-slot fills and their
// animations, what the visible flag shows and stops, and a HUD without any screen loaded.
#include "GuiScreenFixture.h"

#include "frame/CGameManager.h"
#include "game/entities/ISkillPocket.h"
#include "game/gui/CPlayerHud.h"
#include "game/gui/CSpriteText.h"
#include "game/gui/CUIDisplay2D.h"
#include "render/CRenderer.h"
#include "ui2d/CDisplayObject2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Game::CPlayerHud;
using Game::CSpriteText;
using Game::HudInputs;

namespace {

// Tolerance for positions and scales, which are computed in floats.
constexpr float kEps = 1e-5f;

// A sprite text counts as shown when its first character sprite is visible.
bool Shown(const CSpriteText* text) { return text->GetCharacter(0)->IsVisible(); }

// Display objects are checked through GetPosition; what labels the failure.
void ExpectAt(const Vesk::CDisplayObject2D* element, float x, float y, const std::string& what)
{
    EXPECT_NEAR(x, element->GetPosition().x, kEps) << what;
    EXPECT_NEAR(y, element->GetPosition().y, kEps) << what;
}

// Sprite texts are checked through their own GetX and GetY.
void ExpectAt(const CSpriteText* text, float x, float y, const std::string& what)
{
    EXPECT_NEAR(x, text->GetX(), kEps) << what;
    EXPECT_NEAR(y, text->GetY(), kEps) << what;
}

// Stores every visibility the HUD passes to the skill pocket, so tests read the latest one from
// calls.back().
struct RecordingPocket : Game::ISkillPocket {
    void SetVisible(bool visible) override { calls.push_back(visible); }
    std::vector<bool> calls;
};

// 100 of 100 health gives the full bar scale of 2.25; every other input keeps its default.
HudInputs FullHealth()
{
    HudInputs in;
    in.health = in.maxHealth = 100;
    return in;
}

class CPlayerHudTest : public guitest::GuiScreenFixture {
protected:
    // The in-game screen at 1280 x 720, as play loads it before the player's controller.
    void OpenGameHud()
    {
        Vesk::CRenderer& renderer = Vesk::CRenderer::GetInstance();
        // The back buffer only takes the new size once ResetDevice succeeds.
        renderer.SetBackBufferSize(1280, 720, true);
        ASSERT_TRUE(renderer.ResetDevice());
        Vesk::CGameManager::GetInstance().PushState(
            new guitest::TestScreen("gamehud", Game::ScreenControls::Pause(), 0));
        // One frame loads the pushed gamehud screen, so its elements exist before the HUD's Build
        // looks them up.
        Frame();
    }
};

TEST_F(CPlayerHudTest, BuildFindsEveryElementAndLaysTheBarAndSlotsOut)
{
    OpenGameHud();
    CPlayerHud hud;
    // Build must come after the screen is loaded; without it the lookups find nothing, as the last
    // test shows.
    hud.Build();
    for (const Vesk::CDisplayObject2D* element :
         {hud.GetCurrentBar(), hud.GetTrailBar(), hud.GetComboBar(), hud.GetChargePrompt(), hud.GetRevivePrompt()})
        ASSERT_NE(nullptr, element);
    // Three blank slots and three fill slots, one pair per power slot.
    ASSERT_EQ(3u, hud.GetBlankSlots().size());
    ASSERT_EQ(3u, hud.GetActiveSlots().size());

    // Full, the bars are centred on the frame, which the file puts at (0.3675, 0.94).
    ExpectAt(hud.GetCurrentBar(), 0.3675f, 0.94f, "current bar");
    ExpectAt(hud.GetTrailBar(), 0.3675f, 0.94f, "red bar");
    EXPECT_EQ("HIT COMBO", hud.GetHitComboText()->GetText());
    ExpectAt(hud.GetSkullText(), 0.15f, 0.92f, "skull text");
    for (const CSpriteText* text : {hud.GetSkullText(), hud.GetScoreText()})
        EXPECT_EQ(CSpriteText::AlignLeft, text->GetAlignment());
    for (const CSpriteText* text :
         {hud.GetWaveText(), hud.GetHitComboText(), hud.GetComboNumberText(), hud.GetMultiplierText()})
        EXPECT_EQ(CSpriteText::AlignRight, text->GetAlignment()) << text->GetText();

    // The slots sit 0.08 apart around the first blank slot of the file (0.86, 0.9), the charge
    // prompt above them.
    hud.Update(0.0f, FullHealth());
    for (const std::vector<Vesk::CDisplayObject2D*>* slots : {&hud.GetBlankSlots(), &hud.GetActiveSlots()})
        for (size_t i = 0; i < 3; ++i)
            ExpectAt((*slots)[i], 0.78f + 0.08f * float(i), 0.9f, (*slots)[i]->GetName() + std::to_string(i));
    ExpectAt(hud.GetChargePrompt(), 0.86f, 0.81f, "charge prompt");
}

TEST_F(CPlayerHudTest, RedTrailWaitsThenFallsToTheHealth)
{
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    HudInputs in = FullHealth();
    hud.Update(0.0f, in);
    // The damage trail starts at full width, like the health bar.
    EXPECT_FLOAT_EQ(2.25f, hud.GetTrailBar()->GetScale().x);

    in.health = 90;
    // The trail is started before health drops to 90. The current bar goes straight to 0.9 × 2.25
    // = 2.025.
    hud.StartDamageTrail();
    const float dt = 0.01f;
    hud.Update(dt, in);
    EXPECT_FLOAT_EQ(2.025f, hud.GetCurrentBar()->GetScale().x) << "the health drops at once";
    std::vector<float> red{hud.GetTrailBar()->GetScale().x};
    for (int frame = 2; frame <= 80; ++frame) {
        hud.Update(dt, in);
        red.push_back(hud.GetTrailBar()->GetScale().x);
    }
    // red[k] is the trail after k + 1 frames of 0.01 s.
    for (size_t k = 0; k + 1 < 69; ++k)
        EXPECT_FLOAT_EQ(2.25f, red[k]) << "held at " << (k + 1) * dt << " s";
    // first is the index of the first frame whose trail is below full width.
    size_t first = 0;
    while (first < red.size() && red[first] >= 2.25f)
        ++first;
    ASSERT_LT(first, red.size());
    EXPECT_NEAR(0.7f, float(first + 1) * dt, 0.015f) << "starts to fall once 0.7 s have passed";
    // 5.0 per second: 0.05 a frame, and never below the health.
    EXPECT_NEAR(2.20f, red[first], 1e-4f);
    EXPECT_NEAR(2.15f, red[first + 1], 1e-4f);
    EXPECT_FLOAT_EQ(2.025f, red[first + 4]);
    EXPECT_FLOAT_EQ(2.025f, red.back());

    // Healing lifts the trail with the bar.
    in.health = 100;
    // Healing pulls the trail up at once; the trail never sits below the current bar.
    hud.Update(dt, in);
    EXPECT_FLOAT_EQ(2.25f, hud.GetTrailBar()->GetScale().x);
}

TEST_F(CPlayerHudTest, HealthScaleIsAClampedRatioAndZeroWithoutMaximum)
{
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    const struct {
        int health, maxHealth;
        float scale;
    } cases[] = {{100, 100, 2.25f}, {50, 100, 1.125f}, {1, 3, 0.75f}, {150, 100, 2.25f},
                 {-5, 100, 0.0f},   {10, 0, 0.0f},     {0, 0, 0.0f},  {10, -4, 0.0f}};
    for (const auto& c : cases) {
        HudInputs in;
        in.health = c.health;
        in.maxHealth = c.maxHealth;
        // UpdateHealthBar is called on its own, without the rest of Update.
        hud.UpdateHealthBar(0.0f, in);
        EXPECT_NEAR(c.scale, hud.GetCurrentBar()->GetScale().x, kEps) << c.health << " of " << c.maxHealth;
    }
}

TEST_F(CPlayerHudTest, ComboColumnFromFiveHits)
{
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    struct Case {
        int combo;
        float multiplier, timer;
        bool shown;
        std::string number, multiplierText;
        float barY;
    };
    // A combo of 4 is under five hits, so the column is hidden and the bar sits at y 0.5 instead
    // of 0.62. The multiplier text drops trailing zeros: 1.0 gives 1X and 1.1 gives 1.1X.
    const Case cases[] = {
        {4, 1.1f, 2.0f, false, "", "", 0.5f},
        {5, 1.1f, 2.5f, true, "5", "1.1X MULTIPLIER", 0.62f},
        {12, 1.0f, 5.0f, true, "12", "1X MULTIPLIER", 0.62f},
        {30, 1.5f, 1.0f, true, "30", "1.5X MULTIPLIER", 0.62f},
    };
    for (const Case& c : cases) {
        HudInputs in = FullHealth();
        in.combo = c.combo;
        in.comboMultiplier = c.multiplier;
        in.comboTimer = c.timer;
        hud.Update(0.0f, in);
        const std::string name = "combo " + std::to_string(c.combo);
        for (const CSpriteText* text : {hud.GetComboNumberText(), hud.GetHitComboText(), hud.GetMultiplierText()})
            EXPECT_EQ(c.shown, Shown(text)) << name;
        EXPECT_EQ(c.shown, hud.GetComboBar()->IsVisible()) << name;
        // The bar scale is the timer over 5.0 seconds even while hidden: 2.0 gives 0.4 and 2.5
        // gives 0.5.
        EXPECT_NEAR(c.timer / 5.0f, hud.GetComboBar()->GetScale().x, kEps) << name;
        ExpectAt(hud.GetComboBar(), 0.95f, c.barY, name + " bar");
        if (!c.shown)
            continue;
        EXPECT_EQ(c.number, hud.GetComboNumberText()->GetText()) << name;
        EXPECT_EQ(c.multiplierText, hud.GetMultiplierText()->GetText()) << name;
        ExpectAt(hud.GetComboNumberText(), 0.94f, 0.5f, name + " number");
        ExpectAt(hud.GetHitComboText(), 0.95f, 0.56f, name + " HIT COMBO");
        ExpectAt(hud.GetMultiplierText(), 0.95f, 0.59f, name + " multiplier");
    }
    // Two decimals are kept when the multiplier has them.
    EXPECT_EQ("2.25X MULTIPLIER", CPlayerHud::MultiplierText(2.25f));
}

TEST_F(CPlayerHudTest, SlotFillsFollowTheHoldTimeUpToTheCollectedSkills)
{
    // The hold times are rounded through float first, so the expected fractions use the same
    // values SlotFill receives.
    const double t28 = 2.8f, t18 = 1.8f, t34 = 3.4f;
    const struct {
        int skills;
        float hold;
        double fills[3];
    } cases[] = {
        {2, 3.0f, {1, 1, 0}},
        {3, 2.8f, {1, 1, (t28 - 2.3 - 0.1) / 1.0000001415610313}},
        {3, 3.4f, {1, 1, (t34 - 2.3 - 0.1) / 1.0000001415610313}},
        {3, 3.5f, {1, 1, 1}},
        {2, 1.8f, {1, (t18 - 1.2 - 0.1) / 0.9999999031424522, 0}},
        {1, 2.0f, {1, 0, 0}},
        {3, 0.55f, {0.5, 0, 0}},
        {0, 0.55f, {0.5, 0, 0}},
        {0, 1.5f, {0, 0, 0}},
        {3, 0.05f, {0, 0, 0}},
        // Just past a threshold the next fill starts at nothing rather than below it.
        {2, 1.25f, {1, 0, 0}},
        {3, 2.35f, {1, 1, 0}},
        // The first fill is full at 1.1 s and holds there until the next threshold.
        {0, 1.15f, {1, 0, 0}},
        {3, 1.19f, {1, 0, 0}},
    };
    for (const auto& c : cases)
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_FLOAT_EQ(float(c.fills[slot - 1]), CPlayerHud::SlotFill(slot, c.skills, c.hold))
                << "skills " << c.skills << ", hold " << c.hold << ", slot " << slot;
    // Slot numbers are 1 to 3; 0 and 4 give no fill.
    for (int slot : {0, 4})
        EXPECT_EQ(0.0f, CPlayerHud::SlotFill(slot, 3, 3.5f));
    // No fill grows past its slot, nor turns negative, at any hold time.
    for (int skills = 0; skills <= 3; ++skills)
        for (int step = 0; step <= 400; ++step)
            for (int slot = 1; slot <= 3; ++slot) {
                const float fill = CPlayerHud::SlotFill(slot, skills, float(step) * 0.01f);
                EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f) << skills << " skills, " << step * 10 << " ms, " << slot;
            }

    // On the screen: fills scaled from the blank slot's scale, playing "active" up to the skills.
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    HudInputs in = FullHealth();
    in.collectedSkills = 2;
    in.specialHoldTime = 3.0f;
    // Two skills held for 3.0 s fill slots 1 and 2 and leave slot 3 empty; the filled slots play
    // active and the empty one stays idle.
    hud.Update(0.0f, in);
    const std::vector<Vesk::CDisplayObject2D*>& fills = hud.GetActiveSlots();
    const char* animations[] = {"active", "active", "idle"};
    const float scales[] = {1.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(animations[i], fills[i]->GetAnimation()) << i;
        EXPECT_FLOAT_EQ(scales[i], fills[i]->GetScale().x) << i;
        EXPECT_FLOAT_EQ(scales[i], fills[i]->GetScale().y) << i;
    }
    // The charge prompt shows while at least one skill is collected; with none it hides.
    EXPECT_TRUE(hud.GetChargePrompt()->IsVisible());
    in.collectedSkills = 0;
    hud.Update(0.0f, in);
    for (const Vesk::CDisplayObject2D* fill : fills)
        EXPECT_EQ("idle", fill->GetAnimation());
    EXPECT_FALSE(hud.GetChargePrompt()->IsVisible());
}

TEST_F(CPlayerHudTest, BlinkRestartsTheFillsUpToTheLevelAndPromptsFollowTheInput)
{
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    HudInputs in = FullHealth();
    in.collectedSkills = 3;
    hud.Update(0.0f, in);
    const std::vector<Vesk::CDisplayObject2D*>& fills = hud.GetActiveSlots();
    for (Vesk::CDisplayObject2D* fill : fills)
        fill->SetFrameTime(0.3f);

    // Blinking slot 2 makes its fill play blink and restarts slots 1 and 2 from their first frame
    // at time 0. Slot 3 is past the blinked level and keeps its time.
    hud.BlinkSlot(2);
    EXPECT_EQ("active", fills[0]->GetAnimation());
    EXPECT_EQ("blink", fills[1]->GetAnimation());
    EXPECT_EQ("active", fills[2]->GetAnimation());
    for (size_t i = 0; i < 2; ++i) {
        const Vesk::SpriteAnimation& playing = fills[i]->GetAnimations().at(fills[i]->GetAnimation());
        EXPECT_EQ(playing.firstFrame, fills[i]->GetFrame()) << i;
        EXPECT_FLOAT_EQ(0.0f, fills[i]->GetFrameTime()) << i;
    }
    EXPECT_FLOAT_EQ(0.3f, fills[2]->GetFrameTime()) << "past the level: left alone";
    // Slot numbers 0 and 7 are out of range; nothing is checked after them, the calls only have to
    // return.
    hud.BlinkSlot(0);
    hud.BlinkSlot(7);

    hud.ResetSlots();
    for (const Vesk::CDisplayObject2D* fill : fills)
        EXPECT_EQ("idle", fill->GetAnimation());

    // The true, false, true order checks that the prompts switch to idleController and back again.
    for (bool pad : {true, false, true}) {
        hud.ShowPadPrompts(pad);
        for (const Vesk::CDisplayObject2D* prompt : {hud.GetChargePrompt(), hud.GetRevivePrompt()})
            EXPECT_EQ(pad ? "idleController" : "idle", prompt->GetAnimation()) << prompt->GetName();
    }
}

TEST_F(CPlayerHudTest, VisibleFlagShowsByStateAndClearedStopsEveryUpdate)
{
    OpenGameHud();
    CPlayerHud hud;
    hud.Build();
    RecordingPocket pocket;
    HudInputs in = FullHealth();
    in.skillPocket = &pocket;
    in.shownPoints = 120;
    in.deathCount = 2;
    in.hasWaves = true;
    in.remainingEnemies = 3;
    in.waveTotal = 10;
    // SetVisible receives the inputs so it can decide which parts to show.
    hud.SetVisible(true, in);
    hud.Update(0.0f, in);
    // Score text has two spaces after the colon. The wave text reads remaining OF total LEFT, and
    // the skull reads X and the death count.
    EXPECT_EQ("SCORE:  120", hud.GetScoreText()->GetText());
    ExpectAt(hud.GetScoreText(), 0.05f, 0.06f, "score");
    EXPECT_EQ("3 OF 10 LEFT", hud.GetWaveText()->GetText());
    ExpectAt(hud.GetWaveText(), 0.95f, 0.06f, "wave");
    EXPECT_EQ("X 2", hud.GetSkullText()->GetText());

    struct Case {
        bool visible;
        int skills, remaining;
        bool chargePrompt, waveText;
    };
    // Even when shown, the charge prompt needs a collected skill and the wave text needs enemies
    // remaining. Hiding clears both, along with the rest of the HUD.
    const Case cases[] = {
        {true, 0, 0, false, false},
        {true, 1, 3, true, true},
        {false, 1, 3, false, false},
    };
    for (const Case& c : cases) {
        in.collectedSkills = c.skills;
        in.remainingEnemies = c.remaining;
        hud.SetVisible(c.visible, in);
        const std::string name = std::string(c.visible ? "shown" : "hidden") + ", skills " + std::to_string(c.skills);
        EXPECT_EQ(c.visible, hud.IsVisible()) << name;
        // Each SetVisible passes its flag to the skill pocket.
        EXPECT_EQ(c.visible, pocket.calls.back()) << name;
        EXPECT_EQ(c.visible, hud.GetCurrentBar()->IsVisible()) << name;
        EXPECT_EQ(c.visible, hud.GetTrailBar()->IsVisible()) << name;
        EXPECT_EQ(c.visible, Shown(hud.GetScoreText())) << name;
        EXPECT_EQ(c.visible, Shown(hud.GetSkullText())) << name;
        for (const Vesk::CDisplayObject2D* slot : hud.GetBlankSlots())
            EXPECT_EQ(c.visible, slot->IsVisible()) << name;
        EXPECT_EQ(c.chargePrompt, hud.GetChargePrompt()->IsVisible()) << name;
        EXPECT_EQ(c.waveText, Shown(hud.GetWaveText())) << name;
    }

    // Cleared: the next updates keep everything hidden and change nothing, not even the score.
    in.shownPoints = 999;
    in.combo = 9;
    in.health = 10;
    // After SetVisible(false), Update neither redraws nor reshows anything: the score stays 120,
    // the bar stays full and combo 9 stays hidden.
    hud.Update(0.1f, in);
    EXPECT_EQ("SCORE:  120", hud.GetScoreText()->GetText());
    EXPECT_FLOAT_EQ(2.25f, hud.GetCurrentBar()->GetScale().x);
    EXPECT_FALSE(Shown(hud.GetComboNumberText()));
    EXPECT_FALSE(hud.GetCurrentBar()->IsVisible());
    EXPECT_FALSE(pocket.calls.back());
}

TEST_F(CPlayerHudTest, WithoutTheScreenEveryStepIsSkipped)
{
    // No screen is pushed, so Build finds no elements: bars stay null and the slot lists stay
    // empty.
    Frame();
    CPlayerHud hud;
    hud.Build();
    EXPECT_EQ(nullptr, hud.GetCurrentBar());
    EXPECT_TRUE(hud.GetActiveSlots().empty());
    HudInputs in;
    in.combo = 7;
    in.comboTimer = 2.0f;
    in.collectedSkills = 3;
    in.specialHoldTime = 3.5f;
    in.hasWaves = true;
    in.remainingEnemies = 1;
    // Every call from here on runs against missing elements; the test only needs them to return.
    hud.SetVisible(true, in);
    hud.StartDamageTrail();
    hud.Update(0.016f, in);
    hud.BlinkSlot(3);
    hud.ResetSlots();
    hud.ShowPadPrompts(true);
    // The text lines exist apart from the screen, so the combo number is still set to 7.
    EXPECT_EQ("7", hud.GetComboNumberText()->GetText()) << "the text lines work on their own";

    // Release drops the text lines, so their getters return null, and the calls after it must
    // still return.
    hud.Release();
    EXPECT_EQ(nullptr, hud.GetScoreText());
    hud.SetVisible(false, in);
    hud.Update(0.016f, in);
    hud.SetVisible(true, in);
    hud.Update(0.016f, in);
}

} // namespace
