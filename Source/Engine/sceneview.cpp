/*
 * Turns a scene description into drawn sprite instances and tells which objects lie under a point.
 * Update and Pick read the placements afresh and run them through the same placement step, so an
 * object is picked where it is drawn. Update then commits each object into its own instance of the
 * one shared sprite and points a layer at it, while Pick samples the object's mask and lists the
 * hits by depth. Without a scene Update does nothing and Pick finds nothing.
 */
#include "Engine/sceneview.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/renderpresets.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/vector.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/maskplacement.h"

#include <algorithm>

namespace {

constexpr std::uint32_t plainColour = 0xFFFF0000;
constexpr std::uint32_t highlightColour = 0xFFEDEDED;
constexpr std::int32_t normalBlend = alphaBlend;
constexpr std::int32_t silhouetteBlend = tintedBlend;
constexpr std::int32_t markBlend = tintedBlend;
constexpr float markAlpha = 0.5f;
constexpr float highlightMarkAlpha = 0.75f;
// Objects the projection enlarges fade out until 26 times their size.
constexpr float closeFadeRange = 25;

float ScreenWidth()
{
    return static_cast<float>(GameProcess::GetScreenWidth());
}

bool Has(const SceneObjectPlacement& object, std::int32_t flag)
{
    return (object.flags & flag) != 0;
}

} // namespace

// A null scene stops Update and Pick. mirror and enabled keep their values, while projection goes
// off and must be turned on again after each call.
void SceneView::SetScene(ISceneDescription* newScene)
{
    Clear();
    scene = newScene;
    camera.Reset(ScreenWidth(), static_cast<float>(GameProcess::GetScreenHeight()), focalLength);
    clock = 0;
    offsetX = offsetY = 0;
    project = false;
    highlight = false;
    alphaScale = 1;
    highlightCentreX = highlightCentreY = 0;
    highlightRadius = 0;
    pickObjects.count = 0;
}

void SceneView::SetOffset(float x, float y)
{
    offsetX = x;
    offsetY = y;
}

ITexture* SceneView::TextureOf(const SceneObjectPlacement& object, SceneImageArt& art) const
{
    scene->GetImageArt(object.imageIndex, art);
    return Has(object, sceneViewAlternateImage) ? art.alternateTexture : art.texture;
}

bool SceneView::PlaceOnScreen(const SceneObjectPlacement& object, const ITexture& texture,
                              ScreenPlacement& out) const
{
    // object.x and object.y are the top left corner, the result is the centre: a picture 200 wide
    // at scale 0.5 and x 100 is centred at 200 * 0.5 / 2 + 100 = 150.
    out.x = static_cast<float>(texture.GetWidth()) * object.scaleX / 2 + object.x;
    out.y = static_cast<float>(texture.GetHeight()) * object.scaleY / 2 + object.y;
    out.scaleX = object.scaleX;
    out.scaleY = object.scaleY;
    out.fade = 1;
    if (mirror)
        out.x = ScreenWidth() - out.x;
    if (project) {
        Vector3 point{out.x, out.y, object.z};
        camera.view.InverseTransformPoint(point);
        // The negated test also rejects a depth that is not a number.
        if (!(point.z > 0))
            return false;
        const float scale = camera.ProjectToScreen(point);
        out.scaleX *= scale;
        out.scaleY *= scale;
        out.x = point.x;
        out.y = point.y;
        // A scale of 13.5 gives 1 - 12.5 / 25 = 0.5; from 26 on the object is invisible.
        if (scale >= 1)
            out.fade = std::max(0.0f, 1 - (scale - 1) / closeFadeRange);
    }
    // Added after the projection, so the offset is in screen units and shifts near and far objects
    // alike.
    out.x += offsetX;
    out.y += offsetY;
    return true;
}

void SceneView::Update(float seconds)
{
    if (!scene)
        return;
    const std::int32_t objectCount = scene->GetObjectCount();
    while (spriteLayers.count < objectCount)
        spriteLayers.Add();
    // Runs over all layers, not just objectCount: after a larger scene there are spare ones, which
    // must stay hidden.
    for (std::int32_t i = 0; i < spriteLayers.count; ++i) {
        spriteLayers[i].SetVisible(false);
        Add(&spriteLayers[i]);
    }
    clock += seconds;

    for (std::int32_t i = 0; enabled && i < objectCount; ++i) {
        SceneObjectPlacement object;
        scene->GetPlacement(i, object);
        SceneImageArt art;
        ITexture* texture = TextureOf(object, art);
        ScreenPlacement placed{};
        if (!texture || !PlaceOnScreen(object, *texture, placed))
            continue;
        // At alpha 0 Commit drops both passes, so a hidden object loses its mark as well.
        const float alpha = Has(object, sceneViewHidden) ? 0 : object.alpha * placed.fade;
        float mark = Has(object, sceneViewMarked) ? markAlpha : 0;
        std::uint32_t colour = plainColour;
        // The highlight replaces the fixed mark by one that weakens with the squared distance: at
        // half the radius closeness is 1 - 0.25 = 0.75 and the mark 0.5625. highlightRadius must
        // not be 0 here.
        if (highlight) {
            colour = highlightColour;
            const float dx = highlightCentreX - placed.x;
            const float dy = highlightCentreY - placed.y;
            float closeness = 1 - (dx * dx + dy * dy) / (highlightRadius * highlightRadius);
            ClampFloat(closeness, 0, 1);
            mark = highlightMarkAlpha * closeness;
        }
        std::int32_t blend = normalBlend;
        if (Has(object, sceneViewSilhouette)) {
            blend = silhouetteBlend;
            colour = plainColour;
        }

        // The sprite's settings carry over from one instance to the next, so whatever differs
        // between objects is set again before Commit.
        sprite.SelectInstance(i);
        sprite.SetImage(texture, true);
        sprite.SetBlend(0, blend);
        sprite.SetBlend(1, markBlend);
        sprite.SetColor(colour);
        sprite.SetAnchor(0.5f, 0.5f);
        sprite.SetPosition(placed.x, placed.y, 0);
        sprite.SetScale(placed.scaleX, placed.scaleY);
        sprite.SetRotation(object.rotation);
        // A flipped object in a mirrored scene is turned over twice and so shows unflipped.
        sprite.SetFlipX(Has(object, sceneViewFlipped) != mirror);
        sprite.SetAlpha(0, alphaScale * alpha);
        sprite.SetAlpha(1, mark);
        sprite.Commit();

        SpriteLayer& layer = spriteLayers[i];
        layer.sprite = &sprite;
        layer.instance = i;
        layer.SetVisible(true);
        layer.SetDepth(-object.z);
    }
    highlight = false;
    Sort(true);
}

std::int32_t SceneView::SampleBlock(MaskResource* mask, const ScreenPlacement& placed, float rotation,
                                    bool flipped, float x, float y)
{
    MaskPlacement placement;
    placement.Init(mask, placed.x, placed.y, placed.scaleX, placed.scaleY, rotation, flipped);
    std::int32_t best = 0;
    for (std::int32_t i = 0; i < pickBlock; ++i)
        for (std::int32_t j = 0; j < pickBlock; ++j) {
            // The offsets run from -3 to 2: x = 100 samples columns 97 to 102.
            const std::int32_t sample =
                placement.SampleAt(static_cast<std::int32_t>(x + static_cast<float>(i - pickBlock / 2)),
                                   static_cast<std::int32_t>(y + static_cast<float>(j - pickBlock / 2)));
            if (sample >= pickThreshold)
                best = std::max(best, sample);
        }
    return best;
}

// Both lists take the insertion at the same index and so stay in step. An object of equal z goes
// behind those already listed, which puts the lower object index first.
void SceneView::InsertHit(std::int32_t object, float z, std::int32_t alpha)
{
    std::int32_t at = 0;
    while (at < pickObjects.count) {
        SceneObjectPlacement listed;
        scene->GetPlacement(pickObjects[at], listed);
        if (listed.z > z)
            break;
        ++at;
    }
    pickObjects.Insert(at, object);
    pickAlphas.Insert(at, alpha);
}

void SceneView::Pick(float x, float y, MemPodPool<SceneObject*>& out)
{
    out.count = 0;
    if (!scene)
        return;
    pickObjects.count = 0;
    pickAlphas.count = 0;
    for (std::int32_t i = 0; i < scene->GetObjectCount(); ++i) {
        SceneObjectPlacement object;
        scene->GetPlacement(i, object);
        SceneImageArt art;
        ITexture* texture = TextureOf(object, art);
        ScreenPlacement placed{};
        if (!texture || Has(object, sceneViewHidden) || !PlaceOnScreen(object, *texture, placed))
            continue;
        MaskResource* mask = Has(object, sceneViewAlternateImage) ? art.alternateMask : art.mask;
        const bool flipped = Has(object, sceneViewFlipped) != mirror;
        const std::int32_t alpha = SampleBlock(mask, placed, object.rotation, flipped, x, y);
        if (alpha >= pickThreshold)
            InsertHit(i, object.z, alpha);
    }
    // Keeps the opaque object and drops what follows: alphas 100, 240, 90 leave the first two. The
    // last entry needs no test, as nothing lies behind it.
    for (std::int32_t i = 0; i + 1 < pickObjects.count; ++i)
        if (pickAlphas[i] >= opaqueAlpha) {
            pickObjects.count = pickAlphas.count = i + 1;
            break;
        }
    for (std::int32_t i = 0; i < pickObjects.count; ++i)
        out.PushBack(scene->GetSceneObject(pickObjects[i]));
}
