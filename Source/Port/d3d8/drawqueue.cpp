/*
 * Either carries out clears and draws at once or keeps them, in order, until something needs the
 * picture. In the waiting mode each draw is stored with its own copy of the state, and the core
 * holds the GL names it reads. Paint replays the list and Drop empties it, releasing the holds.
 */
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

// One switch for all queues; being atomic, it can be set from any thread without a data race.
std::atomic<bool> paintOnlyWhatIsRead{false};

} // namespace

void SetPaintOnlyWhatIsRead(bool on) { paintOnlyWhatIsRead = on; }
bool PaintsOnlyWhatIsRead() { return paintOnlyWhatIsRead; }

DrawQueue::DrawQueue(DeviceCore& core, Framebuffer& framebuffer, Pipeline& pipeline)
    : core_(core), framebuffer_(framebuffer), pipeline_(pipeline)
{
}

// Commands still waiting are thrown away unpainted, but their holds are released, so the core must
// still exist.
DrawQueue::~DrawQueue() { Drop(); }

void DrawQueue::Clear(DWORD rectCount, const D3DRECT* rects, D3DCOLOR colour)
{
    if (!PaintsOnlyWhatIsRead()) {
        // Commands may remain from before the switch was turned off; they are painted first to
        // keep the order.
        Paint();
        framebuffer_.Clear(rectCount, rects, colour);
        return;
    }
    // A whole clear covers everything queued before it, so that work is dropped and only the
    // colour is kept.
    if (rectCount == 0 || !rects) {
        Drop();
        wholeClear_ = colour;
        return;
    }
    // The rectangles are copied, since the caller's array need not outlive the call.
    commands_.emplace_back(QueuedClear{{rects, rects + rectCount}, colour});
    if (commands_.size() >= kLongestWait)
        Paint();
}

void DrawQueue::Draw(const DeviceState& state, const DrawCall& call)
{
    if (!PaintsOnlyWhatIsRead()) {
        Paint();
        Execute(state, call);
        return;
    }
    commands_.emplace_back(QueuedDraw{state, call});
    for (const auto& [kind, name] : {std::pair{GlKind::Texture, call.texture}, std::pair{GlKind::Buffer, call.vertexBuffer},
                                     std::pair{GlKind::Buffer, call.indexBuffer}})
        if (name != 0)
            core_.Hold(kind, name);
    if (commands_.size() >= kLongestWait)
        Paint();
}

void DrawQueue::Paint()
{
    if (Empty())
        return;
    // Goes first because commands_ holds only what came after the whole clear.
    if (wholeClear_)
        framebuffer_.Clear(0, nullptr, *wholeClear_);
    else
        framebuffer_.Bind();
    for (const auto& command : commands_) {
        if (const auto* clear = std::get_if<QueuedClear>(&command)) {
            framebuffer_.Clear(static_cast<DWORD>(clear->rects.size()), clear->rects.data(), clear->colour);
        } else {
            const auto& draw = std::get<QueuedDraw>(command);
            Execute(draw.state, draw.call);
        }
    }
    // Must follow the last draw, since it lets go of the names those draws read.
    Drop();
}

void DrawQueue::Execute(const DeviceState& state, const DrawCall& call)
{
    pipeline_.Prepare({state, call.texture, call.vertexBuffer, call.stride, framebuffer_.Width(), framebuffer_.Height()});
    if (call.indexBuffer == 0) {
        glDrawArrays(call.mode, call.firstVertex, call.count);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer);
        // With an element buffer bound, the pointer argument is a byte offset: 12 skips six 16-bit
        // indices. The base vertex is added to each index, so index 3 with base 100 reads vertex
        // 103.
        glDrawElementsBaseVertex(call.mode, call.count, call.indexType, reinterpret_cast<const void*>(call.indexOffset),
                                 call.baseVertex);
    }
    ++paintedDraws_;
}

void DrawQueue::Drop()
{
    wholeClear_.reset();
    commands_.clear();
    core_.ReleaseHeld();
}

} // namespace port::d3d8
