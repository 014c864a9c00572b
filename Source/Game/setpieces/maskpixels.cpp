/*
 * Turns a mask into birth points for particles: Collect fills the list and row width that SpawnOn
 * hands to a shader, so Collect comes first.
 */
#include "Game/setpieces/maskpixels.h"

#include "Engine/particleshader.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/resourceloader.h"

bool MaskPixels::Collect(const char* name, std::int32_t level)
{
    const auto* mask = dynamic_cast<MaskResource*>(ResourceLoader::Instance()->Find(name));
    // On failure the pixels collected earlier stay as they were.
    if (!mask)
        return false;
    rowWidth = mask->CollectPixels(level, pixels);
    return true;
}

void MaskPixels::SpawnOn(ParticleShader0& shader, float x, float y, float z) const
{
    shader.SetPixelList(pixels.data, pixels.count, rowWidth);
    shader.SetCenter(x, y, z);
}
