/*
 * Tracks which GL names are in use and decides when each may be deleted. A name let go of on
 * another thread waits in queued_, and one that a queued draw reads waits in heldUntilReleased_.
 * The private delete helpers take no lock and rely on their callers holding the mutex.
 */
#include "Port/d3d8/devicecore.h"

#include "Port/d3d8/drawqueue.h"
#include "Port/d3d8/objects.h"

namespace port::d3d8 {

// The constructing thread becomes the device thread, so this must run on the thread that uses the
// GL context.
DeviceCore::DeviceCore(Framebuffer* framebuffer)
    : deviceThread_(std::this_thread::get_id()), framebuffer_(framebuffer)
{
}

// Must not be called with the mutex held: painting ends in ReleaseHeld, which locks it, and the
// mutex is not recursive.
Framebuffer* DeviceCore::PaintedFramebuffer()
{
    if (queue_)
        queue_->Paint();
    return framebuffer_;
}

void DeviceCore::Register(DeviceObject* object)
{
    std::lock_guard lock(mutex_);
    live_.insert(object);
}

void DeviceCore::Unregister(DeviceObject* object)
{
    std::lock_guard lock(mutex_);
    live_.erase(object);
    if (object->glName == 0 || !glAlive_)
        return;
    // GL calls need the context current on the calling thread, so other threads only leave the
    // name behind.
    if (OnDeviceThread())
        DeleteUnlessHeld(object->Kind(), object->glName);
    else
        queued_.emplace_back(object->Kind(), object->glName);
}

void DeviceCore::CountGlCreated()
{
    std::lock_guard lock(mutex_);
    ++glCount_;
}

void DeviceCore::DeleteQueued()
{
    std::lock_guard lock(mutex_);
    // A name that is still held moves to heldUntilReleased_, so clearing the list afterwards loses
    // nothing.
    for (const auto& [kind, name] : queued_)
        DeleteUnlessHeld(kind, name);
    queued_.clear();
}

void DeviceCore::Hold(GlKind kind, GLuint name)
{
    std::lock_guard lock(mutex_);
    held_.emplace(kind, name);
}

void DeviceCore::ReleaseHeld()
{
    std::lock_guard lock(mutex_);
    held_.clear();
    if (glAlive_)
        for (const auto& [kind, name] : heldUntilReleased_)
            DeleteGlName(kind, name);
    heldUntilReleased_.clear();
}

bool DeviceCore::GiveUpHeldName(DeviceObject& object)
{
    std::lock_guard lock(mutex_);
    const Name name{object.Kind(), object.glName};
    if (object.glName == 0 || !held_.contains(name))
        return false;
    // If a queued draw reads texture 7, the 7 is parked here and the object drops to 0. New
    // contents then go under another name, the draw still sees the old ones, and ReleaseHeld
    // deletes 7.
    heldUntilReleased_.push_back(name);
    object.glName = 0;
    return true;
}

void DeviceCore::ShutDownGl()
{
    std::lock_guard lock(mutex_);
    // Holds are ignored here. A name sits either in a live object or in one of the two lists, so
    // none is deleted twice.
    for (DeviceObject* object : live_) {
        if (object->glName != 0)
            DeleteGlName(object->Kind(), object->glName);
        object->glName = 0;
        object->changed = true;
    }
    for (const auto& [kind, name] : queued_)
        DeleteGlName(kind, name);
    queued_.clear();
    for (const auto& [kind, name] : heldUntilReleased_)
        DeleteGlName(kind, name);
    heldUntilReleased_.clear();
    held_.clear();
    glAlive_ = false;
    framebuffer_ = nullptr;
    queue_ = nullptr;
}

int DeviceCore::CountDefaultPool()
{
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const DeviceObject* object : live_)
        count += object->Pool() == D3DPOOL_DEFAULT;
    return count;
}

int DeviceCore::CountGl()
{
    std::lock_guard lock(mutex_);
    return glCount_;
}

void DeviceCore::DeleteUnlessHeld(GlKind kind, GLuint name)
{
    if (held_.contains({kind, name}))
        heldUntilReleased_.emplace_back(kind, name);
    else
        DeleteGlName(kind, name);
}

void DeviceCore::DeleteGlName(GlKind kind, GLuint name)
{
    if (kind == GlKind::Texture)
        glDeleteTextures(1, &name);
    else if (kind == GlKind::Buffer)
        glDeleteBuffers(1, &name);
    --glCount_;
}

} // namespace port::d3d8
