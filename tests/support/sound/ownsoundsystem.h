#pragma once
// A sound system of the test's own. Made, it becomes the process-wide one in place of
// one made on first use by an earlier test, which nothing would delete after: that one
// is deleted first (made and deleted when there is none).
#include "Strevan/Win32/fmodsound.h"

namespace soundtest {

struct FirstUseSoundSystemDeleted {
    FirstUseSoundSystemDeleted() { delete SoundSystem::Instance(); }
};

class OwnSoundSystem : private FirstUseSoundSystemDeleted, public SoundSystem {};

} // namespace soundtest
