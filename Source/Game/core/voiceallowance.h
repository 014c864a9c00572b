#pragma once
// Whether voice lines with neither subtitle text nor language support may play: true
// at start; the vendor's configuration can forbid them.

bool IsAllVoiceAllowed();
void SetAllVoiceAllowed(bool allowed);
