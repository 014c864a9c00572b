/*
 * Builds textured quads from an image and one set of settings, and records per instance what is
 * needed to draw them later. Commit makes one quad per grid slice, writes the quads into vertex
 * ranges reserved from the shader manager, and stores blends, key and textures in the selected
 * instance. Render draws from that record, so a setting changed after Commit shows only after the
 * next one. The order for each copy is SelectInstance, settings, Commit; to draw a particular
 * copy, select it again before Render.
 */
#include "Engine/sprite.h"

#include "Strevan/Common/mathutil.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Graphics/shadermanager.h"
#include "Strevan/Graphics/texturegrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t defaultFrameSize = 1024;

bool IsPass(std::int32_t pass) { return pass == 0 || pass == 1; }

// Turns (a, b) by the angle about (a0, b0) in the plane of the two coordinates.
void TurnAbout(float angle, float a0, float b0, float& a, float& b)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Both differences are taken first, since a and b are overwritten in turn. A quarter turn
    // about the origin takes (1, 0) to (0, 1).
    const float da = a - a0, db = b - b0;
    a = a0 + c * da - s * db;
    b = b0 + s * da + c * db;
}

} // namespace

Sprite::Sprite() { ResetDefaults(); }

Sprite::Sprite(const Sprite& other) : RenderLayer(other)
{
    // CopyFrom does not copy shader, so the defaults must set it first.
    ResetDefaults();
    CopyFrom(other);
}

void Sprite::ResetDefaults()
{
    instances.Clear();
    shader = ShaderManager::Instance();
    image.Clear();
    image.du = image.dv = 1;
    image.frameWidth = image.frameHeight = defaultFrameSize;
    image.frameCount = image.columns = image.rows = 1;
    grid = nullptr;
    std::fill(&vertices[0][0], &vertices[0][0] + passCount * 4, SpriteVertex{});
    flipX = flipY = false;
    frame = 0;
    colour = 0xFFFFFFFF;
    anchorX = anchorY = 0;
    x = y = z = 0;
    scaleX = scaleY = 1;
    rotationX = rotationY = rotation = 0;
    alpha[0] = 1;
    alpha[1] = 0;
    blend[0] = 3;
    blend[1] = 0;
    vertexKey = sharedVertexKey;
    current = 0;
    // Comes last because the new instance takes its blends and key from the fields set above.
    AppendInstance();
}

void Sprite::CopyFrom(const Sprite& other)
{
    depth = other.depth;
    drawOnce = other.drawOnce;
    drawn = other.drawn;
    visible = other.visible;
    image = other.image;
    grid = other.grid;
    std::copy(&other.vertices[0][0], &other.vertices[0][0] + passCount * 4, &vertices[0][0]);
    flipX = other.flipX;
    flipY = other.flipY;
    frame = other.frame;
    colour = other.colour;
    anchorX = other.anchorX;
    anchorY = other.anchorY;
    x = other.x;
    y = other.y;
    z = other.z;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    rotationX = other.rotationX;
    rotationY = other.rotationY;
    rotation = other.rotation;
    std::copy(std::begin(other.alpha), std::end(other.alpha), alpha);
    std::copy(std::begin(other.blend), std::end(other.blend), blend);
    vertexKey = other.vertexKey;

    // The source's instances are read after this, so other must not be this sprite. The new ones
    // hold no reservation, which keeps two sprites from writing into one range; nothing is drawn
    // until a Commit.
    instances.Clear();
    for (std::int32_t i = 0; i < other.instances.count; ++i) {
        const SpriteInstance& source = other.instances[i];
        SpriteInstance* fresh = instances.Add();
        fresh->blend0 = source.blend0;
        fresh->blend1 = source.blend1;
        fresh->vertexKey = source.vertexKey;
    }
    current = 0;
    SelectInstance(other.current);
}

void Sprite::AppendInstance()
{
    SpriteInstance* fresh = instances.Add();
    fresh->blend0 = blend[0];
    fresh->blend1 = blend[1];
    fresh->vertexKey = vertexKey;
}

// Moves the index but loads nothing: the settings and the kept quads stay as they were, whichever
// instance they were last used for. With two instances, selecting 5 appends four, numbered 2 to 5.
void Sprite::SelectInstance(std::int32_t i)
{
    if (i < 0)
        return;
    while (instances.count <= i)
        AppendInstance();
    current = i;
}

void Sprite::SetImageInfo(const ImageInfo* info)
{
    image = *info;
    // Has to follow each change of image.texture, because Commit and BuildQuad go by grid to cut
    // the quad into slices. It is null for a null texture or one that is no grid.
    grid = dynamic_cast<TextureGrid*>(image.texture);
}

void Sprite::SetImage(ITexture* texture, bool reset)
{
    image.texture = texture;
    grid = dynamic_cast<TextureGrid*>(texture);
    if (!reset)
        return;
    image.u = image.v = 0;
    image.du = image.dv = 1;
    image.frameCount = image.columns = image.rows = 1;
    frame = 0;
    // A null texture leaves the frame size as it was, so straight after ResetDefaults the quad
    // measures 1024 by 1024.
    if (texture) {
        image.frameWidth = texture->GetWidth();
        image.frameHeight = texture->GetHeight();
    }
}

void Sprite::SetImageRect(ITexture* texture, float rectX, float rectY, float width, float height)
{
    image.texture = texture;
    grid = dynamic_cast<TextureGrid*>(texture);
    if (texture) {
        const float textureWidth = static_cast<float>(texture->GetWidth());
        const float textureHeight = static_cast<float>(texture->GetHeight());
        // Pixels become fractions of the texture: rectX 64 in a texture 256 wide gives u = 0.25.
        image.u = rectX / textureWidth;
        image.v = rectY / textureHeight;
        image.du = width / textureWidth;
        image.dv = height / textureHeight;
    } else {
        image.u = 0;
        image.du = image.dv = 1;
    }
    image.frameWidth = static_cast<std::int32_t>(width);
    image.frameHeight = static_cast<std::int32_t>(height);
    image.frameCount = image.columns = image.rows = 1;
    frame = 0;
}

void Sprite::SetImageRectF(ITexture* texture, const FRect* rect)
{
    SetImageRect(texture, rect->x, rect->y, rect->width, rect->height);
}

void Sprite::SetSourceRect(float rectX, float rectY, float width, float height)
{
    SetImageRect(image.texture, rectX, rectY, width, height);
}

void Sprite::SetAnchor(float ax, float ay)
{
    anchorX = ax;
    anchorY = ay;
}

void Sprite::SetPosition(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

void Sprite::SetPositionV2(const Vector2* position) { SetPosition(position->x, position->y, z); }

void Sprite::SetPositionV3(const Vector3* position) { SetPosition(position->x, position->y, position->z); }

void Sprite::GetPosition(Vector3* out) const { out->Set(x, y, z); }

void Sprite::SetScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

void Sprite::SetRotation(float radians) { rotation = radians; }

void Sprite::SetRotationX(float radians) { rotationX = radians; }

void Sprite::SetRotationY(float radians) { rotationY = radians; }

void Sprite::SetBlend(std::int32_t pass, std::int32_t preset)
{
    if (IsPass(pass))
        blend[pass] = preset;
}

float Sprite::GetAlpha(std::int32_t pass) const { return IsPass(pass) ? alpha[pass] : 0.0f; }

void Sprite::SetAlpha(std::int32_t pass, float a)
{
    if (!IsPass(pass))
        return;
    ClampFloat(a, 0, 1);
    alpha[pass] = a;
    // Even an alpha of 0 switches the preset on, so turning a pass off through its blend needs
    // SetBlend after SetAlpha. A preset chosen beforehand is kept.
    if (blend[pass] == 0)
        blend[pass] = glowPreset;
}

std::int32_t Sprite::Reserve(std::int32_t first, std::int32_t generation, std::int32_t n)
{
    if (first >= 0 && generation == shader->GetBatchGeneration())
        return first;
    return shader->RequestVertices(vertexKey, n, 4);
}

void Sprite::Commit()
{
    SpriteInstance& instance = instances[current];
    // Pass 0 decides for both: at alpha 0 neither range is kept and Render skips the instance,
    // whatever the alpha of pass 1.
    if (alpha[0] <= 0) {
        instance.firstVertex0 = instance.firstVertex1 = -1;
        return;
    }
    // Without this a repeated Commit would add to the list, and DrawPass would draw past the quads
    // written here.
    instance.textures.count = 0;
    instance.vertexKey = vertexKey;
    instance.blend0 = blend[0];
    instance.blend1 = blend[1];

    const std::int32_t sliceCount = grid ? grid->GetSliceCount() : 1;
    // Slice i has the four vertices from first + 4 * i, even when the frame misses it: 3 slices
    // take 12 vertices and slice 2 starts at offset 8.
    const std::int32_t n = 4 * sliceCount;
    instance.firstVertex0 = Reserve(instance.firstVertex0, instance.generation, n);
    if (alpha[1] <= 0 || instance.blend1 == 0)
        instance.firstVertex1 = -1;
    else
        instance.firstVertex1 = Reserve(instance.firstVertex1, instance.generation, n);
    // Stored after both reservations, since each compares the old value. Stored between them, it
    // would make an outdated range of pass 1 look current.
    instance.generation = shader->GetBatchGeneration();

    // Pass 1 fades along with pass 0: two alphas of 0.5 give 0.25.
    const std::uint32_t glowColour = Color::WithAlpha(colour, alpha[1] * alpha[0]);
    SpriteVertex shown[passCount][4];
    instance.shownSlice = -1;
    for (std::int32_t i = 0; i < sliceCount; ++i) {
        const TextureSlice* slice = grid ? &grid->GetSlice(i) : nullptr;
        instance.textures.PushBack(slice ? slice->texture : nullptr);
        const bool showing = BuildQuad(slice);
        // Copied before the hook runs, so what OnVertices changes in pass 0 does not reach pass 1.
        std::copy(std::begin(vertices[0]), std::end(vertices[0]), vertices[1]);
        OnVertices(0, vertices[0]);
        // A failed reservation writes nothing: its indices would land in others' ranges.
        if (instance.firstVertex0 >= 0)
            WriteQuad(0, instance.firstVertex0 + 4 * i);
        if (instance.firstVertex1 >= 0) {
            for (SpriteVertex& vertex : vertices[1])
                vertex.colour = glowColour;
            OnVertices(1, vertices[1]);
            WriteQuad(1, instance.firstVertex1 + 4 * i);
        }
        if (showing && instance.shownSlice < 0) {
            instance.shownSlice = i;
            std::copy(&vertices[0][0], &vertices[0][0] + passCount * 4, &shown[0][0]);
        }
    }
    // GetVertex and SetVertex work on the quad the frame shows in, not on the last one.
    if (instance.shownSlice < 0)
        instance.shownSlice = sliceCount - 1;
    else
        std::copy(&shown[0][0], &shown[0][0] + passCount * 4, &vertices[0][0]);
}

void Sprite::WriteQuad(std::int32_t pass, std::int32_t first)
{
    for (std::int32_t corner = 0; corner < 4; ++corner)
        shader->SetVertex(vertexKey, first + corner, &vertices[pass][corner]);
}

// An override may change the corners in place, since Commit writes them after the call.
void Sprite::OnVertices(std::int32_t, SpriteVertex*) {}

bool Sprite::BuildQuad(const TextureSlice* slice)
{
    const float w = static_cast<float>(image.frameWidth);
    const float h = static_cast<float>(image.frameHeight);
    const float tw = grid ? static_cast<float>(grid->width) : w;
    const float th = grid ? static_cast<float>(grid->height) : h;

    // Frames count along the rows and wrap at the end of the sheet: with 4 columns and 2 rows,
    // frame 6 is column 2, row 1, and frame 9 is column 1, row 0.
    const float fu = image.columns > 1 ? image.u + static_cast<float>(frame % image.columns) * image.du : image.u;
    const float fv = image.rows > 1 && image.columns >= 1
                         ? image.v + static_cast<float>(frame / image.columns % image.rows) * image.dv
                         : image.v;

    FRect r{tw * fu, th * fv, tw * image.du, th * image.dv};
    float uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;
    bool showing = true;
    if (slice) {
        const FRect s{static_cast<float>(slice->x), static_cast<float>(slice->y), static_cast<float>(slice->width),
                      static_cast<float>(slice->height)};
        // Texture coordinates are fractions of the slice, not of the grid. A frame from 200 to 300
        // on a slice from 256 to 512 is cut to 256..300, giving uLeft 0 and uRight 44 / 256.
        if (r.ClipTo(s)) {
            uLeft = (r.x - s.x) / s.width;
            vTop = (r.y - s.y) / s.height;
            uRight = r.width / s.width + uLeft;
            vBottom = r.height / s.height + vTop;
        } else {
            // The empty rectangle gives a quad without area, which keeps the slice's place in the
            // range but shows nothing.
            r = FRect{};
            showing = false;
        }
    }

    // The second term is how far into the frame the clipped part begins, 56 in the example above,
    // so that the parts of neighbouring slices join up.
    const float frameLeft = -w * anchorX + (r.x - tw * fu);
    const float frameTop = -h * anchorY + (r.y - th * fv);
    const float left = frameLeft * scaleX;
    const float top = frameTop * scaleY;
    const float right = (frameLeft + r.width) * scaleX;
    const float bottom = (frameTop + r.height) * scaleY;
    SpriteVertex* quad = vertices[0];
    // The corners are in triangle strip order, still relative to the anchor; z and colour are
    // filled in below.
    quad[0] = {left, top, 0, 0, uLeft, vTop};
    quad[1] = {right, top, 0, 0, uRight, vTop};
    quad[2] = {left, bottom, 0, 0, uLeft, vBottom};
    quad[3] = {right, bottom, 0, 0, uRight, vBottom};

    // The sum of the whole frame's left and right edges, so that a flip also swaps the slices'
    // places. With width 100, anchor 0.25 and scale 1 the frame spans -25 to 75, the sum is 50,
    // and -25 becomes 75.
    const float mirrorX = w * (1 - 2 * anchorX) * scaleX;
    const float mirrorY = h * (1 - 2 * anchorY) * scaleY;
    const float c = std::cos(-rotation), s = std::sin(-rotation);
    const std::uint32_t diffuse = Color::WithAlpha(colour, alpha[0]);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        SpriteVertex& vertex = quad[corner];
        if (flipX)
            vertex.x = mirrorX - vertex.x;
        if (flipY)
            vertex.y = mirrorY - vertex.y;
        const float vx = vertex.x, vy = vertex.y;
        // The position is added after the turn, which makes the anchor the pivot. With the negated
        // angle a positive quarter turn takes a corner 10 right of the anchor to 10 above it, at
        // smaller y.
        vertex.x = c * vx - s * vy + x;
        vertex.y = s * vx + c * vy + y;
        vertex.z = z;
        vertex.colour = diffuse;
        // These turns come after the placement and go about the anchor's position, first X, then
        // Y; they move the corners out of the plane at z.
        if (!IsNearZero(rotationX))
            TurnAbout(rotationX, y, z, vertex.y, vertex.z);
        if (!IsNearZero(rotationY))
            TurnAbout(rotationY, x, z, vertex.x, vertex.z);
    }
    return showing;
}

void Sprite::DrawPass(const SpriteInstance& instance, std::int32_t preset, std::int32_t first)
{
    // Goes by the instance's textures and key rather than the sprite's settings, which may have
    // changed since its Commit. Each slice has its own texture and so needs its own draw of two
    // triangles.
    for (std::int32_t i = 0; i < instance.textures.count; ++i) {
        const std::int32_t start = first + 4 * i;
        shader->SetTexture(instance.textures[i]);
        shader->SetFFState(preset);
        shader->SelectVertexBuffer(instance.vertexKey, start);
        shader->DrawPrimitive(ShaderManager::triangleStrip, start, 2);
    }
}

void Sprite::Render()
{
    // The generation is not compared here, so after a flush the instance needs a Commit before it
    // is drawn.
    const SpriteInstance& instance = instances[current];
    if (instance.firstVertex0 < 0)
        return;
    DrawPass(instance, instance.blend0, instance.firstVertex0);
    if (instance.firstVertex1 >= 0)
        DrawPass(instance, instance.blend1, instance.firstVertex1);
}

void Sprite::RenderPass(std::int32_t pass)
{
    const SpriteInstance& instance = instances[current];
    if (instance.firstVertex0 < 0)
        return;
    if (pass == 0)
        DrawPass(instance, instance.blend0, instance.firstVertex0);
    else if (instance.firstVertex1 >= 0)
        DrawPass(instance, instance.blend1, instance.firstVertex1);
}

// The quads are kept once per sprite, not per instance: this reads those of the latest Commit that
// built any, even if another instance has been selected since.
void Sprite::GetVertex(std::int32_t pass, std::int32_t corner, SpriteVertex* out) const
{
    *out = vertices[pass == 0 ? 0 : 1][std::clamp(corner, 0, 3)];
}

// Takes the vertex as final, with no transform or fade applied, and the next Commit that builds
// quads overwrites it. With shownSlice 2, corner 3 lands at first + 11.
void Sprite::SetVertex(std::int32_t pass, std::int32_t corner, const SpriteVertex& vertex)
{
    const SpriteInstance& instance = instances[current];
    const std::int32_t first = pass == 0 ? instance.firstVertex0 : instance.firstVertex1;
    if (first < 0)
        return;
    corner = std::clamp(corner, 0, 3);
    vertices[pass == 0 ? 0 : 1][corner] = vertex;
    shader->SetVertex(instance.vertexKey, first + 4 * instance.shownSlice + corner, &vertex);
}

// Tests the present settings, committed or not. Width 40 with anchor 0.5 at x = 100 covers 80 up
// to but not including 120; a zero or negative scale leaves nothing to hit.
bool Sprite::HitTest(float px, float py) const
{
    const float w = static_cast<float>(image.frameWidth) * scaleX;
    const float h = static_cast<float>(image.frameHeight) * scaleY;
    const float left = x - anchorX * w;
    const float top = y - anchorY * h;
    return left <= px && px < left + w && top <= py && py < top + h;
}
