// The eight resource makers over one script, loaded by the real loader from files the
// test writes into a media folder.
#include "Strevan/Graphics/DirectX/TextureGridDX.h"
#include "Strevan/Graphics/DirectX/TextureSliceDX.h"
#include "Strevan/Graphics/font8.h"
#include "Strevan/Graphics/fontfixture.h"
#include "Strevan/Makers/resourcemakers.h"
#include "Strevan/Resources/animationresource.h"
#include "Strevan/Resources/codecs.h"
#include "Strevan/Resources/decodedimage.h"
#include "Strevan/Resources/maskresource.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/surface.h"
#include "Strevan/Resources/textboxresource.h"
#include "Strevan/Win32/soundsample.h"
#include "loaderfixture.h"
#include "maskwriter.h"
#include "support/canvas/canvasfixture.h"
#include "support/image/imagefixtures.h"
#include "support/sound/soundfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <memory>

namespace {

// An "Image" codec for the made-up extension rgb3: one row of the file's bytes as
// 3-byte pixels.
class ThreeBytePixelCodec : public ICodec {
public:
    // Static, because the base class is handed the table before this object's own members would be
    // initialised.
    static constexpr const char* extensionTable[] = {"rgb3"};

    ThreeBytePixelCodec() : ICodec("Image", extensionTable, std::size(extensionTable)) {}

    void Decode(IIOStream* in, IIOStream* out) override
    {
        MemPodPool<std::uint8_t> bytes;
        ReadWholeStream(in, bytes);
        // The header has to precede the pixels. Three bytes in the file give a width of 1, a
        // height of 1 and 3 bytes per pixel.
        WriteDecodedImageHeader(out, static_cast<std::uint32_t>(bytes.count / 3), 1, 3);
        out->Write(bytes.data, bytes.count);
    }
};

// Built from the range and not from a C string, so zero bytes inside a file survive.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Blue, green, red, alpha pixels of a top-down 32-bit TGA.
Bytes TopDownTga(int width, int height, const Bytes& bgra)
{
    TgaFixture fixture;
    fixture.width = width;
    fixture.height = height;
    // In a TGA descriptor 0x20 puts the first row at the top, and the low four bits give the
    // number of alpha bits, here 8.
    fixture.descriptor = 0x28;
    fixture.pixels = bgra;
    return MakeTga(fixture);
}

std::uint32_t Argb(const std::uint8_t* bgra)
{
    // The bytes are widened before the shift, since a value of 128 or more moved up by 24 would
    // not fit a signed int. The bytes 10, 20, 30, 40 give 0x281E140A.
    return std::uint32_t{bgra[3]} << 24 | std::uint32_t{bgra[2]} << 16 | std::uint32_t{bgra[1]} << 8 | bgra[0];
}

// The pixels of a picture of n pixels as ARGB values.
std::vector<std::uint32_t> ArgbOf(const Bytes& bgra)
{
    std::vector<std::uint32_t> pixels;
    // The bound keeps an incomplete pixel at the end from being read.
    for (std::size_t i = 0; i + 4 <= bgra.size(); i += 4)
        pixels.push_back(Argb(bgra.data() + i));
    return pixels;
}

// Expects 4 bytes per pixel. Rows are found through the pitch, so padding at the end of a row does
// not enter the result.
std::vector<std::uint32_t> SurfacePixels(const Surface& surface)
{
    std::vector<std::uint32_t> pixels;
    for (std::int32_t row = 0; row < surface.height; ++row)
        for (std::int32_t column = 0; column < surface.width; ++column)
            pixels.push_back(Argb(surface.pixels.data + row * surface.pitch + column * 4));
    return pixels;
}

// The texels of the first slice, rows from the top, over the given size.
std::vector<std::uint32_t> SliceTexels(TextureGrid& grid, std::int32_t width, std::int32_t height)
{
    // The cast is unchecked: the grid must have at least one slice, and its texture must be a
    // TextureSliceDX.
    IDirect3DTexture8* texture = static_cast<TextureSliceDX*>(grid.GetSlice(0).texture)->GetD3DTexture();
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<std::uint32_t> texels;
    // Rows lie locked.Pitch bytes apart, which may be more than width * 4.
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = 0; column < width; ++column)
            texels.push_back(Argb(static_cast<const std::uint8_t*>(locked.pBits) + row * locked.Pitch + column * 4));
    // Ends the lock from above; the texels have been copied out, because pBits is not valid after
    // this.
    texture->UnlockRect(0);
    return texels;
}

// Red, green, blue, alpha as ARGB.
std::vector<std::uint32_t> ArgbOfRgba(const Bytes& rgba)
{
    Bytes bgra = rgba;
    // Exchanges red and blue in a copy: 1, 2, 3, 255 becomes 3, 2, 1, 255 and then reads as
    // 0xFF010203.
    for (std::size_t i = 0; i + 4 <= bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    return ArgbOf(bgra);
}

// Four distinct pixels of a 2 x 2 picture, and an alpha picture whose blue bytes are 1-4.
const Bytes picturePixels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
// The other channels hold 0xEE and 0x55, so a merge that took its alpha from one of them would be
// noticed.
const Bytes alphaPixels = {1, 0xEE, 0xEE, 0x55, 2, 0xEE, 0xEE, 0x55, 3, 0xEE, 0xEE, 0x55, 4, 0xEE, 0xEE, 0x55};

// The picture with its alpha bytes replaced by 1-4.
std::vector<std::uint32_t> PictureWithMergedAlpha()
{
    // The first pixel, 10, 20, 30, 40, becomes 10, 20, 30, 1, which is 0x011E140A.
    Bytes merged = picturePixels;
    for (int i = 0; i < 4; ++i)
        merged[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(i + 1);
    return ArgbOf(merged);
}

// A 4 x 2 picture with an alpha shape, and the mask built straight from it.
const Bytes shapePixels = {0, 0, 0, 0,   0, 0, 0, 255, 0, 0, 0, 90, 0, 0, 0, 0,
                           0, 0, 0, 200, 0, 0, 0, 255, 0, 0, 0, 0,  0, 0, 0, 0};

void BuildShapeMask(MaskResource& mask)
{
    Surface surface(4, 2, PixelFormat::A8R8G8B8(), "shape");
    // Pixels are copied one at a time because the pitch may exceed 16 bytes. For i = 6 the target
    // is row 1, column 2.
    for (int i = 0; i < 8; ++i)
        std::memcpy(surface.pixels.data + i / 4 * surface.pitch + i % 4 * 4, shapePixels.data() + i * 4, 4);
    // The surface is gone when this function returns, so the mask has to hold whatever it needs
    // itself.
    mask.Build(&surface, 0, 0, 4, 2);
}

// The arrays are compared as vectors built from their own counts, so a difference in length is a
// plain mismatch and not a read past the shorter one.
void ExpectSameMask(const MaskResource& actual, const MaskResource& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.rowWidth, expected.rowWidth);
    EXPECT_EQ(actual.halfWidth, expected.halfWidth);
    EXPECT_EQ(actual.halfHeight, expected.halfHeight);
    EXPECT_EQ(std::vector<std::int32_t>(actual.points.data, actual.points.data + actual.points.count),
              std::vector<std::int32_t>(expected.points.data, expected.points.data + expected.points.count));
    EXPECT_EQ(Bytes(actual.alpha.data, actual.alpha.data + actual.alpha.count),
              Bytes(expected.alpha.data, expected.alpha.data + expected.alpha.count));
}

// The game's codecs and makers, a loader over a media folder in a temporary folder,
// and a canvas with a device for the textures.
class MakerTest : public CanvasTest {
protected:
    // Declared first and therefore destroyed last, after the loader that reads from it.
    TempFolder folder;
    ResourceLoader loader;
    RecordingCallback callback;
    Codecs codecs;
    ResourceMakers makers;

    MakerTest()
    {
        // Ties the script's type names to the makers, which has to happen before a script is
        // loaded. The media files can still be written later, as long as they are there when the
        // load starts.
        makers.RegisterWith(loader);
        loader.SetBaseDirectory((folder / "media").string().c_str());
    }

    void SetUp() override
    {
        // The override replaces the base version, so that one is called by hand; the device opened
        // after it is what the textures are created on.
        CanvasTest::SetUp();
        OpenDevice();
    }

    void WriteMedia(const std::string& name, const std::string& bytes) const { folder.Write("media/" + name, bytes); }

    // Loads the entries (XML elements) as one script, waiting for the job.
    void LoadScript(const std::string& entries)
    {
        // The loader takes UTF-16 text, so the narrow entries get their root element first and are
        // then widened.
        WideString script;
        NarrowToWide(NarrowString(("<Resources>\n" + entries + "</Resources>\n").c_str()), script);
        loader.Load(script.data, false, &callback);
    }

    template <class T>
    T* Get(const char* name)
    {
        // Null when the name is unknown and also when the resource is of another type, so a
        // non-null result settles both.
        return dynamic_cast<T*>(loader.Find(name));
    }

    // The names the job warned about, in order.
    Lines Warnings() const
    {
        Lines names;
        // The callback keeps one text line per event. Lines of other kinds, such as progress, are
        // passed over, and the prefix is cut off to leave the name.
        const std::string prefix = "warning ";
        for (const std::string& line : callback.Lines())
            if (line.starts_with(prefix))
                names.push_back(line.substr(prefix.size()));
        return names;
    }
};

class ResourceMakersTest : public MakerTest {
protected:
    // Handed to nothing: constructing the codec is what makes the rgb3 extension known, so it must
    // exist while the script loads.
    ThreeBytePixelCodec threeBytePixels;

    // Called by the test itself before loading. Besides good files it writes some that are broken,
    // empty or of an unsuitable size.
    void WriteFiles()
    {
        WriteMedia("pic.tga", AsText(TopDownTga(2, 2, picturePixels)));
        WriteMedia("alpha.tga", AsText(TopDownTga(2, 2, alphaPixels)));
        // 4 x 2 pixels at 4 bytes make the 32 bytes; the size differs from the 2 x 2 picture it is
        // offered to as alpha.
        WriteMedia("wide.tga", AsText(TopDownTga(4, 2, Bytes(32, 0x77))));
        WriteMedia("four.png", AsText(MakePng(4, 2, fourPngPixels)));
        // The first 24 bytes are six RGBA pixels, enough for 3 x 2, a width that is not a power of
        // two.
        WriteMedia("three.png", AsText(MakePng(3, 2, Bytes(fourPngPixels.begin(), fourPngPixels.begin() + 24))));
        WriteMedia("pixel.rgb3", std::string("\x01\x02\x03", 3));
        // A screen with a palette but no image on it, expected to come out as six transparent zero
        // pixels.
        WriteMedia("screen.gif", AsText(MakeGif(GifScreen(3, 2, {0, 0, 0, 255, 255, 255}))));
        WriteMedia("broken.png", std::string(64, 'x'));
        WriteMedia("tex.png", AsText(MakePng(4, 4, Bytes(64, 0x80))));
        GifFixture gif = GifScreen(2, 2, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
        // The indices 0, 1, 1, 0 pick the palette's first colour, its second twice and the first
        // again, which gives the order of texels expected below.
        gif.image = GifImageFixture{0, 0, 2, 2, false, {}, {0, 1, 1, 0}, 2, 0};
        WriteMedia("tex.gif", AsText(MakeGif(gif)));
        // 256 by 64 makes the frame coordinates of the animation exact binary fractions.
        WriteMedia("sheet.tga", AsText(TopDownTga(256, 64, Bytes(256 * 64 * 4, 0x40))));

        // The 9 is the glyph's advance, read back from the finished font below.
        const GlyphFileStream glyphs(FontContents({GlyphRecord(u'A', 9)}));
        WriteMedia("glyphs.fnt", std::string(glyphs.Bytes(), static_cast<std::size_t>(glyphs.GetSize())));
        GlyphFileContents sizeZero = FontContents({GlyphRecord(u'A')});
        // Otherwise a usable glyph file, so the zero size is what makes the font fail.
        sizeZero.header.size = 0;
        const GlyphFileStream zeroGlyphs(sizeZero);
        WriteMedia("zero.fnt", std::string(zeroGlyphs.Bytes(), static_cast<std::size_t>(zeroGlyphs.GetSize())));

        WriteMedia("empty.bin", "");
        WriteMedia("data.bin", "raw bytes");
        // Not a sound at all. It still yields a resource, without a warning, but one that has no
        // sample.
        WriteMedia("noise.wav", std::string(100, '\xEE'));
        WriteMedia("tone.wav", AsText(soundfiles::Wav(soundfiles::Sine(22050, 1, 2205, 441, 0.5), 1, 22050, 16)));

        MaskResource shape("shape");
        BuildShapeMask(shape);
        const Bytes serialised = SerialiseMask(shape);
        WriteMedia("shape.mask", AsText(serialised));
        Bytes damaged = serialised;
        const std::uint32_t farTooMany = 0x7FFFFFFF;
        // Puts a value far beyond the file's length at offset 32. The mask is still registered,
        // without a warning, but stays empty.
        std::memcpy(damaged.data() + 32, &farTooMany, 4);
        WriteMedia("damaged.mask", AsText(damaged));
        WriteMedia("shape.tga", AsText(TopDownTga(4, 2, shapePixels)));
        // 4 x 4 pixels of 3 bytes are the 48 bytes; a JPEG carries no alpha, so the mask made from
        // it covers the whole picture.
        WriteMedia("photo.jpg", AsText(MakeJpeg(4, 4, 3, Bytes(48, 0x90))));
    }

    // The alpha bytes include 0, 1, 128 and 255. The pixel with alpha 0 has a colour too, 7, 8, 9,
    // which has to survive decoding.
    const Bytes fourPngPixels = {1,  2,  3,  255, 4,  5,  6,  128, 7,  8,  9,  0,   10, 11, 12, 255,
                                 13, 14, 15, 255, 16, 17, 18, 255, 19, 20, 21, 255, 22, 23, 24, 1};
};

TEST_F(ResourceMakersTest, MakeEveryKindFromOneScript)
{
    WriteFiles();
    // Registered by hand before the load so that font_no_slices finds an image of the right type
    // with nothing in it.
    loader.AddResource(new TextureGrid("bare")); // a texture grid without slices
    ::testing::internal::CaptureStdout();
    // Entries are made in the order written, and a reference finds what already exists. So
    // font_before_data fails because glyphs comes after it, font_before_image fails because
    // tex_late does, and font_ok succeeds with both its parts in place. Moving entries changes the
    // expected warnings.
    LoadScript(R"(
        <Resource type="image" name="pic" path="pic.tga"/>
        <Resource type="image" name="alpha" path="alpha.tga"/>
        <Resource type="image" name="wide" path="wide.tga"/>
        <Resource type="image" name="pic_alpha" path="pic.tga" alpha="alpha"/>
        <Resource type="image" name="pic_other_size" path="pic.tga" alpha="wide"/>
        <Resource type="image" name="pic_no_alpha" path="pic.tga" alpha="nothing"/>
        <Resource type="texture" name="tex_png" path="tex.png"/>
        <Resource type="image" name="pic_texture_alpha" path="pic.tga" alpha="tex_png"/>
        <Resource type="image" name="four" path="four.png"/>
        <Resource type="image" name="three" path="three.png"/>
        <Resource type="image" name="pixel" path="pixel.rgb3"/>
        <Resource type="image" name="screen" path="screen.gif"/>
        <Resource type="image" name="broken" path="broken.png"/>
        <Resource type="image" name="missing" path="nofile.tga"/>
        <Resource type="texture" name="tex_gif" path="tex.gif"/>
        <Resource type="texture" name="tex_png_alpha" path="tex.png" alpha="alpha"/>
        <Resource type="texture" name="tex_tga_alpha" path="pic.tga" alpha="alpha"/>
        <Resource type="font" name="font_before_data" data="glyphs" image="tex_png"/>
        <Resource type="raw" name="glyphs" path="glyphs.fnt"/>
        <Resource type="font" name="font_before_image" data="glyphs" image="tex_late"/>
        <Resource type="font" name="font_ok" data="glyphs" image="tex_png"/>
        <Resource type="raw" name="zero_glyphs" path="zero.fnt"/>
        <Resource type="font" name="font_size_zero" data="zero_glyphs" image="tex_png"/>
        <Resource type="font" name="font_no_slices" data="glyphs" image="bare"/>
        <Resource type="font" name="font_data_not_raw" data="pic" image="tex_png"/>
        <Resource type="texture" name="tex_late" path="tex.png"/>
        <Resource type="textbox" name="text_no_font" font="font_none" string="Hi"/>
        <Resource type="textbox" name="text_ok" font="font_ok" string="Hello &amp; bye"/>
        <Resource type="textbox" name="text_font_not_font" font="glyphs" string="Hi"/>
        <Resource type="raw" name="raw_empty" path="empty.bin"/>
        <Resource type="raw" name="raw_data" path="data.bin"/>
        <Resource type="sound" name="sound_noise" path="noise.wav"/>
        <Resource type="sound" name="sound_sample" path="tone.wav"/>
        <Resource type="sound" name="sound_stream" path="tone.wav" playback="Stream" loop="TRUE"/>
        <Resource type="sound" name="sound_missing" path="none.wav"/>
        <Resource type="animation" name="anim_no_texture" texture="nothing"/>
        <Resource type="animation" name="anim_no_file" path="missing.tga"/>
        <Resource type="animation" name="walk" path="Sheet.TGA" x="32" y="16" width="64" height="32" count="abc" countX="4" countY="2"/>
        <Resource type="animation" name="anim_shared" texture="tex_png"/>
        <Resource type="animation" name="anim_texture_not_texture" texture="glyphs"/>
        <Resource type="mask" name="mask_file" path="shape.mask"/>
        <Resource type="mask" name="mask_damaged" path="damaged.mask"/>
        <Resource type="mask" name="mask_image" path="shape.tga"/>
        <Resource type="mask" name="mask_jpeg" path="photo.jpg"/>
        <Resource type="mask" name="mask_empty" path="empty.bin"/>
        <Resource type="mask" name="mask_gif" path="tex.gif"/>
        <Resource type="raw" name="last" path="data.bin"/>
    )");
    // Ends the capture right after the load, so that messages of failing checks below are printed
    // as usual.
    const std::string printed = ::testing::internal::GetCapturedStdout();

    // Every failure is a warning with the name, and the job goes on to the last entry.
    EXPECT_EQ(Warnings(), Lines({"broken", "missing", "tex_png_alpha", "font_before_data", "font_before_image",
                                 "font_size_zero", "font_no_slices", "font_data_not_raw", "text_no_font",
                                 "text_font_not_font", "raw_empty", "sound_missing", "mask_empty", "mask_gif"}));
    // The last progress line comes despite fourteen warnings. Names absent from the warnings
    // matter as well: pic_no_alpha, sound_noise, anim_no_file and mask_damaged fall short of what
    // was asked and load quietly.
    EXPECT_EQ(callback.Lines().back(), "progress 100 Loading complete");
    EXPECT_NE(Get<RawResource>("last"), nullptr);

    // image
    const std::vector<std::uint32_t> picture = ArgbOf(picturePixels);
    ASSERT_NE(Get<Surface>("pic"), nullptr);
    EXPECT_EQ(SurfacePixels(*Get<Surface>("pic")), picture);
    EXPECT_EQ(Get<Surface>("pic")->GetPixelFormat(), PixelFormat::A8R8G8B8());
    // The alpha picture's blue bytes, 1 to 4, have replaced the picture's own alpha.
    EXPECT_EQ(SurfacePixels(*Get<Surface>("pic_alpha")), PictureWithMergedAlpha());
    // An alpha source of another size, one that does not exist and one that is a texture instead
    // of a surface are ignored, and the picture keeps its own alpha.
    for (const char* name : {"pic_other_size", "pic_no_alpha", "pic_texture_alpha"})
        EXPECT_EQ(SurfacePixels(*Get<Surface>(name)), picture) << name;
    EXPECT_EQ(SurfacePixels(*Get<Surface>("four")), ArgbOfRgba(fourPngPixels));
    // The device takes any size: 3 x 2 stays 3 x 2.
    const Surface& three = *Get<Surface>("three");
    EXPECT_EQ(three.width, 3);
    EXPECT_EQ(three.height, 2);
    const std::vector<std::uint32_t> fourPixels = ArgbOfRgba(fourPngPixels);
    EXPECT_EQ(SurfacePixels(three), std::vector<std::uint32_t>(fourPixels.begin(), fourPixels.begin() + 6));
    // The three bytes are taken as red, green and blue, and the missing alpha is filled with 0xFF.
    EXPECT_EQ(SurfacePixels(*Get<Surface>("pixel")), std::vector<std::uint32_t>{0xFF010203});
    EXPECT_EQ(SurfacePixels(*Get<Surface>("screen")), std::vector<std::uint32_t>(6, 0));

    // texture
    auto* png = Get<TextureGridDX>("tex_png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetSliceCount(), 1);
    // The file is filled with 0x80 in every channel, so this checks size and content but not the
    // order of channels.
    EXPECT_EQ(SliceTexels(*png, 4, 4), std::vector<std::uint32_t>(16, 0x80808080));
    auto* gif = Get<TextureGridDX>("tex_gif");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(SliceTexels(*gif, 2, 2), (std::vector<std::uint32_t>{0xFF112233, 0xFF445566, 0xFF445566, 0xFF112233}));
    EXPECT_NE(printed.find("Texture creation: problem creating texture from file in memory\n"), std::string::npos);
    auto* merged = Get<TextureGridDX>("tex_tga_alpha");
    ASSERT_NE(merged, nullptr);
    // The texture maker merges alpha by the same rule as the image maker.
    EXPECT_EQ(SliceTexels(*merged, 2, 2), PictureWithMergedAlpha());

    // font
    auto* font = Get<Font8>("font_ok");
    ASSERT_NE(font, nullptr);
    // The same pointer and not an equal picture: the font draws from the texture that tex_png
    // holds, so that resource has to stay loaded as long as the font is used.
    EXPECT_EQ(font->GetImage(), png->GetSlice(0).texture);
    EXPECT_EQ(font->GetGlyph(u'A')->advance, 9);

    // textbox
    auto* text = Get<TextBoxResource>("text_ok");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font, font);
    // The XML reader has turned the entity back into a plain ampersand before the text box gets
    // the string.
    EXPECT_TRUE(text->text.Equals(u"Hello & bye"));

    // raw
    ASSERT_NE(Get<RawResource>("raw_data"), nullptr);
    // The length is passed because raw data is not promised to end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Get<RawResource>("raw_data")->Data()), 9), "raw bytes");

    // sound
    auto* noise = Get<SoundSample>("sound_noise");
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->sample, nullptr);
    EXPECT_NE(Get<SoundSample>("sound_sample")->sample, nullptr);
    // The same tone.wav gives a sample here and a stream below; the playback attribute makes the
    // difference.
    EXPECT_EQ(Get<SoundSample>("sound_sample")->stream, nullptr);
    EXPECT_NE(Get<SoundSample>("sound_stream")->stream, nullptr);

    // animation
    for (const char* name : {"anim_no_texture", "anim_no_file", "anim_texture_not_texture"}) {
        // A missing texture does not stop an animation from being made, whether the name is
        // unknown, the file is absent or the name belongs to another type. Code that uses one has
        // to expect a null texture.
        auto* animation = Get<AnimationResource>(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_EQ(animation->texture, nullptr) << name;
        EXPECT_EQ(animation->frame.texture, nullptr) << name;
    }
    auto* walk = Get<AnimationResource>("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(walk->texture, nullptr);
    // With a path the animation loads a texture of its own and keeps it in texture. It is named
    // after the animation but not registered, hence the failed lookup of anim.walk.
    EXPECT_EQ(walk->frame.texture, walk->texture);
    EXPECT_STREQ(walk->texture->GetName(), "anim.walk");
    EXPECT_EQ(loader.Find("anim.walk"), nullptr);
    // Pixels divided by the sheet's size: x 32 / 256 = 0.125 and width 64 / 256 = 0.25, then y 16
    // / 64 = 0.25 and height 32 / 64 = 0.5.
    EXPECT_FLOAT_EQ(walk->frame.u, 0.125f);
    EXPECT_FLOAT_EQ(walk->frame.du, 0.25f);
    EXPECT_FLOAT_EQ(walk->frame.v, 0.25f);
    EXPECT_FLOAT_EQ(walk->frame.dv, 0.5f);
    EXPECT_EQ(walk->frame.frameWidth, 64);
    EXPECT_EQ(walk->frame.frameHeight, 32);
    // The count "abc" is not a number and reads as 0, whereas an animation that gives no count
    // gets 1, as anim_shared shows.
    EXPECT_EQ(walk->frame.frameCount, 0);
    EXPECT_EQ(walk->frame.columns, 4);
    EXPECT_EQ(walk->frame.rows, 2);
    auto* shared = Get<AnimationResource>("anim_shared");
    ASSERT_NE(shared, nullptr);
    // A texture taken by name stays with the loader: the animation's own pointer is null and just
    // the frame refers to it.
    EXPECT_EQ(shared->texture, nullptr);
    EXPECT_EQ(shared->frame.texture, png);
    EXPECT_EQ(shared->frame.frameCount, 1);
    EXPECT_EQ(shared->frame.columns, 1);
    EXPECT_EQ(shared->frame.rows, 1);

    // mask
    MaskResource shape("shape");
    BuildShapeMask(shape);
    ASSERT_NE(Get<MaskResource>("mask_file"), nullptr);
    ExpectSameMask(*Get<MaskResource>("mask_file"), shape);
    ASSERT_NE(Get<MaskResource>("mask_image"), nullptr);
    // Built from the TGA's alpha, the mask equals the one read from the serialised file.
    ExpectSameMask(*Get<MaskResource>("mask_image"), shape);
    auto* damaged = Get<MaskResource>("mask_damaged");
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->alpha.count, 0);
    // An empty mask has to answer a hit test with no instead of reading alpha it does not have.
    EXPECT_FALSE(damaged->HitTestEx(0, 0, 0, 0, 1, 1, 0, false, 0));
    auto* jpeg = Get<MaskResource>("mask_jpeg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->count, 16); // opaque everywhere
}

} // namespace
