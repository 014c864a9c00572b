// Our JPEG, GIF and TGA decoders, from file bytes through the decoded-image layout into
// a surface, against stb_image decoding the same bytes. Both sides keep the sum of the
// colour channels of the picture their last timed run decoded, which must be the same (a
// JPEG's within its rounding); and after the timing both decodings of each file must
// give the same pixels, channel by channel.
#include "Strevan/Common/memorystream.h"
#include "Strevan/Resources/gifcodec.h"
#include "Strevan/Resources/jpegcodec.h"
#include "Strevan/Resources/surface.h"
#include "Strevan/Resources/tgacodec.h"

#include "support/image/imagefixtures.h"

#include "ratioreporter.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int width = 1280;
constexpr int height = 768;

// A picture with gradients, stripes and some noise: red, green, blue per pixel.
const Bytes& Picture()
{
    // The lambda runs once, on the first call; later calls return the same bytes, so the three
    // files are encoded from one picture.
    static const Bytes picture = [] {
        const Bytes noise = NoiseBytes(static_cast<std::size_t>(width) * height, 1, 24);
        Bytes rgb;
        rgb.reserve(static_cast<std::size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int n = noise[static_cast<std::size_t>(y) * width + x];
                rgb.push_back(static_cast<std::uint8_t>(x * 200 / width + n));
                rgb.push_back(static_cast<std::uint8_t>(y * 200 / height + n));
                // Squares 40 pixels wide add 0 or 120 and the xor adds 0 to 63, so blue peaks at
                // 183 and cannot wrap. At x = 50, y = 10 the square sum is 1, giving 120, and 50 ^
                // 10 is 56: blue is 176.
                rgb.push_back(static_cast<std::uint8_t>(((x / 40 + y / 40) % 2) * 120 + (x ^ y) % 64));
            }
        return rgb;
    }();
    return picture;
}

const Bytes& JpegFile()
{
    // Built on first use and kept until the program ends, which the references held by Format and
    // by the benchmark lambdas depend on.
    static const Bytes file = MakeJpeg(width, height, 3, Picture(), 90);
    return file;
}

// Three bits of red and green, two of blue.
const Bytes& GifFile()
{
    static const Bytes file = [] {
        Bytes palette;
        // Palette entry i is the colour that the bits rrrgggbb of i stand for, spread over 0 to
        // 252 or 255. Entry 206 has red 6, green 3 and blue 2, hence 216, 108, 170.
        for (int i = 0; i < 256; ++i)
            palette.insert(palette.end(), {static_cast<std::uint8_t>((i >> 5) * 36), static_cast<std::uint8_t>((i >> 2 & 7) * 36),
                                           static_cast<std::uint8_t>((i & 3) * 85)});
        GifFixture gif = GifScreen(width, height, palette);
        GifImageFixture image;
        image.width = width;
        image.height = height;
        const Bytes& rgb = Picture();
        // The index packs the top bits in the palette's layout: 200, 100, 130 gives 6 << 5 | 3 <<
        // 2 | 2 = 206. Colour is lost here, before either decoder runs, so the GIF can still be
        // compared with no tolerance.
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            image.indices.push_back(static_cast<std::uint8_t>((rgb[i] >> 5) << 5 | (rgb[i + 1] >> 5) << 2 | rgb[i + 2] >> 6));
        gif.image = image;
        return MakeGif(gif);
    }();
    return file;
}

const Bytes& TgaFile()
{
    static const Bytes file = [] {
        TgaFixture tga;
        tga.width = width;
        tga.height = height;
        const Bytes& rgb = Picture();
        for (int y = height - 1; y >= 0; --y) // bottom-up
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* pixel = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
                tga.pixels.insert(tga.pixels.end(), {pixel[2], pixel[1], pixel[0], 255});
            }
        return MakeTga(tga);
    }();
    return file;
}

// What the image maker does with a decoded picture: a 32-bit surface, rows from the top.
std::unique_ptr<Surface> SurfaceFromDecoded(MemoryStream& decoded)
{
    // Reading must start at the header, wherever the decoder left the stream's position.
    decoded.Seek(0, seekFromStart);
    // The layout opens with three 32-bit words: width, height and bytes per pixel. A stream too
    // short for them yields null, which Ours turns into a sum of 0 and SamePixels into a failure.
    std::uint32_t header[3] = {};
    if (decoded.Read(header, sizeof header) != sizeof header)
        return nullptr;
    const int w = static_cast<int>(header[0]);
    const int h = static_cast<int>(header[1]);
    auto surface = std::make_unique<Surface>(w, h, PixelFormat::A8R8G8B8(), "picture");
    std::uint8_t* pixels = surface->Lock();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are placed by the surface's pitch, which may be larger than w * 4.
        std::uint8_t* target = pixels + static_cast<std::size_t>(y) * surface->GetPitch();
        // Four-byte rows are copied as they stand, already in the surface's order. Any other value
        // is read as three bytes per pixel, red first, which are reversed to blue, green, red and
        // given an opaque alpha.
        if (header[2] == 4) {
            decoded.Read(target, w * 4);
            continue;
        }
        decoded.Read(row.data(), w * 3);
        for (int x = 0; x < w; ++x) {
            target[x * 4] = row[x * 3 + 2];
            target[x * 4 + 1] = row[x * 3 + 1];
            target[x * 4 + 2] = row[x * 3];
            target[x * 4 + 3] = 255;
        }
    }
    surface->Unlock();
    return surface;
}

void Ours(benchmark::State& state, ICodec& codec, const Bytes& file)
{
    Bytes input = file;
    // Declared outside the loop so that the last run's picture survives for the sum. Each
    // assignment frees the previous surface inside the timed loop, just as Reference frees its
    // previous buffer there.
    std::unique_ptr<Surface> surface;
    for (auto _ : state) {
        // Both streams are made anew in each run, so the codec reads from the file's first byte
        // and writes into an empty output.
        MemoryStream in(input.data(), static_cast<std::int32_t>(input.size()), streamReadable);
        MemoryStream decoded(FilePath("decoded"), 16384, 0, streamReadable | streamWritable);
        codec.Decode(&in, &decoded);
        surface = SurfaceFromDecoded(decoded);
        benchmark::DoNotOptimize(surface.get());
    }
    std::uint64_t sum = 0;
    if (surface) {
        sum = ColourSum(surface->Lock(), surface->GetWidth(), surface->GetHeight(),
                        static_cast<std::size_t>(surface->GetPitch()));
        surface->Unlock();
    }
    KeepWork(state, static_cast<double>(sum));
}

void Reference(benchmark::State& state, const Bytes& file)
{
    stbi_uc* kept = nullptr; // the last run's, freed when the next one is made
    int w = 0, h = 0;
    for (auto _ : state) {
        int channels = 0;
        // The final 4 asks for red, green, blue and alpha whatever the file holds, so rows are w *
        // 4 bytes with no padding.
        stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(kept);
        kept = pixels;
    }
    const std::uint64_t sum = kept ? ColourSum(kept, w, h, static_cast<std::size_t>(w) * 4) : 0;
    stbi_image_free(kept);
    KeepWork(state, static_cast<double>(sum));
}

// The codec and file are held by reference, so they must outlive the table and the benchmarks
// registered from it.
struct Format {
    const char* name;
    ICodec& codec;
    const Bytes& file;
    int tolerance;        // the largest difference of a channel allowed between the decoders
    double sumTolerance;  // how far apart, relative, their sums of the channels may lie
};

// Our decoding of the file against stb_image's, channel by channel.
bool SamePixels(const Format& format)
{
    // The sums alone could hide errors that cancel out, such as one channel 3 too high and another
    // 3 too low; this untimed pass compares each channel in place.
    Bytes input = format.file;
    MemoryStream in(input.data(), static_cast<std::int32_t>(input.size()), streamReadable);
    MemoryStream decoded(FilePath("decoded"), 16384, 0, streamReadable | streamWritable);
    format.codec.Decode(&in, &decoded);
    const std::unique_ptr<Surface> ours = SurfaceFromDecoded(decoded);
    int w = 0, h = 0, channels = 0;
    stbi_uc* reference =
        stbi_load_from_memory(format.file.data(), static_cast<int>(format.file.size()), &w, &h, &channels, 4);
    // Equal sizes are required before the loop, because w and h then index both pictures.
    bool same = ours && reference && ours->GetWidth() == w && ours->GetHeight() == h;
    int largest = 0;
    if (same) {
        const std::uint8_t* pixels = ours->Lock();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* bgra = pixels + static_cast<std::size_t>(y) * ours->GetPitch() + x * 4;
                const stbi_uc* rgba = reference + (static_cast<std::size_t>(y) * w + x) * 4;
                // The surface stores blue first and stb_image red first, so byte 2 is paired with
                // byte 0 and the reverse. The bytes are promoted to int, so 3 - 10 is -7 and
                // counts as 7.
                for (const auto& [a, b] : {std::pair{bgra[2], rgba[0]}, std::pair{bgra[1], rgba[1]},
                                          std::pair{bgra[0], rgba[2]}, std::pair{bgra[3], rgba[3]}})
                    largest = std::max(largest, std::abs(a - b));
            }
        ours->Unlock();
        same = largest <= format.tolerance;
    }
    // After a failed decoding or a size mismatch nothing was compared, so the line reports a
    // difference of 0 together with the failure.
    std::printf("%s: the largest difference of a channel is %d%s\n", format.name, largest,
                same ? "" : ": NOT the same pixels");
    stbi_image_free(reference);
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    GifCodec gif;
    JpegCodec jpeg;
    TgaCodec tga;
    const Format formats[] = {{"Jpeg", jpeg, JpegFile(), 8, 0.002}, {"Gif", gif, GifFile(), 0, 0}, {"Tga", tga, TgaFile(), 0, 0}};
    std::vector<BenchmarkPair> pairs;
    for (const auto& format : formats) {
        const std::string ours = std::string("Ours") + format.name;
        const std::string reference = std::string("Reference") + format.name;
        // Capturing these references by reference binds the lambdas to the codec and file
        // themselves, so they stay valid after this pass of the loop ends.
        ICodec& codec = format.codec;
        const Bytes& file = format.file;
        benchmark::RegisterBenchmark(ours.c_str(), [&codec, &file](benchmark::State& state) { Ours(state, codec, file); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(reference.c_str(), [&file](benchmark::State& state) { Reference(state, file); })
            ->Unit(benchmark::kMillisecond);
        pairs.push_back({.ours = ours, .reference = reference, .tolerance = format.sumTolerance});
    }
    return RunBenchmarksWithRatios(argc, argv, pairs, {}, [&formats] {
        bool same = true;
        // SamePixels stands before && so that it runs, and prints its line, for the remaining
        // formats even after one has failed.
        for (const Format& format : formats)
            same = SamePixels(format) && same;
        return same;
    });
}
