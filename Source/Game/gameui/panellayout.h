#pragma once
// Where the in-game panel's bars sit on the virtual screen: the panel's origin (the
// inventory bar's top left while down) and the top of a raised bar. The panel, the
// inventory bar and the hidden-object list share them.

inline constexpr float panelOriginX = 208;
inline constexpr float panelOriginY = 728;
inline constexpr float panelRaisedY = 638;
