#pragma once
// The game around the targets that run the puzzles and the books: the puzzle host of the
// tests (devices, shader manager, canvas, loader, silent sound, a profile) made once for
// the run, with the demo's string table, its pictures and masks as blank stand-ins under
// their names and its fonts as one-width fonts, so that every name the game looks up is
// there as in the shipped game.
#include "fuzzinput.h"

#include "Game/puzzles/puzzleharness.h"
#include "Game/core/startupconfig.h"
#include "Strevan/Common/textdecoder.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Graphics/fontfixture.h"
#include "Strevan/Resources/iresourcemaker.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

namespace fuzz {

inline std::string ReadContentFile(const char* path)
{
    std::ifstream file(std::string(DEMO_CONTENT_DIR "/") + path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

// Makes a blank picture for every texture a resource script asks for, whether its file
// exists or not (the journal loads its pictures by path).
class BlankPictureMaker : public IResourceMaker {
public:
    IResource* Make(XmlNode* element, IIOStream*) override
    {
        NarrowString name;
        WideToNarrow(WideString(element->GetAttribute(u"name")), name);
        return new FakeTexture(name.data, 100, 50);
    }
};

class GameHost final : public PuzzleHarness {
public:
    using PuzzleHarness::EnterPuzzle;
    using PuzzleHarness::frame;
    using PuzzleHarness::host;
    using PuzzleHarness::keyboard;
    using PuzzleHarness::mouse;
    using PuzzleHarness::puzzleName;
    using PuzzleHarness::puzzlePath;
    using PuzzleHarness::SetSceneBytes;
    using PuzzleHarness::state;

    GameHost()
    {
        const std::string resources = ReadContentFile("media/resources.xml");
        const std::regex entry("<Resource type=\"(texture|mask|font)\" name=\"([^\"]+)\"");
        for (std::sregex_iterator it(resources.begin(), resources.end(), entry), end; it != end; ++it) {
            const std::string type = (*it)[1];
            const std::string name = (*it)[2];
            if (Definitions().loader.Find(name.c_str()))
                continue;
            if (type == "texture")
                AddTexture(name.c_str(), 256, 256);
            else if (type == "mask")
                AddMask(name.c_str(), 64, 64, std::vector<std::uint8_t>(64 * 64, 255));
            else
                AddFont(name.c_str());
        }
        DefineStrings(ReadContentFile("media/xml/strings.txt"));
        Definitions().loader.RegisterMaker("texture", &pictures);
    }

    void TestBody() override {}

    // The definition's text replaces the last one under the mode and is loaded into the
    // active game state, which starts afresh.
    void LoadDefinition(const std::string& text, const char* mode)
    {
        const std::string name = std::string("xml_game_") + mode;
        if (IResource* old = Definitions().loader.Find(name.c_str()))
            Definitions().loader.Release(old);
        Definitions().Load(state, text, mode);
        state.Reset();
    }

    // Event n of the definition is set when bit n % 8 of the mask is; the state is
    // refreshed.
    void SetEvents(std::uint8_t mask)
    {
        for (std::int32_t i = 0; i < state.events.count; ++i)
            state.events[i].set = (mask >> (i % 8)) & 1;
        state.Refresh();
    }

    // The pointer at (x, y) for the next frame; with press, the left button goes down.
    void PointAt(int x, int y, bool press) { Point(x, y, press); }

    // The raw file replaces the last one under the name.
    void ReplaceRawFile(const char* name, const std::string& bytes)
    {
        if (IResource* old = Definitions().loader.Find(name))
            Definitions().loader.Release(old);
        auto* file = new RawResource(name, static_cast<std::int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), file->Data());
        Definitions().loader.AddResource(file);
    }

    // One frame of the director's loop around a book, a page or the puzzle host: the
    // input and update of that many seconds with the vertex buffers locked, the drawing,
    // the flush. A key given goes down in this frame; the pointer is as PointAt left it.
    // Frames of a tenth of a second or more get through the fades and turns in few calls.
    void Frame(const std::function<void(float)>& update, const std::function<void()>& draw, float seconds,
               int key = 0)
    {
        frame.deltaTicks = std::llround(seconds / frame.secondsPerTick);
        SetFrameTransforms(shader);
        shader.SetScreenTransform(0, 0, 1, 1);
        if (key != 0)
            keyboard.PressKey(key);
        shader.LockVertexBuffers();
        update(seconds);
        shader.UnlockVertexBuffers();
        draw();
        shader.Flush();
        keyboard.NextFrame();
        if (key != 0)
            keyboard.ReleaseKey(key);
    }

private:
    BlankPictureMaker pictures;

    // Printable ASCII and Latin-1, each glyph as wide as the next.
    void AddFont(const char* name)
    {
        std::vector<GlyphFileRecord> glyphs;
        for (char16_t code = u' '; code <= u'\u00FF'; ++code)
            if (code <= u'~' || code >= u'\u00A0')
                glyphs.push_back(GlyphRecord(code, 10));
        Definitions().loader.AddResource(LoadFont(FontContents(glyphs), name).release());
    }

    DefinitionHost& Definitions() { return ActionFixture::host; }

    static void DefineStrings(const std::string& bytes)
    {
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        MemoryStream in(copy.data(), static_cast<std::int32_t>(copy.size()), streamReadable);
        MemoryStream decoded(FilePath(""), static_cast<std::int32_t>(2 * copy.size() + 2), 0,
                             streamReadable | streamWritable);
        DecodeTextToMemory(in, decoded);
        WideString strings;
        strings.AssignRange(reinterpret_cast<const char16_t*>(decoded.Bytes()), decoded.GetSize() / 2);
        ParseStringTable(strings);
    }
};

// Made on first use and kept to the end of the run: the game's objects refer to it.
inline GameHost& Game()
{
    static GameHost* game = new GameHost;
    return *game;
}

} // namespace fuzz
