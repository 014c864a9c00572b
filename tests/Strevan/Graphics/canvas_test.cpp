/*
 * Checks that a canvas and a shader manager can be fetched only while one exists: constructing the
 * object registers it, destroying it withdraws it, and outside that span Instance raises an error.
 */
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Graphics/DirectX/ShaderManagerDX.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* canvasMissing = "raised 0xE0000001 Canvas object was not initialized @ Source/Strevan/Graphics/canvas:67";
constexpr const char* managerMissing =
    "raised 0xE0000001 Shader Manager is not initialized. @ Source/Strevan/Graphics/shadermanager:84";

TEST(Canvas, InstanceIsTheRegisteredCanvasOnly)
{
    ExpectRaise([] { Canvas::Instance(); }, canvasMissing);
    {
        CanvasDX canvas;
        EXPECT_EQ(Canvas::Instance(), &canvas);
    }
    // The canvas has left its scope, so this passes only if its destruction cleared the
    // registration; otherwise Instance would return a dangling pointer.
    ExpectRaise([] { Canvas::Instance(); }, canvasMissing);
}

TEST(ShaderManager, InstanceIsTheRegisteredManagerOnly)
{
    ExpectRaise([] { ShaderManager::Instance(); }, managerMissing);
    {
        ShaderManagerDX manager;
        EXPECT_EQ(ShaderManager::Instance(), &manager);
    }
    ExpectRaise([] { ShaderManager::Instance(); }, managerMissing);
}

} // namespace
