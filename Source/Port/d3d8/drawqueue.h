#pragma once
// The back buffer's drawing, in order since its last whole clear. Each draw keeps what it
// reads: the device state, and GL names whose contents stay as they were (devicecore.h),
// so painting later gives the pixels painting at once would have given. Normally every
// draw is painted as it comes; while only what is read is painted (SetPaintOnlyWhatIsRead),
// draws wait until the back buffer's pixels are read or written, and a whole clear drops
// whatever waits unseen.
#include "Port/d3d8/devicestate.h"
#include "Port/d3d8/gl.h"

#include <optional>
#include <variant>
#include <vector>

namespace port::d3d8 {

class DeviceCore;
class Framebuffer;
class Pipeline;

// One draw as the pipeline runs it, but for the device state.
struct DrawCall {
    GLuint texture = 0;      // 0 reads opaque white
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;  // 0: the vertices are drawn in order
    UINT stride = 0;
    GLenum mode = 0;
    GLsizei count = 0;       // vertices or indices
    GLint firstVertex = 0;   // without indices
    GLenum indexType = 0;    // with indices
    std::size_t indexOffset = 0;
    GLint baseVertex = 0;
};

class DrawQueue {
public:
    DrawQueue(DeviceCore& core, Framebuffer& framebuffer, Pipeline& pipeline);
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // Painted at once unless only what is read is painted. rects in back-buffer pixels;
    // none = everything.
    void Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour);
    void Draw(const DeviceState& state, const DrawCall& call);
    // Paints everything that waits onto the back buffer.
    void Paint();
    // Forgets what waits: the back buffer's pixels are replaced (a reset).
    void Drop();

    bool Empty() const { return !wholeClear_ && commands_.empty(); }
    int PaintedDraws() const { return paintedDraws_; }

private:
    struct QueuedClear {
        std::vector<D3DRECT> rects;
        D3DCOLOR colour = 0;
    };
    struct QueuedDraw {
        DeviceState state;
        DrawCall call;
    };

    void Execute(const DeviceState& state, const DrawCall& call);

    DeviceCore& core_;
    Framebuffer& framebuffer_;
    Pipeline& pipeline_;
    std::optional<D3DCOLOR> wholeClear_;
    std::vector<std::variant<QueuedClear, QueuedDraw>> commands_;
    int paintedDraws_ = 0;
};

} // namespace port::d3d8
