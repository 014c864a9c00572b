#pragma once
// While it lives, sprites draw in virtual-screen pixels whatever view and zoom the scene
// uses: transform 0 moves the screen's centre to the origin and the zoom is undone.
// Leaving restores the zoom, then the view.
class CanvasPixels {
public:
    CanvasPixels();
    ~CanvasPixels();
    CanvasPixels(const CanvasPixels&) = delete;
    CanvasPixels& operator=(const CanvasPixels&) = delete;
};
