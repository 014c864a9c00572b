#include "Game/scenes/scenehob.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Game/core/soundeffects.h"
#include "Game/gameui/menusystem.h"
#include "Game/core/players.h"
#include "Game/scenes/scenesteps.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Win32/clock.h"

#include <cmath>

SceneHob::SceneHob()
    : PlaceholderScene("SceneHob"),
      mouse(InputDevicePool::Instance()->GetMouse()),
      keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

void SceneHob::SceneEnter()
{
    PlaceholderScene::SceneEnter();
    effects.Clear();
    pops.Create(popCount, popDepth);
    missMarks.Create(missMarkCount, missMarkDepth);
    penalty.Stop();
    missCount = 0;
    scene = EnterCurrentScene();
    search = scene ? GetGameState()->FindHobSearch(scene->name) : nullptr;
    builder.Load(search ? scene : nullptr);
    if (search) {
        search->Initialize(searchSize, builder);
        // What was found before stays out of the picture.
        for (std::int32_t i = 0; i < builder.objects.count; ++i)
            if (search->IsFound(builder.objects[i]))
                builder.objects[i].flags |= sceneViewHidden;
    }
    view.SetScene(&builder);
    DressLocation(ambient, view, scene);
    if (search) {
        panel.SetupSearch(&builder);
        panel.SetVisible(true);
        panel.SetDepth(panelDepth);
        panel.SetShown(false);
        panel.Show(true);
    }
}

void SceneHob::SceneExit()
{
    effects.Clear();
    penalty.Stop();
    panel.Stop();
    PlaceholderScene::SceneExit();
}

void SceneHob::HandleInput()
{
    // An open book takes Escape itself.
    if (keyboard->WasPressed(VK_ESCAPE) && !panel.IsBusy() && GetGameState()->GetPendingLocation().count == 0) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }
    if (!search || GetGameState()->GetPendingLocation().count > 0)
        return;
    // A click on the panel is not one on the picture.
    panel.HandleInput();
    if (panel.WasButtonClicked(UIPanel::menuButton)) {
        OpenDialog(u"ConfirmMainMenu");
        return;
    }
    if (panel.WasButtonClicked(UIPanel::mirrorButton))
        ShowHint();
    if (!mouse->WasPressed(MouseDevice::buttonLeft) || panel.IsBusy() || panel.IsMouseOver())
        return;
    const auto x = static_cast<float>(mouse->GetAxis(MouseDevice::axisX));
    const auto y = static_cast<float>(mouse->GetAxis(MouseDevice::axisY));
    view.Pick(x, y, hits);
    for (std::int32_t i = 0; i < hits.count; ++i) {
        SceneObject& object = *hits[i];
        if ((object.flags & sceneObjectSearchable) && search->Contains(object) && !search->IsFound(object)) {
            object.flags |= sceneViewHidden;
            search->Found(object, false);
            Pop(object);
            return;
        }
    }
    Miss(x, y);
}

// A ready hint points at an unfound object, and only then is it used.
void SceneHob::ShowHint()
{
    PlayerProfile& profile = *GetCurrentProfile();
    if (profile.IsHintReady() && panel.GetSearchPanel()->ShowHint())
        profile.UseHint();
}

void SceneHob::Pop(SceneObject& object)
{
    ObjectPop* pop = pops.Acquire();
    if (!pop)
        return;
    PlaySfx("sfx.hob_pickup", 0);
    pop->Start(&builder, &object, 0);
    pop->SetDepth(popDepth);
    effects.Add(pop);
}

void SceneHob::Miss(float x, float y)
{
    if (MissClickSpot* mark = missMarks.Acquire()) {
        mark->Start(x, y, 0);
        effects.Add(mark);
    }
    PlaySfx("sfx.missclick", 0);
    const bool counts = missCount <= 0 || std::fabs(x - lastMissX) > missSpacing
        || std::fabs(y - lastMissY) > missSpacing;
    if (!counts)
        return;
    lastMissX = x;
    lastMissY = y;
    if (++missCount < missesToPenalty)
        return;
    missCount = 0;
    if (penalty.IsActive())
        return;
    penalty.Start();
    penalty.SetDepth(penaltyDepth);
    effects.Add(&penalty);
    PlaySfx("sfx.hob_penalty", 0);
}

void SceneHob::Update(const Timer& frame)
{
    if (!search)
        return;
    const float seconds = FrameSeconds(frame);
    ambient.Update(seconds);
    view.Update(seconds);
    effects.Update(seconds);
    panel.Update(seconds);
    if (!scene->complete && builder.objects.count >= minimumObjects
        && search->CountFoundEntries() == search->entries.count)
        GetGameState()->SceneComplete(scene->name);
}

void SceneHob::Render()
{
    if (!search)
        return;
    view.Render();
    if (panel.IsVisible())
        panel.Render();
}
