/*
 * Holds one flag for the whole process, true until a caller changes it.
 */
#include "Game/core/voiceallowance.h"

namespace {
bool allVoiceAllowed = true;
}

bool IsAllVoiceAllowed() { return allVoiceAllowed; }

void SetAllVoiceAllowed(bool allowed) { allVoiceAllowed = allowed; }
