// The settings document ("settings.xml") read by each of its readers in the demo's game
// state, each then run for a few frames: the three stories, the voice sets and event
// lines, every scene's music and ambience ranges, the map's location list, the
// tutorial's pages in a tutorial location, and every dialog layout.
#include "demodefinition.h"
#include "effecthost.h"
#include "fuzzinput.h"

#include "Game/core/ambientsound.h"
#include "Game/core/globalobjects.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/core/voices.h"
#include "Game/gameui/basicmenu.h"
#include "Game/gameui/map.h"
#include "Game/gameui/tutorial.h"
#include "Game/gameui/uipanel.h"
#include "Game/scenes/cutscenes/cutscene.h"
#include "Port/fmod/fmod.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Win32/fmodsound.h"

#include <functional>

namespace {

constexpr int frames = 12;
constexpr int storyFrames = 4;
constexpr float frameSeconds = 0.5f;

// The process's sound system with the game's channel groups, for one input. The sound
// library opens once: in the replay the puzzle host of other targets keeps its own open
// for the run, and that one is used; else this one is opened for the input and closed
// after, so that such a host can open its own later.
class InputSound {
public:
    InputSound() : sound(*SoundSystem::Instance()), opened(FSOUND_GetOutputRate() == 0)
    {
        if (opened)
            sound.Init(nullptr, 48, 44100);
        sound.SetChannelGroup(soundGroupMusic, 0, 1);
        sound.SetChannelGroup(soundGroupAmbience, firstAmbienceChannel, lastAmbienceChannel);
        sound.SetChannelGroup(soundGroupVoice, firstVoiceChannel, lastVoiceChannel);
    }
    ~InputSound()
    {
        if (!opened)
            return;
        sound.StopAll();
        sound.Shutdown();
    }
    InputSound(const InputSound&) = delete;
    InputSound& operator=(const InputSound&) = delete;

private:
    SoundSystem& sound;
    const bool opened;
};

struct SettingsHost {
    fuzz::EffectHost& effects = fuzz::EffectHost::Instance();
    GameState& state = fuzz::DemoGameState();
    UIPanel panel;
    Cutscene cutscene;
    Map map;
    Tutorial tutorial;

    SettingsHost()
    {
        GetCurrentProfile()->Create(u"fuzz");
        // An index without files: a voice or track asked for is not listed, so none is
        // looked for on disk.
        globalObjects.resourceIndex.Parse(u"<Resources><Dynamic/></Resources>");
    }

    // Frames of the reader's own loop: input, update, render.
    void Run(const std::function<void()>& input, IEffect& effect, int count = frames)
    {
        for (int frame = 0; frame < count && effect.IsActive(); ++frame) {
            input();
            effects.Frame({&effect}, {}, frameSeconds);
        }
    }

    // Sets every event that an element below this one names by that attribute: the voice
    // lines' events, the tutorial pages' start events.
    void SetNamedEvents(const XmlNode* element, const char16_t* attribute)
    {
        for (std::int32_t i = 0; element && i < element->GetChildCount(); ++i) {
            const XmlNode* child = element->GetChild(i);
            if (const char16_t* event = child->GetAttribute(attribute))
                state.SetEvent(WideString(event), true);
            SetNamedEvents(child, attribute);
        }
    }
};

// Every story is read; one, chosen by the input's length, is played for its first
// seconds (the panels animate at their own pace whatever the times read, and playing all
// three would take most of the run).
void PlayStories(SettingsHost& host, std::size_t inputSize)
{
    const auto played = static_cast<std::int32_t>(inputSize % Cutscene::storyCount);
    for (std::int32_t story = 0; story < Cutscene::storyCount; ++story) {
        host.cutscene.Load(story);
        if (story == played)
            host.Run([&] { host.cutscene.HandleInput(); }, host.cutscene, storyFrames);
        host.cutscene.Stop();
    }
}

void RunVoicesAndAmbience(SettingsHost& host, XmlDocument& settings)
{
    Voices& voices = *Voices::Instance();
    voices.sets.Clear();
    voices.eventLines.Clear();
    voices.StopAll();
    AmbientSound& ambience = *AmbientSound::Instance();
    const XmlNode* scenes = settings.FindPath(u"Settings/sound");
    for (std::int32_t i = 0; scenes && i < scenes->GetChildCount() && i < 8; ++i) {
        ambience.Stop();
        ambience.SetScene(WideString(scenes->GetChild(i)->GetName()));
        ambience.StartMusic(0);
        for (int frame = 0; frame < frames; ++frame)
            ambience.Update(frameSeconds);
    }
    host.SetNamedEvents(settings.FindPath(u"Settings/Voice"), u"event");
    for (int frame = 0; frame < frames; ++frame)
        voices.Update(frameSeconds);
    for (std::int32_t i = 0; i < voices.sets.count; ++i) {
        voices.PreloadSet(voices.sets[i].name, false);
        voices.PlayRandom(voices.sets[i].name, true, 0);
        voices.Queue(voices.sets[i].name, 0, false, 0);
    }
    voices.Update(frameSeconds);
    voices.StopAll();
    ambience.Stop();
}

void OpenMap(SettingsHost& host)
{
    host.state.currentScene.Assign(u"village");
    host.map.Open();
    host.Run([&] { host.map.HandleInput(); }, host.map);
    host.map.Stop();
}

void RunTutorial(SettingsHost& host, XmlDocument& settings)
{
    host.state.currentScene.Assign(u"wolfcreek");
    host.tutorial.Setup(&host.panel);
    host.SetNamedEvents(settings.FindPath(u"Settings/Tutorial"), u"event");
    host.Run([&] { host.tutorial.HandleInput(); }, host.tutorial);
    host.tutorial.Stop();
}

void ShowDialogs(SettingsHost& host, XmlDocument& settings)
{
    const XmlNode* menus = settings.FindPath(u"Settings/Menus");
    for (std::int32_t i = 0; menus && i < menus->GetChildCount() && i < 16; ++i) {
        BasicMenu menu(menus->GetChild(i)->GetName());
        menu.Load();
        menu.Open();
        for (int frame = 0; frame < 4; ++frame) {
            menu.HandleInput();
            host.effects.shader.LockVertexBuffers();
            menu.Update(frameSeconds);
            host.effects.shader.UnlockVertexBuffers();
            menu.Render();
            menu.RenderButtons();
            host.effects.shader.Flush();
        }
        menu.Close();
    }
    settings.SetBasePath(u"");
}

} // namespace

FUZZ_TARGET(settings)
{
    static SettingsHost host;
    const InputSound sound;
    const StringVar keeper; // the variables the document defines live for this input only
    host.effects.Begin();
    host.state.Reset();
    XmlDocument& settings = GetSettingsXml();
    {
        fuzz::InputStream bytes(input);
        settings.Load(bytes.Stream());
    }
    DefineGlobalVariables();
    PlayStories(host, input.size());
    RunVoicesAndAmbience(host, settings);
    OpenMap(host);
    RunTutorial(host, settings);
    ShowDialogs(host, settings);
    settings.Parse(nullptr);
}
