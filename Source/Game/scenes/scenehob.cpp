#include "Game/scenes/scenehob.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Win32/timescale.h"
#include "Game/core/gamestate.h"
#include "Game/core/hobsearch.h"
#include "Strevan/Win32/clock.h"

SceneHob::SceneHob()
    : PlaceholderScene("SceneHob"),
      mouse(InputDevicePool::Instance()->GetMouse())
{
}

void SceneHob::SceneEnter()
{
    PlaceholderScene::SceneEnter();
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
}

void SceneHob::HandleInput()
{
    if (!search || GetGameState()->GetPendingLocation().count > 0 || !mouse->WasPressed(MouseDevice::buttonLeft))
        return;
    view.Pick(static_cast<float>(mouse->GetAxis(MouseDevice::axisX)),
              static_cast<float>(mouse->GetAxis(MouseDevice::axisY)), hits);
    for (std::int32_t i = 0; i < hits.count; ++i) {
        SceneObject& object = *hits[i];
        if ((object.flags & sceneObjectSearchable) && search->Contains(object) && !search->IsFound(object)) {
            object.flags |= sceneViewHidden;
            search->Found(object, false);
            return;
        }
    }
}

void SceneHob::Update(const Timer& frame)
{
    if (!search)
        return;
    view.Update(frame.GetDeltaSeconds() * TimeScale);
    if (!scene->complete && builder.objects.count >= minimumObjects
        && search->CountFoundEntries() == search->entries.count)
        GetGameState()->SceneComplete(scene->name);
}

void SceneHob::Render()
{
    if (search)
        view.Render();
}
