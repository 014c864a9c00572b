// A busy frame of a hidden-object scene at 1280 x 768: a full-screen background, 2,000
// sprites of 64 x 64 (each its own sprite, eight pictures, turned) and about 5,000 live
// particles of four emitter sources, through the engine's canvas, sprites, particle
// emitter and shader manager on the offscreen OpenGL context (Mesa). Each frame commits
// every sprite, steps the particles by 1/60 s and draws it all.
// The reference draws the same quads in plain OpenGL 3.3 on a context of its own: the
// vertices, indices and textures of one engine frame are taken as the engine queued
// them, and each frame uploads the vertices and makes the same draws. So the ratio is
// what the engine's building of the frame and its drawing path cost over the bare
// drawing of its result. After the timing one more engine frame is taken and replayed,
// and both must have drawn the same picture.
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
constexpr int spriteCount = 2000;
constexpr int spriteSide = 64;
constexpr int pictureCount = 8;
constexpr int particleSide = 16;
constexpr int sourceCount = 4;
constexpr float particleLife = 2;
constexpr int liveParticles = 5000;
constexpr float frameSeconds = 1.0f / 60;
constexpr std::int32_t spritePreset = 3; // every quad here: texture colour, alpha over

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

// The scene on the engine's screen.
struct Engine {
    EngineScreen screen{"busy frame", screenWidth, screenHeight};
    std::unique_ptr<TextureGridDX> backdrop = MakeGrid("backdrop", screenWidth, screenHeight, Backdrop);
    std::vector<std::unique_ptr<TextureGridDX>> pictures;
    std::unique_ptr<TextureGridDX> spark =
        MakeGrid("spark", particleSide, particleSide, [](int x, int y) { return Disc(particleSide, 0xFFE080, x, y); });
    Sprite background;
    std::vector<std::unique_ptr<Sprite>> sprites;
    ImageInfo sparkImage;
    ParticleShader0 particleShader;
    ParticleEmitter emitter;

    Engine()
    {
        for (int p = 0; p < pictureCount; ++p) {
            const std::uint32_t tint = static_cast<std::uint32_t>(p * 32) << 16 | (0x8040u + static_cast<std::uint32_t>(p));
            pictures.push_back(MakeGrid("picture", spriteSide, spriteSide,
                                        [tint](int x, int y) { return Disc(spriteSide, tint, x, y); }));
        }
        background.SetImage(backdrop.get(), true);
        for (int i = 0; i < spriteCount; ++i) {
            auto sprite = std::make_unique<Sprite>();
            sprite->SetImage(pictures[static_cast<std::size_t>(i * pictureCount / spriteCount)].get(), true);
            sprite->SetAnchor(0.5f, 0.5f);
            sprite->SetPosition(static_cast<float>(i * 37 % screenWidth), static_cast<float>(i * 53 % screenHeight), 0);
            sprite->SetRotation(static_cast<float>(i % 16) * 0.1f);
            sprites.push_back(std::move(sprite));
        }

        sparkImage.SetWholeTexture(spark.get());
        particleShader.SetImageInfo(&sparkImage);
        particleShader.SetLife(particleLife, particleLife);
        particleShader.SetDirectionAngle(0, twoPi);
        particleShader.SetSpeed(50, 100);
        particleShader.SetAcceleration(0, 0, 20, 20);
        particleShader.SetDrag(30, 0.5f);
        particleShader.SetColors(0xFFFFFFFF, 0xFFFFFFFF);
        particleShader.AddAlphaKey(0, 0);
        particleShader.AddAlphaKey(0.2f, 1);
        particleShader.AddAlphaKey(1, 0);
        particleShader.AddSizeKey(0, 0.5f);
        particleShader.AddSizeKey(1, 1.5f);
        particleShader.SetOscillationX(5, 10, 2, 4, 0, twoPi, 0, 0);
        emitter.SetShader(0, &particleShader);
        const float rate = liveParticles / particleLife / sourceCount;
        const Vector2 rates{rate, rate};
        const Vector2 noDelay{0, 0};
        for (int s = 0; s < sourceCount; ++s) {
            const Vector3 at{static_cast<float>(screenWidth * (2 * s + 1) / (2 * sourceCount)), screenHeight / 3.0f, 0};
            emitter.AddSourceAt(0, &at, &rates, &noDelay);
        }
        emitter.Advance(particleLife + 0.5f); // past one life: the count is steady
    }

    // One frame; with queue, what the shader manager queued is taken into it.
    void Frame(QueuedFrame* queue = nullptr)
    {
        screen.MakeCurrent();
        screen.canvas.BeginScene();
        screen.canvas.Clear(0, 0, 0);
        ShaderManagerDX& shaders = *screen.shaders;
        shaders.LockVertexBuffers();
        background.Commit();
        background.Render();
        for (const std::unique_ptr<Sprite>& sprite : sprites) {
            sprite->Commit();
            sprite->Render();
        }
        emitter.Update(frameSeconds);
        emitter.Render();
        if (queue)
            *queue = TakeQueue(shaders);
        shaders.UnlockVertexBuffers();
        shaders.Flush();
        screen.canvas.EndScene();
        glFinish();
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

Engine* engine = nullptr;
PlainGL* plain = nullptr;

void EngineFrame(benchmark::State& state)
{
    ShaderManager::drawCallCount = 0;
    for (auto _ : state)
        engine->Frame();
    state.counters["draws"] = benchmark::Counter(ShaderManager::drawCallCount, benchmark::Counter::kAvgIterations);
    state.counters["particles"] = engine->emitter.GetParticleCount();
}

void PlainGLFrame(benchmark::State& state)
{
    for (auto _ : state)
        plain->Frame();
    state.counters["draws"] = static_cast<double>(plain->frame.draws.size());
    state.counters["quads"] = static_cast<double>(plain->frame.indices.size() / 6);
}

BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One engine frame taken and replayed: both sides drew the same picture.
bool SamePictures()
{
    QueuedFrame queue;
    engine->Frame(&queue);
    const std::size_t quads = queue.indices.size() / 6;
    if (!plain->Take(std::move(queue))) {
        std::printf("the engine queued a draw the plain side does not make\n");
        return false;
    }
    plain->Frame();
    const std::string what = std::to_string(quads) + " quads, " + std::to_string(engine->emitter.GetParticleCount()) +
                             " particles";
    return SamePicture(what.c_str(), engine->screen.PictureSum(), plain->PictureSum());
}

} // namespace

int main(int argc, char** argv)
{
    if (!StartOffscreenVideo())
        return 1;
    engine = new Engine;
    plain = new PlainGL;
    if (!SamePictures()) // textures sent, shaders compiled, a frame to replay
        return 1;
    const int result = RunBenchmarksWithRatios(argc, argv, {{"EngineFrame/real_time", "PlainGLFrame/real_time"}},
                                               SamePictures);
    delete plain;
    delete engine;
    SDL_Quit();
    return result;
}
