// The busiest frames of the game at 1280 x 768, each a full-screen background under
// sprites that turn a little every frame and particles stepped by 1/60 s, through the
// engine's canvas, sprites, particle emitter and shader manager on the offscreen OpenGL
// context (Mesa):
// - HiddenObject: 2,000 sprites of 64 x 64 (eight pictures) and about 5,000 particles of
//   16 x 16 from four sources, a busy hidden-object scene;
// - Bog: about 100 storm clouds of 256 x 256 drawn two to three times as large;
// - Forging: about 700 glowing orbs of 128 x 128 that swell to two and a half times their
//   size, sorted by depth, from six sources;
// - Flight: 150 clouds of 256 x 256 drawn one to two and a half times as large.
// Every quad is drawn alpha over, whatever blend the game's scene gives it: the fill is
// alike and the plain side needs one program only.
// The reference draws the same quads in plain OpenGL 3.3 on a context of its own: the
// vertices, indices and textures of one engine frame are taken as the engine queued
// them, and each frame uploads the vertices and makes the same draws. So the ratio is
// what the engine's building of the frame and its drawing path cost over the bare
// drawing of its result; the same ratio of the main thread's processor time leaves out
// the rasteriser's threads, which fill the pixels alike on both sides. Both sides keep the
// sum of the colour channels of the picture their last timed frame drew (the picture is
// blanked first), which must be the same within 1 %: the engine's scene moves on a little
// every frame, the replayed one stands still. After the timing one more engine frame of
// each scene is taken and replayed, and both must have drawn the same picture.
#include "Engine/particleemitter.h"
#include "Engine/particleshader.h"
#include "Engine/sprite.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/DirectX/IndexBufferDX.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"

#include "offscreenvideo.h"
#include "plainscreen.h"
#include "ratioreporter.h"
#include "screencanvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int screenWidth = 1280, screenHeight = 768;
constexpr int pictureCount = 8;
constexpr float frameSeconds = 1.0f / 60;
constexpr std::int32_t spritePreset = 3; // every quad here: texture colour, alpha over

struct SceneRecipe {
    const char* name;
    int spriteCount, spriteSide;
    float smallestScale, largestScale;
    int liveParticles, particleSide, sources;
    float particleLife, largestParticleSize;
    bool depthSort;
};

const SceneRecipe recipes[] = {
    {"HiddenObject", 2000, 64, 1, 1, 5000, 16, 4, 2, 1.5f, false},
    {"Bog", 100, 256, 2, 3, 0, 16, 1, 2, 1, false},
    {"Forging", 0, 64, 1, 1, 700, 128, 6, 1.6f, 2.5f, true},
    {"Flight", 150, 256, 1, 2.5f, 0, 16, 1, 2, 1, false},
};

// A soft disc of the given side, tinted.
std::uint32_t Disc(int side, std::uint32_t tint, int x, int y)
{
    const int dx = 2 * x + 1 - side, dy = 2 * y + 1 - side;
    const int alpha = std::max(0, 255 - (dx * dx + dy * dy) * 255 / (side * side));
    return static_cast<std::uint32_t>(alpha) << 24 | tint;
}

std::uint32_t Backdrop(int x, int y)
{
    return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / screenWidth) << 16 |
           static_cast<std::uint32_t>(y * 255 / screenHeight) << 8 | 0x30;
}

// One engine frame as the shader manager queued it, vertices by the key's index.
struct QueuedFrame {
    struct Draw {
        const TextureSliceDX* texture;
        std::int32_t stateId;
        std::int32_t primitiveType;
        std::int32_t baseVertex; // the key's index of the first vertex of the draw's buffer
        std::int32_t lowestVertex, vertexRange; // from the base vertex
        std::int32_t firstIndex, indexCount;
    };
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Draw> draws;
};

// Takes the queue of the shader manager before its buffers are unlocked.
QueuedFrame TakeQueue(ShaderManagerDX& shaders)
{
    QueuedFrame frame;
    for (std::int32_t i = 0; i < shaders.sets.count; ++i) {
        const VertexBufferSet& set = shaders.sets[i];
        if (set.key != sharedVertexKey || set.used == 0)
            continue;
        frame.vertices.resize(std::max<std::size_t>(frame.vertices.size(),
                                                    static_cast<std::size_t>(set.firstIndex + set.used)));
        std::memcpy(&frame.vertices[static_cast<std::size_t>(set.firstIndex)], set.lockedData,
                    static_cast<std::size_t>(set.used) * sizeof(SpriteVertex));
    }
    for (std::int32_t i = 0; i < shaders.records.count; ++i) {
        const ShaderManagerItemB& record = shaders.records[i];
        const std::int32_t base = shaders.GetVertexBuffer(record.set->key, record.lowestVertex)->firstIndex;
        frame.draws.push_back({record.texture, record.stateId, record.primitiveType, base, record.lowestVertex - base,
                               record.vertexRange, record.firstIndex, record.indexCount});
    }
    if (!frame.draws.empty()) {
        const auto* indices = reinterpret_cast<const std::uint16_t*>(shaders.indexBuffer->data);
        frame.indices.assign(indices, indices + frame.draws.back().firstIndex + frame.draws.back().indexCount);
    }
    return frame;
}

// The engine's screen, shared by the scenes.
EngineScreen* engineScreen = nullptr;

// A scene on the engine's screen.
struct Scene {
    const SceneRecipe& recipe;
    std::unique_ptr<TextureGridDX> backdrop = MakeGrid("backdrop", screenWidth, screenHeight, Backdrop);
    std::vector<std::unique_ptr<TextureGridDX>> pictures;
    std::unique_ptr<TextureGridDX> spark;
    Sprite background;
    std::vector<std::unique_ptr<Sprite>> sprites;
    ImageInfo sparkImage;
    ParticleShader0 particleShader;
    ParticleEmitter emitter;
    float turn = 0;

    explicit Scene(const SceneRecipe& sceneRecipe) : recipe(sceneRecipe)
    {
        const int side = recipe.spriteSide;
        for (int p = 0; p < pictureCount; ++p) {
            const std::uint32_t tint = static_cast<std::uint32_t>(p * 32) << 16 | (0x8040u + static_cast<std::uint32_t>(p));
            pictures.push_back(
                MakeGrid("picture", side, side, [tint, side](int x, int y) { return Disc(side, tint, x, y); }));
        }
        background.SetImage(backdrop.get(), true);
        for (int i = 0; i < recipe.spriteCount; ++i) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetImage(pictures[static_cast<std::size_t>(i * pictureCount / recipe.spriteCount)].get(), true);
            sprite->SetAnchor(0.5f, 0.5f);
            sprite->SetPosition(static_cast<float>(i * 37 % screenWidth), static_cast<float>(i * 53 % screenHeight), 0);
            const float scale = recipe.smallestScale +
                                (recipe.largestScale - recipe.smallestScale) * static_cast<float>(i % 7) / 6;
            sprite->SetScale(scale, scale);
            sprites.push_back(std::move(sprite));
        }
        if (recipe.liveParticles > 0)
            StartParticles();
    }

    // One frame; with queue, what the shader manager queued is taken into it.
    void Frame(QueuedFrame* queue = nullptr)
    {
        engineScreen->MakeCurrent();
        engineScreen->canvas.BeginScene();
        engineScreen->canvas.Clear(0, 0, 0);
        ShaderManagerDX& shaders = *engineScreen->shaders;
        shaders.LockVertexBuffers();
        background.Commit();
        background.Render();
        turn += 0.01f;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Sprite& sprite = *sprites[i];
            sprite.SetRotation(static_cast<float>(i % 16) * 0.1f + turn);
            sprite.Commit();
            sprite.Render();
        }
        if (recipe.liveParticles > 0) {
            emitter.Update(frameSeconds);
            emitter.Render();
        }
        if (queue)
            *queue = TakeQueue(shaders);
        shaders.UnlockVertexBuffers();
        shaders.Flush();
        engineScreen->canvas.EndScene();
        glFinish();
    }

private:
    void StartParticles()
    {
        const int side = recipe.particleSide;
        spark = MakeGrid("spark", side, side, [side](int x, int y) { return Disc(side, 0xFFE080, x, y); });
        sparkImage.SetWholeTexture(spark.get());
        particleShader.SetImageInfo(&sparkImage);
        particleShader.SetLife(recipe.particleLife, recipe.particleLife);
        particleShader.SetDirectionAngle(0, twoPi);
        particleShader.SetSpeed(50, 100);
        particleShader.SetAcceleration(0, 0, 20, 20);
        particleShader.SetDrag(30, 0.5f);
        particleShader.SetColors(0xFFFFFFFF, 0xFFFFFFFF);
        particleShader.AddAlphaKey(0, 0);
        particleShader.AddAlphaKey(0.2f, 1);
        particleShader.AddAlphaKey(1, 0);
        particleShader.AddSizeKey(0, 0.5f);
        particleShader.AddSizeKey(1, recipe.largestParticleSize);
        particleShader.SetOscillationX(5, 10, 2, 4, 0, twoPi, 0, 0);
        emitter.SetShader(0, &particleShader);
        emitter.SetDepthSort(recipe.depthSort);
        const float rate = static_cast<float>(recipe.liveParticles) / recipe.particleLife / static_cast<float>(recipe.sources);
        const Vector2 rates{rate, rate};
        const Vector2 noDelay{0, 0};
        for (int s = 0; s < recipe.sources; ++s) {
            const Vector3 at{static_cast<float>(screenWidth * (2 * s + 1) / (2 * recipe.sources)), screenHeight / 3.0f,
                             0};
            emitter.AddSourceAt(0, &at, &rates, &noDelay);
        }
        emitter.Advance(recipe.particleLife + 0.5f); // past one life: the count is steady
    }
};

// The queued quads of an engine frame in plain OpenGL 3.3 on a screen of its own.
struct PlainGL {
    PlainScreen screen{screenWidth, screenHeight};
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    std::map<const TextureSliceDX*, GLuint> textures; // the engine's slices, copied
    QueuedFrame frame;

    PlainGL()
    {
        program = LinkQuadProgram(0.5f); // the shader manager took half a pixel off
        MakeQuadVertexArray({}, sizeof(SpriteVertex), vertexArray, vertexBuffer, indexBuffer);
        glBindVertexArray(0);
    }

    // Makes the queue the one every frame draws; false when it holds what this side
    // cannot draw.
    bool Take(QueuedFrame queue)
    {
        frame = std::move(queue);
        screen.MakeCurrent();
        for (const QueuedFrame::Draw& draw : frame.draws) {
            if (draw.stateId != spritePreset || draw.primitiveType != D3DPT_TRIANGLELIST || !draw.texture)
                return false;
            if (!textures.contains(draw.texture))
                textures[draw.texture] = CopyTexture(*draw.texture);
        }
        glBindVertexArray(vertexArray);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * sizeof(std::uint16_t)),
                     frame.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(SpriteVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
        return true;
    }

    std::uint64_t PictureSum() { return screen.PictureSum(); }

    void Frame()
    {
        screen.BeginFrame();
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(SpriteVertex)),
                        frame.vertices.data());
        for (const QueuedFrame::Draw& draw : frame.draws) {
            glBindTexture(GL_TEXTURE_2D, textures[draw.texture]);
            glDrawRangeElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLuint>(draw.lowestVertex),
                static_cast<GLuint>(draw.lowestVertex + draw.vertexRange - 1), draw.indexCount, GL_UNSIGNED_SHORT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(draw.firstIndex) * sizeof(std::uint16_t)),
                draw.baseVertex);
        }
        screen.EndFrame();
    }

private:
    // The slice's texels as the engine holds them, clamped at the edges as its preset does.
    static GLuint CopyTexture(const TextureSliceDX& slice)
    {
        IDirect3DTexture8* texture = slice.GetD3DTexture();
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) < 0) {
            std::fprintf(stderr, "a slice could not be read\n");
            std::exit(1);
        }
        const GLuint copy =
            MakePlainTexture(slice.GetWidth(), slice.GetHeight(), locked.pBits, locked.Pitch / 4, GL_CLAMP_TO_EDGE);
        texture->UnlockRect(0);
        return copy;
    }
};

// A scene with its plain side.
struct SceneSides {
    std::unique_ptr<Scene> engine;
    std::unique_ptr<PlainGL> plain;
};

std::vector<SceneSides> scenes;

void EngineFrame(benchmark::State& state, Scene& scene)
{
    ShaderManager::drawCallCount = 0;
    engineScreen->Blank();
    for (auto _ : state)
        scene.Frame();
    KeepWork(state, static_cast<double>(engineScreen->PictureSum()));
    state.counters["draws"] = benchmark::Counter(ShaderManager::drawCallCount, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = scene.emitter.GetParticleCount();
}

void PlainGLFrame(benchmark::State& state, PlainGL& plain)
{
    plain.screen.Blank();
    for (auto _ : state)
        plain.Frame();
    KeepWork(state, static_cast<double>(plain.PictureSum()));
    state.counters["draws"] = static_cast<double>(plain.frame.draws.size());
    state.counters["quads"] = static_cast<double>(plain.frame.indices.size() / 6);
}

// One engine frame of each scene taken and replayed: both sides drew the same picture.
bool SamePictures()
{
    bool same = true;
    for (SceneSides& sides : scenes) {
        QueuedFrame queue;
        sides.engine->Frame(&queue);
        const std::size_t quads = queue.indices.size() / 6;
        if (!sides.plain->Take(std::move(queue))) {
            std::printf("%s: the engine queued a draw the plain side does not make\n", sides.engine->recipe.name);
            same = false;
            continue;
        }
        sides.plain->Frame();
        const std::string what = std::string(sides.engine->recipe.name) + ": " + std::to_string(quads) + " quads, " +
                                 std::to_string(sides.engine->emitter.GetParticleCount()) + " particles";
        same = SamePicture(what.c_str(), engineScreen->PictureSum(), sides.plain->PictureSum()) && same;
    }
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    if (!StartOffscreenVideo())
        return 1;
    engineScreen = new EngineScreen("busy frame", screenWidth, screenHeight);
    std::vector<BenchmarkPair> pairs;
    for (const SceneRecipe& recipe : recipes) {
        SceneSides& sides = scenes.emplace_back(SceneSides{std::make_unique<Scene>(recipe), std::make_unique<PlainGL>()});
        const std::string ours = std::string("EngineFrame/") + recipe.name;
        const std::string reference = std::string("PlainGLFrame/") + recipe.name;
        Scene& scene = *sides.engine;
        PlainGL& plain = *sides.plain;
        benchmark::RegisterBenchmark(ours.c_str(), [&scene](benchmark::State& state) { EngineFrame(state, scene); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(reference.c_str(),
                                     [&plain](benchmark::State& state) { PlainGLFrame(state, plain); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        pairs.push_back({.ours = ours + "/real_time", .reference = reference + "/real_time", .tolerance = pictureTolerance});
        pairs.push_back({.ours = ours + "/real_time",
                         .reference = reference + "/real_time",
                         .mainThread = true,
                         .tolerance = pictureTolerance});
    }
    if (!SamePictures()) // textures sent, shaders compiled, a frame to replay
        return 1;
    const int result = RunBenchmarksWithRatios(argc, argv, pairs, {}, SamePictures);
    scenes.clear();
    delete engineScreen;
    SDL_Quit();
    return result;
}
