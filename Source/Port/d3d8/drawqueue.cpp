#include "Port/d3d8/drawqueue.h"

#include "Port/d3d8/d3d8hooks.h"
#include "Port/d3d8/devicecore.h"
#include "Port/d3d8/framebuffer.h"
#include "Port/d3d8/pipeline.h"

#include <atomic>
#include <utility>

namespace port::d3d8 {
namespace {

// A frame that never clears the whole back buffer still has its draws painted now and
// then, so that what waits stays small.
constexpr std::size_t kLongestWait = 4096;

std::atomic<bool> paintOnlyWhatIsRead{false};

} // namespace

void SetPaintOnlyWhatIsRead(bool on) { paintOnlyWhatIsRead = on; }
bool PaintsOnlyWhatIsRead() { return paintOnlyWhatIsRead; }

DrawQueue::DrawQueue(DeviceCore& core, Framebuffer& framebuffer, Pipeline& pipeline)
    : core_(core), framebuffer_(framebuffer), pipeline_(pipeline)
{
}

DrawQueue::~DrawQueue() { Drop(); }

void DrawQueue::Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour)
{
    if (rectCount == 0 || !rects) {
        Drop();
        wholeClear_ = colour;
        return;
    }
    commands_.emplace_back(QueuedClear{{rects, rects + rectCount}, colour});
    if (commands_.size() >= kLongestWait)
        Paint();
}

void DrawQueue::Draw(const QueuedDraw& draw)
{
    commands_.emplace_back(draw);
    for (const auto& [kind, name] : {std::pair{GlKind::Texture, draw.texture}, std::pair{GlKind::Buffer, draw.vertexBuffer},
                                     std::pair{GlKind::Buffer, draw.indexBuffer}})
        if (name != 0)
            core_.Hold(kind, name);
    if (commands_.size() >= kLongestWait)
        Paint();
}

void DrawQueue::PaintUnlessDeferred()
{
    if (!PaintsOnlyWhatIsRead())
        Paint();
}

void DrawQueue::Paint()
{
    if (Empty())
        return;
    if (wholeClear_)
        framebuffer_.Clear(0, nullptr, *wholeClear_);
    else
        framebuffer_.Bind();
    for (const auto& command : commands_) {
        if (const auto* clear = std::get_if<QueuedClear>(&command)) {
            framebuffer_.Clear(static_cast<DWORD>(clear->rects.size()), clear->rects.data(), clear->colour);
        } else {
            Execute(std::get<QueuedDraw>(command));
            ++paintedDraws_;
        }
    }
    Drop();
}

void DrawQueue::Execute(const QueuedDraw& draw)
{
    pipeline_.Prepare({draw.state, draw.texture, draw.vertexBuffer, draw.stride, framebuffer_.Width(),
                       framebuffer_.Height()});
    if (draw.indexBuffer == 0) {
        glDrawArrays(draw.mode, draw.firstVertex, draw.count);
        return;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indexBuffer);
    glDrawElementsBaseVertex(draw.mode, draw.count, draw.indexType, reinterpret_cast<const void*>(draw.indexOffset),
                             draw.baseVertex);
}

void DrawQueue::Drop()
{
    wholeClear_.reset();
    commands_.clear();
    core_.ReleaseHeld();
}

} // namespace port::d3d8
