/*
 * Checks the Mersenne Twister generator, the conversions from raw draws to numbers, and the array
 * shuffle built on them. Raw output is compared with published values and with std::mt19937. For
 * conversions and shuffling, a twin generator with the same seed supplies the draws from which the
 * expected result is worked out. The draw count is checked as well, because one draw too many or
 * too few would shift every later value.
 */
#include "Strevan/Common/rngtwister.h"

#include "Strevan/Common/shufflearray.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <vector>

namespace {

// Drawn while the static objects are built: the global generator is ready (and
// unseeded) before any constructor runs.
const std::uint32_t drawnBeforeMain = globalRng.NextUInt32();

std::vector<std::uint32_t> Draws(IRNG& rng, int n)
{
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < n; ++i)
        draws.push_back(rng.NextUInt32());
    return draws;
}

TEST(RNGTwister, SeedYieldsTheReferenceSequence)
{
    RNGTwister rng;
    rng.Seed(5489);
    EXPECT_EQ(Draws(rng, 5), (std::vector<std::uint32_t>{3499211612, 581869302, 3890346734, 3586334585, 545404204}));
    // Five draws were taken and one follows, so skipping 9994 makes the next draw number 10000.
    rng.Discard(10000 - 6);
    EXPECT_EQ(rng.NextUInt32(), 4123659995u);
    EXPECT_EQ(rng.GetDrawCount(), 10000u);

    rng.Seed(1);
    EXPECT_EQ(Draws(rng, 3), (std::vector<std::uint32_t>{1791095845, 4282876139, 3093770124}));

    std::mt19937 seeds(99);
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t seed = seeds();
        rng.Seed(seed);
        std::mt19937 reference(seed);
        // The state holds 624 words, so 1500 draws need it regenerated more than once.
        for (int i = 0; i < 1500; ++i)
            ASSERT_EQ(rng.NextUInt32(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(RNGTwister, SeedFromArrayYieldsTheReferenceSequence)
{
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    RNGTwister rng;
    // A key array is mixed into the state by a different routine from a single seed, hence its own
    // reference values.
    rng.SeedFromArray(key, 4);
    EXPECT_EQ(Draws(rng, 5), (std::vector<std::uint32_t>{1067595299, 955945823, 477289528, 4107218783, 4228976476}));
    rng.Discard(1000 - 6);
    EXPECT_EQ(rng.NextUInt32(), 3460025646u);
}

TEST(RNGTwister, ReseedRepeatsEitherKindOfSeed)
{
    RNGTwister rng;
    rng.Seed(42);
    // Using 700 draws goes beyond the 624 state words, so Reseed must restore a state that has
    // been regenerated since.
    const std::vector<std::uint32_t> fromSeed = Draws(rng, 700);
    rng.Reseed();
    EXPECT_EQ(rng.GetDrawCount(), 0u);
    EXPECT_EQ(Draws(rng, 700), fromSeed);
    EXPECT_EQ(rng.GetSeed(), 42u);
    ASSERT_EQ(rng.GetKeyLength(), 1u);
    std::uint32_t word = 0;
    // GetKey writes GetKeyLength() words, so the buffer must be sized from that; a single seed
    // counts as a key of one word.
    rng.GetKey(&word);
    EXPECT_EQ(word, 42u);

    // The key is copied: the caller's array may go.
    auto key = std::make_unique<std::uint32_t[]>(700);
    for (std::uint32_t i = 0; i < 700; ++i)
        key[i] = i * 2654435761u;
    // At 700 words the key is longer than the state, so the seeding must run through the whole key
    // and not stop after 624 words.
    rng.SeedFromArray(key.get(), 700);
    const std::vector<std::uint32_t> expectedKey(key.get(), key.get() + 700);
    key.reset();
    const std::vector<std::uint32_t> fromKey = Draws(rng, 700);
    rng.Reseed();
    EXPECT_EQ(Draws(rng, 700), fromKey);
    EXPECT_NE(fromKey, fromSeed);
    // After seeding from an array the single seed reads 0, and only the key tells how the
    // generator was seeded.
    EXPECT_EQ(rng.GetSeed(), 0u);
    ASSERT_EQ(rng.GetKeyLength(), 700u);
    std::vector<std::uint32_t> keyOut(700);
    rng.GetKey(keyOut.data());
    EXPECT_EQ(keyOut, expectedKey);

    rng.Seed(42); // back to one word
    EXPECT_EQ(Draws(rng, 700), fromSeed);
}

TEST(RNGTwister, SeedFromArrayRaisesForAnEmptyKey)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            const std::uint32_t key = 1;
            RNGTwister().SeedFromArray(&key, 0);
        },
        testing::ExitedWithCode(raisedExitCode), "raised 0xE0000001 RNGTwister::SeedFromArray > empty key @ Source/Strevan/Common/rngtwister:");
}

TEST(RNGTwister, UnseededDrawsZeros)
{
    EXPECT_EQ(drawnBeforeMain, 0u);
    // Holds only as long as nothing else in this test program seeds the global generator.
    EXPECT_EQ(globalRng.NextUInt32(), 0u);
    RNGTwister rng;
    for (std::uint32_t draw : Draws(rng, 1300)) // through two regenerations
        ASSERT_EQ(draw, 0u);
    EXPECT_EQ(rng.NextFloat(), 0.0f);
    // A zero draw selects the low end of the range.
    EXPECT_EQ(rng.RandomRange(3, 9), 3);
    EXPECT_EQ(rng.GetKeyLength(), 0u);
}

TEST(RNGTwister, CopyDrawsWhatTheOriginalDrawsNext)
{
    // Freshly seeded, and past one regeneration, mid-way through the state words.
    for (const std::uint32_t drawn : {0u, 700u}) {
        SCOPED_TRACE(drawn);
        RNGTwister original;
        original.Seed(99);
        original.Discard(drawn);
        RNGTwister copy;
        // Gives the copy a state of its own first, so that a word CopyFrom failed to replace would
        // show.
        copy.Seed(5);
        copy.CopyFrom(original);
        // The two draw in turn for 1000 steps, so each must regenerate its own state; sharing one
        // would make the values diverge.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(copy.NextUInt32(), original.NextUInt32()) << "draw " << i;
    }
}

TEST(DrawToFloat, RoundsTheFractionToSinglePrecision)
{
    EXPECT_EQ(DrawToFloat(0), 0.0f);
    EXPECT_EQ(DrawToFloat(0x80000000), 0.5f);
    // Floats just below 1 are 2^-24 apart. This draw lies slightly more than half that step below
    // 1 and rounds down, while the next larger one rounds up to 1. Random floats can therefore
    // equal their upper bound.
    EXPECT_EQ(DrawToFloat(0xFFFFFF7F), 0.99999994f);
    EXPECT_EQ(DrawToFloat(0xFFFFFF80), 1.0f);
    EXPECT_EQ(DrawToFloat(0xFFFFFFFF), 1.0f);
    EXPECT_EQ(DrawToDouble(0), 0.0);
    EXPECT_EQ(DrawToDouble(0xFFFFFFFF), 1.0);
}

TEST(RNGTwister, EveryConversionDrawsOnce)
{
    RNGTwister rng, twin;
    rng.Seed(7);
    twin.Seed(7);
    // With equal bounds there is nothing to choose, so no draw is used and the twin stays in step.
    EXPECT_EQ(rng.RandomRange(0, 0), 0);
    EXPECT_EQ(rng.RandomRange(-4, -4), -4);
    EXPECT_EQ(rng.GetDrawCount(), 0u);
    // The full range has 2^32 values, which does not fit in 32 bits, so the draw is taken as it is
    // instead of by remainder.
    EXPECT_EQ(rng.RandomRange(INT_MIN, INT_MAX), static_cast<int>(twin.NextUInt32()));
    // Both bounds are included: 19 - 10 + 1 = 10 possible values.
    EXPECT_EQ(rng.RandomRange(10, 19), 10 + static_cast<int>(twin.NextUInt32() % 10));
    EXPECT_EQ(rng.NextFloat(), DrawToFloat(twin.NextUInt32()));
    EXPECT_EQ(rng.NextDouble(), DrawToDouble(twin.NextUInt32()));
    // The scaling is done in double and narrowed once at the end; float arithmetic throughout
    // could differ in the last bit.
    EXPECT_EQ(rng.RandomFloat(2.0f, 4.0f), static_cast<float>(2.0 + 2.0 * DrawToFloat(twin.NextUInt32())));
    // Reversed bounds are accepted and run downward from the first.
    EXPECT_EQ(rng.RandomDouble(4.0, 2.0), 4.0 - 2.0 * DrawToDouble(twin.NextUInt32()));
    EXPECT_EQ(rng.GetDrawCount(), 6u);
    rng.Discard(5);
    EXPECT_EQ(rng.GetDrawCount(), 11u);
    rng.Discard(0);
    EXPECT_EQ(rng.GetDrawCount(), 11u);

    bool seen[11] = {};
    for (int i = 0; i < 2000; ++i) {
        const int value = rng.RandomRange(-5, 5);
        ASSERT_GE(value, -5);
        ASSERT_LE(value, 5);
        seen[value + 5] = true;
    }
    // All eleven values from -5 to 5 must turn up, both ends included.
    EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 11);
    for (int i = 0; i < 2000; ++i) {
        const float value = rng.RandomFloat(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(ShuffleArray, DrawsOncePerElementAndPass)
{
    int items[6] = {0, 1, 2, 3, 4, 5};
    struct Case {
        std::int32_t count;
        int passes;
        std::uint32_t draws;
    };
    // Draws are elements times passes, so 6 and 2 give 12. A single element gives 0, in line with
    // RandomRange(0, 0) drawing nothing.
    const Case cases[] = {{6, 2, 12}, {6, 1, 6}, {2, 2, 4}, {1, 2, 0}, {0, 3, 0}, {6, 0, 0}, {6, -1, 0}};
    for (const Case& c : cases) {
        MemPodPool<int*> array;
        for (std::int32_t i = 0; i < c.count; ++i)
            array.PushBack(&items[i]);
        RNGTwister rng;
        rng.Seed(11);
        ShuffleArray(rng, array, c.passes);
        EXPECT_EQ(rng.GetDrawCount(), c.draws) << c.count << " elements, " << c.passes << " passes";
        std::vector<int*> sorted(array.data, array.data + array.count);
        // The pointers all lie in one array, so sorting them restores index order and shows that
        // none was lost or doubled.
        std::sort(sorted.begin(), sorted.end());
        for (std::int32_t i = 0; i < c.count; ++i)
            EXPECT_EQ(sorted[static_cast<std::size_t>(i)], &items[i]);
    }

    // The swaps follow the draws: element i with element RandomRange(0, n - 1).
    MemPodPool<int*> array;
    for (int& item : items)
        array.PushBack(&item);
    RNGTwister rng, twin;
    rng.Seed(3);
    twin.Seed(3);
    std::vector<int*> expected(array.data, array.data + 6);
    // The partner comes from the whole array at each step, not just from the part still ahead, and
    // may be the element itself.
    for (std::size_t i = 0; i < 6; ++i)
        std::swap(expected[i], expected[static_cast<std::size_t>(twin.RandomRange(0, 5))]);
    ShuffleArray(rng, array, 1);
    EXPECT_EQ(std::vector<int*>(array.data, array.data + 6), expected);
}

} // namespace
