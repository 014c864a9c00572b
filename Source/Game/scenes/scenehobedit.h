#pragma once
// The developer's hidden-object editor: the current search picture without the game's
// panel, under the director's "HOB Scene Editor" mode. The arrow keys step through the
// pickable objects, the pointer names the one under it, the selected object's picture,
// name and place among the pickable ones show at the top, and Enter or a click pops an
// object. Every entry draws the search's list afresh. Escape leaves for the location,
// 5 loads the scene again and 9 opens the search picker.
#include "Engine/effectmanager.h"
#include "Engine/sceneview.h"
#include "Engine/textbox8.h"
#include "Game/core/igamescene.h"
#include "Game/core/scenebuilder.h"
#include "Game/effects/effectlist.h"
#include "Game/effects/objectpop.h"
#include "Game/gameui/uipanel.h"
#include "Strevan/Common/mempodpool.h"
#include "Strevan/Graphics/textformat.h"

#include <cstdint>

class KeyboardDevice;
class MouseDevice;

inline constexpr const char* hobEditorSource = "Source/Game/scene_hobedit";

class SceneHobEdit : public IGameScene {
public:
    static constexpr std::int32_t editorMode = 2; // "HOB Scene Editor"
    static constexpr std::int32_t stateNone = -1;
    static constexpr std::int32_t stateEditing = 0;
    static constexpr std::int32_t statePicking = 12; // the "HobSelect" dialog was opened
    static constexpr std::int32_t searchSize = 12;
    static constexpr std::int32_t popCount = 16;
    static constexpr float popDepth = 100;
    static constexpr std::uint32_t centredFlags = textCentred | textDefaultFlag;
    // Centred above the point it is placed at.
    static constexpr std::uint32_t labelFlags = textMultiLine | textAlignBottom | textCentred;
    static constexpr const char16_t* helpText = u"\t'TAB' <SHIFT modifier> selects the current object.\n"
                                                u"\t'ENTER' starts the \"pop\" effect.\n"
                                                u"\t'LEFT CLICK' starts the \"pop\" effect.\n";

    MouseDevice* mouse;
    KeyboardDevice* keyboard;
    SceneView view;
    SceneBuilder builder;
    UIPanel panel; // built with the scene, never shown
    TextBox8 label;      // the name under the pointer
    TextBox8 nameBox;    // the selected object's picture and name
    TextBox8 counterBox; // its place among the pickable objects
    EffectManager effects{&view};
    EffectList<ObjectPop> pops;
    std::int32_t state = stateNone;
    std::int32_t pickableCount = 0;
    std::int32_t selected = 0;
    float timer = 0;
    MemPodPool<SceneObject*> hits; // scratch of the picks

    SceneHobEdit();

    void SceneEnter() override;
    void SceneExit() override {}
    void HandleInput() override;
    void Update(const Timer& frame) override;
    void Render() override;

private:
    // Keys that leave the editor; returns whether one did.
    bool HandleKeys();
    // The next object with the pickable flag, a step of 1 or -1 at a time around the
    // list; selected when one turn finds none.
    std::int32_t NextPickable(std::int32_t step) const;
    // The selected object when the index names one; null otherwise.
    const SceneObject* Selected() const;
    void Pop(const SceneObject& object);
    // The index of the first pickable object under the pointer that is still shown; -1
    // for none.
    std::int32_t PickAt(std::int32_t x, std::int32_t y);
};
