/*
 * Lays out and draws a zoom window's frame from the window rectangle and one alpha. Setup does the
 * fixed work once, such as images, anchors and the button's place, and leaves the frame closed at
 * alpha 0. Update reads alpha without changing it and places the parts, and Render draws them;
 * both do nothing until Setup has run. The edges and the corners are one sprite each, with four
 * instances.
 */
#include "Game/director/zoomborder.h"

#include "Engine/Win32/gameprocess.h"
#include "Engine/renderpresets.h"
#include "Strevan/Common/mathutil.h"
#include "Strevan/Resources/itexture.h"
#include "Strevan/Resources/resourceloader.h"

namespace {

constexpr std::int32_t partCount = 4;
constexpr float edgeLength = 608; // of the edge image
constexpr float cornerInset = 25; // where an edge starts past a corner
constexpr float edgeOutset = 11;  // how far an edge lies outside the window

struct PartPlacement {
    float anchorX, anchorY;
    float rotation;
};

// Same order as the edge positions and scales in Update: top, right, bottom, left.
constexpr PartPlacement edgePlacements[partCount] = {
    {1, 0, pi / 2}, {1, 0, 0}, {1, 1, -pi / 2}, {1, 1, pi}};
constexpr float cornerRotations[partCount] = {0, -pi / 2, -pi, pi / 2};

} // namespace

void ZoomBorder::Setup(const FRect& windowRect)
{
    window = windowRect;
    backdrop.SetImageRect(nullptr, 0, 0, static_cast<float>(GameProcess::GetScreenWidth()),
                          static_cast<float>(GameProcess::GetScreenHeight()));
    backdrop.SetBlend(0, vertexColourBlend);
    backdrop.SetColor(0xFF000000);
    backdrop.SetAlpha(0, 0);

    ITexture* guide = ResourceLoader::Instance()->FindPicture("ui_gameguide");
    edge.SetImageRect(guide, 992, 0, 32, edgeLength);
    corner.SetImageRect(guide, 896, 576, 64, 64);
    // 0.234375 of 64 is 15, so the corner image is pinned to the window's corner at its pixel 15,
    // 15.
    corner.SetAnchor(0.234375f, 0.234375f);

    closeButton.Reset();
    closeButton.SetElementImageRect(0, guide, 768, 864, 256, 128, 3);
    closeButton.SetElementImageRect(1, guide, 896, 640, 128, 128, 3);
    // Centres the 128 wide second element on the 256 wide first one: (256 - 128) / 2 = 64.
    closeButton.SetElementOffset(1, 64, 0);
    // The rectangle's centre, 92 + 36 = 128 and 28 + 36 = 64, is the middle of the 256 by 128
    // element.
    closeButton.SetRect(92, 28, 72, 72);
    closeButton.SetAlpha(0);
    closeButton.SetOffset((window.width - 256) / 2 + window.x, window.y + window.height - 61);
    closeButton.SetEnabled(true);
    closeButton.SetHoverSound("sfx.mouseover");
    closeButton.SetClickSound("sfx.mouseclick");

    state = closed;
    alpha = 0;
}

void ZoomBorder::Update(float seconds)
{
    if (state == notSetUp)
        return;
    closeButton.SetAlpha(alpha);
    closeButton.Layout(seconds);
    backdrop.SetAlpha(0, alpha * backdropAlpha);
    backdrop.Commit();

    const float x = window.x, y = window.y, w = window.width, h = window.height;
    const float edgePositions[partCount][2] = {{x + cornerInset, y - edgeOutset},
                                               {x + w + edgeOutset, y + cornerInset},
                                               {x + cornerInset, y + h + edgeOutset},
                                               {x - edgeOutset, y + cornerInset}};
    // The 50 is cornerInset at both ends. A window 354 wide gives 304 / 608 = 0.5, so the edge
    // runs from 25 past one corner to 25 before the next.
    const float edgeScales[partCount] = {(w - 50) / edgeLength, (h - 50) / edgeLength, (w - 50) / edgeLength,
                                         (h - 50) / edgeLength};
    const float cornerPositions[partCount][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (std::int32_t i = 0; i < partCount; ++i) {
        // The setters below act on the selected instance, so the selection has to come first.
        edge.SelectInstance(i);
        edge.SetAnchor(edgePlacements[i].anchorX, edgePlacements[i].anchorY);
        edge.SetRotation(edgePlacements[i].rotation);
        edge.SetPosition(edgePositions[i][0], edgePositions[i][1], 0);
        edge.SetScale(1, edgeScales[i]);
        edge.SetAlpha(0, alpha);
        edge.Commit();

        corner.SelectInstance(i);
        corner.SetRotation(cornerRotations[i]);
        corner.SetPosition(cornerPositions[i][0], cornerPositions[i][1], 0);
        corner.SetAlpha(0, alpha);
        corner.Commit();
    }
}

void ZoomBorder::Render()
{
    if (state == notSetUp)
        return;
    for (std::int32_t i = 0; i < partCount; ++i) {
        edge.SelectInstance(i);
        edge.Render();
    }
    for (std::int32_t i = 0; i < partCount; ++i) {
        corner.SelectInstance(i);
        corner.Render();
    }
    closeButton.Render();
}
