#include "Strevan/Graphics/canvas.h"

#include "Strevan/Common/exception.h"

namespace {
Canvas* registeredCanvas = nullptr;
}

Canvas* Canvas::Instance()
{
    if (!registeredCanvas)
        RaiseError("Canvas object was not initialized", "Source/Strevan/Graphics/canvas", 67);
    return registeredCanvas;
}

void Canvas::SetInstance(Canvas* canvas) { registeredCanvas = canvas; }
