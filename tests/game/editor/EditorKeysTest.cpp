// The editor's shortcut keys over a selection: Tab, the Layers key, pressed with an entity
// selected on each layer changes only the layer, and the digits typed next edit nothing, also in
// the watcher bar that appeared with the selection.
#include "../terrain/TerrainTestSupport.h"
#include "EditorStateFixture.h"

#include "game/editor/CLevelEditor.h"
#include "game/entities/CEntity.h"
#include "game/entities/CEntityFactory.h"

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using Game::CLevelEditor;

using EditorKeysTest = editortest::EditorStateFixture;

win::Message Typed(uint32_t character)
{
    win::Message message;
    message.code = win::WM_CHAR;
    message.character = character;
    return message;
}

TEST_F(EditorKeysTest, TabWithASelectionOnEachLayerChangesOnlyTheLayer)
{
    Play(1);
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    Game::CEntity* trigger = Factory().GetEntityByName("startcheer");
    ASSERT_NE(trigger, nullptr);
    const CVector3D position = trigger->GetPosition(), dimensions = trigger->GetDimensions();
    for (uint32_t layer = CLevelEditor::NoLayers; layer <= CLevelEditor::LinkerLayer; ++layer) {
        SCOPED_TRACE(layer);
        Editor().ChangeLayer(layer);
        Editor().SelectEntity(trigger);
        Frame();
        Frame();
        TapKeys({win::VK_TAB});
        EXPECT_EQ(Editor().GetLayer(), (layer + 1) % (CLevelEditor::LinkerLayer + 1));
        for (const uint32_t digit : {'3', '3'}) {
            Frame({Typed(digit)});
            Frame();
        }
        TapKeys({win::VK_RETURN});
        EXPECT_EQ(History().GetHistorySize(), 0u);
        EXPECT_EQ(terraintest::V(trigger->GetPosition()), terraintest::V(position));
        EXPECT_EQ(terraintest::V(trigger->GetDimensions()), terraintest::V(dimensions));
    }
}

} // namespace
