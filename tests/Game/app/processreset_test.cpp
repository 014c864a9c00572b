/*
 * Checks that ResetProcessState puts process-wide state back, so that one test cannot leak into
 * the next. Each piece of state is a row in a table, with one function that changes it and one
 * that reads it as text. A single loop takes every row through the same path: read, change, read
 * again, reset, and read once more. The rows share the process and run in order, so each starts
 * from what the reset before it left behind. New global state that the reset must cover needs a
 * row of its own here.
 */
#include "Engine/Win32/timescale.h"
#include "Engine/gamesave.h"
#include "Engine/particleseeds.h"
#include "Game/core/ambientsound.h"
#include "Game/core/closeup.h"
#include "Game/core/framerate.h"
#include "Game/core/gamestate.h"
#include "Game/core/inputblock.h"
#include "Game/core/players.h"
#include "Game/core/sceneref.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/subtitles.h"
#include "Game/core/voiceallowance.h"
#include "Game/core/voices.h"
#include "Game/director/editormode.h"
#include "Game/director/gamedirector.h"
#include "Game/effects/actionhl.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenenav.h"
#include "Game/setpieces/leprechaun.h"
#include "Port/d3d8/d3d8hooks.h"
#include "Port/w32/affinity.h"
#include "Port/w32/clock.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "Strevan/Win32/iscene.h"
#include "Strevan/Win32/scenemanager.h"
#include "support/main/processreset.h"
#include "support/screensizes.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// A piece of process-wide state: how a test changes it, and what a test can read of it.
struct ResetCase {
    // Names the row in the failure trace.
    const char* what;
    // Must leave the state different from how a reset leaves it, or the row fails before the reset
    // is tried.
    std::function<void()> change;
    // Called three times per row and must not alter what it reads, since a read with an effect of
    // its own could hide or fake a difference. Text lets rows with values of different types share
    // one comparison.
    std::function<std::string()> read;
};

// The values, one after the other.
template <class... Values>
std::string Described(const Values&... values)
{
    // The blank after each value keeps neighbours apart: 1 and 23 give "1 23 ", while 12 and 3
    // give "12 3 ". Without it both would read "123" and a change could go unseen.
    std::ostringstream text;
    ((text << values << ' '), ...);
    return text.str();
}

std::string NarrowOf(const char16_t* text)
{
    // Each 16-bit unit is cut down to a char, which keeps plain ASCII such as "A line" but not
    // other letters. The text must be non-null and end in a zero.
    return std::string(text, text + std::char_traits<char16_t>::length(text));
}

// A root scene that does nothing.
struct StillScene : IScene {
    void SceneEnter() override {}
    void SceneExit() override {}
    void HandleInput() override {}
    void Update(const Timer&) override {}
    void Render() override {}
};

// Each piece is put back as the test found it, as every test finds it: the reset runs
// before each test.
TEST(ProcessReset, PutsBackWhatATestChanged)
{
    // One of the last rows makes this local the scene manager's root. The reset at the end of that
    // row takes the pointer out again before the scene goes out of scope.
    StillScene scene;
    // Some rows read a relation instead of a value. The particles' seeds are an example: two seeds
    // drawn in a row are equal while the seed is fixed and must differ once it is released.
    const ResetCase cases[] = {
        {"the current profile and its mode",
         [] {
             // The order matters: the player must exist before its index is chosen, and the index
             // decides which profile SetMode reaches.
             Players::Instance()->CreatePlayer(0, u"Ann");
             Players::Instance()->SetPlayerIndex(0);
             GetCurrentProfile()->SetMode(1);
         },
         [] {
             // The last value compares addresses, so it tells whether the game state in use is the
             // one of mode 0.
             return Described(Players::Instance()->HasCurrentProfile(), GetCurrentProfile()->GetMode(),
                              GetGameState() == &GetGameStateOfMode(0));
         }},
        {"a mode's game state",
         [] {
             GameState& bonus = GetGameStateOfMode(1);
             bonus.loaded = true;
             bonus.AddEvent(WideString(u"Seen"));
         },
         [] { return Described(GetGameStateOfMode(1).loaded, GetGameStateOfMode(1).events.count); }},
        {"the scene records",
         [] {
             // The requested scene and the current one are separate records, so both are changed
             // and both are read.
             PostSceneRequest(SceneRefTitle);
             GetCurrentSceneRef() = SceneRefExtras;
         },
         [] { return Described(GetRequestedSceneRef().scene, GetCurrentSceneRef().scene); }},
        {"the settings", [] { GetSettingsXml().Parse(u"<Settings><Voice/></Settings>"); },
         [] { return Described(GetSettingsXml().FindPath(u"Settings/Voice") != nullptr); }},
        {"the string variables", [] { DefineStringVar(u"ResetCheck", u"kept"); },
         [] {
             WideString value;
             ExpandStringVar(u"ResetCheck", value);
             return Described(value.count);
         }},
        {"the random generator",
         [] {
             globalRng.Seed(5);
             globalRng.NextUInt32();
         },
         [] {
             // The draw is made on a copy. Drawing from globalRng itself would move it on, and
             // each read would then change the state it reports.
             RNGTwister next = globalRng;
             return Described(globalRng.GetSeed(), globalRng.GetDrawCount(), next.NextUInt32());
         }},
        {"the editor mode", [] { EnterEditorMode(3, u"matching"); },
         [] { return Described(GetEditorMode(), GetEditorText().count); }},
        {"the draw totals",
         [] {
             ShaderManager::drawCallCount = 4;
             ShaderManager::primitiveCount = 9;
         },
         [] { return Described(ShaderManager::drawCallCount, ShaderManager::primitiveCount); }},
        {"the test clock", [] { port::TestClock::Enable(5); }, [] { return Described(port::TestClock::IsEnabled()); }},
        {"the time scale", [] { TimeScale = 0.25f; }, [] { return Described(TimeScale); }},
        {"the screen and display", [] { ScreenSizes::Set(800, 600, 1024, 768); },
         [] { return Described(GameProcess::GetScreenWidth(), GameProcess::GetDisplayWidth()); }},
        {"the particles' seeds", [] { ParticleSeedHook::Fix(9); },
         [] { return Described(NextEmitterSeed() == NextEmitterSeed()); }},
        {"the voices", [] { Voices::Instance()->silenceTime = 9; },
         [] { return Described(Voices::Instance()->silenceTime); }},
        {"the ambience", [] { AmbientSound::Instance()->loops.Add(); },
         [] { return Described(AmbientSound::Instance()->loops.count); }},
        {"the input block", [] { BlockInput(); }, [] { return Described(IsInputBlocked()); }},
        {"the close-up", [] { SetCloseUpOpen(true); }, [] { return Described(IsCloseUpOpen()); }},
        {"the voice allowance", [] { SetAllVoiceAllowed(false); }, [] { return Described(IsAllVoiceAllowed()); }},
        {"the save damage found", [] { NoteSaveDamage(saveDamageOptions); },
         [] { return Described(ProfileDamaged, SaveDamageFound); }},
        {"the music channel", [] { currentMusicChannel = 5; }, [] { return Described(currentMusicChannel); }},
        {"the frame-rate average", [] { AddFrameRateSample(Timer()); },
         [] { return Described(frameRateSamples); }},
        {"the subtitle kept", [] { ShowSubtitle(u"A line", 0); },
         [] { return NarrowOf(GetShownSubtitle()); }},
        {"the subtitles' anchor", [] { SetSubtitleAnchor(300); }, [] { return Described(GetSubtitleAnchor()); }},
        {"the highlights' counts", [] { ActionHL::updatedThisFrame = 3; },
         [] { return Described(ActionHL::updatedThisFrame); }},
        {"the screenshots' counter", [] { screenshotCounter = 7; }, [] { return Described(screenshotCounter); }},
        {"the navigation scene's shared timer and footstep",
         [] {
             SceneNav::shiverTimer = 40;
             SceneNav::footstepChannel = 3;
         },
         [] { return Described(SceneNav::shiverTimer, SceneNav::footstepChannel); }},
        {"the leprechaun's visits without honey", [] { Leprechaun::noHoneyCount = 2; },
         [] { return Described(Leprechaun::noHoneyCount); }},
        {"painting only what is read", [] { port::d3d8::SetPaintOnlyWhatIsRead(true); },
         [] { return Described(port::d3d8::PaintsOnlyWhatIsRead()); }},
        {"the processor masks", [] { port::AffinityHook::Inject(0b1010, 0b1111); },
         [] {
             // Read through the system call's own interface, so the row covers what callers see:
             // the injected masks come out as "10 15 ". Starting from 0 gives a defined text even
             // if the call fills in nothing.
             DWORD_PTR process = 0, system = 0;
             GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
             return Described(process, system);
         }},
        {"a loader made on first use", [] { ResourceLoader::Instance()->AddResource(new RawResource("reset.check", 1)); },
         [] { return Described(ResourceLoader::Instance()->Find("reset.check") != nullptr); }},
        {"a scene manager made on first use", [&scene] { SceneManager::Instance()->root = &scene; },
         [] { return Described(SceneManager::Instance()->root != nullptr); }},
        {"a save store made on first use", [] { GameSave::Instance()->folder.Assign("elsewhere\\"); },
         [] { return std::string(GameSave::Instance()->folder.data); }},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is taken from the running process and not written into the table, so a
        // row needs no edit when a default value changes.
        const std::string fresh = c.read();
        c.change();
        // Guards against a row that proves nothing: if the change had no visible effect, the
        // comparison after the reset would pass whatever the reset did. This check ends the whole
        // test, while the one after the reset lets the remaining rows run.
        ASSERT_NE(c.read(), fresh) << "the case changes nothing";
        ResetProcessState();
        EXPECT_EQ(c.read(), fresh);
    }
}

} // namespace
