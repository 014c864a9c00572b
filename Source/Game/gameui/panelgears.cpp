#include "Game/gameui/panelgears.h"

// Placeholder bodies: the gears helper replaces them.
PanelGears::~PanelGears() = default;
void PanelGears::Setup(Group, float, float) { state = 0; }
void PanelGears::Render() {}
void PanelGears::Update(float) {}
void PanelGears::Stop() { state = -1; }
