#pragma once
// The sound library's calls the game makes, over our own software mixer: numbered
// channels playing samples (decoded whole at load) and streams (decoded as they play),
// each with volume, pan, frequency, loop mode and pause.

// Handles: a sample decoded in memory, a stream decoding as it plays.
struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

// Channel and sample indices with a meaning of their own.
constexpr int FSOUND_FREE = -1;
constexpr int FSOUND_ALL = -3;

// Mode bits of loads, opens and loop modes.
constexpr unsigned FSOUND_LOOP_OFF = 0x00000001;
constexpr unsigned FSOUND_LOOP_NORMAL = 0x00000002;
constexpr unsigned FSOUND_LOADMEMORY = 0x00008000;
constexpr unsigned FSOUND_NONBLOCKING = 0x01000000;

// Outputs: no sound (time still passes), WinMM, DirectSound. Here 1 and 2 both open
// the audio device.
constexpr int FSOUND_OUTPUT_NOSOUND = 0;
constexpr int FSOUND_OUTPUT_WINMM = 1;
constexpr int FSOUND_OUTPUT_DSOUND = 2;

constexpr int FSOUND_MIXER_AUTODETECT = 0;

// Set-up before FSOUND_Init; each fails while the library is open.
bool FSOUND_SetHWND(void* window);
bool FSOUND_SetDriver(int driver);
bool FSOUND_SetMixer(int mixer);
bool FSOUND_SetOutput(int output);

// Opens the chosen output at mixRate Hz with up to channels channels; false when the
// output cannot be opened. FSOUND_Close stops every channel and closes the output;
// samples and streams stay valid until freed.
bool FSOUND_Init(int mixRate, int channels, unsigned flags);
void FSOUND_Close();
int FSOUND_GetMaxChannels();
int FSOUND_GetOutputRate();

// Channel calls take a channel number or FSOUND_ALL (where it makes sense).
// FSOUND_PlaySound starts the sample from its start with its defaults and returns the
// channel used (FSOUND_FREE picks the first idle one), or -1.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
bool FSOUND_StopSound(int channel);
bool FSOUND_IsPlaying(int channel);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_SetLoopMode(int channel, unsigned loopMode);
bool FSOUND_SetVolume(int channel, int volume);  // 0 to 255
bool FSOUND_SetPan(int channel, int pan);        // 0 left, 128 centre, 255 right
bool FSOUND_SetFrequency(int channel, int hertz); // 100 to 705600
void FSOUND_SetSFXMasterVolume(int volume);      // 0 to 255, over every channel
void FSOUND_Update();

// Loads a whole sound file from memory (mode FSOUND_LOADMEMORY plus a loop mode) and
// decodes it at the file's own rate; null when the data is not a sound we can read.
// Free returns only when no channel reads the sample any more.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* data, unsigned mode, int offset, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
unsigned FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample); // in frames

// Streams play from memory the caller keeps until FSOUND_Stream_Close. They open at
// once, so the open state is 0 as soon as the handle exists. A stream plays on one
// channel at a time, from its start each time it is played.
bool FSOUND_Stream_SetBufferSize(int milliseconds);
FSOUND_STREAM* FSOUND_Stream_Open(const char* data, unsigned mode, int offset, int length);
int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream); // 0 open, -1 no stream
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);
int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);
