#pragma once
// The audio subsystem, started so that a machine without a sound card says so in one
// line: the sound library's own complaints (ALSA prints a dozen while it looks for a
// card) are kept off the console.
namespace port {

// SDL_InitSubSystem(SDL_INIT_AUDIO) with ALSA's error printing silenced; true when it
// started. Pair each success with SDL_QuitSubSystem(SDL_INIT_AUDIO).
bool StartAudio();

// The one line for a device that could not be opened: on stderr, once a run.
void ReportNoAudioDevice(const char* reason);

} // namespace port
