#pragma once
// The eight resource makers the game registers with the loader, by type word.
#include "Strevan/Makers/MaskMakerDX.h"
#include "Strevan/Makers/SurfaceMakerDX.h"
#include "Strevan/Makers/TextureMakerDX.h"
#include "Strevan/Makers/animationmaker.h"
#include "Strevan/Makers/fontmaker.h"
#include "Strevan/Makers/soundmaker.h"
#include "Strevan/Makers/textboxmaker.h"
#include "Strevan/Resources/rawresourcemaker.h"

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
