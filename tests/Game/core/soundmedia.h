#pragma once
// A media folder written by the test (resource index, settings, string table, sound
// files), a loader over it with the raw and sound makers, and the sound system on the
// silent output with the game's channel groups, all on the test clock.
#include "Game/core/dynamicresources.h"
#include "Game/core/startupconfig.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Makers/soundmaker.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/fakecanvas.h"
#include "support/sound/silentsoundsystem.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SoundMedia : public ::testing::Test {
protected:
    ScopedTestClock clock;
    soundtest::OwnSoundSystem sound;
    TempFolder folder;
    FakeCanvas canvas;
    RawResourceMaker rawMaker;
    SoundMaker soundMaker;
    ResourceLoader loader; // deletes its sounds while the sound system still runs
    StringVar keepTable;   // the string variables live while a handle does

    void SetUp() override
    {
        ASSERT_NO_THROW(sound.Init(nullptr, 48, soundtest::outputRate));
        sound.SetChannelGroup(0, 0, 1);
        sound.SetChannelGroup(1, 2, 8);
        sound.SetChannelGroup(3, 9, 10);
        loader.RegisterMaker("raw", &rawMaker);
        loader.RegisterMaker("sound", &soundMaker);
        loader.SetBaseDirectory((folder / "media").string().c_str());
    }

    // Every dynamic sound is released, so the next test in this process loads afresh.
    void TearDown() override
    {
        sound.StopAll();
        ReleaseDynamicResources();
        loader.UnloadAll();
        sound.Shutdown();
    }

    void WriteMedia(const std::string& name, const std::string& bytes) const { folder.Write("media/" + name, bytes); }

    // A tone of that many seconds as "<name>.wav".
    void WriteSound(const std::string& name, double seconds) const
    {
        const soundfiles::Bytes wav = soundtest::Tone(11025, seconds);
        WriteMedia(name + ".wav", std::string(wav.begin(), wav.end()));
    }

    // The index: "xml_settings" and "strings_file" to load at start-up, and the named
    // sounds as dynamic resources. Sound files are written for those with a length.
    struct DynamicSound {
        std::string name;
        double seconds = 1; // 0: listed, but no file
    };
    void WriteIndex(const std::vector<DynamicSound>& sounds = {}) const
    {
        std::string index = "<Resources><LoadXML>"
                            "<Resource type=\"raw\" name=\"xml_settings\" path=\"settings.xml\"/>"
                            "<Resource type=\"raw\" name=\"strings_file\" path=\"strings.txt\"/>"
                            "</LoadXML><Dynamic>";
        for (const DynamicSound& entry : sounds) {
            index += "<Resource type=\"sound\" name=\"" + entry.name + "\" path=\"" + entry.name + ".wav\"/>";
            if (entry.seconds > 0)
                WriteSound(entry.name, entry.seconds);
        }
        WriteMedia("resources.xml", index + "</Dynamic></Resources>");
    }

    // Writes the index, the settings and the string table (empty: none), then loads them.
    void Configure(const std::string& settings, const std::vector<DynamicSound>& sounds = {},
                   const std::string& strings = "")
    {
        WriteIndex(sounds);
        WriteMedia("settings.xml", settings);
        WriteMedia("strings.txt", strings);
        LoadStartupConfiguration();
    }

    // Moves the clock and the sound system on together.
    void Step(float seconds)
    {
        clock.Advance(static_cast<std::int64_t>(seconds * 1e9));
        sound.Update(seconds);
    }
};

// The expansion of a string variable.
inline std::u16string Expanded(const char16_t* name)
{
    WideString out;
    ExpandStringVar(name, out);
    return std::u16string(out.data, static_cast<std::size_t>(out.count));
}
