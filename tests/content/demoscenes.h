#pragma once
// The game's scenes in a test over the demo's built media, loaded group by group as the
// director loads them: every picture a blank of its file's size, every sound a short tone,
// pictures read pixel by pixel, raw files, masks and fonts as the game makes them, and
// menus of the test's own.
#include "content/democontent.h"
#include "Game/core/inputblock.h"
#include "Game/gameui/menusystem.h"
#include "Game/scenes/scenefixture.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Makers/MaskMakerDX.h"
#include "Strevan/Makers/fontmaker.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/iloadcallback.h"
#include "Strevan/Resources/iresourcemaker.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/resourcescriptentry.h"
#include "Strevan/Resources/surface.h"
#include "Strevan/Win32/soundsample.h"
#include "support/faketexture.h"
#include "support/image/imagefixtures.h"
#include "support/sound/silentsoundsystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The name of the resource an entry asks a maker for; false when there is nothing to make.
inline bool EntryName(const XmlNode* element, const IIOStream* stream, NarrowString& name)
{
    if (!element || !stream)
        return false;
    NarrowAttribute(*element, u"name", name);
    return true;
}

// Every picture of the media as a blank of its file's size (a PNG's or TGA's header), one
// slice as the game's pictures have; nothing for a file the media lacks.
class BlankSizedPictures : public IResourceMaker {
public:
    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        NarrowString name;
        if (!EntryName(element, stream, name))
            return nullptr;
        const auto [width, height] = SizeOf(*stream);
        auto* grid = new TextureGrid(name.data);
        grid->width = width;
        grid->height = height;
        *grid->slices.Add() = TextureSlice{new FakeTexture(name.data, width, height), 0, 0, width, height, width, height};
        return grid;
    }

private:
    static std::pair<std::int32_t, std::int32_t> SizeOf(IIOStream& stream)
    {
        std::array<std::uint8_t, 24> head{};
        const std::int32_t read = stream.Read(head.data(), static_cast<std::int32_t>(head.size()));
        const auto bigEndian = [&](int at) {
            return static_cast<std::int32_t>(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]);
        };
        if (read == 24 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
            return {bigEndian(16), bigEndian(20)};
        if (read >= 18) // a TGA: the sizes are little-endian words at 12 and 14
            return {head[12] | head[13] << 8, head[14] | head[15] << 8};
        return {64, 64};
    }
};

// Every picture the game reads the pixels of (an "image": a hit mask's sheet) decoded as
// the game decodes it, into a surface of A8R8G8B8; nothing for a file that does not decode.
class DecodedSurfaces : public IResourceMaker {
public:
    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        NarrowString name;
        if (!EntryName(element, stream, name))
            return nullptr;
        Bytes file(static_cast<std::size_t>(std::max(stream->GetSize(), 0)));
        if (stream->Read(file.data(), static_cast<std::int32_t>(file.size())) != static_cast<std::int32_t>(file.size()))
            return nullptr;
        const std::optional<ReferencePicture> decoded = DecodeWithReference(file);
        if (!decoded)
            return nullptr;
        auto* surface = new Surface(decoded->width, decoded->height, PixelFormat::A8R8G8B8(), name.data);
        std::uint8_t* rows = surface->Lock();
        for (int y = 0; y < decoded->height; ++y)
            for (int x = 0; x < decoded->width; ++x) {
                const std::uint8_t* rgba = &decoded->rgba[static_cast<std::size_t>((y * decoded->width + x) * 4)];
                std::uint8_t* bgra = rows + static_cast<std::ptrdiff_t>(y) * surface->GetPitch() + x * 4;
                bgra[0] = rgba[2];
                bgra[1] = rgba[1];
                bgra[2] = rgba[0];
                bgra[3] = rgba[3];
            }
        surface->Unlock();
        return surface;
    }
};

// Every sound of the media as one short tone on the silent sound system.
class ToneSounds : public IResourceMaker {
public:
    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        NarrowString name;
        if (!EntryName(element, stream, name))
            return nullptr;
        auto* sample = new SoundSample(name.data);
        soundtest::Load(*sample, tone);
        return sample;
    }

private:
    const soundfiles::Bytes tone = soundtest::Tone(soundtest::outputRate, 0.1);
};

// What a load could not make, one line each.
class LoadFailures : public ILoadCallback {
public:
    std::vector<std::string> lines;

    void OnProgress(int, const char*) override {}
    void OnError(const char* text) override { lines.push_back(std::string("error ") + text); }
    void OnWarning(const char* text) override { lines.push_back(std::string("not made: ") + text); }
};

class DemoScenes : public SceneFixture {
protected:
    MenuSystem menus; // the guide, the tutorial and the dialogs reach it
    BlankSizedPictures pictures;
    DecodedSurfaces surfaces;
    ToneSounds tones;
    RawResourceMaker rawMaker;
    MaskMakerDX maskMaker;
    FontMaker fontMaker;
    LoadFailures failures;
    const ArchiveKey key = DeriveArchiveKey();
    XmlNode* loadedGroup = nullptr;

    void SetUp() override
    {
        ResourceLoader& loader = host.loader;
        loader.RegisterMaker("texture", &pictures);
        loader.RegisterMaker("image", &surfaces);
        loader.RegisterMaker("sound", &tones);
        loader.RegisterMaker("raw", &rawMaker);
        loader.RegisterMaker("mask", &maskMaker);
        loader.RegisterMaker("font", &fontMaker);
        OpenDemoMedia(loader, key);
    }

    void TearDown() override { host.loader.FinalizeLoading(); }

    // A new standard game standing in the workshop, whose cabinets open the puzzles.
    void StandInTheWorkshop()
    {
        ASSERT_NO_THROW(state.LoadDefinition("standard"));
        state.Reset();
        state.NextLocation(WideString(u"workshop"));
        state.CommitNavigation();
    }

    // One frame of the scene with the pointer there and the left button down or up; its
    // draws kept until the next.
    void Hold(IScene& scene, int x, int y, bool down)
    {
        shader.Flush();
        mouse.NextFrame();
        mouse.axes[MouseDevice::axisX] = x;
        mouse.axes[MouseDevice::axisY] = y;
        mouse.buttons[MouseDevice::buttonLeft] = down ? 1 : 0;
        mouse.cursorType = 0;
        mouse.cursorPriority = 0;
        mouse.cursorSet = false;
        RunFrame(scene);
        CountDownInputBlock();
    }

    // As the director changes scenes: what the last scene's group held and this one's
    // lacks goes, this one's comes.
    void LoadGroupOf(const SceneInfo& scene)
    {
        XmlNode* group = GroupOf(scene);
        ASSERT_NE(group, nullptr) << Narrow(GroupPathOf(scene));
        host.loader.SwapGroups(loadedGroup, group, false, &failures);
        loadedGroup = group;
    }
};
