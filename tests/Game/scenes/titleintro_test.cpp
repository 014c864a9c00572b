/*
 * Drives the title flight frame by frame and checks what it leaves behind: decoded keys, phase,
 * camera, logo fade, snow, layer order and draws. Tests put a synthetic "title.cinematic" in the
 * loader, call Setup, then let the driver run frames, and Setup has to come after the file because
 * it is what reads the keys. Setup(true) plays the flight from its start, with one update to arm
 * it before time counts; Setup(false) shows the flight's end on the next update. Expected cameras
 * come from the intro's own MakeCamera, so these tests settle which key is shown, not the camera
 * arithmetic.
 */
#include "Game/scenes/titleintro.h"

#include "Game/effects/support/effectdriver.h"
#include "Game/effects/support/effectfixture.h"
#include "Strevan/Resources/rawresource.h"
#include "support/allocationhook.h"
#include "support/drawcourse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Three keys; the last rests off the origin so that landing on it shows.
const std::vector<float> threeKeys = {
    300, -900, -3000, 0.2f, -0.15f, 0.05f, 0, 0, 520,  //
    -200, -300, -1400, 0.08f, 0.08f, -0.02f, 0, 0, 580, //
    10, 20, 30, 0.01f, 0.02f, 0.03f, 0, 0, 700,         //
};

// Holds one intro and a driver on the fixture's shader. The constructor registers pictures but no
// cinematic, so a test that wants a flight has to add the file itself before Setup. The picture
// sizes matter: the resting view test computes with panels of 1280 x 512.
class TitleIntroTest : public EffectFixture {
protected:
    TitleIntro intro;
    EffectDriver driver{shader};

    TitleIntroTest()
    {
        AddGrid("title.panel0", 1280, 512);
        AddGrid("title.panel1", 1280, 512);
        AddGrid("title.panel2", 1792, 960);
        AddGrid("title.logo", 256, 300);
        AddGrid("snow", 32, 32);
        AddGrid("snowflakes", 256, 256);
        AddGrid("lightbeam", 64, 256);
    }

    void RemoveCinematic() { Loader().Release(Loader().Find("title.cinematic")); }

    // "title.cinematic" holding the floats, little-endian, then extra bytes of 0xFF.
    void AddCinematic(const std::vector<float>& floats, int extra = 0)
    {
        // Tests call this in loops, so the file of the previous case has to leave the loader
        // before another of the same name goes in.
        RemoveCinematic();
        std::vector<std::uint8_t> bytes;
        // Shifting the bit pattern writes the low byte first whatever the byte order of the
        // machine running the test: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
        for (float value : floats)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(value) >> shift));
        // Four of these filler bytes would read as a NaN, so a trailing fragment wrongly taken for
        // data could not pass as a plausible value.
        bytes.insert(bytes.end(), static_cast<std::size_t>(extra), 0xFF);
        // The bytes are filled in before the loader gets the resource. From then on this fixture
        // reaches it only by name and does not delete it.
        auto* file = new RawResource("title.cinematic", static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), file->Data());
        Loader().AddResource(file);
    }

    // Flakes that have been started at least once.
    int StartedFlakes() const
    {
        // Counts by lifetime rather than by age, because a flake that was never started ages too
        // but keeps a lifetime of 0.
        int started = 0;
        for (std::int32_t i = 0; i < intro.flakes.count; ++i)
            started += intro.flakes[i].lifetime > 0;
        return started;
    }

    void ExpectCameraOn(const std::vector<float>& key)
    {
        // The nine floats go in the order they have in the file: position, angles, the two unused
        // ones, focal length.
        const Camera expected = TitleIntro::MakeCamera(CameraKey{key[0], key[1], key[2], key[3], key[4], key[5],
                                                                 key[6], key[7], key[8]});
        // The translation entries get the loosest tolerance; of the rotation, one entry from each
        // row is sampled.
        EXPECT_NEAR(intro.camera.view.m41, expected.view.m41, 1e-2f);
        EXPECT_NEAR(intro.camera.view.m42, expected.view.m42, 1e-2f);
        EXPECT_NEAR(intro.camera.view.m43, expected.view.m43, 1e-2f);
        EXPECT_NEAR(intro.camera.view.m11, expected.view.m11, 1e-4f);
        EXPECT_NEAR(intro.camera.view.m23, expected.view.m23, 1e-4f);
        EXPECT_NEAR(intro.camera.view.m31, expected.view.m31, 1e-4f);
        EXPECT_NEAR(intro.camera.focalLength, expected.focalLength, 1e-3f);
    }
};

// A record is nine floats, 36 bytes, and a remainder is ignored: 36 + 4 bytes give one key, 72
// give two, 35 give none.
TEST_F(TitleIntroTest, KeysAreWholeRecordsOfTheFileDecodedLittleEndian)
{
    struct Case {
        const char* what;
        std::vector<float> floats;
        int extra;
        std::int32_t keys;
    };
    const Case cases[] = {
        {"a record and four bytes more", std::vector<float>(threeKeys.begin(), threeKeys.begin() + 9), 4, 1},
        {"two records", std::vector<float>(threeKeys.begin(), threeKeys.begin() + 18), 0, 2},
        {"short of one record", {}, 35, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddCinematic(c.floats, c.extra);
        intro.Setup(true);
        // An assertion, since the loop below indexes the keys by this count.
        ASSERT_EQ(intro.keys.count, c.keys);
        for (std::int32_t k = 0; k < c.keys; ++k) {
            const CameraKey& key = intro.keys[k];
            // The unused floats are compared as well, and exactly: decoding only moves bits, so
            // nothing may be rounded.
            const float read[] = {key.px, key.py, key.pz, key.ax, key.ay, key.az, key.unused0, key.unused1, key.focalLength};
            for (int j = 0; j < 9; ++j)
                EXPECT_EQ(read[j], c.floats[static_cast<std::size_t>(9 * k + j)]) << "key " << k << " field " << j;
        }
    }
}

// A file with a key that makes no camera is read as no file: the flight is skipped.
TEST_F(TitleIntroTest, AFileWithAKeyThatMakesNoCameraIsNotFlown)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        std::vector<float> lastKey;
        bool flown;
    };
    // The limits themselves are allowed: positions and angles up to 1e6 either way, focal lengths
    // from 1 to 1e6. The first case also carries a NaN and an infinity in the two unused floats,
    // which must not cost the file its flight.
    const Case cases[] = {
        {"at the limits", {1e6f, -1e6f, 1e6f, -1e6f, 1e6f, -1e6f, nan, inf, 1}, true},
        {"widest lens", {0, 0, 0, 0, 0, 0, 0, 0, 1e6f}, true},
        {"position not a number", {nan, 0, 0, 0, 0, 0, 0, 0, 640}, false},
        {"angle infinite", {0, 0, 0, 0, inf, 0, 0, 0, 640}, false},
        {"position past the limit", {0, 0, 1.1e6f, 0, 0, 0, 0, 0, 640}, false},
        {"angle past the limit", {0, 0, 0, 0, 0, -1.1e6f, 0, 0, 640}, false},
        {"focal length below a pixel", {0, 0, 0, 0, 0, 0, 0, 0, 0.9f}, false},
        {"focal length zero", {0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"focal length past the limit", {0, 0, 0, 0, 0, 0, 0, 0, 1.1e6f}, false},
        {"focal length not a number", {0, 0, 0, 0, 0, 0, 0, 0, nan}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two good keys precede the one under test, so a rejected file shows as 0 keys; merely
        // dropping the bad key would leave 2.
        std::vector<float> floats(threeKeys.begin(), threeKeys.begin() + 18);
        floats.insert(floats.end(), c.lastKey.begin(), c.lastKey.end());
        AddCinematic(floats);
        intro.Setup(true);
        EXPECT_EQ(intro.keys.count, c.flown ? 3 : 0);
        // Two frames are needed to tell the outcomes apart: with keys the first arms the flight
        // and the second is under way, while without keys the flight is already over.
        driver.Frame({&intro});
        driver.Frame({&intro});
        EXPECT_EQ(intro.phase, c.flown ? TitleIntro::phaseFlying : TitleIntro::phaseDone);
    }
}

// The second Setup comes with no Stop between, so whatever it failed to clear would pile up: 6
// keys instead of 3, or 4 panels instead of 2.
TEST_F(TitleIntroTest, EnteringAgainReadsTheKeysAfresh)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    intro.Setup(false);
    EXPECT_EQ(intro.keys.count, 3);
    EXPECT_EQ(intro.panels.count, 2);
    EXPECT_EQ(intro.flakes.count, TitleIntro::flakeCount);
}

TEST_F(TitleIntroTest, FromTheIntroTheFlightTakesEightSecondsAndLandsOnTheLastKey)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    int frames = 0;
    // The frame limit ends the loop if the flight never does; the count then misses 481 and the
    // test fails instead of hanging.
    while (intro.phase != TitleIntro::phaseDone && frames < 1000) {
        driver.Frame({&intro});
        ++frames;
        if (frames == 2) {
            EXPECT_EQ(intro.phase, TitleIntro::phaseFlying);
        }
    }
    // The first update arms the flight; 480 frames of 1/60 s fly it.
    EXPECT_NEAR(frames, 481, 1);
    ExpectCameraOn(std::vector<float>(threeKeys.end() - 9, threeKeys.end()));
    EXPECT_FLOAT_EQ(intro.backdrop.scaleX, 0.8f);
    EXPECT_FLOAT_EQ(intro.logo.GetFade(), 1);
}

// The same end state as after the full flight, reached in one frame instead of about 481.
TEST_F(TitleIntroTest, FromElsewhereOneUpdateShowsTheEndOfTheFlight)
{
    AddCinematic(threeKeys);
    intro.Setup(false);
    driver.Frame({&intro});
    EXPECT_EQ(intro.phase, TitleIntro::phaseDone);
    ExpectCameraOn(std::vector<float>(threeKeys.end() - 9, threeKeys.end()));
    EXPECT_FLOAT_EQ(intro.backdrop.scaleX, 0.8f);
    EXPECT_FLOAT_EQ(intro.backdrop.scaleY, 0.8f);
    EXPECT_FLOAT_EQ(intro.logo.GetFade(), 1);
}

TEST_F(TitleIntroTest, WithoutKeysTheFirstUpdateEndsTheFlightOnTheRestingView)
{
    struct Case {
        const char* what;
        bool file;
        int bytes;
    };
    for (const Case& c : {Case{"no file", false, 0}, Case{"a file too short for a key", true, 35}}) {
        SCOPED_TRACE(c.what);
        // Clears the file left by the previous case, so that "no file" really runs without one.
        RemoveCinematic();
        if (c.file)
            AddCinematic({}, c.bytes);
        intro.Setup(true);
        // With the camera spoiled after Setup, the check below passes only if the update itself
        // writes the resting view: at the origin, unturned, focal length 640.
        intro.camera.view.m43 = 99; // anything but the resting view
        driver.Frame({&intro});
        EXPECT_EQ(intro.phase, TitleIntro::phaseDone);
        ExpectCameraOn({0, 0, 0, 0, 0, 0, 0, 0, 640});
        EXPECT_FLOAT_EQ(intro.logoProgress, 1);
        EXPECT_FLOAT_EQ(intro.logo.GetFade(), 1);
    }
}

TEST_F(TitleIntroTest, AtTheRestingViewPanelsAndLogoShowAtTheirPictureSize)
{
    // Two keys, the last being the resting view. Setup(false) goes straight to it, so the first
    // key must leave no trace in the result.
    AddCinematic({0, 0, -2000, 0.1f, 0.2f, 0.3f, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, 640});
    intro.Setup(false);
    driver.Frame({&intro});
    // (x, y, z) in the camera's space is drawn at (640 + x f / z, 384 + y f / z).
    const auto onScreen = [](float x, float y, float z) { return std::pair{640 + x * 640 / z, 384 + y * 640 / z}; };
    // The panels overlap: panel 0 covers 0 to 512 down the screen and panel 1 covers 256 to 768,
    // twice the 384 of the screen's centre.
    const struct {
        std::int32_t panel;
        float left, top;
    } cases[] = {{0, 0, 0}, {1, 0, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        const Sprite& sprite = intro.panels[c.panel].sprite;
        // Perspective shrinks a sprite by f / z, which its own scale has to undo: at a depth of
        // 1280, for example, a scale of 2 gives 2 * 640 / 1280 = 1, one picture pixel per screen
        // pixel.
        const float drawnScale = sprite.scaleX * 640 / sprite.z;
        EXPECT_NEAR(drawnScale, 1, 1e-5f);
        const auto [centreX, centreY] = onScreen(sprite.x, sprite.y, sprite.z);
        // A sprite's position is its centre, so half the drawn size is taken off to reach the left
        // and top edges. Panel 0 is thus centred at (640, 256) and panel 1 at (640, 512).
        EXPECT_NEAR(centreX - 1280 * drawnScale / 2, c.left, 1e-2f);
        EXPECT_NEAR(centreY - 512 * drawnScale / 2, c.top, 1e-2f);
    }
    const auto [logoX, logoY] = onScreen(intro.logo.position.x, intro.logo.position.y, intro.logo.position.z);
    EXPECT_NEAR(logoX, 157, 1e-2f);
    EXPECT_NEAR(logoY, 74, 1e-2f);
    EXPECT_NEAR(intro.logo.zoom * 640 / intro.logo.position.z, 1, 1e-5f);
}

TEST_F(TitleIntroTest, TheLogoFadesInFromTwoToEightSecondsOfTheFlight)
{
    AddCinematic(threeKeys);
    // At 5 s the six-second fade is halfway in time but stands at 0.4375, so it is not linear. The
    // case at 12 s checks that time past the flight's end does not push the fade beyond 1.
    const struct {
        float seconds;
        float fade;
    } cases[] = {{1, 0}, {2, 0}, {5, 0.4375f}, {8, 1}, {12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        intro.Setup(true);
        driver.Frame({&intro}); // starts the flight at 0
        // One long frame covers the whole time, so the fade has to follow from elapsed time and
        // not from the number of updates.
        driver.Frame({&intro}, {}, c.seconds);
        EXPECT_NEAR(intro.logo.GetFade(), c.fade, 1e-6f);
    }
}

TEST_F(TitleIntroTest, FlakesStartFourASecondIntoTheFirstFreeOnes)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    // The pre-run: 143 steps of 0.035 s, so a flake never started has aged by their sum.
    float preRun = 0;
    // Summed step by step, as the flakes age, because repeated float additions round differently
    // from one multiplication.
    for (int i = 0; i < 143; ++i)
        preRun += 0.035f;
    // 143 * 0.035 s is 5.005 s, which at four a second starts 20 flakes.
    EXPECT_EQ(StartedFlakes(), 20);
    EXPECT_FLOAT_EQ(intro.flakes[TitleIntro::flakeCount - 1].age, preRun);

    // Drops the fraction left over from the pre-run, so that 2 s start exactly 8 flakes.
    intro.spawnAccumulator = 0;
    const int before = StartedFlakes();
    intro.StepSnow(2.0f);
    EXPECT_EQ(StartedFlakes(), before + 8);

    // Busy flakes are never taken: only the first free one starts.
    for (std::int32_t i = 0; i < intro.flakes.count; ++i) {
        // An age of 0 against a lifetime of 100 keeps a flake busy through all the steps below,
        // which add up to 10.25 s.
        intro.flakes[i].age = 0;
        intro.flakes[i].lifetime = 100;
    }
    intro.flakes[7].lifetime = 0;
    intro.flakes[9].lifetime = 0;
    intro.spawnAccumulator = 0;
    // A quarter of a second is due exactly one flake. Both 7 and 9 are free, and the lower index
    // must win.
    intro.StepSnow(0.25f);
    EXPECT_FLOAT_EQ(intro.flakes[7].lifetime, 6);
    EXPECT_FLOAT_EQ(intro.flakes[9].lifetime, 0);
    // With 9 busy again, only flake 7 can come free during the next 10 s. About forty starts fall
    // due in that time, and none may overwrite a busy flake.
    intro.flakes[9].lifetime = 100;
    intro.StepSnow(10);
    for (std::int32_t i = 0; i < intro.flakes.count; ++i)
        if (i != 7) {
            ASSERT_FLOAT_EQ(intro.flakes[i].lifetime, 100) << "flake " << i;
        }
}

TEST_F(TitleIntroTest, AStartedFlakeHeadsStraightAwayToBehindTheFarPanel)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    // Read after Setup, which is what creates the panels.
    const float farZ = intro.panels[0].z + 1000;
    for (std::int32_t i = 0; i < intro.flakes.count; ++i) {
        const TitleFlake& flake = intro.flakes[i];
        if (flake.lifetime == 0)
            continue;
        EXPECT_EQ(flake.velocity.x, 0);
        const float start = 30 - 500; // the last key's z, less 500
        // Distance over speed gives the seconds to the far plane, so the speed is checked against
        // the distance: over 8000 units, 4 to 8 s would mean 2000 to 1000 units a second.
        const float travel = (farZ - start) / flake.velocity.z;
        EXPECT_GE(travel, 4 - 1e-3f);
        EXPECT_LE(travel, 8 + 1e-3f);
        EXPECT_GE(flake.flutterAmplitude, 200 - 1e-2f);
        EXPECT_LE(flake.flutterAmplitude, 1200 + 1e-2f);
    }
}

TEST_F(TitleIntroTest, TheSameSeedMakesTheSameFlakes)
{
    AddCinematic(threeKeys);
    TitleIntro other;
    // Setup draws from the shared generator and moves it on, so it is seeded again before each of
    // the two. The flakes compared have been through the pre-run, which therefore has to repeat
    // exactly too.
    globalRng.Seed(77);
    intro.Setup(true);
    globalRng.Seed(77);
    other.Setup(true);
    for (std::int32_t i = 0; i < TitleIntro::flakeCount; ++i) {
        const TitleFlake& a = intro.flakes[i];
        const TitleFlake& b = other.flakes[i];
        ASSERT_EQ(a.position.x, b.position.x) << i;
        ASSERT_EQ(a.position.z, b.position.z) << i;
        ASSERT_EQ(a.velocity.z, b.velocity.z) << i;
        ASSERT_EQ(a.flutterPhase, b.flutterPhase) << i;
        ASSERT_EQ(a.colour, b.colour) << i;
        ASSERT_EQ(a.age, b.age) << i;
    }
}

TEST_F(TitleIntroTest, LayersDrawFarToNearAndTheRunAllocatesNothing)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    driver.Run(intro, 3);
    std::vector<RenderLayer*> order;
    // Walks the layer list from its head until the index -1. The order found is the back panel,
    // all the flakes, the logo, the beam and the front panel: flakeCount + 4 layers.
    for (std::int32_t i = intro.layers.layers.head; i != -1; i = intro.layers.layers.node(i).next)
        order.push_back(intro.layers.layers.node(i).value);
    ASSERT_EQ(order.size(), 4u + TitleIntro::flakeCount);
    EXPECT_EQ(order.front(), &intro.panels[0].sprite);
    // The flakes fill places 1 to flakeCount, and the first and last of them stand for the rest.
    EXPECT_EQ(order[1]->GetDepth(), -6000);
    EXPECT_EQ(order[TitleIntro::flakeCount]->GetDepth(), -6000);
    EXPECT_EQ(order[TitleIntro::flakeCount + 1], &intro.logo);
    EXPECT_EQ(order[TitleIntro::flakeCount + 2], &intro.beam);
    EXPECT_EQ(order.back(), &intro.panels[1].sprite);

    // The title snow is an effect of its own that grows as it goes.
    intro.snow.Stop();
    // The hook starts after Setup and three frames, so what those allocate is not counted. The 480
    // frames that follow carry the flight past its end, which puts the change of phase under the
    // check too.
    ScopedAllocationHook hook;
    driver.Run(intro, 480);
    EXPECT_EQ(hook.Calls(), 0);
}

TEST_F(TitleIntroTest, StopDropsThePanelsAndNothingIsDrawnUntilSetUpAgain)
{
    AddCinematic(threeKeys);
    intro.Setup(true);
    driver.Run(intro, 2);
    intro.Stop();
    EXPECT_FALSE(intro.IsActive());
    EXPECT_EQ(intro.panels.count, 0);
    // The stopped intro is still handed to the driver, so the empty list shows that the intro
    // itself holds back its draws.
    driver.Frame({&intro});
    EXPECT_TRUE(driver.draws.empty());
    intro.Setup(false);
    driver.Frame({&intro});
    EXPECT_EQ(intro.phase, TitleIntro::phaseDone);
    EXPECT_FALSE(driver.draws.empty());
}

// The flight from the intro: armed by the first update, the camera flying the keys for
// 8 s while the backdrop zooms out from 1.25 to 0.8, the logo fading in from 2 s to 8 s,
// flakes drifting off into the distance, the beam and the title snow; then resting on the
// last key. Then the title entered from elsewhere: the end of the flight at once.
TEST_F(TitleIntroTest, DrawsItsCourse)
{
    AddCinematic(threeKeys);
    DrawCourse course(shader, "Game/scenes/records/titleintro.draws", "TitleIntro", 0.5f);
    driver.course = &course;
    intro.Setup(true);
    course.Note("set up from the intro");
    // Remembered from frame to frame so that a change of phase is noted once, in the frame where
    // it happens.
    std::int32_t phase = intro.phase;
    // Ten seconds: about 481 frames of flight, then some two seconds at rest.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        driver.Frame({&intro});
        if (intro.phase != phase)
            course.Note(intro.phase == TitleIntro::phaseFlying ? "flying" : "the flight is over");
        phase = intro.phase;
    }
    EXPECT_EQ(intro.phase, TitleIntro::phaseDone);
    intro.Setup(false);
    course.Note("set up from elsewhere");
    for (int frame = 0; frame < 30; ++frame)
        driver.Frame({&intro});
    course.Check();
}

} // namespace
