// One 1280 by 768 frame, an opaque full-screen textured quad and then 2000 blended
// 64 by 64 quads, drawn through the Direct3D stand-in and written straight in OpenGL
// (one glDrawElements), each on its own context, interleaved. Prints the median ratio;
// both sides keep the sum of the colour channels of the picture their last timed frame
// drew (the picture is blanked first), which must be the same within 1 %. Headless:
// SDL's offscreen driver on Mesa.
#include "Port/d3d8/d3d8.h"

#include "glquads.h"
#include "offscreenvideo.h"
#include "pixelsums.h"
#include "ratioreporter.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// With the background there are 2001 quads, 8004 vertices and 12006 indices. The indices are
// 16-bit, so 4 * q + 3 must stay within 65535, which limits kSprites to 16383.
constexpr int kWidth = 1280, kHeight = 768, kSprites = 2000, kSpriteSide = 64;
constexpr DWORD kVertexFormat = 0x142; // position, diffuse, one texture pair

// The field order must match kVertexFormat, and sizeof(Vertex) is the stride given to both sides.
struct Vertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};

// Quad 0 covers the screen; the sprites lie where a fixed sequence puts them. uv spans
// [u0, u1] so that the hand-written frame can use one atlas for both pictures.
std::vector<Vertex> MakeQuads(float backgroundU0, float backgroundU1, float spriteU0, float spriteU1)
{
    std::vector<Vertex> vertices;
    // Corners go top left, top right, bottom left, bottom right, the order MakeIndices relies on.
    // Direct3D 8 puts pixel centres at whole coordinates, so the shift by half a pixel lays the
    // quad's edges on pixel edges.
    const auto quad = [&](float x, float y, float w, float h, DWORD diffuse, float u0, float u1) {
        for (const Vertex& corner : {Vertex{x - 0.5f, y - 0.5f, 0, diffuse, u0, 0},
                                     Vertex{x + w - 0.5f, y - 0.5f, 0, diffuse, u1, 0},
                                     Vertex{x - 0.5f, y + h - 0.5f, 0, diffuse, u0, 1},
                                     Vertex{x + w - 0.5f, y + h - 0.5f, 0, diffuse, u1, 1}})
            vertices.push_back(corner);
    };
    quad(0, 0, kWidth, kHeight, 0xFFFFFFFF, backgroundU0, backgroundU1);
    // The fixed seed and the wrapping unsigned arithmetic give the same positions on each call, so
    // both sides draw the same sprites although each makes its own list.
    unsigned seed = 12345;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 1103515245 + 12345;
        // Eleven bits, 0 to 2047, are scaled to less than 1280 - 64 = 1216, so a sprite stays on
        // the screen: 1024 gives 608. The y below does the same with ten bits and 704.
        const float x = static_cast<float>(seed >> 8 & 0x7FF) * (kWidth - kSpriteSide) / 2048.0f;
        seed = seed * 1103515245 + 12345;
        const float y = static_cast<float>(seed >> 8 & 0x3FF) * (kHeight - kSpriteSide) / 1024.0f;
        quad(x, y, kSpriteSide, kSpriteSide, 0xC0FFFFFF, spriteU0, spriteU1);
    }
    return vertices;
}

std::vector<WORD> MakeIndices()
{
    std::vector<WORD> indices;
    // The bound is inclusive because quad 0 is the background. Each quad becomes two triangles
    // sharing its diagonal; quad 1 gives 4, 5, 6 and 6, 5, 7.
    for (WORD q = 0; q <= kSprites; ++q)
        indices.insert(indices.end(), {static_cast<WORD>(4 * q), static_cast<WORD>(4 * q + 1),
                                       static_cast<WORD>(4 * q + 2), static_cast<WORD>(4 * q + 2),
                                       static_cast<WORD>(4 * q + 1), static_cast<WORD>(4 * q + 3)});
    return indices;
}

// A picture: opaque stripes for the background, a soft disc for the sprites.
DWORD Texel(bool sprite, int x, int y, int side)
{
    if (!sprite)
        return 0xFF000000 | static_cast<DWORD>(x * 255 / side) << 16 | static_cast<DWORD>(y * 255 / side) << 8 | 0x60;
    const int dx = x - side / 2, dy = y - side / 2;
    // Alpha falls with the squared distance from the centre and reaches 0 at a radius of side / 2;
    // the corners would go negative and are clamped. With side 64, dx = 16 and dy = 0 take off 256
    // * 255 / 1024 = 63, leaving 192.
    const int alpha = std::max(0, 255 - (dx * dx + dy * dy) * 255 / (side * side / 4));
    return static_cast<DWORD>(alpha) << 24 | 0xFFC040;
}

// OpenWindow leaves the context null. StandIn takes over the one that is current once its device
// exists, while HandWritten creates its own.
struct Window {
    SDL_Window* sdl = nullptr;
    SDL_GLContext context = nullptr;
};

Window OpenWindow()
{
    Window window;
    window.sdl = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return window;
}

// ---- Through the stand-in -------------------------------------------------------

struct StandIn {
    WindowRecord record;
    Window window = OpenWindow();
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = nullptr;
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    IDirect3DTexture8* background = nullptr;
    IDirect3DTexture8* sprite = nullptr;
    std::vector<Vertex> quads = MakeQuads(0, 1, 0, 1);

    StandIn()
    {
        // The record must carry the SDL window before CreateDevice is called, since the device
        // gets only the record's address. That address points into this object, so the object must
        // stay where it is.
        record.sdlWindow = window.sdl;
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = &record;
        parameters.Windowed = TRUE;
        if (!direct3d || direct3d->CreateDevice(0, D3DDEVTYPE_HAL, &record,
                                                D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                &parameters, &device) < 0) {
            std::fprintf(stderr, "no device\n");
            std::exit(1);
        }
        // Remembered so that the methods below can return to this context after the other side has
        // made its own current.
        window.context = SDL_GL_GetCurrentContext();
        device->CreateVertexBuffer(static_cast<UINT>(quads.size() * sizeof(Vertex)), 0x208, kVertexFormat,
                                   D3DPOOL_DEFAULT, &vertices);
        const std::vector<WORD> indexData = MakeIndices();
        device->CreateIndexBuffer(static_cast<UINT>(indexData.size() * 2), 0x208, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                  &indices);
        BYTE* data = nullptr;
        indices->Lock(0, 0, &data, 0);
        std::memcpy(data, indexData.data(), indexData.size() * 2);
        indices->Unlock();
        background = MakeTexture(false, kSpriteSide);
        sprite = MakeTexture(true, kSpriteSide);
    }

    IDirect3DTexture8* MakeTexture(bool isSprite, int side)
    {
        IDirect3DTexture8* texture = nullptr;
        device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        // Pitch is in bytes and may exceed side * 4, so the index is built from Pitch / 4: with a
        // pitch of 256, x = 3, y = 2 is word 131.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                static_cast<DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] = Texel(isSprite, x, y, side);
        texture->UnlockRect(0);
        return texture;
    }

    // Sets the full state before each of the two draws although only the blend switch differs, so
    // the cost of these calls is part of the measured frame. Texture and diffuse are multiplied: a
    // texel alpha of 192 under the sprites' 0xC0 gives about 145.
    void Preset(DWORD blend)
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }

    void Frame()
    {
        // The two sides take turns on one thread; without this switch the frame would be issued to
        // the context the other side left current.
        SDL_GL_MakeCurrent(window.sdl, window.context);
        D3DMATRIX view{}, projection{};
        for (int i = 0; i < 4; ++i)
            view.m[i][i] = 1;
        // Maps pixels to clip space with y pointing down: x = 640 becomes 0, y = 0 becomes 1 and y
        // = 768 becomes -1. Direct3D multiplies row vectors, so the translation sits in the last
        // row.
        projection.m[0][0] = 2.0f / kWidth;
        projection.m[1][1] = -2.0f / kHeight;
        projection.m[2][2] = projection.m[3][3] = 1;
        projection.m[3][0] = -1;
        projection.m[3][1] = 1;

        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->BeginScene();
        BYTE* data = nullptr;
        // Discarding tells the driver the old contents are not needed, so it need not wait for a
        // frame still using them. The whole list is sent again each frame, as the hand-written
        // side does with glBufferData.
        vertices->Lock(0, 0, &data, D3DLOCK_DISCARD);
        std::memcpy(data, quads.data(), quads.size() * sizeof(Vertex));
        vertices->Unlock();
        device->SetStreamSource(0, vertices, sizeof(Vertex));
        device->SetVertexShader(kVertexFormat);
        device->SetIndices(indices, 0);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTexture(0, background);
        Preset(0);
        // Draws the first two triangles, unblended; this must precede the sprites, which blend
        // over it. The sprite call starts at index 6, past the background's six, and its vertices
        // start at 4.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        device->SetTexture(0, sprite);
        Preset(1);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, kSprites * 4, 6, kSprites * 2);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Waits until the drawing is done, so that its cost falls within this frame's time and not
        // a later one's.
        glFinish();
    }

    // Clears without drawing, so that a sum taken later comes from the frames drawn since and not
    // from an earlier run's picture.
    void Blank()
    {
        SDL_GL_MakeCurrent(window.sdl, window.context);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    }

    std::uint64_t PictureSum()
    {
        SDL_GL_MakeCurrent(window.sdl, window.context);
        return RenderTargetSum(device);
    }
};

// ---- Hand-written OpenGL -------------------------------------------------------

struct HandWritten {
    Window window = OpenWindow();
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, atlas = 0, framebuffer = 0, colour = 0;
    // The atlas holds the background in its left half and the sprite in its right.
    std::vector<Vertex> quads = MakeQuads(0.0f, 0.5f, 0.5f, 1.0f);
    std::vector<WORD> indices = MakeIndices();

    HandWritten()
    {
        // Creating the context also makes it current, so the GL calls that follow in this
        // constructor go to it.
        window.context = SDL_GL_CreateContext(window.sdl);
        program = LinkQuadProgram(0.5f);
        MakeQuadVertexArray(indices, sizeof(Vertex), vertexArray, vertexBuffer, indexBuffer);

        // Two 64 by 64 pictures lie side by side in rows of 128 texels; column 70 is column 6 of
        // the sprite.
        std::vector<DWORD> texels(2 * kSpriteSide * kSpriteSide);
        for (int y = 0; y < kSpriteSide; ++y)
            for (int x = 0; x < 2 * kSpriteSide; ++x)
                texels[y * 2 * kSpriteSide + x] =
                    Texel(x >= kSpriteSide, x % kSpriteSide, y, kSpriteSide);
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // This format and type read each 32-bit word as alpha, red, green, blue from the top byte
        // down, which is how Texel packs it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2 * kSpriteSide, kSpriteSide, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        // The default minifying filter expects mipmaps; with only level 0 given, the texture would
        // be incomplete without this line.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        // Setting up the colour texture displaced the atlas. Left that way, the quads would sample
        // the very texture they are drawn into.
        glBindTexture(GL_TEXTURE_2D, atlas);
        glUseProgram(program);
        // Blending can stay on for the background too: its alpha is 255 in texture and vertex, so
        // it replaces what lies beneath. That lets one draw call cover both kinds of quad.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void Frame()
    {
        SDL_GL_MakeCurrent(window.sdl, window.context);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        // The frame binds no vertex array, vertex buffer, program or texture and relies on what
        // the constructor left bound in this context. Code added here that changes a binding must
        // restore it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Vertex)), quads.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target have the same size, so the linear filter changes nothing.
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(window.sdl);
        glFinish();
    }

    void Blank()
    {
        SDL_GL_MakeCurrent(window.sdl, window.context);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::uint64_t PictureSum()
    {
        SDL_GL_MakeCurrent(window.sdl, window.context);
        return FramebufferSum(framebuffer, kWidth, kHeight);
    }
};

// Pointers, because both objects open SDL windows when constructed, which has to wait until main
// has started the video.
StandIn* standIn = nullptr;
HandWritten* handWritten = nullptr;

// Frames of a side from a blank picture; keeps the picture's sum.
template <class Side>
void Frames(benchmark::State& state, Side& side)
{
    // Blanking before and summing after the loop keeps both out of the timing. A side needs only
    // Blank, Frame and PictureSum to be measured here.
    side.Blank();
    for (auto _ : state)
        side.Frame();
    KeepWork(state, static_cast<double>(side.PictureSum()));
}

void StandInFrame(benchmark::State& state) { Frames(state, *standIn); }

void HandWrittenFrame(benchmark::State& state) { Frames(state, *handWritten); }

// Wall time also counts the work of rendering threads other than this one. It adds /real_time to
// the benchmark's name, which the pair in main must spell out.
BENCHMARK(StandInFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must succeed before either side is constructed, since their members open windows at once.
    if (!StartOffscreenVideo())
        return 1;
    standIn = new StandIn;
    handWritten = new HandWritten;
    standIn->Frame(); // warm up: shaders compiled, textures sent
    handWritten->Frame();
    const int result = RunBenchmarksWithRatios(
        argc, argv,
        {{.ours = "StandInFrame/real_time", .reference = "HandWrittenFrame/real_time", .tolerance = pictureTolerance}});
    delete handWritten;
    delete standIn;
    SDL_Quit();
    return result;
}
