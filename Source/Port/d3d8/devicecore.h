#pragma once
// What a device shares with the objects it made: the table of live objects under one
// mutex, the GL names waiting for deletion, the names queued draws still read, and the
// thread that owns the GL context. Objects may outlive the device; they then keep only
// their CPU memory.
#include "Port/d3d8/d3d8types.h"
#include "Port/d3d8/gl.h"

#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace port::d3d8 {

class DeviceObject;
class DrawQueue;
class Framebuffer;

enum class GlKind { None, Texture, Buffer };

class DeviceCore {
public:
    explicit DeviceCore(Framebuffer* framebuffer);
    // The queue whose draws PaintedFramebuffer paints.
    void AttachQueue(DrawQueue* queue) { queue_ = queue; }

    bool OnDeviceThread() const { return std::this_thread::get_id() == deviceThread_; }
    // The back buffer, for render-target locks, with every queued draw painted on it; null
    // once the device is gone. On the device thread only.
    Framebuffer* PaintedFramebuffer();

    void Register(DeviceObject* object);
    // Forgets the object and lets go of its GL name: at once on the device thread,
    // otherwise at the next DeleteQueued.
    void Unregister(DeviceObject* object);
    void CountGlCreated();
    void DeleteQueued();
    // The device goes: every GL name is deleted, objects keep their CPU memory.
    void ShutDownGl();

    // A queued draw reads the name: it is neither deleted nor given new contents until
    // ReleaseHeld, when the names let go of meanwhile are deleted.
    void Hold(GlKind kind, GLuint name);
    void ReleaseHeld();
    // The object is about to get new contents: true when a queued draw holds its name, which
    // the object then gives up (glName 0) for a new one.
    bool GiveUpHeldName(DeviceObject& object);

    int CountDefaultPool();
    int CountGl();

private:
    using Name = std::pair<GlKind, GLuint>;
    struct NameHash {
        std::size_t operator()(const Name& name) const
        {
            return std::size_t{name.second} << 2 | static_cast<std::size_t>(name.first);
        }
    };

    void DeleteGlName(GlKind kind, GLuint name);
    // Deletes the name, or keeps it for ReleaseHeld while a queued draw reads it.
    void DeleteUnlessHeld(GlKind kind, GLuint name);

    std::mutex mutex_;
    std::thread::id deviceThread_;
    Framebuffer* framebuffer_;
    DrawQueue* queue_ = nullptr;
    bool glAlive_ = true;
    std::unordered_set<DeviceObject*> live_;
    std::vector<Name> queued_;
    std::unordered_set<Name, NameHash> held_;
    std::vector<Name> heldUntilReleased_;
    int glCount_ = 0;
};

} // namespace port::d3d8
