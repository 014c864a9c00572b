/*
 * Shows waving vines inside a particle cloud until a game event takes them away. Setup arms the
 * effect and builds the cloud, AddVine appends strips afterwards, and Update rebuilds each strip's
 * vertices from that vine's own clock. One shared alpha dims strips and particles together. Once
 * the removal event is found set, alpha runs down to zero and Stop drops the vines.
 */
#include "Game/ambient/vines.h"

#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <cmath>

namespace {

constexpr float missingImageWidth = 32;

} // namespace

void Vines::Setup(const FRect* area, float particleSize, float newFadeDuration, const WideString* newRemovalEvent)
{
    // Clears the previous run first, so vines added before Setup are lost.
    Stop();
    removalEvent.Assign(*newRemovalEvent);
    fadeDuration = newFadeDuration;
    // Returning here keeps the idle state from Stop, so vines added afterwards are neither updated
    // nor drawn.
    if (GetGameState()->IsEventSet(removalEvent))
        return;
    SetUpSplatter(*area, particleSize);
    state = growing;
    clock = 0;
    alpha = 1;
}

void Vines::SetUpSplatter(const FRect& area, float particleSize)
{
    ImageInfo frames;
    frames.Set(FindTexture("splatter"), 0, 0, 256, 256, 8, 4, 2);
    StartShaderAfresh(splatter, tintedBlend, 3, 4);
    splatter.SetImageInfo(&frames);
    splatter.SetPivot(0.5f, 0.5f);
    splatter.SetRectangle(area.width, area.height, true);
    splatter.SetCenter(area.x, area.y, 0);
    splatter.SetAcceleration(0, 0, -30, 0);
    splatter.SetDrag(0, 0.8f);
    splatter.SetStartRotation(0, 0, 0, 0, 0, twoPi);
    splatter.SetRotationSpeed(0, 0, 0, 0, -0.1f * pi, 0.1f * pi);
    splatter.SetColors(0xFFD45A46, 0xFF9646D4);
    splatter.SetSize(0.3f * particleSize, 0.5f * particleSize);
    AddKeys(splatter, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.4f, 0.08f}, {0.8f, 0.08f}, {1, 0}});
    AddKeys(splatter, &ParticleShader0::AddSizeKey, {{0, 1}, {0.2f, 1.3f}, {1, 0.6f}});

    // The emission rate follows the square root of the area: 116 by 116 gives 16, so rates of 12.8
    // to 17.6. The clamp stops the growth at 32, reached at 232 by 232.
    float c = std::sqrt(area.width * area.height) * 16 / 116;
    ClampFloat(c, 8, 32);
    emitter.Reset();
    emitter.SetShader(0, &splatter);
    const Vector2 rate{0.8f * c, 1.1f * c};
    const Vector2 noDelay{0, 0};
    emitter.AddSource(0, &rate, &noDelay);
    // Runs the emitter ahead so that the cloud does not start out empty.
    emitter.Advance(preRunSeconds);
}

void Vines::AddVine(const Vector3* from, const Vector3* to, float width)
{
    Vine* vine = vines.Add();
    vine->strip.Reset();
    vine->strip.SetTexture(ResourceLoader::Instance()->FindPicture("vine"));
    vine->strip.SetBlend(stripBlend);
    vine->start = *from;
    const Vector3 span = *to - *from;
    vine->direction = Normalized(span);
    vine->length = Length(span);
    vine->width = width;
    vine->clock = 0;
    // Negative speeds make the crests travel from the start of the vine towards its far end, and
    // the random share keeps several vines from waving in step.
    vine->waveSpeeds[0] = -(0.22f * pi + 0.13f * pi * globalRng.NextFloat());
    vine->waveSpeeds[1] = -(0.4f * pi + 0.2f * pi * globalRng.NextFloat());
    vine->waveSpeeds[2] = -(0.7f * pi + 0.2f * pi * globalRng.NextFloat());
}

void Vines::Update(float seconds)
{
    if (state < 0)
        return;
    clock += seconds;
    if (state == growing) {
        alpha = 1;
        if (GetGameState()->IsEventSet(removalEvent)) {
            state = withdrawing;
            // The fade itself begins with the next Update, since this one has already taken the
            // growing branch.
            clock = 0;
        }
    } else if (clock > 0) {
        // With a duration of 2, a step of 0.1 takes 0.05 off alpha. A duration of zero or less
        // avoids the division and ends the fade at once.
        alpha = fadeDuration > 0 ? alpha - seconds / fadeDuration : 0;
        if (alpha <= 0) {
            Stop();
            return;
        }
    }
    for (std::int32_t i = 0; i < vines.count; ++i) {
        vines[i].clock += seconds;
        BuildStrip(vines[i]);
    }
    emitter.SetGroupAlpha(0, alpha);
    emitter.Update(seconds);
}

// Places pairs of vertices along the straight line from start to end, shifts each pair sideways by
// three summed sines and narrows the pairs towards the tip.
void Vines::BuildStrip(Vine& vine)
{
    const float t = vine.clock;
    const float length = vine.length;
    const float* s = vine.waveSpeeds;
    // The direction turned by a right angle in the screen plane; a vine pointing straight along z
    // has no such side.
    const Vector3 side = Normalized(Vector3{vine.direction.y, -vine.direction.x, 0});
    const TextureGrid* image = vine.strip.GetTexture();
    const float imageWidth = image ? static_cast<float>(image->width) : missingImageWidth;
    const float meanSpeed = (s[0] + s[1] + s[2]) / 3;
    float shown = alpha;
    ClampFloat(shown, 0, 1);
    // Only the top byte is filled, so 0.5 becomes 127 and the colour 0x7F000000. The clamp above
    // keeps the value within that byte.
    const std::uint32_t rowColour = static_cast<std::uint32_t>(shown * 255) << 24;

    vine.strip.BeginVertices(rows, 2);
    for (std::int32_t j = 0; j < rows; ++j) {
        const float u = static_cast<float>(j) / (rows - 1);
        const float wave = EaseInOut(u) *
                           (0.1f * length * std::sin(twoPi * u + t * s[0]) +
                            0.02f * length * std::sin(4 * pi * u + t * s[1]) +
                            0.01f * length * std::sin(8 * pi * u + t * s[2]));
        const Vector3 centre = vine.start + vine.direction * (u * length) + side * wave;
        // The fourth power keeps the width nearly full for most of the length, 0.94 at the middle,
        // and brings it to zero at the tip. The sign cancels the flip of the side vector on
        // leftward vines, so the image is not turned upside down.
        const float halfWidth = 0.5f * vine.width * (1 + 0.15f * std::sin(4 * pi * u + 1.5f * meanSpeed * t)) *
                                (1 - u * u * u * u) * SignOf(vine.direction.x);
        // Counts image widths along the vine, so a length of 256 with an image 64 wide repeats it
        // four times instead of stretching it.
        const float texU = u * length / imageWidth;
        // The first row is fully transparent, which lets the root fade in over the first segment.
        const std::uint32_t colour = j == 0 ? 0 : rowColour;
        const Vector3 edges[2] = {centre + side * halfWidth, centre - side * halfWidth};
        for (std::int32_t k = 0; k < 2; ++k)
            *vine.strip.GetVertex(j, k) =
                RibbonVertex{edges[k].x, edges[k].y, edges[k].z, colour, texU, static_cast<float>(k)};
    }
    vine.strip.EndVertices();
    vine.strip.Upload();
}

void Vines::Render()
{
    if (state < 0)
        return;
    for (std::int32_t i = 0; i < vines.count; ++i)
        vines[i].strip.Render();
    emitter.Render();
}

void Vines::Stop()
{
    state = idle;
    clock = 0;
    for (std::int32_t i = 0; i < vines.count; ++i)
        vines[i].strip.Reset();
    vines.Clear();
}
