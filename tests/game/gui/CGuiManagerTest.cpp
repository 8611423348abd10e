/*
 * Checks the GUI manager singleton through its public calls: loading screen files into a pair of
 * element and layer vectors, name and kind lookups, remembered visibility, teardown of a screen
 * and the cursor, and dropping registrations of elements deleted by their owners. Every test loads
 * through the fixture's Load, which writes the items to a screen file and hands the fixture's two
 * vectors to LoadGui. The singleton keeps its registrations between tests, so TearDown destroys
 * whatever the vectors still hold. Many checks delete or remove an element and then look it up to
 * prove nothing stale comes back.
 */
#include "GuiTestSupport.h"

#include "game/controllers/CControllerManager.h"
#include "game/gui/CButton.h"
#include "game/gui/CGuiManager.h"
#include "game/gui/CHoverController.h"
#include "game/gui/CMeterBar.h"
#include "game/gui/CUIDisplay2D.h"
#include "ui2d/CDisplay2DSystem.h"

#include <memory>

namespace {

using Vesk::CDisplayObject2D;

// Empty callback; only its address matters, compared against the callback a loaded button ends up
// with.
void ActionOne() {}

// Fixture whose two vectors receive each load and are passed back to DestroyElements.
class CGuiManagerTest : public guitest::GuiTest {
protected:
    // Runs DestroyElements on whatever a test left in the vectors, then the base teardown; a test
    // that deletes an element itself nulls its entry first.
    void TearDown() override
    {
        Gui().DestroyElements(m_Elements, m_Layers);
        guitest::GuiTest::TearDown();
    }
    // The manager is a singleton, so registrations outlive a test unless they are destroyed or
    // removed.
    static Game::CGuiManager& Gui() { return Game::CGuiManager::GetInstance(); }
    // Every call writes to the same screen.xml, so each Load replaces the previous file's text.
    void Load(const std::string& items) { Gui().LoadGui(m_Elements, m_Layers, WriteScreen("screen.xml", items)); }
    // Number of objects the 2D display system holds on one layer; the tests use it to see whether
    // elements were added to or taken off drawing.
    static size_t OnLayer(int layer) { return Vesk::CDisplay2DSystem::GetInstance().GetLayerCount(layer); }

    // Parallel to m_Layers: entry i of each describes the same loaded element.
    std::vector<CDisplayObject2D*> m_Elements;
    std::vector<int> m_Layers;
};

// Items carry every value they do not set from the items before them; the label creates nothing
// but still passes its values on, and the breaker ends the file.
TEST_F(CGuiManagerTest, ScreenFileReadsEveryAttributeAndCarriesValuesOverFromItemToItem)
{
    // Filled before loading so that the button's callback_id can resolve to ActionOne, as the
    // later check expects.
    Gui().GetCallback(1) = &ActionOne;
    Load(R"(<display name="logo" position="0.4 0.6" scale="2 3" layer="3" linear_enabled="1" rotation_enabled="1"
                      style_enabled="1">
              <tween tween_speed="2" tween_delay="0.5" tween_fade="0"/>
              <linear linear_tween="0.1 0.2" scale_fade="0" scale_fadesize="1 1" opaque_factor="1"/>
              <rotation rot_tween="0.5 0.5" tween_angle="90"/>
              <style hover_enabled="1" rotate_enabled="0" sliding_enabled="1" scaler_enabled="0" opacity_enabled="1"
                     hover_deviation="0.1" rotate_degree="5" sliding_direction="0.5 0" scaler_factor="0.2"
                     opacity_factor="0.3"/>
            </display>
            <button name="go" position="0.5 0.5" scale="1 1" layer="4" linear_enabled="0" rotation_enabled="0"
                    style_enabled="0" callback_id="33"/>
            <meter name="bar" position="0.2 0.1" scale="2 1" layer="5" style_enabled="1">
              <tween tween_speed="1"/>
              <style hover_enabled="0" rotate_enabled="1" opacity_enabled="0"/>
            </meter>
            <display name="after"/>
            <label name="ghost" layer="7" style_enabled="0"/>
            <display name="carried"/>
            <breaker/>
            <display name="never"/>)");
    // Seven items before the breaker, less the label, gives five; the display after the breaker is
    // never read.
    ASSERT_EQ(5u, m_Elements.size());
    // The fourth value 5 is the meter's, carried to "after"; the fifth 7 is the label's, carried
    // to "carried".
    EXPECT_EQ((std::vector<int>{3, 4, 5, 5, 7}), m_Layers);

    auto* logo = dynamic_cast<Game::CUIDisplay2D*>(m_Elements[0]);
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(logo, Gui().FindElement(0, "logo"));
    EXPECT_EQ(guitest::kTopState, logo->GetOwnerState());
    EXPECT_FLOAT_EQ(0.5f, logo->GetTweenDelay());
    // The read-back x is not the file's 0.4, because the linear tween has already placed the
    // element at its starting point.
    EXPECT_FLOAT_EQ(-0.5f, logo->GetPosition().x) << "parked for the swing";
    EXPECT_FLOAT_EQ(3.0f, logo->GetScale().y);
    ASSERT_NE(nullptr, logo->GetLinearTween());
    ASSERT_NE(nullptr, logo->GetRotationTween());
    EXPECT_EQ(Game::LINEARTWEEN, logo->GetLinearTween()->GetControllerType());
    EXPECT_EQ(Game::ROTATIONTWEEN, logo->GetRotationTween()->GetControllerType());
    // Only hover, sliding and opacity were enabled; rotate and scaler were set to 0.
    auto* hover = dynamic_cast<Game::CHoverController*>(logo->GetHoverController());
    ASSERT_NE(nullptr, hover);
    EXPECT_EQ(Game::CHoverController::Hover | Game::CHoverController::Sliding | Game::CHoverController::Opacity,
              hover->GetSwitches());

    Game::CButton* go = Gui().FindButton("go");
    ASSERT_EQ(m_Elements[1], go);
    EXPECT_EQ(&ActionOne, go->GetCallback()) << "callback_id 33 is entry 1";
    EXPECT_EQ(nullptr, go->GetLinearTween());

    Game::CMeterBar* bar = Gui().FindMeter("bar");
    ASSERT_EQ(m_Elements[2], bar);
    EXPECT_EQ(nullptr, bar->GetHoverController()) << "meters take no style";
    // The meter is found by FindMeter but not by FindElement.
    EXPECT_EQ(nullptr, Gui().FindElement(0, "bar"));

    // "after" gives nothing: every value comes from the meter, including its style section.
    auto* after = dynamic_cast<Game::CUIDisplay2D*>(m_Elements[3]);
    // Position 0.2 and scale 2 are the meter's values, since "after" sets neither.
    EXPECT_FLOAT_EQ(0.2f, after->GetPosition().x);
    EXPECT_FLOAT_EQ(2.0f, after->GetScale().x);
    auto* afterHover = dynamic_cast<Game::CHoverController*>(after->GetHoverController());
    ASSERT_NE(nullptr, afterHover);
    // Rotate on and hover and opacity off come from the meter; sliding and scaler are not given
    // there, so the logo's 1 and 0 remain.
    EXPECT_EQ(Game::CHoverController::Rotate | Game::CHoverController::Sliding, afterHover->GetSwitches())
        << "the meter's switches, with sliding left on from the first item";
    // An item of another tag creates nothing, but its values carry over.
    EXPECT_EQ(nullptr, Gui().FindElement(0, "ghost"));
    EXPECT_EQ(m_Elements[4], Gui().FindElement(0, "carried"));
    // No hover controller, because the label's style_enabled="0" carried over.
    EXPECT_EQ(nullptr, dynamic_cast<Game::CUIDisplay2D*>(m_Elements[4])->GetHoverController());
    EXPECT_EQ(nullptr, Gui().FindElement(0, "never"));
    // Only the logo is on layer 3, and only "carried" on layer 7 since the label made no object.
    EXPECT_EQ(1u, OnLayer(3));
    EXPECT_EQ(1u, OnLayer(7));
}

// The first item starts from zero values; "second" gives a tween section without a speed and so
// keeps the speed of 2.
TEST_F(CGuiManagerTest, ValuesStartAtZeroAndAMissingTweenSpeedKeepsTheEarlierOne)
{
    // "second" also inherits position "1 0", linear_enabled and the linear start of "0 0" from
    // "first".
    Load(R"(<display name="plain"/>
            <display name="first" position="1 0" linear_enabled="1" scale="1 1">
              <tween tween_speed="2" tween_delay="0"/><linear linear_tween="0 0"/>
            </display>
            <display name="second"><tween tween_delay="0"/></display>
            <breaker/>)");
    ASSERT_EQ(3u, m_Elements.size());
    const CDisplayObject2D* plain = m_Elements[0];
    EXPECT_EQ(0.0f, plain->GetPosition().x);
    EXPECT_EQ(0.0f, plain->GetScale().x);
    EXPECT_EQ(0, m_Layers[0]);

    // The second item moves like the first: at speed 2, 0.2 of the way in 0.1 s; the controller
    // manager's own update leaves GUI tweens to their widgets.
    for (int i = 0; i < 3; ++i)
        Game::CControllerManager::GetInstance().Update(0.1f);
    // Each element starts at the linear start x = 0 and heads for the file position x = 1; one own
    // Update of 0.1 s at speed 2 gives 2 × 0.1 = 0.2.
    for (CDisplayObject2D* element : {m_Elements[1], m_Elements[2]}) {
        EXPECT_EQ(0.0f, element->GetPosition().x);
        element->Update(0.1f);
        EXPECT_FLOAT_EQ(0.2f, element->GetPosition().x);
    }
}

// A file that fails to load creates nothing and logs why; a file with no "menu" element or an
// empty menu creates nothing; a menu without a breaker still loads every item.
TEST_F(CGuiManagerTest, FilesThatDoNotLoadOrHoldNoItemsCreateNothing)
{
    // elements is the expected count in both vectors; log is a piece of text the captured stderr
    // must contain.
    struct Case {
        const char* what;
        const char* text; // null: no file
        size_t elements;
        const char* log;
    };
    const Case cases[] = {
        {"missing file", nullptr, 0, "CGuiManager: cannot load the screen file"},
        {"no menu", "<screen><display name=\"a\"/><breaker/></screen>", 0, "has no \"menu\" element"},
        {"empty screen", "<menu><breaker/></menu>", 0, ""},
        {"no breaker", "<menu><display name=\"a\"/><display name=\"b\"/></menu>", 2, ""},
        {"not xml", "<menu><display", 0, "CGuiManager: cannot load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one path and rewrites it when it has text.
        const std::string path = File("assets/scripts/gui/case.xml");
        if (c.text)
            testsupport::WriteFile(path, c.text);
        testing::internal::CaptureStderr();
        // The missing-file case loads a path that is never written.
        Gui().LoadGui(m_Elements, m_Layers, c.text ? path : File("missing.xml"));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.elements, m_Elements.size());
        EXPECT_EQ(c.elements, m_Layers.size());
        EXPECT_NE(std::string::npos, log.find(c.log)) << log;
        // Destroyed between cases so each count starts from an empty pair of vectors.
        Gui().DestroyElements(m_Elements, m_Layers);
    }
}

// Lookups return the first match, FindElements returns every match in file order, and buttons come
// back from TakeButtons in file order.
TEST_F(CGuiManagerTest, LookupsByNameKeepDuplicatesAndButtonsInFileOrder)
{
    Load(R"(<display name="dup" position="0.1 0.1"/><display name="dup" position="0.2 0.2"/>
            <button name="b2"/><button name="b1"/><breaker/>)");
    EXPECT_EQ(m_Elements[0], Gui().FindElement(0, "dup"));
    EXPECT_EQ((std::vector<CDisplayObject2D*>{m_Elements[0], m_Elements[1]}), Gui().FindElements(0, "dup"));
    // With 1 as the first argument, neither the single nor the list lookup finds the displays.
    EXPECT_EQ(nullptr, Gui().FindElement(1, "dup"));
    EXPECT_TRUE(Gui().FindElements(1, "dup").empty());
    EXPECT_EQ(nullptr, Gui().FindElement(0, "nothing"));
    // Displays are not found through the button lookup.
    EXPECT_EQ(nullptr, Gui().FindButton("dup"));
    const std::vector<Game::CButton*> buttons = Gui().TakeButtons();
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ("b2", buttons[0]->GetName());
    EXPECT_EQ("b1", buttons[1]->GetName());
    // TakeButtons empties the list, yet the next check shows the button is still found by name.
    EXPECT_TRUE(Gui().TakeButtons().empty());
    EXPECT_EQ(buttons[1], Gui().FindButton("b1"));
}

// RemoveElement unregisters an element and takes it off its layer but leaves it alive; deleting a
// registered element drops its registrations by itself.
TEST_F(CGuiManagerTest, RemovedOrDeletedElementsAreNeverReturnedOrTouchedAgain)
{
    Load(R"(<display name="a"/><display name="b"/><button name="c"/><meter name="m"/><breaker/>)");
    // Remembered before the removal, so the removal must also clear it from the remembered set.
    Gui().RememberVisibleElements();
    // Layer 0 goes from four objects to three; m_Elements[0] stays a live object the test uses
    // later.
    Gui().RemoveElement(m_Elements[0], m_Layers[0], Game::CGuiManager::KindDisplay);
    EXPECT_EQ(nullptr, Gui().FindElement(0, "a"));
    EXPECT_EQ(3u, OnLayer(0));

    // Deleted by their owner while registered (a HUD text going with its entity, say).
    for (size_t i : {1u, 2u, 3u}) {
        delete m_Elements[i];
        m_Elements[i] = nullptr;
    }
    EXPECT_EQ(nullptr, Gui().FindElement(0, "b"));
    EXPECT_EQ(nullptr, Gui().FindButton("c"));
    EXPECT_EQ(nullptr, Gui().FindMeter("m"));
    EXPECT_TRUE(Gui().TakeButtons().empty());
    Gui().SetRememberedVisible(false);
    // Hiding the remembered elements leaves "a" visible because its removal dropped it from that
    // set.
    EXPECT_TRUE(m_Elements[0]->IsVisible()) << "removed, so no longer remembered";
    // Deleting the other three also took them off layer 0, which now holds nothing.
    EXPECT_EQ(0u, OnLayer(0));
}

// Only elements visible when remembered are hidden and shown again, and forgetting empties the
// set.
TEST_F(CGuiManagerTest, RememberedElementsHideAndShowAgain)
{
    Load(R"(<display name="a"/><display name="b"/><breaker/>)");
    // Hidden before remembering, so showing the remembered set leaves it hidden.
    m_Elements[1]->SetVisible(false);
    Gui().RememberVisibleElements();
    Gui().SetRememberedVisible(false);
    EXPECT_FALSE(m_Elements[0]->IsVisible());
    Gui().SetRememberedVisible(true);
    EXPECT_TRUE(m_Elements[0]->IsVisible());
    EXPECT_FALSE(m_Elements[1]->IsVisible());
    Gui().ForgetRememberedElements();
    Gui().SetRememberedVisible(false);
    EXPECT_TRUE(m_Elements[0]->IsVisible());
}

// Init makes the cursor and registers it as a display named "AnimCursor"; DestroyElements deletes
// it along with the screen, and UpdateCursor makes a visible one again.
TEST_F(CGuiManagerTest, TeardownDeletesTheScreenAndTheCursorWhichTheNextUpdateMakesAnew)
{
    ASSERT_TRUE(Gui().Init());
    const CDisplayObject2D* cursor = Gui().GetCursor();
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(0.25f, cursor->GetScale().x);
    EXPECT_EQ(cursor, Gui().FindElement(0, "AnimCursor"));
    Gui().SetCursorHidden(true);
    EXPECT_FALSE(cursor->IsVisible());

    Load(R"(<display name="a" layer="2"/><button name="b" layer="3"/><breaker/>)");
    // Afterwards the entries are nulled, the display system holds no object at all, and the
    // controller manager holds no controller.
    Gui().DestroyElements(m_Elements, m_Layers);
    EXPECT_EQ((std::vector<CDisplayObject2D*>{nullptr, nullptr}), m_Elements);
    EXPECT_EQ(nullptr, Gui().GetCursor());
    EXPECT_EQ(0u, Vesk::CDisplay2DSystem::GetInstance().GetObjectCount());
    EXPECT_EQ(nullptr, Gui().FindButton("b"));
    EXPECT_TRUE(Game::CControllerManager::GetInstance().GetControllers().empty());

    // The new cursor is visible even though the old one had been hidden.
    Gui().UpdateCursor();
    ASSERT_NE(nullptr, Gui().GetCursor());
    EXPECT_EQ(1u, OnLayer(Game::CGuiManager::kCursorLayer));
    EXPECT_TRUE(Gui().GetCursor()->IsVisible());
    // The vectors now hold only nulls, so they are cleared before TearDown.
    m_Elements.clear();
    m_Layers.clear();
}

// Destroying one screen's vectors removes only that screen's elements and buttons.
TEST_F(CGuiManagerTest, TakingAScreenDownLeavesTheScreenBelowFindable)
{
    // The screen below (a level's HUD), then a screen laid over it (a pause) and taken down.
    Load(R"(<display name="wavebg" layer="2"/><button name="below" layer="2"/><breaker/>)");
    // A second pair of vectors, so the overlay can be destroyed alone.
    std::vector<CDisplayObject2D*> over;
    std::vector<int> overLayers;
    Gui().LoadGui(
        over, overLayers,
        WriteScreen("over.xml", R"(<display name="shade" layer="6"/><button name="resume" layer="8"/><breaker/>)"));
    ASSERT_NE(nullptr, Gui().FindElement(0, "shade"));
    Gui().DestroyElements(over, overLayers);
    EXPECT_EQ(nullptr, Gui().FindElement(0, "shade"));
    EXPECT_EQ(nullptr, Gui().FindButton("resume"));
    EXPECT_EQ(m_Elements[0], Gui().FindElement(0, "wavebg"));
    EXPECT_EQ(m_Elements[1], Gui().FindButton("below"));
    // Both elements of the screen below remain on layer 2.
    EXPECT_EQ(2u, OnLayer(2));
}

// Registrations here are made by hand and ended by deleting through unique_ptr.
TEST_F(CGuiManagerTest, ForgettingAnElementDropsAllItsOwnRegistrationsAndNoOtherElements)
{
    // Registered twice under one name, beside another of that name; two meters under one key.
    auto twice = std::make_unique<Game::CUIDisplay2D>("shared");
    auto other = std::make_unique<Game::CUIDisplay2D>("shared");
    auto button = std::make_unique<Game::CButton>("btn");
    auto first = std::make_unique<Game::CMeterBar>("bar", "hp");
    auto second = std::make_unique<Game::CMeterBar>("bar", "hp");
    // The same display under one name on layers 1 and 2, plus "other", gives three "shared"
    // entries.
    Gui().AddElement(twice.get(), 1, Game::CGuiManager::KindDisplay);
    Gui().AddElement(other.get(), 1, Game::CGuiManager::KindDisplay);
    Gui().AddElement(twice.get(), 2, Game::CGuiManager::KindDisplay);
    Gui().AddElement(button.get(), 1, Game::CGuiManager::KindButton);
    Gui().AddElement(first.get(), 1, Game::CGuiManager::KindMeter);
    Gui().AddElement(second.get(), 1, Game::CGuiManager::KindMeter);
    EXPECT_EQ(3u, Gui().FindElements(0, "shared").size());
    // The meter added last holds the key "hp".
    ASSERT_EQ(second.get(), Gui().FindMeter("hp"));

    Gui().RememberVisibleElements();
    // Deleting "twice" drops both its entries and leaves "other".
    twice.reset();
    EXPECT_EQ((std::vector<CDisplayObject2D*>{other.get()}), Gui().FindElements(0, "shared"));
    // Deleting the earlier meter does not take the key from the later one.
    first.reset();
    EXPECT_EQ(second.get(), Gui().FindMeter("hp")) << "the meter that took the key keeps it";
    // "other" is still remembered after "twice" left the set.
    Gui().SetRememberedVisible(false);
    EXPECT_FALSE(other->IsVisible());

    // A button taken from the list and then deleted, and one deleted while listed.
    EXPECT_EQ((std::vector<Game::CButton*>{button.get()}), Gui().TakeButtons());
    button.reset();
    EXPECT_EQ(nullptr, Gui().FindButton("btn"));
    auto listed = std::make_unique<Game::CButton>("listed");
    // Deleted while still listed, so the next TakeButtons returns nothing.
    Gui().AddElement(listed.get(), 1, Game::CGuiManager::KindButton);
    listed.reset();
    EXPECT_TRUE(Gui().TakeButtons().empty());
    // The remaining two are removed before their unique_ptrs delete them at the end of the test.
    Gui().RemoveElement(other.get(), 1, Game::CGuiManager::KindDisplay);
    Gui().RemoveElement(second.get(), 1, Game::CGuiManager::KindMeter);
    EXPECT_EQ(nullptr, Gui().FindMeter("hp"));
}

} // namespace

// After every controller is released, the widget holds no tween or hover pointer, and resetting or
// updating it runs without them.
TEST_F(CGuiManagerTest, ElementsOutlivingAReleaseOfEveryControllerForgetTheirTweens)
{
    Load(R"(<display name="logo" position="0.4 0.6" scale="1 1" layer="3" linear_enabled="1" rotation_enabled="1"
                      style_enabled="1">
              <tween tween_speed="2" tween_delay="0" tween_fade="0"/>
              <linear linear_tween="0.1 0.2" scale_fade="0" scale_fadesize="1 1" opaque_factor="1"/>
              <rotation rot_tween="0.5 0.5" tween_angle="90"/>
              <style hover_enabled="1"/>
            </display>)");
    // Found without a breaker in the file, since loading stops at the end of the items.
    auto* logo = dynamic_cast<Game::CUIDisplay2D*>(Gui().FindElement(0, "logo"));
    ASSERT_NE(nullptr, logo);
    ASSERT_NE(nullptr, logo->GetLinearTween());

    // A play exit that shuts the controllers down before the screen: the widget must neither
    // run nor destroy the freed tweens (the sanitizer build catches either).
    Game::CControllerManager::GetInstance().ReleaseAllControllers();
    EXPECT_EQ(nullptr, logo->GetLinearTween());
    EXPECT_EQ(nullptr, logo->GetHoverController());
    // No assertions follow: the test passes if these calls run without touching the released
    // controllers.
    logo->ResetTweens();
    logo->Update(0.1f);
}
