#include "Game/scenes/titleui.h"

#include "Engine/Input/inputdevicepool.h"

TitleUI::TitleUI()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

TitleUI::~TitleUI() = default;

void TitleUI::Show()
{
    Stop();
    state = 0;
}

void TitleUI::Render() {}

void TitleUI::Update(float seconds)
{
    if (IsActive())
        timer += seconds;
}

void TitleUI::Stop()
{
    state = -1;
    timer = 0;
}
