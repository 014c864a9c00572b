#pragma once
// A loaded resource, kept by the resource loader under its exact name.
#include "Strevan/Common/narrowstring.h"

class IResource {
public:
    NarrowString name; // the registry key
    NarrowString path; // a second text; empty for most resources

    explicit IResource(const char* name = nullptr, const char* path = nullptr) : name(name), path(path) {}
    virtual ~IResource() = default;
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    virtual const char* GetName() const { return name.data; }
    virtual const char* GetPath() const { return path.data; }
    // Around a device reset: let go of device objects, then make them again.
    virtual void Invalidate() {}
    virtual void Restore() {}
};
