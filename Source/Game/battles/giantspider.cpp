/*
 * Poses a spider built from cuts of one texture, as a flat puppet whose parts hang on pivots of
 * the body. Setup fills the parts from the layout tables. Each Update gathers facing, breath,
 * alpha and corner in a Pose, places the body and passes the Pose to the steps for the head,
 * wounds, eyelids, fangs and legs; the head goes before the wounds, which ride on it. Render then
 * squashes and leans the whole figure with one matrix. Update and Render only read offset, lunge
 * and mirrored, which steer the pose from outside them.
 */
#include "Game/battles/giantspider.h"

#include "Game/core/gamestate.h"
#include "Game/effects/effecthelpers.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/matrix4.h"
#include "Strevan/Common/rngtwister.h"
#include "Strevan/Graphics/shadermanager.h"

#include <algorithm>
#include <cmath>

namespace {

bool Defeated() { return GetGameState()->IsEventSet(WideString(u"GiantSpiderDefeated")); }

// One row cuts a part from the texture and pins it: the anchor, a pixel of the cut, is laid on the
// pivot, a pixel of the body. The two angles are the ends of the part's swing, in radians.
struct PartLayout {
    float cutX, cutY, cutWidth, cutHeight;
    float anchorX, anchorY; // pixels of the cut
    float pivotX, pivotY;   // pixels of the body
    float angleA, angleB;
    float depth;
};

const PartLayout legLayouts[GiantSpider::legCount] = {
    {0, 0, 160, 256, 142, 58, 210, 155, 0, DegToRad(-40), 11},
    {160, 0, 160, 256, 152, 56, 210, 162, 0, DegToRad(-40), 12},
    {320, 0, 160, 256, 112, 72, 287, 196, 0, DegToRad(-30), 23},
    {480, 0, 160, 256, 40, 68, 297, 191, 0, DegToRad(30), 22},
    {640, 0, 160, 256, 20, 70, 310, 196, 0, DegToRad(30), 21},
};
const PartLayout fangLayouts[GiantSpider::fangCount] = {
    {832, 64, 64, 64, 40, 10, 214, 177, DegToRad(-20), DegToRad(20), 15},
    {896, 64, 64, 64, 32, 14, 247, 189, DegToRad(-20), DegToRad(20), 15},
};
const PartLayout eyelidLayouts[GiantSpider::eyelidCount] = {
    {832, 0, 32, 32, 0, 0, 204, 151, 0, 0, 15},
    {864, 0, 32, 32, 0, 0, 210, 134, 0, 0, 15},
    {896, 0, 32, 32, 0, 0, 220, 152, 0, 0, 15},
};

// Position and angle are relative to the head's pivot, in the unmirrored figure. OpenWound takes
// the rows in order.
struct WoundLayout {
    float x, y, angle, scale;
};
const WoundLayout woundLayouts[GiantSpider::woundCount] = {
    {16, -30, DegToRad(-17), 0.78f}, {-1, -51, DegToRad(8), 0.57f},   {29, -62, DegToRad(-22), 0.57f},
    {29, -76, DegToRad(170), 0.69f}, {-10, -64, DegToRad(168), 0.46f}, {-10, -64, DegToRad(168), 0.46f},
    {-10, -64, DegToRad(168), 0.46f}, {-10, -64, DegToRad(168), 0.46f},
};

void SetUpPart(GiantSpiderPart& part, ITexture* texture, const PartLayout& layout, LayerManager& layers)
{
    part.sprite.SetImageRect(texture, layout.cutX, layout.cutY, layout.cutWidth, layout.cutHeight);
    part.sprite.SetDepth(layout.depth);
    // Sprites take the anchor as a fraction of the cut: pixel 142 of 160 gives 0.8875. The part
    // keeps it as well, because PlacePart works out a mirrored anchor from it each update.
    part.anchorX = layout.anchorX / layout.cutWidth;
    part.anchorY = layout.anchorY / layout.cutHeight;
    part.sprite.SetAnchor(part.anchorX, part.anchorY);
    part.pivotX = layout.pivotX;
    part.pivotY = layout.pivotY;
    part.angleA = layout.angleA;
    part.angleB = layout.angleB;
    part.angle = 0;
    part.scale = 1;
    part.timer = 0;
    part.phase = 0;
    layers.Add(&part.sprite);
}

void SetUpParts(MemObjPoolFixed<GiantSpiderPart>& parts, ITexture* texture, const PartLayout* layouts,
                std::int32_t count, LayerManager& layers)
{
    parts.Clear();
    for (std::int32_t i = 0; i < count; ++i)
        SetUpPart(*parts.Add(), texture, layouts[i], layers);
}

void Cut(Sprite& sprite, ITexture* texture, float x, float y, float depth, LayerManager& layers)
{
    sprite.SetImageRect(texture, x, y, GiantSpider::width, 384);
    sprite.SetPosition(0, 0, 0);
    sprite.SetAlpha(0, 1);
    sprite.SetDepth(depth);
    layers.Add(&sprite);
}

} // namespace

void GiantSpider::Setup()
{
    Stop();
    // The layers point into the part and wound pools, so they are emptied before those pools are
    // cleared and refilled.
    layers.Clear();
    ITexture* texture = FindTexture("nav.giantspider");
    Cut(bodySprite, texture, 0, 256, 10, layers);
    // Update reads the body's alpha back and gives it to the other parts, so this one zero keeps a
    // beaten spider hidden instead of letting it fade out again.
    if (Defeated())
        bodySprite.SetAlpha(0, 0);
    Cut(groundShadow, texture, 512, 640, 5, layers);
    detailSprite.SetImageRect(texture, 832, 128, 128, 128);
    detailSprite.SetPosition(bodySprite.x + 192, bodySprite.y + 128, 0);
    detailSprite.SetDepth(14);
    layers.Add(&detailSprite);
    // Anchor and pivot are the same pixel and the cut matches the body's size, so without turn or
    // scale the head cut lies exactly on the body cut.
    SetUpPart(headPart, texture, {512, 256, width, 384, 280, 146, 280, 146, DegToRad(-1), DegToRad(1), 14}, layers);

    SetUpParts(eyelids, texture, eyelidLayouts, eyelidCount, layers);
    SetUpParts(legs, texture, legLayouts, legCount, layers);
    for (std::int32_t i = 0; i < legs.count; ++i) {
        // A negative timer is a wait. Separate draws keep the legs from starting together: a draw
        // of 0.5 waits 2 seconds.
        legs[i].timer = 2 * globalRng.NextFloat() - 3;
        legs[i].rate = pi;
    }
    SetUpParts(fangs, texture, fangLayouts, fangCount, layers);

    wounds.Clear();
    ITexture* slash = FindTexture("nav.spiderslash");
    for (const WoundLayout& layout : woundLayouts) {
        GiantSpiderWound& wound = *wounds.Add();
        SetWholeImage(wound.sprite, slash);
        // Puts the wounds at 14.5, between the head at 14 and the fangs and eyelids at 15.
        wound.sprite.SetDepth(headPart.sprite.GetDepth() + 0.5f);
        wound.sprite.SetAlpha(0, 0);
        wound.x = layout.x;
        wound.y = layout.y;
        wound.angle = layout.angle;
        wound.scale = layout.scale;
        wound.open = 0;
        layers.Add(&wound.sprite);
    }

    offset.Set(0, 0, 0);
    timer = 0;
    clock = 0;
    lunge = 0;
    state = 0;
    mirrored = false;
}

// A mirrored body is placed by its right edge, so taking off the width gives the left edge for
// either facing.
void GiantSpider::GetBodyPosition(Vector3* out) const
{
    bodySprite.GetPosition(out);
    if (mirrored)
        out->x -= width;
}

// Opens the first closed wound and returns false once none is left. Only the flag changes here;
// UpdateWounds fades the picture in.
bool GiantSpider::OpenWound()
{
    for (std::int32_t i = 0; i < wounds.count; ++i)
        if (!wounds[i].open) {
            wounds[i].open = 1;
            return true;
        }
    return false;
}

std::int32_t GiantSpider::CountOpenWounds() const
{
    std::int32_t open = 0;
    for (std::int32_t i = 0; i < wounds.count; ++i)
        open += wounds[i].open ? 1 : 0;
    return open;
}

void GiantSpider::Update(float seconds)
{
    if (!IsActive())
        return;
    timer += seconds;
    clock += seconds;
    Pose pose{};
    pose.side = mirrored ? -1.0f : 1.0f;
    // Anchor of the figure's leading edge: 0 when unmirrored, (1 + 1) / 2 = 1 when mirrored.
    pose.anchorBase = (1 - pose.side) / 2;
    // The body sprite holds the fade between updates, so it must be read before it is written
    // below.
    pose.alpha = bodySprite.GetAlpha(0);
    if (Defeated())
        pose.alpha = Clamped01(pose.alpha - seconds / 0.3f);
    pose.breath = 1 - 0.006f * RaisedCosine(2.4f * pi * clock);
    pose.corner.Set((mirrored ? spanLeft + width : spanLeft) + offset.x, floorY + offset.y, 0);

    bodySprite.SetPosition(pose.corner.x, pose.corner.y, 0);
    bodySprite.SetAnchor(pose.anchorBase, 0);
    bodySprite.SetAlpha(0, pose.alpha);
    bodySprite.SetFlipX(mirrored);
    bodySprite.Commit();

    // The shadow follows the figure sideways but stays on the floor. It fades with the square of
    // the height: at half of riseToHide a quarter of its alpha is left.
    const float rise = Clamped01(std::fabs(offset.y) / riseToHide);
    groundShadow.SetPosition(pose.corner.x, floorY, 0);
    groundShadow.SetAnchor(pose.anchorBase, 0);
    groundShadow.SetAlpha(0, pose.alpha * (1 - rise) * (1 - rise));
    groundShadow.SetFlipX(mirrored);
    groundShadow.Commit();

    detailSprite.SetAnchor(pose.anchorBase, 0);
    detailSprite.SetPosition(pose.corner.x + 192 * pose.side, pose.corner.y + 128 * pose.breath, 0);
    detailSprite.SetScale(1, pose.breath);
    detailSprite.SetAlpha(0, pose.alpha);
    detailSprite.SetFlipX(mirrored);
    detailSprite.Commit();

    const Vector3 headPoint = UpdateHead(pose);
    UpdateWounds(seconds, pose, headPoint);
    UpdateEyelids(seconds, pose);
    UpdateFangs(seconds, pose);
    UpdateLegs(seconds, pose);
}

// Mirrors anchor and pivot about the figure's edge. An anchor of 0.8875 becomes 1 - 0.8875 =
// 0.1125, and a pivot of 210 counts to the left of the corner. pivotScaleY is the breath for parts
// that move with the body and 1 for the legs.
void GiantSpider::PlacePart(GiantSpiderPart& part, const Pose& pose, float pivotScaleY) const
{
    Sprite& sprite = part.sprite;
    sprite.SetAnchor(part.anchorX * pose.side + pose.anchorBase, part.anchorY);
    sprite.SetPosition(pose.corner.x + part.pivotX * pose.side, pose.corner.y + part.pivotY * pivotScaleY, 0);
    sprite.SetFlipX(mirrored);
}

Vector3 GiantSpider::UpdateHead(const Pose& pose)
{
    // The idle sway runs between the two angles. Rearing turns the head back by the square of the
    // lunge: 7.5 degrees at 0.5, 30 at 1.
    GiantSpiderPart& head = headPart;
    head.angle = head.angleA + (head.angleB - head.angleA) * RaisedCosine(0.3f * pi * clock)
                 - lunge * lunge * DegToRad(30);
    head.scale = 1 + 0.005f * std::sin(2.4f * pi * clock);
    PlacePart(head, pose, pose.breath);
    head.sprite.SetRotation(pose.side * head.angle);
    head.sprite.SetScale(head.scale, head.scale);
    head.sprite.SetAlpha(0, pose.alpha);
    head.sprite.Commit();
    return Vector3{head.sprite.x, head.sprite.y, 0};
}

// Open wounds turn and grow with the head, fading in to at most 0.85 of the figure.
void GiantSpider::UpdateWounds(float seconds, const Pose& pose, const Vector3& headPoint)
{
    const float s = pose.side;
    const float hs = headPart.scale;
    const float theta = s * headPart.angle;
    for (std::int32_t i = 0; i < wounds.count; ++i) {
        GiantSpiderWound& wound = wounds[i];
        Sprite& sprite = wound.sprite;
        if (!wound.open) {
            sprite.SetAlpha(0, 0);
            sprite.Commit();
            continue;
        }
        // The offset is mirrored and scaled first and then turned by the same angle as the head,
        // so the wound stays on its spot.
        const float vx = wound.x * s * hs;
        const float vy = wound.y * hs;
        sprite.SetAnchor(0.5f, 0.5f);
        sprite.SetPosition(headPoint.x + vx * std::cos(theta) + vy * std::sin(theta),
                           headPoint.y - vx * std::sin(theta) + vy * std::cos(theta), 0);
        sprite.SetRotation(s * (wound.angle + headPart.angle));
        sprite.SetScale(wound.scale * hs, wound.scale * hs);
        sprite.SetFlipX(mirrored);
        // The cap follows the figure's alpha, so the wounds fade along with a defeated spider.
        sprite.SetAlpha(0, Clamped(sprite.GetAlpha(0) + seconds / 0.2f, 0, 0.85f * pose.alpha));
        sprite.Commit();
    }
}

// A blink of 0.09 s every 1 to 4 s; shut while the spider rears.
void GiantSpider::UpdateEyelids(float seconds, const Pose& pose)
{
    for (std::int32_t i = 0; i < eyelids.count; ++i) {
        GiantSpiderPart& lid = eyelids[i];
        lid.timer -= seconds;
        lid.sprite.SetAlpha(0, lid.timer < 0 || lunge > 0.5f ? pose.alpha : 0);
        // Lids are open above zero and shut from zero to -0.09. Setup leaves the timers at 0, so
        // all lids blink together at the start and then drift apart by their own draws.
        if (lid.timer < -0.09f)
            lid.timer = 1 + 3 * globalRng.NextFloat();
        PlacePart(lid, pose, pose.breath);
        lid.sprite.SetScale(1, pose.breath);
        lid.sprite.Commit();
    }
}

// A snap swings to one end, the other and back in 0.16 s; the second fang mirrors the first.
void GiantSpider::UpdateFangs(float seconds, const Pose& pose)
{
    GiantSpiderPart& lead = fangs[0];
    // Rearing slows the fangs, and a lunge of 1 stops them.
    lead.timer += seconds * (1 - lunge);
    if (lead.timer > 0) {
        const float u = std::min(lead.timer / 0.16f, 1.0f);
        const float w = std::sin(twoPi * u);
        // At a quarter of the snap the sine is 1 and gives angleA, at three quarters -1 and
        // angleB. It returns to zero at the end, so the fang waits at rest.
        lead.angle = w > 0 ? w * lead.angleA : -w * lead.angleB;
        if (lead.timer >= 0.16f) {
            const float next = globalRng.NextFloat();
            // A draw below 0.2 snaps again at once; otherwise the wait is 4 - 2 * next, or 2.8
            // seconds for 0.6.
            lead.timer = next < 0.2f ? 0 : 2 * next - 4;
        }
    }
    fangs[1].angle = -lead.angle;
    for (std::int32_t i = 0; i < fangs.count; ++i) {
        GiantSpiderPart& fang = fangs[i];
        PlacePart(fang, pose, pose.breath);
        fang.sprite.SetRotation(pose.side * fang.angle);
        fang.sprite.SetScale(1, pose.breath);
        fang.sprite.SetAlpha(0, pose.alpha);
        fang.sprite.Commit();
    }
}

// Legs 1 and 2 wave without end, the others twitch now and then; legs do not breathe.
void GiantSpider::UpdateLegs(float seconds, const Pose& pose)
{
    for (std::int32_t i = 0; i < legs.count; ++i) {
        GiantSpiderPart& leg = legs[i];
        StepLeg(i, leg, seconds);
        PlacePart(leg, pose, 1);
        leg.sprite.SetRotation(pose.side * leg.angle);
        leg.sprite.SetScale(leg.scale, 1);
        leg.sprite.SetAlpha(0, pose.alpha);
        leg.sprite.Commit();
    }
}

void GiantSpider::StepLeg(std::int32_t index, GiantSpiderPart& leg, float seconds) const
{
    const float pace = seconds * (1 - lunge);
    leg.timer += pace;
    if (index == 1 || index == 2) {
        if (leg.timer > 0) {
            // A burst of 0.2 seconds runs through 1.8 turns, then the slow wave goes on at a new
            // rate. Adding to the phase, rather than deriving it from the timer, avoids a jump
            // when the speed changes.
            leg.phase += 18 * pi * pace;
            if (leg.timer > 0.2f) {
                leg.timer = 3 * globalRng.NextFloat() - 6;
                leg.rate = 0.8f * pi + 0.4f * pi * globalRng.NextFloat();
            }
        } else {
            leg.phase += leg.rate * pace;
        }
        // The factor runs from 0.5 to 1, so these legs stay in the far half of their swing: -20 to
        // -40 degrees for leg 1.
        leg.angle = leg.angleA + 0.5f * (leg.angleB - leg.angleA) * (1.5f - 0.5f * std::cos(leg.phase));
        leg.scale = 1 - 0.12f * std::sin(leg.phase);
        return;
    }
    // A waiting leg keeps its last angle and scale, and UpdateLegs still moves it with the body.
    if (leg.timer <= 0)
        return;
    const float u = std::min(leg.timer / 0.3f, 1.0f);
    leg.angle = leg.angleA + (leg.angleB - leg.angleA) * RaisedCosine(twoPi * u) * u * u;
    leg.scale = 1 + 0.03f * std::sin(twoPi * u);
    // A draw of 0.5 waits 5 seconds for the next twitch.
    if (leg.timer >= 0.3f)
        leg.timer = 6 * globalRng.NextFloat() - 8;
}

// The whole figure squashes by up to a fifth and leans by up to 9 degrees about its feet,
// away from its facing, as it rears.
void GiantSpider::Render()
{
    if (!IsActive())
        return;
    const float s = mirrored ? -1.0f : 1.0f;
    Matrix4 lean;
    Vector3 up{0, 1 - 0.2f * lunge, 0};
    Vector3::RotateAroundAxis(-0.05f * pi * lunge * s, Vector3{0, 0, 1}, up);
    // Only the vertical axis is replaced, so the figure shears: level lines stay level while the
    // top moves sideways.
    lean.m21 = up.x;
    lean.m22 = up.y;
    lean.m23 = up.z;
    const Vector3 feet{bodySprite.x + 358 * s, bodySprite.y + 302, bodySprite.z};
    Vector3 turned = feet;
    lean.TransformVector(turned);
    // Shifts the result so that the feet stay put. With a squash to 0.9 and no lean, feet at y 500
    // would land at 450, and the added 50 puts them back.
    lean.m41 += feet.x - turned.x;
    lean.m42 += feet.y - turned.y;
    lean.m43 += feet.z - turned.z;
    ShaderManager* shader = ShaderManager::Instance();
    shader->SetTransform(0, lean, true);
    layers.Sort(true);
    layers.Render();
    shader->RestoreTransform(0);
}
