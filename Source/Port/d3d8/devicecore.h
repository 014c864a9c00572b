#pragma once
// What a device shares with the objects it made: the table of live objects under one
// mutex, the GL names waiting for deletion, and the thread that owns the GL context.
// Objects may outlive the device; they then keep only their CPU memory.
#include "Port/d3d8/d3d8types.h"
#include "Port/d3d8/gl.h"

#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace port::d3d8 {

class DeviceObject;
class Framebuffer;

enum class GlKind { None, Texture, Buffer };

class DeviceCore {
public:
    explicit DeviceCore(Framebuffer* framebuffer);

    bool OnDeviceThread() const { return std::this_thread::get_id() == deviceThread_; }
    // The back buffer, for render-target locks; null once the device is gone.
    Framebuffer* GetFramebuffer() const { return framebuffer_; }

    void Register(DeviceObject* object);
    // Forgets the object and lets go of its GL name: at once on the device thread,
    // otherwise at the next DeleteQueued.
    void Unregister(DeviceObject* object);
    void CountGlCreated();
    void DeleteQueued();
    // The device goes: every GL name is deleted, objects keep their CPU memory.
    void ShutDownGl();

    int CountDefaultPool();
    int CountGl();

private:
    void DeleteGlName(GlKind kind, GLuint name);

    std::mutex mutex_;
    std::thread::id deviceThread_;
    Framebuffer* framebuffer_;
    bool glAlive_ = true;
    std::unordered_set<DeviceObject*> live_;
    std::vector<std::pair<GlKind, GLuint>> queued_;
    int glCount_ = 0;
};

} // namespace port::d3d8
