// 10,000 copies of one rotated 16 x 16 sprite, committed, drawn and flushed each frame
// through the shader manager on the offscreen OpenGL context (Mesa), with one texture
// and alternating over eight, on a 1280 x 768 back buffer. The reference draws the same
// quads in plain OpenGL 3.3 on a context of its own (sharing one would leave state the
// engine does not expect), into a framebuffer of the same size: one buffer upload and
// one ranged draw per run of a texture. Both sides keep the sum of the colour channels
// of the picture their last timed frame drew (the picture is blanked first), which must
// be the same within 1 %.
#include "Engine/sprite.h"

#include "offscreenvideo.h"
#include "plainscreen.h"
#include "ratioreporter.h"
#include "screencanvas.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int screenWidth = 1280, screenHeight = 768;
constexpr int copyCount = 10000;
constexpr int textureCount = 8;
constexpr int side = 16;
constexpr float turn = 0.3f;

// Where copy i stands: a fixed scatter over the screen.
void PlaceOf(int i, float& x, float& y)
{
    x = static_cast<float>(i * 37 % (screenWidth - side) + side / 2);
    y = static_cast<float>(i * 53 % (screenHeight - side) + side / 2);
}

int TextureOf(int i, int textures) { return i % textures; }

// A soft disc tinted by the texture's number.
std::uint32_t Texel(int texture, int x, int y)
{
    const int dx = x - side / 2, dy = y - side / 2;
    const int alpha = std::max(0, 255 - (dx * dx + dy * dy) * 255 / (side * side / 4));
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(texture * 30) << 16 | 0xC040;
}

// The engine's screen with one grid per texture.
struct Engine {
    EngineScreen screen{"sprite bench", screenWidth, screenHeight};
    std::vector<std::unique_ptr<TextureGridDX>> grids;
    std::unique_ptr<Sprite> sprite;

    Engine()
    {
        for (int t = 0; t < textureCount; ++t)
            grids.push_back(MakeGrid("disc", side, side, [t](int x, int y) { return Texel(t, x, y); }));
        sprite = std::make_unique<Sprite>();
        sprite->SetAnchor(0.5f, 0.5f);
        sprite->SetRotation(turn);
    }

    std::uint64_t PictureSum() { return screen.PictureSum(); }

    void Frame(int textures)
    {
        screen.MakeCurrent();
        screen.canvas.BeginScene();
        screen.canvas.Clear(0, 0, 0);
        ShaderManagerDX* shaders = screen.shaders.get();
        shaders->LockVertexBuffers();
        for (int i = 0; i < copyCount; ++i) {
            float x, y;
            PlaceOf(i, x, y);
            sprite->SelectInstance(i);
            sprite->SetImage(grids[static_cast<std::size_t>(TextureOf(i, textures))].get(), true);
            sprite->SetPosition(x, y, 0);
            sprite->Commit();
            sprite->Render();
        }
        shaders->UnlockVertexBuffers();
        shaders->Flush();
        screen.canvas.EndScene();
        glFinish();
    }
};

// The same quads in plain OpenGL 3.3 on a screen of its own.
struct PlainGL {
    PlainScreen screen{screenWidth, screenHeight};
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLuint textures[textureCount] = {};
    std::vector<SpriteVertex> quads;

    PlainGL()
    {
        program = LinkQuadProgram(0);
        std::vector<GLushort> indices;
        for (int q = 0; q < copyCount; ++q)
            for (const int corner : {0, 1, 2, 2, 1, 3})
                indices.push_back(static_cast<GLushort>(4 * q + corner));
        MakeQuadVertexArray(indices, sizeof(SpriteVertex), vertexArray, vertexBuffer, indexBuffer);
        glBindVertexArray(0);

        std::vector<std::uint32_t> texels(side * side);
        for (int t = 0; t < textureCount; ++t) {
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    texels[static_cast<std::size_t>(y * side + x)] = Texel(t, x, y);
            textures[t] = MakePlainTexture(side, side, texels.data(), side, GL_REPEAT);
        }

        // The rotated quad about its centre, at every copy's place.
        const float c = std::cos(-turn), s = std::sin(-turn);
        const float h = side / 2.0f;
        const float corners[4][4] = {{-h, -h, 0, 0}, {h, -h, 1, 0}, {-h, h, 0, 1}, {h, h, 1, 1}};
        for (int i = 0; i < copyCount; ++i) {
            float x, y;
            PlaceOf(i, x, y);
            for (const auto& corner : corners)
                quads.push_back({c * corner[0] - s * corner[1] + x, s * corner[0] + c * corner[1] + y, 0,
                                 0xFFFFFFFF, corner[2], corner[3]});
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(SpriteVertex)), nullptr,
                     GL_STREAM_DRAW);
    }

    std::uint64_t PictureSum() { return screen.PictureSum(); }

    void Frame(int textureRuns)
    {
        screen.BeginFrame();
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(SpriteVertex)),
                        quads.data());
        // Runs of copies that share a texture: all of them, or one copy each.
        const int perRun = textureRuns == 1 ? copyCount : 1;
        for (int first = 0; first < copyCount; first += perRun) {
            glBindTexture(GL_TEXTURE_2D, textures[TextureOf(first, textureRuns)]);
            glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(4 * first),
                                static_cast<GLuint>(4 * (first + perRun) - 1), 6 * perRun, GL_UNSIGNED_SHORT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 6 * sizeof(GLushort)));
        }
        screen.EndFrame();
    }
};

Engine* engine = nullptr;
PlainGL* plain = nullptr;

// Frames of a side from a blank picture; keeps the picture's sum.
template <class Side>
void Frames(benchmark::State& state, Side& side, int textures)
{
    side.screen.Blank();
    for (auto _ : state)
        side.Frame(textures);
    KeepWork(state, static_cast<double>(side.PictureSum()));
}

// Frames through the engine, reporting the device draws a frame took.
void EngineFrames(benchmark::State& state, int textures)
{
    ShaderManager::drawCallCount = 0;
    Frames(state, *engine, textures);
    state.counters["draws"] = benchmark::Counter(ShaderManager::drawCallCount, benchmark::Counter::kAvgIterations);
}

void EngineOneTexture(benchmark::State& state) { EngineFrames(state, 1); }

void EngineEightTextures(benchmark::State& state) { EngineFrames(state, textureCount); }

void PlainGLOneTexture(benchmark::State& state) { Frames(state, *plain, 1); }

void PlainGLEightTextures(benchmark::State& state) { Frames(state, *plain, textureCount); }

BENCHMARK(EngineOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineEightTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainGLOneTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainGLEightTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!StartOffscreenVideo())
        return 1;
    engine = new Engine;
    engine->Frame(textureCount); // shaders compiled, textures sent
    plain = new PlainGL;
    plain->Frame(1);
    const int result = RunBenchmarksWithRatios(argc, argv,
                                               {{.ours = "EngineOneTexture/real_time",
                                                 .reference = "PlainGLOneTexture/real_time",
                                                 .tolerance = pictureTolerance},
                                                {.ours = "EngineEightTextures/real_time",
                                                 .reference = "PlainGLEightTextures/real_time",
                                                 .tolerance = pictureTolerance}});
    delete plain;
    delete engine;
    SDL_Quit();
    return result;
}
