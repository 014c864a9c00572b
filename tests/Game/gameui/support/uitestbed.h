#pragma once
// What a widget or panel needs around it in a test: the effects' fixture (recording
// shader manager, screen sizes, loader, game state, players), a canvas with a 1280 x 768
// display and the frame loop's view and projection (so pointer positions map onto the
// canvas one to one), the silent sound system on the test clock, the save store in a
// temporary data folder, the three input devices with helpers that write them as the
// window does, a monospace font of 10 pixels a character, settings and strings from
// inline text, and a driver that runs widgets frame by frame, handing each frame's draws
// to the recorded draws when they are set.
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/Input/typingdevice.h"
#include "Engine/gamesave.h"
#include "Engine/renderlayer.h"
#include "Game/core/startupconfig.h"
#include "Game/gameui/buttonview.h"
#include "Game/gameui/uislider.h"
#include "Game/gameui/uitextbox.h"
#include "Game/effects/support/effectfixture.h"
#include "Game/effects/support/soundlog.h"
#include "Port/w32/keycodes.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/memorystream.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/fontfixture.h"
#include "support/displaycanvas.h"
#include "support/drawcourse.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// One widget as its owner drives it: the input step, the layout with the frame time,
// and the layer drawn.
struct UIWidget {
    std::function<void()> input;
    std::function<void(float)> layout;
    RenderLayer* layer;
};

inline UIWidget Widget(ButtonView& button)
{
    return {[&button] { button.Update(); }, [&button](float seconds) { button.Layout(seconds); }, &button};
}

inline UIWidget Widget(UISlider& slider)
{
    return {[&slider] { slider.Update(); }, [&slider](float) { slider.Layout(); }, &slider};
}

inline UIWidget Widget(UITextBox& entry)
{
    return {[&entry] { entry.HandleInput(); }, [&entry](float) { entry.Commit(); }, &entry};
}

class UITestBed : public EffectFixture {
protected:
    static constexpr float frameSeconds = 1.0f / 60;
    static constexpr const char* fontName = "font_test";
    static constexpr float characterWidth = 10;

    DisplayCanvas canvas;
    SoundLog sound;
    TempFolder dataFolder;
    GameSave store;
    MouseDevice mouse;
    KeyboardDevice keyboard;
    TypingDevice typing;
    Font8* font;
    std::vector<RecordingShaderManager::Draw> draws; // of the last frame
    DrawCourse* course = nullptr;                     // handed every frame's draws when set
    int framesRun = 0;

    UITestBed()
    {
        SetFrameTransforms(shader);
        std::string data = dataFolder.Path().string() + "/";
        std::replace(data.begin(), data.end(), '/', '\\');
        const std::uint8_t digest[GameSave::digestSize] = {};
        store.Init(data.c_str(), 1, digest, digest);
        font = AddFont(fontName);
    }

    // The sounds go before the sound system does.
    ~UITestBed() override { Loader().UnloadAll(); }

    // The monospace font under that name, its glyphs on the picture.
    Font8* AddFont(const char* name, ITexture* picture = FakeImage())
    {
        GlyphFileStream stream(FontContents(PrintableGlyphs(characterWidth)));
        Font8* added = LoadFont(stream, picture, name).release();
        Loader().AddResource(added);
        return added;
    }
    // The monospace font under that name ("font_<x>"), its glyphs on a picture of their own,
    // "test.<x>", so that drawn text tells it from the other fonts.
    Font8* AddFontOnItsOwnPicture(const char* name)
    {
        const std::string picture = "test." + std::string(name).substr(std::strlen("font_"));
        return AddFont(name, AddGrid(picture.c_str(), 256, 256)->slices[0].texture);
    }

    // The pictures of a help text's frame.
    void AddHelpTextFrame()
    {
        AddGrid("hint_border1", 64, 64);
        AddGrid("hint_edge1", 16, 8);
    }

    // A short tone under each name.
    void AddSounds(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            sound.AddSound(Loader(), name);
    }

    // Channels now playing the sound.
    int Playing(const std::string& name) const
    {
        const auto plays = sound.Playing();
        return static_cast<int>(std::count_if(plays.begin(), plays.end(),
                                              [&](const SoundLog::Play& play) { return play.name == name; }));
    }

    // The settings document from the text, its global variables defined.
    static void LoadSettings(const char* xml)
    {
        std::string text(xml);
        MemoryStream bytes(text.data(), static_cast<std::int32_t>(text.size()), streamReadable);
        GetSettingsXml().Load(bytes);
        DefineGlobalVariables();
    }
    // "[Key] value" entries become string variables.
    static void LoadStrings(const char16_t* table) { ParseStringTable(WideString(table)); }

    // Pointer and buttons, as the window writes them for the next frame.
    void MoveTo(int x, int y) { mouse.MoveTo(x, y); }
    void Press() { mouse.SetButton(MouseDevice::buttonLeft, 1); }
    void Release() { mouse.SetButton(MouseDevice::buttonLeft, 0); }
    // Down from the next frame until released.
    void HoldKey(BYTE key) { keyboard.PressKey(key); }
    void ReleaseKey(BYTE key) { keyboard.ReleaseKey(key); }
    // Down in the next frame only.
    void TapKey(BYTE key)
    {
        keyboard.PressKey(key);
        tapped.push_back(key);
    }
    // The key the port's key map gives the character's key (US layout), and the character.
    void Type(char16_t character)
    {
        const char16_t lower = character >= u'A' && character <= u'Z' ? character - u'A' + u'a' : character;
        if (const BYTE key = port::window::VirtualKeyFromKeycode(lower))
            TapKey(key);
        typing.Type(character);
    }
    // Ctrl with the letter: the character 1 for A and so on.
    void TypeControl(char letter)
    {
        TapKey(VK_CONTROL);
        TapKey(static_cast<BYTE>(letter));
        typing.Type(letter - 'A' + 1);
    }

    // One frame: every widget's input step, then every layout with the vertex buffers
    // open, then every render; then the frame's input is spent and the clock and the
    // sound move on.
    void Frame(const std::vector<UIWidget>& widgets, float seconds = frameSeconds)
    {
        for (const UIWidget& widget : widgets)
            widget.input();
        shader.LockVertexBuffers();
        for (const UIWidget& widget : widgets)
            widget.layout(seconds);
        shader.UnlockVertexBuffers();
        for (const UIWidget& widget : widgets)
            widget.layer->Render();
        draws = shader.draws;
        if (course)
            course->Frame(draws, seconds);
        shader.Flush();
        for (BYTE key : tapped)
            keyboard.ReleaseKey(key);
        tapped.clear();
        keyboard.NextFrame();
        typing.NextFrame();
        mouse.NextFrame();
        mouse.MarkCursorUnset();
        sound.Step(seconds);
        ++framesRun;
    }

    void Frames(const std::vector<UIWidget>& widgets, int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(widgets);
    }

private:
    std::vector<BYTE> tapped;
};
