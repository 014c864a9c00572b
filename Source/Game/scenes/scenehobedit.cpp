/*
 * Lets a developer look through the objects of a search picture and try their pop effect.
 * SceneEnter loads the scene, renews its search and counts the pickable objects; HandleInput then
 * moves the selection and starts pops, and Update turns the selection into the text at the top.
 * The selection is an index into the builder's object list, and both its starting value and the
 * displayed place depend on the pickable objects standing at the end of that list.
 */
#include "Game/scenes/scenehobedit.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/gameprocess.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/framerate.h"
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Game/director/editormode.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/menusystem.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Win32/clock.h"

namespace {

// The virtual key codes of the digit row equal the digits' characters, so no VK_ name is needed.
constexpr std::int32_t keyReload = '5';
constexpr std::int32_t keyPicker = '9';

// A line of the font_talking text, shown and empty.
void SetUpBox(TextBox8& box, Font* font, std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t width)
{
    constexpr std::int32_t lineHeight = 24;
    SetupTextBox(box, font, flags, x, y, width, lineHeight);
    box.SetAlpha(1);
    box.SetText(u"");
}

} // namespace

SceneHobEdit::SceneHobEdit()
    : mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneHobEdit::SceneEnter()
{
    EnterEditorMode(editorMode, helpText);
    GameState& game = *GetGameState();
    game.CommitNavigation();
    state = stateEditing;
    pickableCount = 0;
    selected = 0;
    timer = 0;
    builder.Load(game.GetCurrentSceneInfo());

    HobSearch* search = game.FindHobSearch(game.GetCurrentScene());
    // The lines below dereference the search, so a missing one is raised as an error before them.
    if (!search)
        RaiseError("SceneHobEdit::SceneEnter > No associated search found.", hobEditorSource, 56);
    if (!search->initialised)
        search->Initialize(searchSize, builder);
    search->Clear();
    search->Initialize(searchSize, builder);

    for (std::int32_t i = 0; i < builder.objects.count; ++i) {
        SceneObject object = *builder.GetObject(i);
        if (search->IsFound(object)) {
            object.flags |= sceneViewHidden;
            builder.SetObject(i, object);
        }
        // Counting the objects that cannot be picked leaves selected at the first pickable one,
        // provided the others come first: with 20 of them ahead of 30 pickable ones it ends at 20.
        // With nothing to pick it equals the object count, and Selected then gives null.
        if (object.flags & sceneObjectSearchable)
            ++pickableCount;
        else
            ++selected;
    }
    view.SetScene(&builder);

    Font* font = FindFont("font_talking");
    const std::int32_t width = GameProcess::GetScreenWidth();
    SetUpBox(label, font, label.flags, -128, -26, 256);
    SetUpBox(nameBox, font, centredFlags, 0, 33, width);
    SetUpBox(counterBox, font, centredFlags, 0, 12, width);

    effects.Clear();
    pops.Create(popCount, 0);
    // Gives the pointer's label its text, flags and position before the first frame is drawn.
    HandleInput();
    ResetFrameRateAverage();
}

void SceneHobEdit::HandleInput()
{
    // A key that leaves or opens the picker ends the call, so the selection and the pops are not
    // touched in the same frame.
    if (state < 0 || HandleKeys())
        return;
    if (keyboard->WasPressed(VK_RIGHT))
        selected = NextPickable(1);
    if (keyboard->WasPressed(VK_LEFT))
        selected = NextPickable(-1);
    // Comes after the arrow keys, so Enter pressed together with one of them pops the object just
    // stepped to.
    if (keyboard->WasPressed(VK_RETURN))
        if (const SceneObject* object = Selected())
            Pop(*object);

    const std::int32_t x = mouse->GetAxis(MouseDevice::axisX);
    const std::int32_t y = mouse->GetAxis(MouseDevice::axisY);
    const std::int32_t under = PickAt(x, y);
    const char16_t* name = u"";
    if (under >= 0) {
        const SceneObject& object = builder.objects[under];
        name = builder.GetSingular(object.nameId)->singular.data;
        if (mouse->WasPressed(MouseDevice::buttonLeft))
            Pop(object);
        // The right button selects without a pop, while the left one pops and leaves the selection
        // alone.
        if (mouse->WasPressed(MouseDevice::buttonRight))
            selected = under;
    }
    label.SetText(name);
    label.SetFlags(labelFlags);
    label.SetPosition(static_cast<float>(x), static_cast<float>(y));
}

bool SceneHobEdit::HandleKeys()
{
    GameState& game = *GetGameState();
    if (keyboard->WasPressed(VK_ESCAPE)) {
        // The mode and its help text are taken off before the travel is requested, so they do not
        // stay on in the next scene.
        EnterEditorMode(editorModeNone, u"");
        RequestNavigation(game.GetNavLocation());
        return true;
    }
    if (keyboard->WasPressed(keyReload)) {
        EnterEditorMode(editorModeNone, u"");
        RequestNavigation(game.GetCurrentScene());
        return true;
    }
    if (keyboard->WasPressed(keyPicker)) {
        OpenDialog(u"HobSelect");
        // This state is not negative, so the editor goes on updating and drawing while the picker
        // is open.
        state = statePicking;
        return true;
    }
    return false;
}

std::int32_t SceneHobEdit::NextPickable(std::int32_t step) const
{
    const std::int32_t count = builder.objects.count;
    std::int32_t index = selected;
    for (std::int32_t turn = 0; turn < count; ++turn) {
        // A remainder in C++ can be negative, hence the added count: from 0 a step of -1 in a list
        // of 50 gives -1, then 49. An empty list never gets here, so there is no division by zero.
        index = ((index + step) % count + count) % count;
        if (builder.objects[index].flags & sceneObjectSearchable)
            return index;
    }
    return selected;
}

const SceneObject* SceneHobEdit::Selected() const
{
    // The index can lie one past the end when no object is pickable, so it is checked on each use.
    return selected >= 0 && selected < builder.objects.count ? &builder.objects[selected] : nullptr;
}

std::int32_t SceneHobEdit::PickAt(std::int32_t x, std::int32_t y)
{
    view.Pick(static_cast<float>(x), static_cast<float>(y), hits);
    for (std::int32_t i = 0; i < hits.count; ++i) {
        // Scenery and hidden objects are passed over, which lets a pickable object beneath them be
        // named.
        if (!(hits[i]->flags & sceneObjectSearchable) || (hits[i]->flags & sceneViewHidden))
            continue;
        // The view returns pointers into the builder's list, while the selection needs an index.
        // Comparing addresses also tells apart two objects that share a name or picture.
        for (std::int32_t index = 0; index < builder.objects.count; ++index)
            if (&builder.objects[index] == hits[i])
                return index;
    }
    return -1;
}

// The object itself is not hidden, so it can be popped again and again; when no slot is free the
// request is dropped.
void SceneHobEdit::Pop(const SceneObject& object)
{
    ObjectPop* pop = pops.Acquire();
    if (!pop)
        return;
    pop->Start(&builder, &object, 0);
    pop->SetDepth(popDepth);
    effects.Add(pop);
}

void SceneHobEdit::Update(const Timer& frame)
{
    if (state < 0)
        return;
    const float seconds = FrameSeconds(frame);
    timer += seconds;
    const SceneObject* object = Selected();
    if (!object) {
        counterBox.SetText(u"");
        nameBox.SetText(u"");
    } else if (object->flags & sceneObjectSearchable) {
        // Reached only for a pickable object; a selected one without the flag leaves both lines as
        // they were.
        WideString text;
        // Subtracting the objects ahead of the pickable ones gives a place that starts at 1: with
        // 50 objects, 30 of them pickable, index 22 shows as "3 : 30".
        text.Format(u"%d : %d", selected + pickableCount - builder.objects.count + 1, pickableCount);
        counterBox.SetText(text.data);
        const ITexture* picture = builder.GetImage(object->imageId)->backgroundImage;
        WideString pictureName;
        if (picture)
            NarrowToWide(NarrowString(picture->GetName()), pictureName);
        text.Format(u"%ls ( %ls )", pictureName.data, builder.GetSingular(object->nameId)->singular.data);
        nameBox.SetText(text.data);
    }
    label.Commit();
    nameBox.Commit();
    counterBox.Commit();
    effects.Update(seconds);
    view.Update(seconds);
}

void SceneHobEdit::Render()
{
    if (state < 0)
        return;
    // The picture comes first so that the three texts lie over it.
    view.Render();
    nameBox.Render();
    label.Render();
    counterBox.Render();
}
