#pragma once
// What the targets that draw run inside, made once for the run: a recording shader
// manager with the game's shared vertex space and the frame loop's transforms, a canvas
// with the game's screen size, the input devices, a loader of pictures and files by
// name, and frames run as the game's loop runs them. Begin puts back the same start
// before each input.
#include "fuzztarget.h"

#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Engine/ieffect.h"
#include "Engine/spritevertex.h"
#include "Game/core/players.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"
#include "support/displaycanvas.h"
#include "support/fakegrid.h"
#include "support/recordingshadermanager.h"
#include "support/screensizes.h"

#include <algorithm>
#include <initializer_list>

namespace fuzz {

class EffectHost {
public:
    static constexpr float frameSeconds = 1.0f / 30;

    RecordingShaderManager shader;
    DisplayCanvas canvas;
    ResourceLoader loader;
    MouseDevice mouse;
    KeyboardDevice keyboard;

    static EffectHost& Instance()
    {
        static EffectHost host;
        return host;
    }

    void Begin()
    {
        ScreenSizes::Set(1280, 768, 1280, 768);
        ScreenSizes::SetViewOffset(0, 0);
        globalRng.Seed(83);
        GetCurrentProfile()->SetMode(0);
        Players::Instance()->SetLowDetail(false);
    }

    // A texture grid of one slice, unless the name is taken.
    void AddGrid(const char* name, std::int32_t width, std::int32_t height)
    {
        if (loader.Find(name))
            return;
        AddFakeGrid(loader, name, width, height);
    }

    // The raw resource of that name holds the bytes from now on.
    void SetRaw(const char* name, Bytes bytes)
    {
        if (IResource* old = loader.Find(name))
            loader.Release(old);
        auto* raw = new RawResource(name, static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), raw->Data());
        loader.AddResource(raw);
    }

    // One frame: every update with the shared vertex buffers locked, every effect and then
    // every layer drawn, the flush.
    void Frame(std::initializer_list<IEffect*> effects, std::initializer_list<RenderLayer*> layers = {},
               float seconds = frameSeconds)
    {
        shader.LockVertexBuffers();
        for (IEffect* effect : effects)
            effect->Update(seconds);
        shader.UnlockVertexBuffers();
        for (IEffect* effect : effects)
            effect->Render();
        for (RenderLayer* layer : layers)
            layer->Render();
        shader.Flush();
    }

private:
    EffectHost()
    {
        shader.CreateVertexBuffers(sharedVertexKey, 0, spriteVertexFormat, sharedVerticesPerBuffer, sharedVertexBuffers);
        SetFrameTransforms(shader);
    }
};

} // namespace fuzz
