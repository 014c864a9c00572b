/*
 * Registers the address of each member, so this object must stay where it is while the loader can
 * call a maker.
 */
#include "Strevan/Makers/resourcemakers.h"

#include "Strevan/Resources/resourceloader.h"

void ResourceMakers::RegisterWith(ResourceLoader& loader)
{
    loader.RegisterMaker("image", &image);
    loader.RegisterMaker("texture", &texture);
    loader.RegisterMaker("font", &font);
    loader.RegisterMaker("mask", &mask);
    loader.RegisterMaker("raw", &raw);
    loader.RegisterMaker("sound", &sound);
    loader.RegisterMaker("textbox", &textbox);
    loader.RegisterMaker("animation", &animation);
}
