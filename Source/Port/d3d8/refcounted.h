#pragma once
// AddRef and Release for the stand-in's objects: the last Release deletes.
#include "Port/d3d8/d3d8.h"

#include <atomic>

namespace port::d3d8 {

template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~RefCounted() override = default;

private:
    std::atomic<ULONG> references_{1};
};

} // namespace port::d3d8
