#pragma once
// Whether a zoom close-up window is open. The zoom action sets it as its window opens
// and closes; the panel's tooltip and the hint mirror's lock read it.

void SetCloseUpOpen(bool open);
bool IsCloseUpOpen();
