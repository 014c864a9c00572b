/*
 * Fills a meter over the recharge time and, once it is full, enables a button whose click sets
 * skipRequested. Setup resets everything; each Update then advances the charge, moves the meter
 * and derives from its position the two belts with their gears, the fill, the glow and the place
 * of the warning. HandleInput deals with hover and click and ignores input after a request until
 * Setup or Stop clears the flag. A belt is made in two steps: a closed path around four gears,
 * then a textured strip along it.
 */
#include "Game/gameui/skippuzzlemeter.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/textflags.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/widestring.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* meterSheet = "ui_map";
constexpr const char* chainArt = "puzzle.skipchain";
constexpr const char* chargedSound = "sfx.skipmetercharged";
constexpr float chargedSoundRecent = 10; // seconds a playing charged sound counts as new
constexpr std::int32_t chainBlend = wrappedAlphaBlend;

// The meter art is 192 x 64, placed by its centre; its fill runs from pixel 14 over 165.
constexpr float meterHalfWidth = 96;
constexpr float meterHalfHeight = 32;
constexpr float fillStart = 14;
constexpr float fillSpan = 165;
constexpr float meterSheetWidth = 1024;
constexpr float meterBaseY = 720;
constexpr float riseHeight = 35;
constexpr float riseRate = 2;
constexpr float phaseTurnsPerCharge = 6;
constexpr float warningDrop = 58; // from the top of the button's rectangle

constexpr float meterGlowRate = 60; // particles per second once full
constexpr float glowInsetX = 14;
constexpr float glowInsetY = 9;
constexpr float glowWidth = 161;
constexpr float glowHeight = 41;

constexpr float gearArtSize = 52; // the gear's diameter in its 64 x 64 cell
constexpr float beltRadius = 0.9f; // of a gear's size
constexpr float arcStep = DegToRad(15);
constexpr float beltHalfWidth = 8;
constexpr float beltTextureLength = 256;
const Vector3 screenNormal{0, 0, 1};

// x is mirrored by the chain's side about the screen's middle; gear 0 follows the meter.
struct MeterGearPlace {
    float size;
    float turning; // times the side
    float x;       // from x = 640, times the side
    float y;
};
// In the order the belt visits them, gear 3 leading back to gear 0. Gear 1 stands at 640 + 300 =
// 940 on side 1 and at 340 on side -1.
constexpr MeterGearPlace meterGearPlaces[] = {{26, 1, 80, 0}, {36, -1, 300, 750}, {32, -1, 380, 680},
                                              {20, 1, 140, 756}};
constexpr float gearMirrorX = 640;
constexpr std::int32_t meterGearCount = 4;

float SignedRadius(const SkipMeterGear& gear) { return gear.sign * gear.size * beltRadius; }

// The unit direction from the gear's centre to where the belt to or from the other
// gear touches it: towards the next gear turn +1, towards the previous one -1. A belt
// between gears turning the same way runs outside both; between opposite ones it crosses.
Vector3 BeltTouch(const SkipMeterGear& gear, const SkipMeterGear& other, float turn)
{
    const Vector3 towards{other.x - gear.x, other.y - gear.y, other.z - gear.z};
    const float distance = Length(towards);
    Vector3 direction = Normalized(towards);
    if (distance > 0) {
        // Signed radii cover both cases: 23.4 and 18 turning the same way give their difference,
        // 5.4, while 23.4 and 32.4 turning opposite ways give their sum, 55.8. At a distance of
        // 200 the latter makes the cosine 0.279, so the belt touches about 74 degrees off the line
        // between the centres. The clamp keeps acos defined when gears overlap.
        const float cosine = Clamped(gear.sign * (SignedRadius(gear) - SignedRadius(other)) / distance, -1, 1);
        Vector3::RotateAroundAxis(turn * gear.sign * std::acos(cosine), screenNormal, direction);
    }
    return direction;
}

// The belt's arc around the gear from where it comes in to where it leaves, in steps of
// at most 15 degrees, appended to the path.
void AddArc(Path& path, const SkipMeterGear& gear, const Vector3& in, const Vector3& out)
{
    float arc = std::acos(Clamped(Dot(in, out), -1, 1));
    // acos gives the shorter way round, at most 180 degrees. If out lies against the gear's sense
    // of turning, the belt takes the long way: 60 degrees becomes 300.
    if (Cross(in, out).z * gear.sign < 0)
        arc = twoPi - arc;
    // At least two points, as steps - 1 is a divisor below and both ends are needed: k = 0 lands
    // on in, the last k on out. An arc of 100 degrees gives 6 points.
    const std::int32_t steps = std::max(2, static_cast<std::int32_t>(std::fabs(arc / arcStep)));
    const float radius = gear.size * beltRadius;
    for (std::int32_t k = 0; k < steps; ++k) {
        Vector3 v = in;
        Vector3::RotateAroundAxis(static_cast<float>(k) * -arc * gear.sign / static_cast<float>(steps - 1),
                                  screenNormal, v);
        path.AddPoint(gear.x + radius * v.x, gear.y + radius * v.y, gear.z + radius * v.z);
    }
}

// f: a slow start, a fast middle and a soft end that still ends at 1.
float ShownFill(float charge)
{
    // The cubic s0 is flattest around half charge; a, which is 0 at both ends and 1 halfway, draws
    // it up to three quarters of the way back to the plain charge. For 0.25, s0 is 0.4375 and a
    // about 0.975, giving about 0.30. Charges of 0, 0.5 and 1 come out unchanged, because s0
    // equals the charge there.
    const float m = 2 * charge - 1;
    const float s0 = 0.5f + 0.5f * m * m * m;
    const float rest = 1 - std::sin(charge * pi);
    const float a = 1 - rest * rest * rest;
    return s0 + a * (charge - s0) * 0.75f;
}

} // namespace

SkipPuzzleMeter::SkipPuzzleMeter() : mouse(InputDevicePool::Instance()->GetMouse()) {}

SkipPuzzleMeter::~SkipPuzzleMeter() = default;

void SkipPuzzleMeter::Setup()
{
    clock = 0;
    state = 0;
    charge = 0;
    skipRequested = false;
    rise = 0;
    pressed = -1;
    chainPhase = 0;
    rechargeSeconds = GetSkipRechargeSeconds();

    ITexture* sheet = FindTexture(meterSheet);
    skipButton.Reset();
    // Just the over and down states get an image; in the others the separately drawn back and fill
    // show behind the caption.
    skipButton.SetElementImageRect(ButtonView::stateOver, sheet, 0, 704, 192, 64, alphaBlend);
    skipButton.SetElementImageRect(ButtonView::stateDown, sheet, 0, 704, 192, 64, alphaBlend);
    Font* font = FindFont("font_titlebutton");
    for (std::int32_t i = 0; i < ButtonView::elementCount; ++i)
        skipButton.SetElementFont(i, font, centredBothWays);
    skipButton.SetRect(14, 8, 165, 45);
    SetExpandedText(skipButton, u"Button_Skip");
    skipButton.SetPixelSnap(false);
    skipButton.SetAlpha(1);
    skipButton.SetDepth(GetDepth());
    skipButton.SetEnabled(false);

    back.SetImageRect(sheet, 0, 768, 192, 64);
    fill.SetImageRect(sheet, 0, 640, 192, 64);

    SetUpGlow();
    for (std::int32_t i = 0; i < 2; ++i)
        SetUpChain(chains[i], i == 0 ? -1.0f : 1.0f);
}

void SkipPuzzleMeter::SetUpGlow()
{
    StartCentredShader(glowShader, "ash", additiveTinted, 1.7f, 2.2f);
    glowShader.SetBlend(1, additiveTinted);
    glowShader.SetDirectionAngle(0, twoPi);
    glowShader.SetSpeed(0, 20);
    glowShader.SetAttractToStart(20, 50);
    SetScreenSpin(glowShader, 0, twoPi, -0.6283185f, 0.6283185f);
    glowShader.SetSize(0.5f, 0.7f);
    AddKeys(glowShader, &ParticleShader0::AddAlphaKey, {{0, 0}, {0.3f, 0.6f}, {0.7f, 0.6f}, {1, 0}});
    AddColourKeys(glowShader, {{0, 0xFF00A1B9}, {0.65f, 0xFF003C45}, {1, 0xFF003C45}});
    glow.Reset();
    // No source is added yet: Update does that at the first full charge.
    glow.SetShader(0, &glowShader);
}

void SkipPuzzleMeter::SetUpChain(SkipMeterChain& chain, float side)
{
    chain.side = side;
    chain.ribbon.Reset();
    chain.ribbon.SetTexture(ResourceLoader::Instance()->FindPicture(chainArt));
    chain.ribbon.SetBlend(chainBlend);
    chain.path.Clear();
    chain.gears.Clear();
    ITexture* sheet = FindTexture(meterSheet);
    for (std::int32_t i = 0; i < meterGearCount; ++i) {
        const MeterGearPlace& place = meterGearPlaces[i];
        SkipMeterGear& gear = *chain.gears.Add();
        gear.x = i == 0 ? position[0] + place.x * side : gearMirrorX + place.x * side;
        gear.y = i == 0 ? position[1] : place.y;
        gear.z = 0;
        gear.size = place.size;
        // The side flips the turning as well, so the two chains run as mirror images.
        gear.sign = place.turning * side;
        gear.sprite.SetRotation(globalRng.RandomFloat(0, twoPi));
        gear.sprite.SetImageRect(sheet, 192, 640, 64, 64);
        gear.sprite.SetAnchor(0.5f, 0.5f);
        // Size acts as a radius: 26 gives scale 52 / 52 = 1, and 36 about 1.38.
        const float scale = gear.size * 2 / gearArtSize;
        gear.sprite.SetScale(scale, scale);
    }
}

void SkipPuzzleMeter::HandleInput()
{
    if (!IsActive() || skipRequested)
        return;
    skipButton.Update();
    skipButton.SetDepth(GetDepth());
    if (skipButton.IsHover() && mouse->WasPressed(MouseDevice::buttonLeft))
        pressed = 0;
    if (skipButton.IsClicked()) {
        // Disabling here also sends the hover test below to its else branch, which stops the
        // warning in the same call. The flag then keeps Update from enabling the button again.
        skipButton.SetEnabled(false);
        mouse->ClearUnsetCursor();
        skipRequested = true;
    }
    if (skipButton.IsEnabled() && skipButton.IsHover()) {
        if (!warning.IsActive()) {
            WideString text;
            ExpandStringVar(u"SkipPuzzleWarning", text);
            warning.ShowFullScreen(text.data, 0);
            warning.SetPointerOffset(0, 0);
            warning.SetBounds(FRect{0, 0, ScreenWidthF(), ScreenHeightF()});
        }
    } else {
        warning.Stop();
    }
    if (mouse->buttons[MouseDevice::buttonLeft] == 0)
        pressed = -1;
}

void SkipPuzzleMeter::SetCharge(float newCharge)
{
    // NaN is tested apart because comparisons with it are false. 1.4 becomes 1 and -0.2 becomes 0;
    // the button and the meter's height follow at the next Update.
    charge = std::isnan(newCharge) ? 0 : Clamped01(newCharge);
}

void SkipPuzzleMeter::Update(float seconds)
{
    if (!IsActive())
        return;
    clock += seconds;
    const float previous = charge;
    charge += seconds / rechargeSeconds;
    if (charge >= 1) {
        charge = 1;
        if (!skipRequested)
            skipButton.SetEnabled(true);
        // The sound belongs to the step across 1. A charge already set to 1 through SetCharge
        // makes previous 1, so the button is enabled silently.
        if (previous < 1 && CountPlayingSample(chargedSound, chargedSoundRecent) == 0)
            PlaySfx(chargedSound, 0);
        // State 0 lasts until the first full charge after Setup, so this runs once. HandleInput
        // comes after the enabling, so a pointer already on the button counts in this frame.
        if (state == 0) {
            if (glow.GetSourceCount() == 0) {
                const Vector2 rate{meterGlowRate, meterGlowRate};
                const Vector2 noDelay{0, 0};
                glow.AddSource(0, &rate, &noDelay);
            }
            HandleInput();
            state = 1;
        }
    } else {
        skipButton.SetEnabled(false);
    }
    // Covers a share of the remaining way each frame: at 0.05 seconds a frame, rise goes 0, 0.1,
    // 0.19. At 1 the meter stands at 720 - 35 = 685.
    rise += seconds * ((charge >= 1 ? 1.0f : 0.0f) - rise) * riseRate;
    chainPhase += seconds * phaseTurnsPerCharge / rechargeSeconds;

    position[0] = ScreenWidthF() / 2;
    position[1] = meterBaseY - rise * riseHeight;
    position[2] = 0;
    for (SkipMeterChain& chain : chains)
        BuildChain(chain);

    const float left = position[0] - meterHalfWidth;
    const float top = position[1] - meterHalfHeight;
    skipButton.SetOffset(left, top);
    skipButton.Layout(seconds);

    PlaceFill(left, top, ShownFill(charge));

    SetEmissionBox(glowShader, skipButton.GetOffsetX() + glowInsetX, skipButton.GetOffsetY() + glowInsetY, glowWidth,
                   glowHeight, true);
    glow.Update(seconds);

    const Rect area = skipButton.GetRect();
    // Centres the warning on the button's rectangle: with a width of 265, x is left + 14 + (165 -
    // 265) / 2 = left - 36. Its y is top + 8 + 58, just below the 64-pixel art.
    warning.UpdateHover(static_cast<float>(area.x) + skipButton.GetOffsetX() +
                            (static_cast<float>(area.width) - warning.GetWidth()) / 2,
                        static_cast<float>(area.y) + skipButton.GetOffsetY() + warningDrop);
    warning.Update(seconds);
}

void SkipPuzzleMeter::PlaceFill(float left, float top, float shown)
{
    back.SetPosition(left, top, 0);
    back.Commit();
    fill.SetPosition(left, top, 0);
    fill.Commit();
    // The right-hand corners move in so that the fill shows only its first pixels.
    const float pixels = fillStart + shown * fillSpan;
    // A shown value of 0.5 puts the right edge at 14 + 82.5 = 96.5 pixels. Cutting u by the same
    // amount crops the image instead of squeezing it; u needs no offset because the fill starts at
    // the sheet's left edge.
    SpriteVertex corner;
    for (const std::int32_t i : {1, 3}) {
        fill.GetVertex(0, i, &corner);
        corner.x = fill.x + pixels;
        corner.u = pixels / meterSheetWidth;
        fill.SetVertex(0, i, corner);
    }
}

void SkipPuzzleMeter::BuildChain(SkipMeterChain& chain)
{
    const float s = chain.side;
    SkipMeterGear& driver = chain.gears[0];
    driver.x = position[0] + meterGearPlaces[0].x * s;
    driver.y = position[1];
    driver.z = 0;

    Path& path = chain.path;
    path.Clear();
    for (std::int32_t d = 0; d < meterGearCount; ++d) {
        SkipMeterGear& gear = chain.gears[d];
        // Neighbours wrap round: gear 0 has gear 3 before it and gear 1 after it. AddArc adds just
        // the arcs; the straight spans arise between the end of one and the start of the next.
        const Vector3 in = BeltTouch(gear, chain.gears[(d + meterGearCount - 1) % meterGearCount], -1);
        const Vector3 out = BeltTouch(gear, chain.gears[(d + 1) % meterGearCount], 1);
        AddArc(path, gear, in, out);
        gear.angleOffset = path.GetLength() * gear.sign / gear.size;
    }
    // Repeating the first point closes the loop, and has to happen before the total length is
    // read.
    const PathPoint first = *path.GetPoint(0);
    path.AddPoint(first.x, first.y, first.z);

    const float length = path.GetLength();
    for (std::int32_t d = 0; d < meterGearCount; ++d) {
        SkipMeterGear& gear = chain.gears[d];
        gear.sprite.SetPosition(gear.x, gear.y, gear.z);
        // The belt travels length * chainPhase, the amount BuildBelt scrolls by, and a gear turns
        // by that over its size: 52 pixels are 2 radians at size 26 and 2.6 at size 20. This needs
        // the finished path, hence the second loop.
        gear.sprite.SetRotation(length * chainPhase * gear.sign / gear.size + gear.angleOffset);
        gear.sprite.Commit();
    }
    BuildBelt(chain);
}

void SkipPuzzleMeter::BuildBelt(SkipMeterChain& chain)
{
    Ribbon& ribbon = chain.ribbon;
    Path& path = chain.path;
    const std::int32_t count = path.points.count;
    // A strip needs two points; with fewer, the ribbon is emptied so that no earlier belt stays in
    // it.
    if (count < 2) {
        ribbon.ClearVertices();
        ribbon.Upload();
        return;
    }
    const float scroll = path.GetLength() * chainPhase;
    ribbon.BeginVertices(2, count);
    for (std::int32_t i = 0; i < count; ++i) {
        const PathPoint& point = *path.GetPoint(i);
        Vector3 tangent;
        path.GetTangent(&tangent, i);
        // The tangent turned by 90 degrees: a unit tangent (1, 0) on side 1 gives (0, 8), so the
        // belt is 16 wide. The side swaps the edges to match the mirroring.
        const Vector3 across = Vector3{-tangent.y, tangent.x, 0} * (chain.side * beltHalfWidth);
        // One texture length covers 256 pixels, so u runs past 1 and relies on the wrapped blend.
        // The scroll moves the pattern along while the vertices stay on the path.
        const float u = (point.cumulativeLength + scroll) / beltTextureLength;
        const Vector3 centre{point.x, point.y, point.z};
        const Vector3 outer = centre + across;
        const Vector3 inner = centre - across;
        *ribbon.GetVertex(0, i) = RibbonVertex{outer.x, outer.y, outer.z, 0xFFFFFFFF, u, 0};
        *ribbon.GetVertex(1, i) = RibbonVertex{inner.x, inner.y, inner.z, 0xFFFFFFFF, u, 1};
    }
    ribbon.EndVertices();
    ribbon.Upload();
}

void SkipPuzzleMeter::Render()
{
    if (!IsActive())
        return;
    // Back to front: gears cover their belt, the meter covers the chains, and the warning lies on
    // top.
    glow.Render();
    for (SkipMeterChain& chain : chains) {
        chain.ribbon.Render();
        for (std::int32_t i = 0; i < chain.gears.count; ++i)
            chain.gears[i].sprite.Render();
    }
    back.Render();
    fill.Render();
    skipButton.Render();
    warning.Render();
}

void SkipPuzzleMeter::Stop()
{
    // Charge and rise keep their values here; Setup is what zeroes them.
    state = -1;
    clock = 0;
    skipRequested = false;
}
