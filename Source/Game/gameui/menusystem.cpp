/*
 * Runs one dialog as a state machine and hands out subtitle slots. OpenDialog loads a menu, puts
 * it at the front of stack and sets the state. Each Update then adds to timer, lets StepDialog
 * change the state and the frame's height y, and places frame, gears and clouds by that y. The
 * left top corner's alpha is the master fade: the other pieces and the gears read it back. Render
 * draws what Update placed. Subtitles advance in the same Update but are drawn only while no
 * dialog is up.
 */
#include "Game/gameui/menusystem.h"

#include "Game/core/players.h"
#include "Game/core/soundeffects.h"
#include "Game/effects/canvaspixels.h"
#include "Game/effects/effecthelpers.h"
#include "Game/gameui/bookpieces.h"
#include "Game/gameui/dialogimage.h"

#include <algorithm>
#include <cmath>

namespace {
// Kept outside the class, so SetSubtitleAnchor and GetSubtitleAnchor need no instance.
// UpdateSubtitles puts it back to startAnchor when the scene changes.
float subtitleAnchor = MenuSystem::startAnchor;

constexpr float frameLift = 22;
constexpr float borderTileWidth = 170;
constexpr float borderGap = 332;
constexpr float moveAfterSeconds = 0.2f;

struct FramePlace {
    float sourceX, sourceY, width, height, anchorX, anchorY;
};
constexpr FramePlace framePlaces[MenuSystem::framePieceCount] = {
    {0, 160, 352, 352, 0, 0},          // left top corner
    {128, 160, 352, 352, 1, 0},        // right top corner
    {352, 512, 672, 352, 0, 0},        // left band
    {0, 512, 704, 352, 1, 0},          // right band
    {0, 0, 704, 160, 0.5f, 0.8375f},   // title banner
    {512, 416, 384, 96, 0, 0},         // title plate
    {224, 864, 170, 32, 0, 0.5f},      // border tile
};

// After placing: one corner of the quad moves sideways and takes a new u.
struct CornerShift {
    std::int32_t corner;
    float dx, u;
};
// Rows 0 to 3 go with the first four frame pieces. Moving a corner alone would stretch the
// picture, so u moves by the same pixels of a 1024 wide picture: the left top corner's right edge
// goes from 352 to 352 - 256 = 96, and 96 / 1024 = 0.09375.
constexpr CornerShift cornerShifts[4] = {{3, -256, 0.09375f}, {0, 256, 0.375f}, {0, 352, 0.6875f}, {3, -352, 0.34375f}};

constexpr float cloudRate = 16;
constexpr float cloudDirectionSpread = 0.1745f;
constexpr float cloudSpin = 0.3142f;
constexpr float prefillStep = 0.05f;
constexpr std::int32_t prefillSteps = 80;

} // namespace

MenuSystem::MenuSystem()
{
    // The pool is filled once and keeps its count; a free slot is one whose line is inactive.
    subtitles.Resize(subtitleSlots);
    for (std::int32_t i = 0; i < subtitleSlots; ++i)
        subtitles.Add();
    // The pictures are not loaded yet: the frame and the clouds take them as a dialog opens.
    ResetDialogState();
    // Registered last, once the slots exist, since ShowSubtitle can be called through it from here
    // on.
    SetSubtitleDisplay(this);
}

MenuSystem::~MenuSystem()
{
    SetSubtitleDisplay(nullptr);
    subtitles.DestroyAll();
}

void MenuSystem::ResetFramePieces()
{
    dim.SetImageRect(nullptr, 0, 0, ScreenWidthF(), ScreenHeightF());
    dim.SetColor(0xFF000000);
    dim.SetBlend(0, vertexColourBlend);
    dim.SetAnchor(0, 0);
    dim.SetAlpha(0, 0);
    for (std::int32_t i = 0; i < framePieceCount; ++i) {
        const FramePlace& place = framePlaces[i];
        SetDialogImage(framePieces[i], place.sourceX, place.sourceY, place.width, place.height);
        framePieces[i].SetAnchor(place.anchorX, place.anchorY);
        framePieces[i].SetAlpha(0, 0);
    }
}

void MenuSystem::ResetClouds()
{
    clouds.Reset();
    clouds.SetDepthSort(true);
    cloudCarrier.SetLife(100000, 100000);
    SetEmissionBox(cloudCarrier, 0, 0, 1, 1, true);
    cloudCarrier.ClearChildEmitters();
    for (std::int32_t group = 1; group <= 2; ++group)
        cloudCarrier.AddChildEmitter(group, cloudRate, cloudRate, 0, 0, false);
    // Shader n serves group n: the carrier is 0 and cloudShaders[i] is i + 1. The AddParticle
    // calls below count on this.
    clouds.SetShader(0, &cloudCarrier);
    for (std::int32_t i = 0; i < 2; ++i) {
        ParticleShader0& shader = cloudShaders[i];
        const float sign = i == 0 ? 1.0f : -1.0f;
        StartPictureShader(shader, "cloud6", tintedBlend, 4, 5);
        const Vector2 depthRange{0, 20};
        shader.SetDepthRange(&depthRange);
        SetScreenSpin(shader, 0, twoPi, -cloudSpin, cloudSpin);
        shader.SetDirectionAngle(sign * pi / 2 - cloudDirectionSpread, sign * pi / 2 + cloudDirectionSpread);
        shader.SetSpeed(0, 20);
        shader.SetAcceleration(0, 0, i == 0 ? -36 : 24, i == 0 ? -24 : 36);
        shader.SetDrag(0, 0);
        shader.SetSize(1, 1.2f);
        AddKeys(shader, shader.alphaCurve, {{0, 0}, {0.2f, 0.33f}, {0.7f, 0.33f}, {1, 0}});
        AddColourKeys(shader, {{0, 0xFF8D7C5E}, {0.2f, 0xFF8D7C5E}, {0.6f, 0xFF160202}, {1, 0xFF160202}});
        clouds.SetShader(i + 1, &shader);
    }
}

void MenuSystem::PlaceClouds(float y)
{
    // The band leaves y free above and below. Each box covers two thirds of it, overlapping in the
    // middle third: with y = 150 and a band of 300, group 1 is born in 150 to 350 and group 2 in
    // 250 to 450.
    const float bandHeight = ScreenHeightF() - 2 * y;
    SetEmissionBox(cloudShaders[0], 0, y, ScreenWidthF(), 2 * bandHeight / 3, true);
    SetEmissionBox(cloudShaders[1], 0, y + bandHeight / 3, ScreenWidthF(), 2 * bandHeight / 3, true);
}

// Pre-runs the emitter without drawing: dialogs open from the window's input, outside
// the frame's open vertex buffers, and one frame could not hold 80 steps' vertices.
void MenuSystem::PrefillClouds()
{
    for (std::int32_t i = 0; i < prefillSteps; ++i) {
        clouds.AddParticle(1, 0);
        clouds.AddParticle(2, 0);
        clouds.Advance(prefillStep);
    }
}

void MenuSystem::EmitClouds(float seconds, float y)
{
    const float bandHeight = ScreenHeightF() - 2 * y;
    // Taller bands get more clouds: 470 pixels give 250 x 14 / 250 + 18 = 32 a second in each
    // group.
    const float rate = (bandHeight - 220) * 14 / 250 + 18;
    emissionCarry += seconds * rate;
    // The fraction waits for the next frame: 0.05 s at 32 a second is 1.6, so one cloud now and
    // 0.6 carried. Without the carry, short frames would emit none.
    const auto count = static_cast<std::int32_t>(emissionCarry);
    emissionCarry -= static_cast<float>(count);
    for (std::int32_t k = 0; k < count; ++k) {
        // Spreads the births over the frame: two clouds in 0.05 s get ages 0 and 0.025 s instead
        // of starting together.
        const float age = seconds * static_cast<float>(k) / static_cast<float>(count);
        clouds.AddParticle(1, -age);
        clouds.AddParticle(2, -age);
    }
    PlaceClouds(y);
    clouds.SetGroupAlpha(1, cloudAlpha);
    clouds.SetGroupAlpha(2, cloudAlpha);
    clouds.Update(seconds);
}

void MenuSystem::ResetDialog()
{
    ResetFramePieces();
    gears.Stop();
    ResetClouds();
    ResetDialogState();
}

void MenuSystem::ResetDialogState()
{
    top = BasicMenu::defaultTop;
    emissionCarry = 0;
    cloudAlpha = 0;
    newSubtitleSlot = -1;
    menus = {&optionsMenu, &confirmTitleMenu, &confirmExitMenu, &miniGameSelectMenu, &hobSelectMenu,
             &corruptProfileMenu, &rebuiltPlayerListMenu, &corruptOptionsMenu, &corruptHighScoresMenu};
    timer = 0;
    currentMenu = nullptr;
    borderTiles = 0;
    state = stateNone;
    // With the scene forgotten, the next UpdateSubtitles sees a change unless the current path
    // equals this one's; it then stops the lines and resets the anchor.
    subtitleScene = SceneRefNone;
    exitScene = SceneRefNone;
}

IMenu* MenuSystem::FindMenu(const char16_t* name) const
{
    for (IMenu* menu : menus)
        if (menu->name.Equals(name))
            return menu;
    return nullptr;
}

bool MenuSystem::IsStacked(const IMenu* menu) const
{
    return std::find(stack.begin(), stack.end(), menu) != stack.end();
}

// With no dialog up, this opens a new frame around the menu. Otherwise the frame stays: the shown
// menu is closed and the new one goes in front of it in the stack. StepDialog then finds the
// closed menu, glides to the new one and returns to the old one later.
void MenuSystem::OpenDialog(const char16_t* name)
{
    if (state == stateNone)
        ResetDialog();
    IMenu* menu = FindMenu(name);
    // Unknown names are ignored, and so are menus already stacked, which keeps each menu in the
    // stack at most once.
    if (!menu || IsStacked(menu))
        return;
    if (state == stateNone) {
        stack = {menu};
        menu->Load();
        timer = 0;
        state = stateFrameOpening;
        top = menu->GetTop();
        exitScene = SceneRefNone;
        PlaySfx("sfx.dialogopen", 0);
        gears.Setup();
        // Must follow the change of top and precede the prefill, whose clouds are born in these
        // boxes.
        PlaceClouds(top);
        emissionCarry = 0;
        cloudAlpha = 0;
        if (!IsLowDetail())
            PrefillClouds();
        return;
    }
    if (currentMenu)
        currentMenu->Close();
    stack.insert(stack.begin(), menu);
    menu->Load();
    state = stateMenuShown;
}

void MenuSystem::DropQueuedMenus()
{
    if (state == stateMenuShown && currentMenu)
        stack = {currentMenu};
}

// currentMenu keeps its old value here; stateNone keeps it out of use until ResetDialogState
// clears it at the next opening.
void MenuSystem::CloseAll()
{
    gears.Stop();
    timer = 0;
    stack.clear();
    state = stateNone;
}

// Call this after opening: OpenDialog clears exitScene for a new dialog.
void MenuSystem::SetExitScene(const SceneRef& scene) { exitScene = scene; }

void MenuSystem::HandleInput()
{
    if (state == stateMenuShown && currentMenu)
        currentMenu->HandleInput();
}

void MenuSystem::UpdateSubtitles(float seconds)
{
    const SceneRef& scene = GetCurrentSceneRef();
    const bool sceneChanged = !scene.path.Equals(subtitleScene.path);
    if (sceneChanged) {
        subtitleScene = scene;
        subtitleAnchor = startAnchor;
    }
    const float middle = ScreenHeightF() / 2;
    for (std::int32_t i = 0; i < subtitles.count; ++i) {
        Subtitle& line = subtitles[i];
        if (!line.IsActive())
            continue;
        if (line.GetTargetY() > middle && line.GetTargetY() < 600)
            line.Dismiss();
        line.Update(seconds);
        if (sceneChanged)
            line.Stop();
    }
}

// timer counts the seconds since the last state change, so each change sets it to 0. y comes in as
// top and differs from it only during a glide.
void MenuSystem::StepDialog(float& y)
{
    Sprite& corner = framePieces[leftTopCorner];
    switch (state) {
    case stateFrameOpening: {
        // At 0.1 s f is 0.5: the dimming is at 0.325 and the frame at 0.25, so the screen darkens
        // ahead of the frame.
        const float f = std::min(timer / frameOpenSeconds, 1.0f);
        dim.SetAlpha(0, dimAlpha * f);
        corner.SetAlpha(0, f * f);
        if (timer >= frameOpenSeconds) {
            timer = 0;
            state = stateMenuOpening;
            currentMenu = stack.front();
            currentMenu->Open();
        }
        break;
    }
    case stateMenuOpening:
        if (timer >= menuOpenSeconds) {
            state = stateMenuShown;
            timer = 0;
        }
        break;
    case stateMenuShown:
        if (currentMenu && !currentMenu->IsOpen()) {
            // A menu that closed by itself is still in front and is dropped. After a hand-over the
            // new menu is in front, so the closed one stays for the return.
            if (!stack.empty() && stack.front() == currentMenu)
                stack.erase(stack.begin());
            timer = 0;
            if (!stack.empty()) {
                currentMenu = stack.front();
                state = stateFrameMoving;
                moveDistance = currentMenu->GetTop() - top;
                // The glide starts fast and brakes to rest at its target: 90 pixels take sqrt(180
                // / 2000) = 0.3 s, starting at 600 pixels a second.
                moveDuration = std::sqrt(std::fabs(2 * moveDistance) / moveAcceleration);
            } else {
                state = stateFrameClosing;
            }
        }
        break;
    case stateFrameMoving:
        if (timer < moveDuration) {
            const float sign = moveDistance < 0 ? -1.0f : 1.0f;
            const float speed = sign * moveAcceleration * moveDuration;
            y = top + speed * timer - sign * 0.5f * moveAcceleration * timer * timer;
        } else {
            currentMenu->Open();
            timer = 0;
            state = stateMenuOpeningAfterMove;
            // Lands on the exact height, which is also where the next glide starts.
            top = y = currentMenu->GetTop();
        }
        break;
    case stateMenuOpeningAfterMove:
        if (timer >= moveAfterSeconds) {
            state = stateMenuShown;
            timer = 0;
        }
        break;
    case stateFrameClosing:
        if (timer < frameCloseSeconds) {
            // The 4 is 1 / frameCloseSeconds and must change with it: g falls from 1 through 0.25
            // at 0.125 s to 0.
            const float g = (1 - 4 * timer) * (1 - 4 * timer);
            dim.SetAlpha(0, dimAlpha * g);
            corner.SetAlpha(0, g);
        } else {
            gears.Stop();
            timer = 0;
            stack.clear();
            state = stateNone;
            PostSceneRequest(exitScene);
        }
        break;
    default: break;
    }
}

void MenuSystem::PlaceFrame(float y)
{
    const float width = ScreenWidthF();
    const float q = framePieces[leftTopCorner].GetAlpha(0);
    const float places[framePieceCount - 1][2] = {
        {0, y - frameLift}, {width, y - frameLift}, {-32, y - frameLift}, {width + 64, y - frameLift}, {width / 2, y}, {0, 0}};
    for (std::int32_t i = 0; i < titlePlate; ++i) {
        Sprite& piece = framePieces[i];
        piece.SetPosition(places[i][0], places[i][1], 0);
        piece.SetAlpha(0, q);
        piece.Commit();
        if (i < titleBanner) {
            const CornerShift& shift = cornerShifts[i];
            SpriteVertex vertex;
            // SetPosition and Commit place the whole rectangle anew, so the corner has to be moved
            // after them in each frame.
            piece.GetVertex(0, shift.corner, &vertex);
            vertex.x += shift.dx;
            vertex.u = shift.u;
            piece.SetVertex(0, shift.corner, vertex);
        }
    }
    Sprite& plate = framePieces[titlePlate];
    // Starts 160 pixels in from the banner's left edge and 32 below its top, which lies 134 above
    // y.
    plate.SetPosition(width / 2 - framePlaces[titleBanner].width / 2 + 160, y - 102, 0);
    plate.SetAlpha(0, q);
    plate.Commit();
    Sprite& tile = framePieces[borderTile];
    borderTiles = 0;
    // The <= adds a column to cover the right edge: a width of 1024 gives i from 0 to 6, so 7
    // columns and 14 tiles.
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(width / borderTileWidth); ++i) {
        for (const float rowY : {y, y + borderGap}) {
            tile.SelectInstance(borderTiles++);
            tile.SetPosition(borderTileWidth * static_cast<float>(i), rowY, 0);
            tile.SetAlpha(0, q);
            tile.Commit();
        }
    }
    dim.SetPosition(0, 0, 0);
    dim.Commit();
}

void MenuSystem::Update(float seconds)
{
    UpdateSubtitles(seconds);
    // Lets ShowSubtitle take a slot again. Until this point Render skips the newest line, as it
    // has not been through an Update.
    newSubtitleSlot = -1;
    if (state == stateNone)
        return;
    drawn = true;
    timer += seconds;
    float y = top;
    StepDialog(y);
    if (state == stateNone)
        return;
    const float q = framePieces[leftTopCorner].GetAlpha(0);
    // Squaring makes the gears trail the frame's fade: q = 0.5 gives 0.25.
    gearAlpha = q * q;
    gears.SetAlpha(gearAlpha);
    gears.Update(seconds);
    PlaceFrame(y);
    cloudAlpha = state == stateFrameClosing ? q : std::clamp(cloudAlpha + seconds, 0.0f, 1.0f);
    if (!IsLowDetail())
        EmitClouds(seconds, y);
    if (currentMenu && state != stateFrameMoving && state != stateMenuOpeningAfterMove)
        currentMenu->Update(seconds);
}

// The order sets the layers: clouds pass over the corners and gears but under the bands and
// border, and the banner goes over the menu. The menu is left out in the same two states in which
// Update skips it.
void MenuSystem::RenderDialog()
{
    dim.Render();
    framePieces[leftTopCorner].Render();
    framePieces[rightTopCorner].Render();
    gears.Render();
    clouds.Render();
    framePieces[leftBand].Render();
    framePieces[rightBand].Render();
    RenderInstances(framePieces[borderTile], borderTiles);
    framePieces[titlePlate].Render();
    if (currentMenu && state != stateFrameMoving && state != stateMenuOpeningAfterMove) {
        currentMenu->RenderButtons();
        currentMenu->Render();
    }
    framePieces[titleBanner].Render();
}

void MenuSystem::Render()
{
    const CanvasPixels pixels;
    if (!IsActive())
        for (std::int32_t i = 0; i < subtitles.count; ++i)
            if (i != newSubtitleSlot && subtitles[i].IsActive())
                subtitles[i].Render();
    if (IsActive() && drawn) {
        RenderDialog();
        drawn = false;
    }
}

void MenuSystem::ShowSubtitle(const char16_t* text, float delay) { ShowSubtitle(text, subtitleAnchor, delay); }

// Takes a free slot and dismisses the other lines in the same half of the screen. The request is
// dropped if a line was already taken since the last Update, if the same text is active, or if no
// slot is free.
void MenuSystem::ShowSubtitle(const char16_t* text, float anchorY, float delay)
{
    if (newSubtitleSlot >= 0)
        return;
    for (std::int32_t i = 0; i < subtitles.count; ++i)
        if (subtitles[i].IsActive() && subtitles[i].GetText().Equals(text))
            return;
    const float middle = ScreenHeightF() / 2;
    const bool upper = anchorY < middle;
    const auto sameHalf = [&](Subtitle& line) { return line.IsActive() && (line.GetTargetY() < middle) == upper; };
    const Subtitle* nearest = nullptr;
    float nearestDistance = 2000;
    std::int32_t slot = -1;
    for (std::int32_t i = 0; i < subtitles.count; ++i) {
        Subtitle& line = subtitles[i];
        if (!line.IsActive())
            slot = i;
        else if (sameHalf(line) && std::fabs(line.GetTargetY() - anchorY) < nearestDistance) {
            nearestDistance = std::fabs(line.GetTargetY() - anchorY);
            nearest = &line;
        }
    }
    if (slot < 0)
        return;
    newSubtitleSlot = slot;
    // Takes the other of styles 0 and 1 than the nearest line in its half, so the two differ while
    // the old one leaves.
    const std::int32_t style = nearest ? 1 - nearest->GetStyle() : 0;
    subtitles[slot].Show(text, style, ScreenWidthF() / 2, anchorY, delay);
    for (std::int32_t i = 0; i < subtitles.count; ++i)
        if (i != slot && sameHalf(subtitles[i]))
            subtitles[i].Dismiss();
}

void MenuSystem::HideSubtitles()
{
    for (std::int32_t i = 0; i < subtitles.count; ++i)
        if (subtitles[i].IsActive())
            subtitles[i].Dismiss();
}

void OpenDialog(const char16_t* name) { MenuSystem::Instance()->OpenDialog(name); }

void HideSubtitles() { MenuSystem::Instance()->HideSubtitles(); }

void SetSubtitleAnchor(float y) { subtitleAnchor = y; }

float GetSubtitleAnchor() { return subtitleAnchor; }
