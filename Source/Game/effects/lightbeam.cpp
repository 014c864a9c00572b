/*
 * Draws a shimmering sheet of light stretched between two edges in space. Rays run from the first
 * edge to the second, each pulsing on its own slow cosine; neighbours are blended so the
 * brightness varies softly across the sheet. Setup must come first, since it fetches the texture
 * and creates the rays. After that Update recomputes brightness and rewrites the vertices, and
 * Render draws what the last Update wrote.
 */
#include "Game/effects/lightbeam.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

void LightBeam::Stop()
{
    state = -1;
    clock = 0;
}

void LightBeam::Setup(std::int32_t newRays, std::int32_t newRows, const Vector3& edge1From, const Vector3& edge1To,
                      const Vector3& edge2From, const Vector3& edge2To)
{
    Stop();
    shader = ShaderManager::Instance();
    SetTexture(ResourceLoader::Instance()->FindPicture("lightbeam"));
    // Without the picture the beam stays stopped, and Update and Render do nothing.
    if (!texture)
        return;
    rayCount = newRays;
    rowCount = newRows;
    SetEdges(edge1From, edge1To, edge2From, edge2To);
    state = 0;
    clock = 0;
    alpha = 1;
    minIntensity = 0;
    maxIntensity = 1;
    blend = additiveTinted;
    SetColour(defaultColour);
    strips.Clear();
    rays.Clear();
    // Rays sit on the column borders, so there is one more than rayCount: 4 columns need 5.
    for (std::int32_t i = 0; i <= rayCount; ++i) {
        LightRay& ray = *rays.AddZeroed();
        // In radians per second, from about 0.38 to 1.26, so a pulse takes between 5 and 17
        // seconds; the random offset keeps the rays out of step.
        ray.speed = 0.37699112f + 0.87964597f * globalRng.NextFloat();
        ray.phaseOffset = twoPi * globalRng.NextFloat();
    }
}

void LightBeam::SetEdges(const Vector3& edge1From, const Vector3& edge1To, const Vector3& edge2From,
                         const Vector3& edge2To)
{
    edge1Start = edge1From;
    // Not normalised: the full span is kept, so a fraction from 0 to 1 covers the whole edge.
    edge1Direction = edge1To - edge1From;
    edge2Start = edge2From;
    edge2Direction = edge2To - edge2From;
}

void LightBeam::SetColour(std::uint32_t colour)
{
    for (std::int32_t corner = 0; corner < 4; ++corner)
        SetCornerColour(corner, colour);
}

void LightBeam::SetCornerColour(std::int32_t corner, std::uint32_t colour)
{
    if (corner >= 0 && corner < 4)
        corners[corner] = colour & 0x00FFFFFF;
}

void LightBeam::SetIntensityRange(float minimum, float maximum)
{
    minIntensity = minimum;
    maxIntensity = maximum;
}

void LightBeam::SetTexture(IResource* resource) { texture = dynamic_cast<TextureGrid*>(resource); }

void LightBeam::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    for (std::int32_t i = 0; i < rays.count; ++i) {
        LightRay& ray = rays[i];
        ray.phase += ray.speed * seconds;
        ray.value = 0.5f + 0.5f * std::cos(ray.phase + ray.phaseOffset);
    }
    // Needs the new values of all rays, so it runs after the loop.
    SmoothRays();
    if (!texture || !strips.Reserve(*shader, rowCount, rayCount))
        return;
    WriteVertices();
}

void LightBeam::SmoothRays()
{
    for (std::int32_t i = 0; i < rays.count; ++i) {
        // Dividing by the weights gives border rays, with one neighbour, the same level as inner
        // ones: equal values v yield 1.2 v in both cases. Squaring deepens the dark parts, so 0.5
        // becomes 0.6 and then 0.36, while an even value above about 0.83 is capped at 1.
        float sum = 1.2f * rays[i].value;
        float weight = 1;
        for (std::int32_t neighbour : {i - 1, i + 1})
            if (neighbour >= 0 && neighbour < rays.count) {
                sum += 0.6f * rays[neighbour].value;
                weight += 0.5f;
            }
        const float b = sum / weight;
        rays[i].brightness = minIntensity + (maxIntensity - minIntensity) * std::min(b * b, 1.0f);
    }
}

void LightBeam::WriteVertices()
{
    for (std::int32_t row = 0; row < rowCount; ++row)
        for (std::int32_t column = 0; column <= rayCount; ++column) {
            const float fc = static_cast<float>(column) / static_cast<float>(rayCount);
            const Vector3 a = edge1Start + edge1Direction * fc;
            const Vector3 b = edge2Start + edge2Direction * fc;
            const std::uint32_t colour1 = Color::Lerp(corners[0], corners[1], fc);
            const std::uint32_t colour2 = Color::Lerp(corners[2], corners[3], fc);
            // Brightness and alpha are taken as 0 to 1; 0.36 at full alpha gives 91.
            const auto alphaByte = static_cast<std::uint32_t>(rays[column].brightness * alpha * 255);
            for (std::int32_t edge = 0; edge < 2; ++edge) {
                // Edge 0 is the row's far side and edge 1 its near side: with 4 rows, row 1 spans
                // 0.5 to 0.25. Adjacent rows compute the same fraction for their common border, so
                // no gap opens.
                const float fraction = static_cast<float>(row + 1 - edge) / static_cast<float>(rowCount);
                const Vector3 p = a + (b - a) * fraction;
                const std::uint32_t colour = Color::WithAlphaByte(Color::Lerp(colour1, colour2, fraction), alphaByte);
                strips.SetVertex(*shader, row, column, edge, SpriteVertex{p.x, p.y, p.z, colour, fc, fraction});
            }
        }
}

void LightBeam::Render()
{
    if (!IsActive() || !texture || texture->GetSliceCount() == 0)
        return;
    strips.Draw(*shader, blend, texture->GetSlice(0).texture);
}
