#pragma once
// The eight resource makers the game registers with the loader, by type word.
#include "Strevan/Resources/MaskMakerDX.h"
#include "Strevan/Resources/SurfaceMakerDX.h"
#include "Strevan/Resources/TextureMakerDX.h"
#include "Strevan/Resources/animationmaker.h"
#include "Strevan/Resources/fontmaker.h"
#include "Strevan/Resources/rawresourcemaker.h"
#include "Strevan/Resources/soundmaker.h"
#include "Strevan/Resources/textboxmaker.h"

class ResourceLoader;

struct ResourceMakers {
    SurfaceMakerDX image;
    TextureMakerDX texture;
    FontMaker font;
    MaskMakerDX mask;
    RawResourceMaker raw;
    SoundMaker sound;
    TextBoxMaker textbox;
    AnimationMaker animation;

    // "image", "texture", "font", "mask", "raw", "sound", "textbox", "animation", in
    // that order. The makers must outlive the loader's use of them.
    void RegisterWith(ResourceLoader& loader);
};
