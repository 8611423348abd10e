/*
 * Builds one skill-tree node: its own sprite at half scale plus a column of crest copies. Each
 * crest is registered with the GUI manager on the crest layer and gets a linear tween from bottom
 * to top, with a speed and a start delay that grow with its index. The tree's skill values come
 * from a fixed table. The destructor unregisters each crest before deleting it.
 */
#include "game/skills/CSkillNode.h"

#include "game/base/GameEnums.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CLinearTweenController.h"
#include "game/gui/CreateTween.h"

namespace Game {

namespace {

constexpr float kScale = 0.5f;
const Vesk::CPoint2D kCrestStart{0.9f, -0.84f};
const Vesk::CPoint2D kCrestEnd{0.9f, 0.84f};
// Each crest rises faster and later than the one before.
constexpr float kSpeedStep = 1.5f;
constexpr float kDelayStep = 0.2f;
// The crests grow in from this size, fading in to 0.4 of full opacity on the way.
const Vesk::CPoint2D kFadeSize{8.0f, 8.0f};
constexpr int kGrowAndFadeIn = 1;
constexpr float kOpaqueFactor = 0.4f;

// Built once, on the first call; "lighting" has no entry, so that node keeps an empty table.
const std::map<std::string, std::map<std::string, int>>& SkillTables()
{
    static const std::map<std::string, std::map<std::string, int>> tables = {
        {"flame", {{"FireSwing1", 1}, {"FireSwing2", 1}, {"RisingDragon", 6}, {"FireGeyser", 10}}},
        {"wind", {{"WindSwing1", 4}, {"WindSwing2", 4}, {"WindWalk", 4}, {"WindShield", 8}, {"SpiralDrill", 6}}},
    };
    return tables;
}

} // namespace

CSkillNode::CSkillNode(const std::string& crestSprite, const std::string& treeName)
    : CUIDisplay2D(crestSprite), m_TreeName(treeName)
{
    SetScale(kScale, kScale);
    // Crest i gets i × kSpeedStep as its tween value and a delay of i × 0.2 s: crest 0 gets 0 for
    // both, crest 15 gets 22.5 and starts after 3 s.
    for (int i = 0; i < kCrestCount; ++i) {
        auto crest = std::make_unique<CUIDisplay2D>(crestSprite);
        crest->SetScale(kScale, kScale);
        crest->SetPosition(kCrestStart.x, kCrestStart.y);
        // The crest drives its tween (once its delay has passed) and destroys it with itself.
        if (auto* tween = CreateTween<CLinearTweenController>(LINEARTWEEN)) {
            tween->Setup(crest.get(), kCrestStart, kCrestEnd, static_cast<float>(i) * kSpeedStep, 0, kGrowAndFadeIn,
                         kFadeSize, kOpaqueFactor);
            crest->SetLinearTween(tween);
        }
        crest->SetTweenDelay(static_cast<float>(i) * kDelayStep);
        // The manager gets a raw pointer while the node keeps ownership.
        CGuiManager::GetInstance().AddElement(crest.get(), kCrestLayer, CGuiManager::KindDisplay);
        m_Crests.push_back(std::move(crest));
    }
    const auto table = SkillTables().find(treeName);
    if (table != SkillTables().end())
        m_SkillTable = table->second;
}

CSkillNode::~CSkillNode()
{
    for (std::unique_ptr<CUIDisplay2D>& crest : m_Crests) {
        // The crest is removed before it is deleted, so the GUI manager never holds a pointer to a
        // deleted crest.
        CGuiManager::GetInstance().RemoveElement(crest.get(), kCrestLayer, CGuiManager::KindDisplay);
        crest.reset();
    }
    m_Crests.clear();
    m_SkillTable.clear();
    m_TreeName.clear();
}

void CSkillNode::SetCrestsVisible(bool visible)
{
    for (std::unique_ptr<CUIDisplay2D>& crest : m_Crests)
        crest->SetVisible(visible);
}

const CUIDisplay2D* CSkillNode::GetCrest(size_t index) const
{
    return index < m_Crests.size() ? m_Crests[index].get() : nullptr;
}

} // namespace Game
