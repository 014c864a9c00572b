// What the battles' effects show that their owners drive: the way their moving things
// travel, how their pictures fade, and how the enchantress's appearances shake and zoom
// the view. Each row gives the range its reading must fall in.
#include "Game/battles/enchantressappearances.h"
#include "Game/battles/orbsymbol.h"
#include "Game/battles/portal.h"
#include "Game/battles/support/screenview.h"
#include "Game/core/voices.h"
#include "Game/effects/support/particletravel.h"
#include "Game/gameui/menusystem.h"
#include "Game/setpieces/support/setpiecefixture.h"
#include "Strevan/Common/mathutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace {

// Leaves one side of a row's range open. A reading that is not a number still fails, since it
// compares false with every bound.
constexpr float endless = std::numeric_limits<float>::infinity();

// One timed check: reach brings an effect to the moment in question, then reading measures it and
// may run further frames to do so. Both bounds are inclusive.
struct BattleDrawingRow {
    const char* what;
    std::function<void()> reach;
    std::function<float()> reading;
    float low, high;
};

// Holds one of each effect and drives it frame by frame, setting its state directly or waiting for
// it. The rows of a test share these objects, so every reach begins by setting its effect up
// again.
class BattleDrawingTest : public SetPieceFixture {
protected:
    OrbSymbol orb;
    Portal portal;
    EnchantressHut hut;
    EnchantressCottage cottage;

    BattleDrawingTest()
    {
        for (const char* name : {"lightningorb128", "star6", "flare7", "null", "snow", "star5", "hint_slash",
                                 "lampglow", "nav.enchantress", "enchantress_bust", "nav.lightmap", "nav.portal",
                                 "nav.portal_empty", "nav.portal0", "nav.portal1", "nav.portal2"})
            AddGrid(name, 64, 64);
        AddSound("sfx.enchantresshut", 1);
        VoiceSet lines;
        lines.name.Assign(u"VO_Enchantress_Cottage");
        for (const char16_t* line : {u"vo.first", u"vo.second"})
            lines.lines.AddCopy(WideString(line));
        Voices::Instance()->sets.AddCopy(lines);
        LoadWithFlags("", {"HutEnchantressVanish", "LairPortalOpen", "EchantressRooftopEscape",
                           "CottageEnchantressShown", "CottageEnchantressVanish", "CottageGardenOpen"});
        // Puts the view back to plain, so that the shake and zoom of successive frames do not pile
        // up.
        driver.input = [&] { shader.SetScreenTransform(0, 0, 1, 1); }; // as the frame loop does
    }

    void Run(IEffect& effect, float seconds)
    {
        // Rounds to the nearest whole frame: at 60 frames a second 0.1 s is 6 frames, where
        // cutting off a float quotient just under 6 would give 5.
        for (long i = std::lround(seconds / frameSeconds); i > 0; --i)
            Step(effect);
    }

    // An orb shown for a while, then hit; its first frame after the hit run.
    void HitOrb()
    {
        orb.Setup();
        orb.position.Set(640, 300, 0);
        orb.sizeFactor = 40;
        orb.state = OrbSymbol::stateStarting;
        orb.emitter.SetGroupAlpha(0, 1);
        Run(orb, 0.5f);
        // The hit is staged by setting the state and restarting its timer by hand, after half a
        // second (30 frames) of the orb being shown.
        orb.state = OrbSymbol::stateBursting;
        orb.timer = 0;
        Step(orb);
    }

    // Frames of the appearance until it has been in the state for the seconds; fails past 30 s.
    template <class Appearance> void Reach(Appearance& appearance, std::int32_t wanted, float seconds)
    {
        // The timer is a sum of frame times and can end a hair under the wanted value, hence the
        // small tolerance. The 1800 frames are the 30 s limit at 60 a second; it also ends the
        // wait if the state has already gone by.
        for (int i = 0; i < 1800 && (appearance.state != wanted || appearance.timer < seconds - 1e-4f); ++i)
            Step(appearance);
        // A failed assertion leaves only this function, so Check has to ask for fatal failures
        // itself.
        ASSERT_EQ(appearance.state, wanted);
        ASSERT_GE(appearance.timer, seconds - 1e-4f);
    }
    void CallHer()
    {
        cottage.Setup(nullptr);
        // The cottage runs a frame before the flag goes up. The hut needs no such call: its rows
        // go straight from Setup to waiting.
        Step(cottage);
        SetFlag(u"CottageEnchantressShown");
    }

    // The farthest the screen's middle is drawn from its place over the time: the
    // appearances zoom about the middle, so only a shake moves it.
    template <class Appearance> float Sway(Appearance& appearance, float seconds)
    {
        const Vector3 middle{640, 384, 0};
        float most = 0;
        for (long i = std::lround(seconds / frameSeconds); i > 0; --i) {
            Step(appearance);
            const Vector3 drawn = DisplayPoint(shader, middle);
            // Keeps the largest distance, not the last, because a shaking view may pass near its
            // place on any single frame.
            most = std::max(most, std::hypot(drawn.x - middle.x, drawn.y - middle.y));
        }
        return most;
    }
    // The horizontal scale of the view, 1 when it is plain.
    float Zoom() { return shader.GetTransform(2).m11; }

    // The screen angle (counter-clockwise, y up) of the portal's first spoke.
    float SpokeAngle() const
    {
        const PortalItem& item = portal.items[0];
        const Vector3 d = item.points[PortalItem::pointCount - 1].position - item.points[0].position;
        // Screen y runs down, so it is negated to make a counter-clockwise turn a growing angle.
        return std::atan2(-d.y, d.x);
    }

    void Check(const BattleDrawingRow* rows, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const BattleDrawingRow& row = rows[i];
            SCOPED_TRACE(row.what);
            state.Reset();
            row.reach();
            // Without this a row whose moment was never reached would still be measured, at the
            // wrong time.
            if (HasFatalFailure())
                return;
            // Called once and kept, because many readings run frames and a second call would
            // measure a later stretch.
            const float reading = row.reading();
            EXPECT_GE(reading, row.low);
            EXPECT_LE(reading, row.high);
        }
    }
};

// The mean travel of a group's particles over the time: x across, y down the screen, z
// away from the viewer; the fan's turn in radians.
TEST_F(BattleDrawingTest, MovingThingsTravelTheirWay)
{
    // Two seconds into the speech, so that particles are already under way when their travel is
    // measured.
    const auto hutSpeaks = [&] {
        hut.Setup(nullptr);
        Reach(hut, EnchantressHut::stateSpeaking, 2);
    };
    const auto cottageSpeaks = [&] {
        CallHer();
        Reach(cottage, EnchantressCottage::stateSpeaking, 2);
    };
    // Signs carry the direction: negative z is towards the viewer, positive y is down the screen.
    // The bounds of 1 demand clear movement without fixing a speed.
    const BattleDrawingRow rows[] = {
        {"a hit orb's sparks burst at the viewer", [&] { HitOrb(); },
         [&] { return ParticleTravel(orb.emitter, 1, [&] { Run(orb, 0.1f); }).z; }, -endless, -1},
        {"then fall",
         [&] {
             HitOrb();
             Run(orb, 0.8f);
         },
         [&] { return ParticleTravel(orb.emitter, 1, [&] { Run(orb, 0.3f); }).y; }, 1, endless},
        {"the hut's sparks drift towards the viewer", hutSpeaks,
         [&] { return ParticleTravel(hut.emitter, EnchantressHut::starGroup, [&] { Run(hut, 1); }).z; }, -endless, -1},
        {"the cottage's sparks drift towards the viewer", cottageSpeaks,
         [&] { return ParticleTravel(cottage.emitter, EnchantressCottage::starGroup, [&] { Run(cottage, 1); }).z; },
         -endless, -1},
        {"the portal's fan turns counter-clockwise a two-hundredth of a half turn a second",
         [&] {
             portal.Setup(true);
             portal.Open(false);
             Step(portal);
         },
         [&] {
             // A two-hundredth of a half turn is 0.005 pi a second, so ten seconds give 0.05 pi,
             // about 0.157 radians. So small a turn is measured as a plain difference of two
             // angles.
             const float from = SpokeAngle();
             Run(portal, 10);
             return SpokeAngle() - from;
         },
         0.05f * pi - 0.002f, 0.05f * pi + 0.002f},
    };
    Check(rows, std::size(rows));
}

// The alpha of a picture or a particle group at its time.
TEST_F(BattleDrawingTest, PicturesFadeOnTheirTimes)
{
    // The alpha is read when the row calls this, after its reach has run, not when the row is
    // built.
    const auto hutGlow = [&] { return hut.emitter.GetGroupAlpha(EnchantressHut::snowGroup); };
    const auto cottageGlow = [&] { return cottage.emitter.GetGroupAlpha(EnchantressCottage::snowGroup); };
    const BattleDrawingRow rows[] = {
        {"a hit orb's glow is half out after 0.05 s",
         [&] {
             HitOrb();
             // HitOrb has already run one frame after the hit, so one is taken off: 3 - 1 = 2 more
             // frames make 0.05 s.
             Run(orb, 0.05f - frameSeconds);
         },
         [&] { return orb.emitter.GetGroupAlpha(0); }, 0.45f, 0.55f},
        {"the hut's glow half in 0.1 s into her speech",
         [&] {
             hut.Setup(nullptr);
             Reach(hut, EnchantressHut::stateSpeaking, 0.1f);
         },
         hutGlow, 0.45f, 0.55f},
        {"and half out 0.1 s before its end",
         [&] {
             hut.Setup(nullptr);
             // The hut's speech lasts 9 s, so 8.9 is the 0.1 s before its end.
             Reach(hut, EnchantressHut::stateSpeaking, 8.9f);
         },
         hutGlow, 0.45f, 0.55f},
        {"the cottage's glow half in 0.15 s into her speech",
         [&] {
             CallHer();
             Reach(cottage, EnchantressCottage::stateSpeaking, 0.15f);
         },
         cottageGlow, 0.45f, 0.55f},
        {"and half out 0.1 s before its end",
         [&] {
             CallHer();
             // The cottage's speech is longer, 12 s, which puts the same point at 11.9.
             Reach(cottage, EnchantressCottage::stateSpeaking, 11.9f);
         },
         cottageGlow, 0.45f, 0.55f},
    };
    Check(rows, std::size(rows));
}

// How far the shake moves the screen's middle over a run of frames, and the zoom.
TEST_F(BattleDrawingTest, TheAppearancesShakeAndZoomOnTheirTimes)
{
    const auto hutAt = [&](std::int32_t wanted, float seconds) {
        // The state and time are copied because they are parameters of the outer lambda, gone by
        // the time Check calls this one.
        return [&, wanted, seconds] {
            hut.Setup(nullptr);
            Reach(hut, wanted, seconds);
        };
    };
    const auto cottageAt = [&](std::int32_t wanted, float seconds) {
        return [&, wanted, seconds] {
            CallHer();
            Reach(cottage, wanted, seconds);
        };
    };
    // Each window stays inside one phase. The hut's still stretch runs from 1 s to 7 s, its shake
    // from 8.3 s to 8.9 s of the 9 s speech, and the cottage's from 11.3 s to 11.9 s of 12. The
    // still rows allow a twentieth of a pixel for rounding in the zoom, while a shake must reach
    // 3. The zooms are read at half the speech: 4.5 s and 6 s.
    const BattleDrawingRow rows[] = {
        {"the hut is still while she speaks", hutAt(EnchantressHut::stateSpeaking, 1), [&] { return Sway(hut, 6); },
         0, 0.05f},
        {"and shakes as her speech ends", hutAt(EnchantressHut::stateSpeaking, 8.3f),
         [&] { return Sway(hut, 0.6f); }, 3, endless},
        {"still while she recedes", hutAt(EnchantressHut::stateReceding, 0.1f), [&] { return Sway(hut, 2.8f); }, 0,
         0.05f},
        {"and shakes as her portal greys", hutAt(EnchantressHut::stateSettling, 0),
         [&] { return Sway(hut, 0.5f); }, 3, endless},
        {"plain once it is grey", hutAt(EnchantressHut::stateGreyPortal, 0), [&] { return Sway(hut, 1); }, 0, 0.01f},
        {"the hut's view zooms in on her by 1.6 halfway through her speech",
         hutAt(EnchantressHut::stateSpeaking, 4.5f), [&] { return Zoom(); }, 1.59f, 1.61f},
        {"and out in 0.4 s as she recedes", hutAt(EnchantressHut::stateReceding, 0.4f), [&] { return Zoom(); },
         0.999f, 1.001f},
        {"the cottage shakes as she goes", cottageAt(EnchantressCottage::stateSpeaking, 11.3f),
         [&] { return Sway(cottage, 0.6f); }, 3, endless},
        {"and as her portal closes", cottageAt(EnchantressCottage::statePortalCloses, 0),
         [&] { return Sway(cottage, 0.5f); }, 3, endless},
        {"the cottage's view zooms in on her by 1.72 halfway through her speech",
         cottageAt(EnchantressCottage::stateSpeaking, 6), [&] { return Zoom(); }, 1.71f, 1.73f},
    };
    Check(rows, std::size(rows));
}

} // namespace
