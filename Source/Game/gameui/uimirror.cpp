#include "Game/gameui/uimirror.h"

// Placeholder bodies: the mirror helper replaces them.
UIMirror::UIMirror() = default;
UIMirror::~UIMirror() = default;
void UIMirror::Setup() { state = 0; }
void UIMirror::SetDepth(float d) { IEffect::SetDepth(d); }
void UIMirror::HandleInput() { clicked = false; }
void UIMirror::ShowPicture(ITexture*, float, float, float, float) { pictureRequested = true; }
void UIMirror::Render() {}
void UIMirror::Update(float) { clicked = false; }
void UIMirror::Stop() { state = -1; }
