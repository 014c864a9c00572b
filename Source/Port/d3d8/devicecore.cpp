#include "Port/d3d8/devicecore.h"

#include "Port/d3d8/objects.h"

namespace port::d3d8 {

DeviceCore::DeviceCore(Framebuffer* framebuffer)
    : deviceThread_(std::this_thread::get_id()), framebuffer_(framebuffer)
{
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
    if (OnDeviceThread())
        DeleteGlName(object->Kind(), object->glName);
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
    for (const auto& [kind, name] : queued_)
        DeleteGlName(kind, name);
    queued_.clear();
}

void DeviceCore::ShutDownGl()
{
    std::lock_guard lock(mutex_);
    for (DeviceObject* object : live_) {
        if (object->glName != 0)
            DeleteGlName(object->Kind(), object->glName);
        object->glName = 0;
        object->changed = true;
    }
    for (const auto& [kind, name] : queued_)
        DeleteGlName(kind, name);
    queued_.clear();
    glAlive_ = false;
    framebuffer_ = nullptr;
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

void DeviceCore::DeleteGlName(GlKind kind, GLuint name)
{
    if (kind == GlKind::Texture)
        glDeleteTextures(1, &name);
    else if (kind == GlKind::Buffer)
        glDeleteBuffers(1, &name);
    --glCount_;
}

} // namespace port::d3d8
