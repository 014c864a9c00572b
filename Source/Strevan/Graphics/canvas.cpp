#include "Strevan/Graphics/canvas.h"

#include "Strevan/Common/exception.h"
#include "Strevan/Resources/loaderhooks.h"

namespace {
Canvas* registeredCanvas = nullptr;

void BeginLoadingOnCanvas() { Canvas::Instance()->BeginLoading(); }
void EndLoadingOnCanvas() { Canvas::Instance()->EndLoading(); }
}

Canvas* Canvas::Instance()
{
    if (!registeredCanvas)
        RaiseError("Canvas object was not initialized", "Source/Strevan/Graphics/canvas", 67);
    return registeredCanvas;
}

void Canvas::SetInstance(Canvas* canvas)
{
    registeredCanvas = canvas;
    // Once a canvas was made, every load job tells the canvas of the moment.
    LoaderHooks& hooks = GetLoaderHooks();
    hooks.beginLoading = BeginLoadingOnCanvas;
    hooks.endLoading = EndLoadingOnCanvas;
}
