// The built-in location table: what each location places, in which order, through
// which manager, at which depth and with which position and settings.
#include "Game/sceneambient/sceneambientfixture.h"
#include "support/narrowtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// NaN compares unequal to everything, itself included, so Near has to ask isnan for it. It works
// as a wildcard on the row's side; when a reading from a placed effect is NaN, the row has to say
// `any` in the same column or the comparison fails.
constexpr double any = std::numeric_limits<double>::quiet_NaN();
// Colours are kept as doubles so that they can share one vector with positions and rates. A double
// holds each 32-bit integer exactly, so nothing is lost on the way.
constexpr double defaultBeam = 0x82CCD5;
// These two spell out Row::inBackground in the table, where a bare true or false would say little.
// ExpectRows picks a manager's rows by this flag.
constexpr bool toMain = false;
constexpr bool toBackground = true;

// Angles are stored in radians, while the table states them in degrees: Deg(2) gives about 0.0349.
// A bare number in an angle column, such as the tavern chandelier's 0.01, is already in radians.
constexpr double Deg(double degrees) { return degrees * 3.14159265358979 / 180; }

// One placed effect: its class (with its removal event for vines), its depth and the
// values that place and shape it; `any` stands for a value drawn at random or one the
// row leaves as it was.
struct Placed {
    // Describe starts this at "?" and replaces it once the effect is recognised, so an effect of
    // an unlisted kind fails against its row with "?" in the message.
    std::string kind;
    // Taken from the effect's own GetDepth, whichever kind it turns out to be.
    double depth;
    // Stays empty for kinds that have no Values overload; their rows must leave the values out as
    // well, because Mismatch compares the lengths first.
    std::vector<double> values;
};

// The values each kind is read by (see Describe):
//   FairyDust: rate, base colour, light count
//   LightBeam: rays, rows, source edge start x, y, minimum and maximum intensity, RGB colour
//   LampGlow: x, y, alpha, size, count
//   CandleFlame: x, y, scale
//   Fireplace: x, y
//   Fireflies: area x, y, width, height, depth at the bottom, at the top, rate
//   GlowingEyes: screen x, y, depth, colour, maximum openness
//   Spider: the screen point its plane's origin is seen at
//   Spiderling: anchor x, y, sway, scale, near and far shade, from, to, duration, delay
//   FallingLeaves: area x, y, width, height, rate, velocity x, y, z, spread, flutter
//   Vines <event>: fade seconds, vine count
//   Chandelier: x, y, pivot x, y, length, maximum swing speed, gravity, candles, lamps,
//               shear, click rectangle x and width
//   TreeAnimation: x, y, columns, rows, y scale
//   Distortion: x, y, columns, rows
//   StormClouds: thunder volume, colour A, colour B
//   ChimneyBats: soot source x, y, width, height (the soot's rise), colour A, colour B
struct Row {
    // Must match the name Describe gives, letter for letter; for vines that includes a space and
    // the removal event.
    const char* kind;
    // Selects which of the two managers is expected to list the effect, so a right effect handed
    // to the wrong manager shows up as a count or item mismatch in both.
    bool inBackground;
    // May be `any`, as for the crash smoke of the castle grounds, in which case the depth is not
    // compared.
    double depth;
    // Left out for kinds checked by name and depth alone. To leave a single column unchecked,
    // write `any` in its place and keep the column, since a shorter list fails on its length.
    std::vector<double> values = {};
};

// One scene and what it places on a first visit. Rows for both managers may be interleaved: the
// order counts among the rows of one manager, not between the two.
struct Location {
    // Serves both to load the scene and to name the location in failure messages.
    const char* path;
    std::vector<Row> rows;
};

// Finds out an effect's class by looking for its address among the elements of a pool. The
// comparison is of identity, so two effects with equal settings are still told apart.
template <class T>
bool InPool(const EffectList<T>& pool, const IEffect* effect)
{
    // The pool's elements are scanned as they stand, with no regard to whether an element is in
    // use; the caller asks about effects that a manager lists.
    for (std::int32_t i = 0; i < pool.elements.count; ++i)
        if (pool.elements[i] == effect)
            return true;
    return false;
}

// The Values overloads turn an effect's live fields into doubles, in the column order the rows
// use. Integers are cast because a braced list refuses to narrow them implicitly. The base colour
// 0xFF3E545E, for instance, reads as 4282274910. Adding or moving a column means changing the
// matching rows too.
std::vector<double> Values(FairyDust& d) { return {d.rate, static_cast<double>(d.baseColour), double(d.lights.count)}; }
std::vector<double> Values(LightBeam& b)
{
    // The colour is read from the first corner alone, so a beam whose other corners differ would
    // still match its row.
    return {double(b.rayCount), double(b.rowCount), b.edge1Start.x, b.edge1Start.y, b.minIntensity, b.maxIntensity,
            double(b.corners[0])};
}
std::vector<double> Values(LampGlow& g)
{
    // The glow keeps no x and y of its own to read here; its place is the offset of the emitter's
    // glow group.
    const Vector3& at = g.emitter.groups[LampGlow::glowGroup].offset;
    // The count column is recovered from the rate, which is a third of it: a count of 10 is a rate
    // of about 3.333, and times 3 that rounds back to 10. Rounding removes the float error of the
    // division, but it also means that rates from about 3.17 to 3.5 all read as 10.
    return {at.x, at.y, g.alpha, g.size, std::round(g.rate * 3)};
}
// The scale is compared in the throne room, bedroom and tower; the fox den's rows give it as
// `any`.
std::vector<double> Values(CandleFlame& c) { return {c.candle.x, c.candle.y, c.scale}; }
std::vector<double> Values(Fireplace& f)
{
    // The position is that of the flame group's shader; the fireplace's other groups are not
    // looked at.
    const Vector3& at = f.shaders[Fireplace::flameGroup].centre;
    return {at.x, at.y};
}
std::vector<double> Values(Fireflies& f)
{
    // The near depth comes before the far one, so a row reads 5000, 20000 for an area whose bottom
    // is closer to the viewer than its top.
    return {f.area.x, f.area.y, f.area.width, f.area.height, f.nearDepth, f.farDepth, f.rate};
}
std::vector<double> Values(GlowingEyes& e)
{
    // ProjectToScreen overwrites the vector it is given, so it works on a copy. The x and y are
    // then screen pixels, while the depth column is taken from the untouched position and stays in
    // world units, such as 16000.
    Vector3 seen = e.position;
    e.camera.ProjectToScreen(seen);
    return {seen.x, seen.y, e.position.z, double(e.leftEye.colour), e.maxOpenness};
}
// The perch is the whole reading, and it is what tells the hayfield's five crows apart, as they
// share one depth.
std::vector<double> Values(Crow& c) { return {c.perch.x, c.perch.y}; }
// Where the plane's origin is seen: the stored point is moved by the origin's offset.
std::vector<double> Values(Spider& s)
{
    // This is the number of pixels one world unit covers at the origin's depth. With a depth of
    // 1280 it is 0.5, so an origin offset of 100 units moves the seen point by 50 pixels. The
    // depth must not be zero.
    const double perPixel = 640 / s.planeOrigin.z;
    return {s.screenPoint.x + s.planeOrigin.x * perPixel, s.screenPoint.y + s.planeOrigin.y * perPixel};
}
std::vector<double> Values(Spiderling& s)
{
    // The delay is held as a timer that starts below zero: a row's 0.2 is a timer of -0.2. The
    // reading therefore matches only straight after set-up, before a frame has moved the timer on.
    return {s.anchor.x, s.anchor.y, s.swayAmplitude, s.scale,     s.nearAlpha,
            s.farAlpha, s.startLength, s.endLength, s.duration, -s.timer};
}
std::vector<double> Values(FallingLeaves& l)
{
    // Ten columns in the order of the list above; the spread is an angle in radians, which the
    // rows write with Deg.
    return {l.area.x,          l.area.y,          l.area.width,      l.area.height, l.rate,
            l.baseVelocity.x, l.baseVelocity.y, l.baseVelocity.z, l.spread,      l.flutter};
}
// The removal event is text and cannot go among the numbers, so Describe appends it to the kind
// instead.
std::vector<double> Values(Vines& v) { return {v.fadeDuration, double(v.vines.count)}; }
std::vector<double> Values(Chandelier& c)
{
    // A chandelier with no click width has no meaningful click x, so that column reads as `any`.
    // As a NaN reading fails against a real number, a row that expects a click area, like the
    // dining room's 530 and 230, also fails when the chandelier has none. The shear flag reads as
    // 0 or 1.
    const bool clickable = c.clickRect.width > 0;
    return {c.x,       c.y,         c.pivotX,    c.pivotY, c.length, c.swingSpeedCap, c.gravity, double(c.candles.count),
            double(c.lamps.count), double(c.shear), clickable ? c.clickRect.x : any, c.clickRect.width};
}
// The position comes first, then the grid, then the vertical scale, which is 1 in each row but the
// first of the hayfield, where it is 1.14.
std::vector<double> Values(TreeAnimation& t) { return {t.x, t.y, double(t.columns), double(t.rows), t.scaleY}; }
std::vector<double> Values(Distortion& d) { return {d.position.x, d.position.y, double(d.columns), double(d.rows)}; }
std::vector<double> Values(StormClouds& s)
{
    // Describe calls this one directly, since the storm is a single member of the ambient effects
    // and not an element of a pool.
    return {s.thunderVolume, static_cast<double>(s.colourA), static_cast<double>(s.colourB)};
}

// The soot rises from the source's top edge, across its width, at up to its height a second.
std::vector<double> Values(ChimneyBats& c)
{
    // The fourth column, called the height in the rows, is read from the carrier's top speed: the
    // tavern's 105 is a rise of up to 105 units a second.
    return {c.carrier.centre.x,  c.carrier.centre.y, c.carrier.width, c.carrier.speed.max,
            double(c.soot.colourA), double(c.soot.colourB)};
}

// Tries one pool: on a hit it fills in the kind and the values and returns true, on a miss it
// leaves `out` as it was. That lets Describe chain many tries on the same record.
template <class T>
bool FromPool(EffectList<T>& pool, IEffect* effect, const char* kind, Placed& out)
{
    // Membership has to be settled before the cast below, because it is what proves that the
    // effect really is a T.
    if (!InPool(pool, effect))
        return false;
    out.kind = kind;
    // Kinds without a Values overload, such as bats and phoenix eggs, skip the reading and keep an
    // empty list instead of failing to compile. The overloads must stand above this template to be
    // found; one added below it would be passed over silently, and its rows would then fail on the
    // number of values.
    if constexpr (requires(T& e) { Values(e); })
        out.values = Values(*static_cast<T*>(effect));
    return true;
}

// Turns a bare effect pointer from a manager into the record a row is compared with. It looks
// through the pools first, then at the single members of the ambient effects, by address in both
// cases.
Placed Describe(SceneAmbientEffects& s, IEffect* effect)
{
    // The depth is filled in at once, so even an effect that nothing below recognises is reported
    // with its depth.
    Placed out{"?", effect->GetDepth(), {}};
    // The chain stops at the first pool that holds the effect. A new pooled kind needs a link
    // here; without one its effects come out as "?".
    if (FromPool(s.fairyDust, effect, "FairyDust", out) || FromPool(s.lightBeams, effect, "LightBeam", out) ||
        FromPool(s.lampGlows, effect, "LampGlow", out) || FromPool(s.candleFlames, effect, "CandleFlame", out) ||
        FromPool(s.fireplaces, effect, "Fireplace", out) || FromPool(s.fireflies, effect, "Fireflies", out) ||
        FromPool(s.glowingEyes, effect, "GlowingEyes", out) || FromPool(s.spiders, effect, "Spider", out) ||
        FromPool(s.spiderlings, effect, "Spiderling", out) ||
        FromPool(s.fallingLeaves, effect, "FallingLeaves", out) ||
        FromPool(s.chandeliers, effect, "Chandelier", out) ||
        FromPool(s.treeAnimations, effect, "TreeAnimation", out) ||
        FromPool(s.distortions, effect, "Distortion", out) || FromPool(s.crows, effect, "Crow", out) ||
        FromPool(s.bats, effect, "Bats", out) || FromPool(s.snowStorms, effect, "SnowStorm", out) ||
        FromPool(s.phoenixEggs, effect, "PhoenixEgg", out)) {
        return out;
    }
    // Vines stand apart from the chain because their kind also carries the event that removes
    // them, as in "Vines CellarRootsRemoved". A location that waits for the wrong event thus fails
    // on the kind.
    if (FromPool(s.vines, effect, "Vines", out)) {
        out.kind += " " + Narrow(static_cast<Vines*>(effect)->removalEvent);
        return out;
    }
    // Handled before the list of single pieces because it has values to read as well as a name.
    if (effect == &s.stormClouds) {
        out.kind = "StormClouds";
        out.values = Values(s.stormClouds);
        return out;
    }
    // Effects that exist once, or in a fixed pair, are known by their address. Both willow tears
    // share one name, so in the willow's rows it is the depths, 1 and -1, that tell them apart.
    const struct {
        IEffect* piece;
        const char* name;
    } pieces[] = {{&s.soulShard, "SoulShard"},
                  {&s.sprayCloud, "SprayCloud"},
                  {&s.acornDrop, "AcornDrop"},
                  {&s.cottageEmbers, "CottageEmbers"},
                  {&s.cottageDoor, "CottageDoor"},
                  {&s.phoenixRoseFire, "PhoenixRoseFire"},
                  {&s.chimneyBats, "ChimneyBats"},
                  {&s.willowTears[0], "WillowTears"},
                  {&s.willowTears[1], "WillowTears"},
                  {&s.forgeSmoke, "ForgeSmoke"},
                  {&s.honeyDrip, "HoneyDrip"},
                  {&s.snowWestStreet, "Snow_WestStreet"},
                  {&s.snowColdPass, "Snow_ColdPass"},
                  {&s.snowCaveEntrance, "Snow_CaveEntrance"},
                  {&s.animalHeads, "AnimalHeads"},
                  {&s.keyDrop, "KeyDrop"},
                  {&s.caveExplosion, "CaveExplosion"},
                  {&s.castleCrash, "CastleCrash"},
                  {&s.crashSmoke, "CrashSmoke"},
                  {&s.paintingFire, "PaintingFire"},
                  {&s.dinnerServed, "DinnerServed"},
                  {&s.foyerLight, "FoyerLight"},
                  {&s.armorySword, "ArmorySword"},
                  {&s.hedgeTrim, "HedgeTrim"},
                  {&s.kegExplosion, "KegExplosion"},
                  {&s.owlFlight, "OwlFlight"},
                  {&s.varrokGhost, "VarrokGhost"},
                  {&s.castleZeppelin, "CastleZeppelin"},
                  {&s.moonstoneExplode, "MoonstoneExplode"},
                  {&s.deathOrb, "DeathOrb"},
                  {&s.deathOrbDrop, "DeathOrbDrop"},
                  {&s.treeFlame, "TreeFlame"},
                  {&s.bogStones, "BogStones"},
                  {&s.bogTentacles, "BogTentacles"},
                  {&s.tempestuousAir, "TempestuousAir"},
                  {&s.tentaclePoison, "TentaclePoison"},
                  {&s.kiteStrike, "KiteStrike"}};
    // The addresses are distinct, so at most one entry matches and the loop needs no early exit.
    // With no match the kind stays "?".
    for (const auto& piece : pieces)
        if (piece.piece == effect)
            out.kind = piece.name;
    // The loop above gave the chimney its name; its values are added here, as it is the one piece
    // in that list with a Values overload.
    if (effect == &s.chimneyBats)
        out.values = Values(s.chimneyBats);
    // Reached with the kind still "?" when neither a pool nor a piece matched; that equals no
    // row's kind, so the item is reported and not skipped.
    return out;
}

// Decides one column. The tolerance is absolute and covers the difference between a float field
// and the table's double, such as 0.65 held as a float. Colours and counts are whole numbers, so
// for them it amounts to equality. The arguments are not interchangeable: the wildcard is honoured
// on the expected side alone.
bool Near(double actual, double expected)
{
    return std::isnan(expected) || std::abs(actual - expected) <= 1e-4;
}

// Writes a record on one line for a failure message, with the values in column order. Colours come
// out in decimal and a wildcard as a NaN.
std::string Show(const std::string& kind, double depth, const std::vector<double>& values)
{
    std::ostringstream text;
    // Ten digits are enough for the largest 32-bit colour, 4294967295. At the stream's default of
    // six, 4282274910 would print as 4.28227e+09 and two close colours would look the same.
    text.precision(10);
    text << kind << " depth " << depth << " {";
    for (double value : values)
        text << ' ' << value;
    text << " }";
    return text.str();
}

// Empty when the placed effect is the row.
std::string Mismatch(const Placed& placed, const Row& row)
{
    // The lengths are compared before any value is, and the loop runs only while `same` holds, so
    // indexing both lists by the row's length stays in range.
    bool same = placed.kind == row.kind && Near(placed.depth, row.depth) && placed.values.size() == row.values.size();
    for (std::size_t i = 0; same && i < row.values.size(); ++i)
        same = Near(placed.values[i], row.values[i]);
    // Returning text and not a bool lets the test expect an empty string, so that a failure prints
    // the whole difference.
    if (same)
        return {};
    // The two labels are padded to the same width, which puts the placed values right above the
    // expected ones.
    return "placed " + Show(placed.kind, placed.depth, placed.values) + "\nrow    " +
           Show(row.kind, row.depth, row.values);
}

// The expected placements, written out by hand as a second statement of the table under test. A
// deliberate change to a location's placements must be made here too, at the same place in the
// order. A location with no rows, like the cliff, is still checked: both its managers must list
// nothing.
const std::vector<Location>& Locations()
{
    // Built on the first call and kept for the rest of the run, so references and pointers to its
    // rows stay valid.
    static const std::vector<Location> table = {
        {"Game/Nav/WolfCreek",
         {{"AcornDrop", toMain, 15},
          {"FairyDust", toMain, 20, {50, 0xFF3E545E, 2}},
          {"LightBeam", toMain, 20, {9, 1, 275, -50, 0.1, 0.6, 0x7F9ADD}},
          {"LightBeam", toMain, 20, {9, 1, 380, -50, 0, 0.4, 0x7F9ADD}},
          {"LightBeam", toMain, 20, {9, 1, 540, -50, 0.1, 0.5, 0x7F9ADD}},
          {"LampGlow", toMain, 15, {406, 280, 0.65, 1, 10}},
          {"LampGlow", toMain, 15, {527, 195, 0.65, 2, 10}},
          {"Spider", toMain, 8, {614, 67}},
          {"Fireflies", toBackground, 10, {0, 250, 300, 360, 5000, 20000, 2}},
          {"Fireflies", toBackground, 10, {1100, 405, 175, 360, 3000, 8000, 0.5}},
          {"Fireflies", toBackground, 10, {650, 270, 220, 200, 9000, 16000, 0.4}}}},
        {"Game/Nav/CottageExterior",
         {{"SprayCloud", toMain, 15},
          {"Fireflies", toBackground, 0, {330, 430, 200, 130, 10000, 20000, 2}},
          {"Vines CellarRootsRemoved", toMain, 14, {1, 5}},
          {"GlowingEyes", toBackground, 0, {196, 445, 16000, 0xFF6AD138, 1}},
          {"GlowingEyes", toBackground, 0, {1174, 108, 22000, 0xFF38D192, 1}}}},
        {"Game/Nav/CottageInterior",
         {{"FairyDust", toMain, 9, {50, 0xFF493642, 2}},
          {"LightBeam", toMain, 10, {16, 1, 272, 395, 0, 0.35, defaultBeam}},
          {"CottageEmbers", toMain, 4},
          {"CottageDoor", toMain, 80},
          {"Spider", toMain, 8, {706, 113}},
          {"Spiderling", toMain, 20, {345, -32, Deg(2), 0.25, 0.9, 0, 340, 0, 2.4, 0.2}},
          {"Spiderling", toMain, 20, {960, -32, Deg(2), 0.22, 0.9, 0, 180, 0, 1.8, 0.2}}}},
        {"Game/Nav/CottageGarden",
         {{"PhoenixRoseFire", toMain, 10},
          {"LightBeam", toMain, 0, {64, 1, 285, 0, 0.1, 0.3, defaultBeam}},
          {"Fireflies", toBackground, 0, {0, 420, 260, 300, 6000, 10000, 1}},
          {"Fireflies", toBackground, 0, {500, 400, 530, 100, 10000, 16000, 2}},
          {"GlowingEyes", toBackground, 0, {1234, 464, 12000, 0xFFE25F31, 1}},
          {"GlowingEyes", toBackground, 0, {105, 462, 12000, 0xFF99E231, 1}},
          {"FallingLeaves", toMain, 10, {1030, -5, 250, 5, 0.75, -500, 800, -100, Deg(10), 0.35}},
          {"Vines StatueRootsRemoved", toMain, 10, {0.5, 5}}}},
        {"Game/Nav/Hayfield",
         {{"TreeAnimation", toMain, 50, {1280, 128, 5, 3, 1.14}},
          {"TreeAnimation", toBackground, 5, {0, 768, 3, 3, 1}},
          {"TreeAnimation", toBackground, 4, {-80, 768, 3, 3, 1}},
          {"TreeAnimation", toBackground, 2, {268, 726, 3, 3, 1}},
          {"TreeAnimation", toBackground, 1, {182, 726, 3, 3, 1}},
          {"Fireflies", toBackground, 0, {1020, 370, 200, 220, 6000, 14000, 1}},
          {"Fireflies", toBackground, 0, {770, 310, 430, 60, 14000, 24000, 3}},
          {"FallingLeaves", toMain, 10, {630, 0, 650, 80, 0.2, -400, 300, 600, Deg(30), 1}},
          {"FallingLeaves", toMain, -1, {1220, 45, 25, 220, 0.75, -500, 100, 0, Deg(30), 1}},
          {"FallingLeaves", toMain, -1, {1045, 240, 5, 100, 2.5, -500, 0, 0, Deg(30), 1}},
          {"Crow", toMain, 3, {864, 448}},
          {"Crow", toMain, 3, {964, 393}},
          {"Crow", toMain, 3, {805, 485}},
          {"Crow", toMain, 3, {916, 487}},
          {"Crow", toMain, 3, {823, 537}},
          {"Spiderling", toMain, 0, {1080, 36, Deg(2), 0.25, 0.7, 0, 245, 0, 2.2, 3}}}},
        {"Bonus/Nav/Canopy",
         {{"FairyDust", toMain, 50, {50, 0xFF293844, 3}},
          {"LightBeam", toMain, 50, {21, 1, 1080, 80, 0.2, 0.5, 0x51D9FB}},
          {"Fireflies", toBackground, 0, {1080, 408, 200, 360, 2000, 14000, 1}},
          {"Fireflies", toBackground, 0, {670, 340, 180, 90, 12000, 18000, 1}},
          {"Fireflies", toBackground, 0, {10, 480, 220, 270, 6000, 12000, 1}},
          {"LampGlow", toMain, 20, {464, 258, 0.6, 1, 8}},
          {"LampGlow", toMain, 20, {265, 248, 0.6, 1.5, 8}}}},
        {"Game/Nav/Willow",
         {{"FairyDust", toMain, 100, {20, 0xFF464257, 1}},
          {"Fireflies", toBackground, -1, {0, 308, 1010, 80, 14000, 20000, 1.5}},
          {"Fireflies", toBackground, -1, {1090, 380, 185, 100, 8000, 12000, 0.5}},
          {"Fireflies", toBackground, 0, {0, 650, 1280, 110, 5000, 12000, 2}},
          {"Spiderling", toMain, 0, {1015, -16, Deg(2), 0.15, 0.9, 0, 200, -16, 3.5, 2}},
          {"FallingLeaves", toBackground, -100, {1280, 0, 5, 200, 2, -1400, 600, -800, Deg(20), 0.2}},
          {"Vines WillowVinesRemoved", toMain, 14, {2, 5}},
          {"Distortion", toMain, 10, {165, 448, 4, 8}},
          {"WillowTears", toMain, 1},
          {"WillowTears", toMain, -1},
          {"SoulShard", toMain, 10}}},
        {"Game/Nav/Forge",
         {{"FairyDust", toMain, 5, {30, 0xFF2B2936, 2}},
          {"LightBeam", toBackground, 0, {11, 1, 1107, 200, 0, 0.5, 0xFD7228}},
          {"Fireflies", toBackground, -1, {825, 545, 450, 200, 8000, 12000, 1.5}},
          {"GlowingEyes", toBackground, 0, {856, 136, 10000, 0xFFD91A1A, 1}},
          {"GlowingEyes", toBackground, 0, {844, 130, 16000, 0xFFD91A1A, 1}},
          {"FallingLeaves", toMain, 15, {0, -5, 420, 5, 0.18, 600, 500, 500, Deg(25), 0.5}},
          {"FallingLeaves", toMain, 15, {0, -5, 420, 5, 0.22, 50, 50, 1000, Deg(20), 0.5}},
          {"ForgeSmoke", toBackground, 4},
          {"HoneyDrip", toBackground, 4},
          {"Spiderling", toMain, 20, {200, -32, Deg(2), 0.25, 0.9, 0, 185, 0, 3, 2.25}}}},
        {"Game/Nav/TownGate",
         {{"FairyDust", toMain, 30, {50, 0xFF2E2B38, 2}},
          {"LampGlow", toMain, 0, {260, 260, 0.55, 1.2, 8}},
          {"LampGlow", toMain, 0, {1020, 260, 0.55, 1.2, 8}},
          {"Fireflies", toMain, 22, {0, 660, 210, 108, 6000, 9000, 1}},
          {"Fireflies", toMain, 0, {70, 315, 125, 335, 11000, 16000, 2}},
          {"Fireflies", toMain, 22, {1000, 678, 280, 90, 4000, 6000, 1}},
          {"Fireflies", toMain, 14, {1030, 530, 250, 50, 8000, 9000, 1}},
          {"Fireflies", toMain, 0, {1040, 230, 100, 240, 12000, 16000, 2}},
          {"TreeAnimation", toMain, 10, {1286, 643, 3, 3, 1}},
          {"TreeAnimation", toMain, 20, {66, 659, 5, 5, 1}},
          {"FallingLeaves", toMain, 60, {0, -5, 420, 5, 0.75, 400, 600, -400, Deg(25), 0.5}}}},
        {"Game/Nav/TownSquare",
         {{"Chandelier", toBackground, 0, {598, 360, 32, 128, 128, Deg(3), 300, 0, 1, 0, any, 0}},
          {"Chandelier", toBackground, 0, {918, 315, 32, 128, 128, Deg(3), 200, 0, 1, 0, any, 0}},
          {"Chandelier", toBackground, 1, {1118, 304, 63, 256, 256, Deg(1.5), 200, 0, 0, 0, any, 0}},
          {"FallingLeaves", toMain, 10, {760, 280, 135, 25, 0.2, -800, 350, -800, Deg(5), 0.5}},
          {"SoulShard", toMain, 10},
          {"Spiderling", toMain, 0, {1115, 345, Deg(4), 0.18, 0.8, 0, 155, 0, 4, any}}}},
        {"Game/Nav/Tavern",
         {{"LightBeam", toBackground, 0, {11, 1, -128, 480, 0, 0.5, 0x808BCC}},
          {"Chandelier", toMain, 20, {697, -128, 256, 128, 256, 0.01, 200, 3, 0, 1, any, 0}},
          {"ChimneyBats", toMain, 100, {550, 448, 60, 105, 0xFF424242, 0xFF000000}},
          {"AnimalHeads", toMain, 10}}},
        {"Game/Nav/WestStreet", {{"Snow_WestStreet", toBackground, 51}, {"KeyDrop", toMain, 50}}},
        {"Game/Nav/ToyMaker",
         {{"Spiderling", toMain, 0, {118, -32, Deg(2), 0.12, 0.9, 0, 155, 0, 4, 1.4}},
          {"Spiderling", toMain, 0, {150, -32, Deg(2), 0.12, 0.9, 0, 90, 0, 2, 1.6}},
          {"Spiderling", toMain, 0, {184, -32, Deg(2), 0.12, 0.9, 0, 110, 0, 3, 2}}}},
        {"Game/Nav/ColdPass", {{"SnowStorm", toMain, 20}, {"Snow_ColdPass", toMain, 10}}},
        {"Game/Nav/CaveEntrance", {{"Snow_CaveEntrance", toMain, 10}}},
        {"Game/Nav/Cave",
         {{"SnowStorm", toBackground, 0},
          {"LightBeam", toBackground, 0, {21, 2, 240, 105, 0.1, 0.8, 0x5EC4D9}},
          {"CaveExplosion", toMain, 20}}},
        {"Game/Nav/Cliff", {}},
        {"Game/Nav/CastleGrounds", {{"CastleCrash", toMain, 51}, {"CrashSmoke", toMain, any}, {"CastleZeppelin", toMain, 5}}},
        {"Game/Nav/Foyer",
         {{"FoyerLight", toMain, 1},
          {"PhoenixEgg", toMain, 100}, // one listed: see the courtyard
          {"Spiderling", toMain, 0, {420, -32, Deg(2), 0.2, 0.9, 0, 240, 0, 5, 3}},
          {"Spiderling", toMain, 0, {800, -32, Deg(2), 0.25, 0.9, 0, 200, 0, 3, 1.8}},
          {"Spiderling", toMain, 0, {1000, -32, Deg(2), 0.2, 0.9, 0, 280, 0, 4, 2.6}}}},
        {"Game/Nav/DiningRoom",
         {{"FairyDust", toMain, 200, {40, 0xFF2F2C3A, 1}},
          {"LightBeam", toMain, 25, {13, 2, -150, 500, 0.1, 0.4, 0x549ECD}},
          {"Chandelier", toMain, 0, {644, -256, 128, 128, 384, 0.011, 200, 0, 0, 0, 530, 230}},
          {"PaintingFire", toMain, 10},
          {"DinnerServed", toMain, 20}}},
        {"Game/Nav/JewelryRoom", {{"PhoenixEgg", toMain, 100}, {"SoulShard", toMain, 10}}},
        {"Game/Nav/Armory",
         {{"ArmorySword", toMain, any},
          {"Fireplace", toBackground, 0, {215, 196}},
          {"Fireplace", toBackground, 0, {1090, 196}},
          {"Chandelier", toBackground, 10, {348, -128, 16, 128, 256, Deg(1.5), 300, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 10, {580, -256, 16, 256, 512, Deg(1), 350, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 10, {625, -128, 16, 128, 256, Deg(1.5), 260, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 10, {750, -256, 16, 256, 512, Deg(1), 400, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 10, {878, -256, 16, 256, 512, Deg(1.5), 190, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 10, {1054, -128, 16, 128, 256, Deg(1.5), 350, 0, 0, 0, any, 0}},
          {"SoulShard", toMain, 10}}},
        {"Game/Nav/Courtyard",
         {{"HedgeTrim", toMain, 20},
          {"GlowingEyes", toBackground, 0, {182, 34, 13000, 0xFF5969FF, 1}},
          {"GlowingEyes", toBackground, 0, {221, 102, 18000, 0xFF59AFFF, 1}},
          {"GlowingEyes", toBackground, 0, {272, 75, 15000, 0xFF7A90FF, 1}},
          // Three eggs are set up, but while the egg stays idle after its set-up each
          // acquire hands out the same element, which the manager lists once.
          {"PhoenixEgg", toMain, 100}}},
        {"Game/Nav/Undercroft",
         {{"KegExplosion", toMain, 20},
          {"LightBeam", toMain, 0, {13, 2, 692, 122, 0.2, 0.6, 0x94AFC5}},
          {"Fireplace", toBackground, 0, {12, 264}},
          {"Fireplace", toBackground, 0, {796, 214}},
          {"Fireplace", toBackground, 0, {1153, 220}}}},
        {"Game/Nav/Throne",
         {{"CandleFlame", toMain, 0, {589, 112, 0.6}},
          {"CandleFlame", toMain, 0, {604, 109, 0.7}},
          {"CandleFlame", toMain, 0, {676, 109, 0.7}},
          {"CandleFlame", toMain, 0, {691, 113, 0.6}}}},
        {"Game/Nav/Bedroom",
         {{"FairyDust", toMain, 10, {40, 0xFF493642, 5}},
          {"LightBeam", toMain, 20, {17, 1, 350, 560, 0.4, 0.8, 0x78C9EB}},
          {"LightBeam", toMain, 20, {17, 1, -20, 700, 0.3, 0.8, 0x78C9EB}},
          {"CandleFlame", toMain, 0, {732, 175, 1}},
          {"VarrokGhost", toMain, 6}}},
        {"Game/Nav/Tower",
         {{"LightBeam", toMain, 0, {15, 2, 920, 70, 0.2, 0.6, 0x98C4FF}},
          {"CandleFlame", toMain, 0, {427, 390, 1}},
          {"GlowingEyes", toBackground, 0, {334, 615, 11000, 0xFFA3DB38, 0.75}},
          {"GlowingEyes", toBackground, 0, {368, 642, 17000, 0xFFAC2424, 1}},
          {"GlowingEyes", toBackground, 0, {1176, 612, 10000, 0xFFAC2424, 1}},
          {"GlowingEyes", toBackground, 0, {1113, 636, 14000, 0xFFAC2424, 1}},
          {"OwlFlight", toMain, 10},
          {"Spiderling", toMain, 15, {300, -32, Deg(2), 0.2, 0.9, 0.4, 282, 0, 5, 2}}}},
        {"Bonus/Nav/Guardian",
         {{"GlowingEyes", toBackground, 0, {1079, 333, 13000, 0xFFFF3737, 1}},
          {"GlowingEyes", toBackground, 0, {1072, 324, 15000, 0xFFFF3737, 1}},
          {"GlowingEyes", toBackground, 0, {1089, 319, 18000, 0xFFFF3737, 1}},
          {"MoonstoneExplode", toMain, 3},
          {"DeathOrb", toMain, 2}}},
        {"Bonus/Nav/ForestEntrance",
         {{"GlowingEyes", toBackground, 0, {275, 335, 10000, 0xFF673DE0, 1}},
          {"GlowingEyes", toBackground, 0, {265, 300, 16000, 0xFF673DE0, 1}},
          {"GlowingEyes", toBackground, 0, {282, 282, 18000, 0xFF673DE0, 1}},
          {"GlowingEyes", toBackground, 0, {861, 60, 16000, 0xFFFF2116, 1}},
          {"GlowingEyes", toBackground, 0, {929, 94, 20000, 0xFFFF2116, 1}},
          {"GlowingEyes", toBackground, 0, {1090, 43, 16000, 0xFFFF2116, 1}},
          {"GlowingEyes", toBackground, 0, {1045, 115, 16000, 0xFFFF2116, 1}},
          {"GlowingEyes", toBackground, 0, {1022, 143, 20000, 0xFFFF2116, 1}},
          {"Chandelier", toBackground, 8, {790, 0, 16, 128, 128, Deg(1.5), 200, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 8, {850, 0, 16, 406, 406, Deg(1.5), 200, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 8, {1000, 0, 16, 216, 216, Deg(1.5), 200, 0, 0, 0, any, 0}},
          {"Chandelier", toBackground, 8, {1084, 205, 16, 128, 128, Deg(1.5), 200, 0, 0, 0, any, 0}},
          {"TreeFlame", toMain, 7}}},
        {"Bonus/Nav/WitchBog",
         {{"StormClouds", toMain, any, {0.3, 0xFF6DA2CA, 0xFF181010}},
          {"BogStones", toMain, 2},
          {"BogTentacles", toMain, 5},
          {"DeathOrbDrop", toMain, 6}}},
        {"Bonus/Nav/WitchIsland",
         {{"LightBeam", toMain, 2, {16, 1, 680, 275, 0.3, 0.65, 0xBC0F15}},
          {"LightBeam", toMain, 2, {16, 1, 900, 296, 0.3, 0.65, 0xBC0F15}},
          {"StormClouds", toMain, 0.5, {1, 0xFF517C9D, 0xFF211515}},
          {"TempestuousAir", toMain, 10},
          {"KiteStrike", toMain, 10},
          {"TentaclePoison", toMain, 10},
          {"Vines TentaclePoisonUsed", toMain, 9, {1, 4}}}},
        {"Bonus/Nav/WitchHut",
         {{"FairyDust", toMain, 10, {40, 0xFF504138, 3}},
          {"LightBeam", toMain, 14, {14, 2, -40, 190, 0.3, 0.65, 0x92B2E3}},
          {"LightBeam", toMain, 14, {14, 2, 960, 220, 0.2, 0.5, 0x92B2E3}}}},
        {"Game/Hob/RootCellar", {{"FairyDust", toMain, 10, {40, 0xFF504138, 1}}}},
        {"Game/Hob/FoxDen",
         {{"FairyDust", toMain, 10, {50, 0xFF504138, 3}},
          {"CandleFlame", toMain, 0, {370, 119, any}},
          {"CandleFlame", toMain, 0, {519, 199, any}},
          {"CandleFlame", toMain, 0, {527, 217, any}},
          {"CandleFlame", toMain, 0, {535, 196, any}},
          {"CandleFlame", toMain, 0, {601, 212, any}},
          {"CandleFlame", toMain, 0, {616, 195, any}},
          {"CandleFlame", toMain, 0, {744, 104, any}},
          {"CandleFlame", toMain, 0, {976, 110, any}},
          {"CandleFlame", toMain, 0, {1013, 96, any}},
          {"CandleFlame", toMain, 0, {1041, 100, any}},
          {"LampGlow", toMain, 0, {282, 433, 0.6, 1.5, 14}}}},
        {"Game/Hob/Blacksmith",
         {{"FairyDust", toMain, 10, {50, 0xFF504138, 2}},
          {"LightBeam", toMain, 2, {16, 2, 1010, 80, 0.3, 0.65, 0x8BC6F4}}}},
    };
    return table;
}

// Adds to the ambient fixture the comparison of one manager's list with the rows meant for it; the
// test runs it twice per location.
class LocationTableTest : public SceneAmbientEffectsTest {
protected:
    // The rows of one manager, in the order it lists them.
    void ExpectRows(EffectManager& manager, const std::vector<Row>& rows, bool inBackground)
    {
        // Holds pointers into the caller's rows and no copies, which is fine as the list is used
        // up before the call returns.
        std::vector<const Row*> expected;
        // Sorts out one manager's share while keeping the order. Of Wolf Creek's eleven rows,
        // eight go to the main manager as items 0 to 7 and the three fireflies to the background
        // as items 0 to 2.
        for (const Row& row : rows)
            if (row.inBackground == inBackground)
                expected.push_back(&row);
        const std::int32_t count = manager.effects.count;
        // An expectation and not an assertion, so that after a wrong count the items are still
        // compared and the message shows where the lists part.
        EXPECT_EQ(count, static_cast<std::int32_t>(expected.size()));
        // Bounded by both lengths, since the lists may differ here. One effect too many or too few
        // shifts those after it, so the first item reported is usually the one to look at.
        for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(expected.size()); ++i)
            EXPECT_EQ(Mismatch(Describe(ambient, manager.effects[i]), *expected[i]), "") << "item " << i;
    }
};

// Every location on its first visit with no event set: each manager lists the rows
// handed to it, in placing order.
TEST_F(LocationTableTest, EveryLocationPlacesItsRows)
{
    // Done once, before the loop, so the pictures are in place for each location's set-up.
    AddEveryPicture();
    // The same fixture goes through the locations one after another. As ExpectRows compares
    // counts, anything still listed from the location before would show up as a surplus item.
    for (const Location& location : Locations()) {
        SCOPED_TRACE(location.path);
        LoadScene(location.path);
        // The visit number and the emptied layers have to be in place before SetUpHere places the
        // effects. No event is set anywhere in this test, so rows that depend on one do not belong
        // in the table.
        SetVisits(1);
        sceneLayers.Clear();
        SetUpHere();
        // A failure here leaves the test function, so the remaining locations go unchecked. No
        // frame is played between the set-up and the readings below, which keeps start values such
        // as the spiderlings' delays as they were set.
        ASSERT_TRUE(ambient.IsActive());
        {
            // The braces end this trace before the background is checked, so each failure names
            // one manager along with the location's path.
            SCOPED_TRACE("main");
            ExpectRows(ambient.mainEffects, location.rows, toMain);
        }
        {
            // The same rows are passed again with the other flag, so each row of the location is
            // checked against exactly one manager.
            SCOPED_TRACE("background");
            ExpectRows(ambient.backgroundEffects, location.rows, toBackground);
        }
    }
}

} // namespace
