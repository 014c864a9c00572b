#include "Strevan/Graphics/canvas.h"
#include "Strevan/Graphics/shadermanager.h"

#include "support/raisefilter.h"

#include <gtest/gtest.h>

namespace {

// Stand-ins for the platform classes: they register as the real ones do.
class FakeCanvas : public Canvas {
public:
    FakeCanvas() { SetInstance(this); }
    ~FakeCanvas() override { SetInstance(nullptr); }
};

class FakeShaderManager : public ShaderManager {
public:
    FakeShaderManager() { SetInstance(this); }
    ~FakeShaderManager() override { SetInstance(nullptr); }
};

void ExpectRaise(void (*access)(), const char* expected)
{
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(PrintRaisedRecordAndExit);
            access();
        },
        testing::ExitedWithCode(raisedExitCode), expected);
}

constexpr const char* canvasMissing = "raised 0xE0000001 Canvas object was not initialized @ Source/Strevan/Graphics/canvas:67";
constexpr const char* managerMissing =
    "raised 0xE0000001 Shader Manager is not initialized. @ Source/Strevan/Graphics/shadermanager:84";

TEST(Canvas, InstanceIsTheRegisteredCanvasOnly)
{
    ExpectRaise([] { Canvas::Instance(); }, canvasMissing);
    {
        FakeCanvas canvas;
        EXPECT_EQ(Canvas::Instance(), &canvas);
    }
    ExpectRaise([] { Canvas::Instance(); }, canvasMissing);
}

TEST(ShaderManager, InstanceIsTheRegisteredManagerOnly)
{
    ExpectRaise([] { ShaderManager::Instance(); }, managerMissing);
    {
        FakeShaderManager manager;
        EXPECT_EQ(ShaderManager::Instance(), &manager);
    }
    ExpectRaise([] { ShaderManager::Instance(); }, managerMissing);
}

} // namespace
