/*
 * Shows a modal map with a marker for each location and names the region under the pointer. Open
 * rebuilds the items from the settings and the game state, so visits and open counts stay as they
 * were then until the next Open. HandleInput picks the hovered region or starts the closing.
 * Update advances the states, then places markers and ribbons from the picture's current alpha,
 * and Render draws what was placed. Outlines and centres are in picture pixels, which Origin
 * shifts to the screen.
 */
#include "Game/gameui/map.h"

#include "Engine/Input/inputdevicepool.h"
#include "Engine/Input/keyboarddevice.h"
#include "Engine/Input/mousedevice.h"
#include "Game/core/gamestate.h"
#include "Game/core/soundeffects.h"
#include "Game/core/startupconfig.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/mapoutline.h"
#include "Port/w32/virtualkeys.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Common/narrowstring.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Graphics/color.h"
#include "Strevan/Resources/rawresource.h"
#include "Strevan/Resources/resourceloader.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* mapSheet = "ui_map";
constexpr std::int32_t markerSize = 32;
constexpr float rockAngle = DegToRad(6);
constexpr float bobRate = 4.3982296f;
constexpr float colourRate = 1.8849558f;
constexpr float colourWaves = 12.566371f;
constexpr std::uint32_t innerColour = 0xAC24AE;
constexpr std::uint32_t busyColours[2] = {0x5729ED, 0xFF7967};
constexpr std::uint32_t hereColours[2] = {0xFFBD30, 0xAFFF30};
constexpr float outerEdgeV = 0.1875f;
constexpr float innerEdgeV = 0.8125f;

// Tells whether the player could act on an interaction now. A missing, finished, locked or
// navigation scene rules out everything in it. A drop also needs enough of its item: with count 3,
// having 2 gives false and having 3 gives true.
bool IsOpen(const InteractionInfo& interaction, const GameState& state)
{
    const SceneInfo* scene = interaction.scene;
    if (!scene || scene->complete || scene->locked || scene->kind == sceneKindNavigation)
        return false;
    if (interaction.done || interaction.locked || interaction.type == interactionNone ||
        interaction.type == interactionEvent)
        return false;
    return interaction.type != interactionDrop ||
           state.GetItemCount(interaction.eventOrItem) >= interaction.count;
}
} // namespace

Map::Map()
    : mouse(InputDevicePool::Instance()->GetMouse()), keyboard(InputDevicePool::Instance()->GetKeyboard())
{
}

// Must agree with the centre LayOut gives mapImage. On a screen 1366 wide the centre is x 695 and
// the left edge 695 - 512 = 183, so the 12 and the 52 have to change in both methods together.
Vector2 Map::Origin() const
{
    return Vector2{ScreenWidthF() / 2 + 12 - pictureWidth / 2, 52};
}

void Map::Open()
{
    Stop();
    items.Clear();
    helpText.Stop();
    XmlNode* list = GetSettingsXml().FindPath(u"Settings/Map");
    if (!list) {
        Stop();
        return;
    }
    LayOut();
    // Reset before the loop, because AddLocation sets it when it meets the scene the player is in.
    currentIndex = -1;
    for (std::int32_t i = 0; i < list->GetChildCount(); ++i)
        AddLocation(list->GetChild(i)->GetName(), i);
    timer = 0;
    state = stateOpening;
    totalTime = 0;
    hoverIndex = -1;
    PlaySfx("sfx.mapopen", 0);
}

void Map::LayOut()
{
    SetupBackdrop(backdrop);
    ITexture* sheet = FindTexture(mapSheet);
    SetupPiece(mapImage, sheet, 0, 0, static_cast<std::int32_t>(pictureWidth),
               static_cast<std::int32_t>(pictureHeight), 0.5f, 0.5f);
    mapImage.SetPosition(ScreenWidthF() / 2 + 12, pictureHeight / 2 + 52, 0);
    mapImage.SetDepth(0);
    ImageInfo cells;
    cells.Set(sheet, 0, 608, markerSize, markerSize, 3, 3, 1);
    marker.SetImageInfo(&cells);
    marker.SetAnchor(0.5f, 0.5f);
    marker.SetFrame(markerHere);
    marker.SetAlpha(0, 0);
    SetupCloseButton(closeButton, ScreenWidthF() / 2 - 50, 600);
}

void Map::AddLocation(const char16_t* name, std::int32_t index)
{
    // Added before any early return, so that its index equals the list index and currentIndex can
    // refer to items. Without a known scene visits stays 0; without outline data the item cannot
    // be hovered and gets no ribbon vertices.
    MapItem& item = *items.Add();
    item.name.Assign(name);
    WideString key;
    key.Format(u"Loc_%ls", name);
    ExpandStringVar(key.data, item.label);

    GameState& state = *GetGameState();
    if (const SceneInfo* scene = state.FindScene(item.name)) {
        item.visits = scene->visits;
        item.openCount = CountOpenInteractions(item.name);
        if (state.GetNavLocation().Equals(item.name))
            currentIndex = index;
    }

    key.Format(u"hl_%ls", name);
    auto* raw = dynamic_cast<RawResource*>(ResourceLoader::Instance()->FindByWideName(key.data));
    if (!raw)
        return;
    if (!BuildMapOutline(raw->Data(), raw->size, item.outline, item.centre)) {
        NarrowString narrow;
        WideToNarrow(key, narrow);
        DebugPrint("Map : <%s> has too few outline points; no outline\n", narrow.data);
        return;
    }
    item.ribbon.Reset();
    item.ribbon.SetTexture(ResourceLoader::Instance()->FindPicture("spark"));
    item.ribbon.SetBlend(additiveTinted);
}

std::int32_t Map::CountOpenInteractions(const WideString& name)
{
    const GameState& state = *GetGameState();
    MemPodPool<InteractionInfo*> list;
    state.CollectInteractions(name, list);
    return static_cast<std::int32_t>(std::count_if(list.data, list.data + list.count, [&](const InteractionInfo* i) {
        return IsOpen(*i, state);
    }));
}

void Map::HandleInput()
{
    if (state != stateOpen)
        return;
    const Vector2 pointer = PointerOnCanvas(*mouse);
    const bool escape = keyboard->WasPressed(VK_ESCAPE);
    closeButton.Update();
    // The close button is left out so that a press on it waits for the button's own click instead
    // of counting as a press off the picture.
    const bool clickOff = mouse->WasPressed(MouseDevice::buttonLeft) && !closeButton.IsHeld() &&
                          !mapImage.HitTest(pointer.x, pointer.y);
    if (closeButton.IsClicked() || escape || clickOff) {
        timer = 0;
        state = stateClosing;
        PlaySfx("sfx.mapclose", 0);
        return;
    }

    const std::int32_t oldHover = hoverIndex;
    hoverIndex = -1;
    const Vector2 origin = Origin();
    // The first match in list order wins where regions overlap. While the close button is held no
    // region is hovered.
    for (std::int32_t i = 0; i < items.count && !closeButton.IsHeld(); ++i) {
        if (OutlineContains(items[i].outline, pointer.x - origin.x, pointer.y - origin.y)) {
            hoverIndex = i;
            break;
        }
    }
    // Started only for a new region or when no text is running, so resting on one region does not
    // restart the text each frame.
    if (hoverIndex >= 0 && (hoverIndex != oldHover || !helpText.IsActive()))
        helpText.ShowFullScreen(items[hoverIndex].label.data, -1);
    if (hoverIndex < 0)
        helpText.Stop();
    helpText.UpdateHover(pointer.x, pointer.y);
}

void Map::Update(float seconds)
{
    if (!IsActive())
        return;
    StepStates(seconds);
    if (!IsActive())
        return;
    // The darkening grows by 2 a second up to 0.5, which takes a quarter of a second from 0, and
    // leaves at 8 a second, from 0.5 in about 0.06 seconds.
    const float backdropAlpha = state == stateClosing ? std::max(backdrop.GetAlpha(0) - 8 * seconds, 0.0f)
                                                      : std::min(backdrop.GetAlpha(0) + 2 * seconds, 0.5f);
    backdrop.SetAlpha(0, backdropAlpha);
    backdrop.Commit();
    mapImage.Commit();
    closeButton.Layout(seconds);
    helpText.Update(seconds);
    PlaceLocations();
}

void Map::StepStates(float seconds)
{
    totalTime += seconds;
    timer += seconds;
    if (state == stateOpening && timer > 0) {
        const float f = std::min(timer / openSeconds, 1.0f);
        mapImage.SetAlpha(0, f);
        // Squaring makes the button trail the picture: at 0.14 seconds the picture has alpha 0.5
        // and the button 0.25.
        closeButton.SetAlpha(f * f);
        if (timer >= openSeconds) {
            state = stateOpen;
            // Done before HandleInput, which may start the closing at once and set timer to 0;
            // subtracting afterwards would make it negative and delay the fade.
            timer -= openSeconds;
            HandleInput();
        }
    } else if (state == stateClosing && timer > 0) {
        const float f = std::min(timer / closeSeconds, 1.0f);
        mapImage.SetAlpha(0, 1 - f);
        closeButton.SetAlpha((1 - f) * (1 - f));
        if (timer >= closeSeconds) {
            state = stateEnding;
            timer -= closeSeconds;
        }
    }
    // Time left over from the closing, such as 0.27 - 0.26, ends the map in this same call; with
    // exactly 0 left it waits for a later one.
    if (state == stateEnding && timer > 0)
        Stop();
}

void Map::PlaceLocations()
{
    const float a = mapImage.GetAlpha(0);
    const Vector2 origin = Origin();
    std::int32_t highlightedSoFar = 0;
    for (std::int32_t i = 0; i < items.count; ++i) {
        MapItem& item = items[i];
        marker.SelectInstance(i);
        marker.SetAlpha(0, a);
        float rotation = 0;
        float scale = 1;
        float lift = 0;
        float brightness = 0;
        bool highlighted = false;
        // The order decides: unvisited comes before being the current location, and that before
        // having something to do. A visited location with nothing open gets a marker alpha and a
        // brightness of 0.
        if (item.visits == 0) {
            marker.SetFrame(markerUnvisited);
            marker.SetAlpha(0, 0.8f * a);
        } else if (i == currentIndex) {
            marker.SetFrame(markerHere);
            brightness = 0.7f;
            rotation = std::sin(totalTime * pi / 2) * rockAngle;
        } else if (item.openCount == 0) {
            marker.SetAlpha(0, 0);
        } else {
            marker.SetFrame(markerToDo);
            brightness = 1;
            highlighted = true;
            // Counts highlighted locations only, so that neighbours in the sequence bob one
            // bobPhaseStep apart. At e = 0.5 the marker is 1 pixel up and 1.0375 times its size.
            const float e = RaisedCosine(static_cast<float>(highlightedSoFar++) * bobPhaseStep + totalTime * bobRate);
            lift = -4 * e * e;
            scale = 1 + 0.15f * e * e;
        }
        marker.SetRotation(rotation);
        marker.SetScale(scale, scale);
        marker.SetPosition(origin.x + item.centre.x, origin.y + item.centre.y + lift, item.centre.z);
        marker.Commit();
        // With the picture fully shown the current location gets floor(0.7 * 255) = 178 and a
        // highlighted one 255; at picture alpha 0.5 they get 44 and 63.
        BuildRibbon(item, std::floor(a * a * brightness * 255), highlighted);
    }
}

void Map::BuildRibbon(MapItem& item, float alphaByte, bool highlighted)
{
    const std::int32_t points = item.outline.points.count;
    if (points == 0)
        return;
    if (alphaByte > 0) {
        const float length = std::max(item.outline.GetLength() * 3 / 100, 4.0f);
        const float scroll = length / (highlighted ? 10.0f : 20.0f) * totalTime;
        const float u0 = scroll - std::floor(scroll);
        // A whole number of texture repeats lets the pattern meet at the seam. An outline 1010
        // pixels long has length 30.3 and 30 repeats.
        const float repeats = std::floor(length);
        const auto alpha = static_cast<std::uint32_t>(alphaByte);
        const std::uint32_t* outerColours = highlighted ? busyColours : hereColours;
        const Vector2 origin = Origin();
        item.ribbon.BeginVertices(points + 1, 2);
        // Runs one step past the last point: the final pair stands on point 0 again with u = 1,
        // which closes the band.
        for (std::int32_t j = 0; j <= points; ++j) {
            const std::int32_t index = j == points ? 0 : j;
            const float u = static_cast<float>(j) / static_cast<float>(points);
            Vector3 p;
            item.outline.GetPointPosition(&p, index);
            Vector3 t;
            item.outline.GetTangent(&t, index);
            const Vector3 normal{t.y, -t.x, t.z};
            const float w = highlighted ? RaisedCosine(u * 6 * pi - totalTime * 0.4f * pi) * 6 : 0;
            // The normal points out of the region, given the direction BuildMapOutline sets. Both
            // edges move with w, so the band keeps its width of 10: at w = 0 it reaches 4 out and
            // 6 in, at w = 6 it reaches 10 out and 0 in.
            const Vector3 outer = p + normal * (w + 4);
            const Vector3 inner = p - normal * (6 - w);
            const float e = RaisedCosine(totalTime * colourRate + u * colourWaves);
            const std::uint32_t outerColour =
                Color::WithAlphaByte(Color::Lerp(outerColours[0], outerColours[1], e), alpha);
            const float across = u * repeats + u0;
            *item.ribbon.GetVertex(j, 0) =
                RibbonVertex{outer.x + origin.x, outer.y + origin.y, outer.z, outerColour, across, outerEdgeV};
            *item.ribbon.GetVertex(j, 1) = RibbonVertex{inner.x + origin.x, inner.y + origin.y, inner.z,
                                                        Color::WithAlphaByte(innerColour, alpha), across, innerEdgeV};
        }
        item.ribbon.EndVertices();
    }
    item.ribbon.Upload();
}

// Closes at once without a fade. The items stay until the next Open clears them.
void Map::Stop()
{
    state = stateClosed;
    timer = 0;
}

void Map::Render()
{
    if (!IsActive())
        return;
    backdrop.Render();
    mapImage.Render();
    closeButton.Render();
    // Ribbons are drawn after the picture, markers after the ribbons and the help text last, so
    // that each lies over the one before.
    for (std::int32_t i = 0; i < items.count; ++i)
        items[i].ribbon.Render();
    RenderInstances(marker, items.count);
    helpText.Render();
}
