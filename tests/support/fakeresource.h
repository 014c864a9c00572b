#pragma once
// Fake entries for the resource loader: a resource that counts what is done to it, and
// a maker that records what it is asked for and makes such resources.
#include "Strevan/Common/iiostream.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/iresource.h"
#include "Strevan/Resources/iresourcemaker.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Deleting one adds to *deletions when set.
class FakeResource : public IResource {
public:
    explicit FakeResource(const char* name, std::atomic<int>* deletions = nullptr)
        : IResource(name), deletions_(deletions)
    {
    }
    ~FakeResource() override
    {
        if (deletions_)
            ++*deletions_;
    }
    void Invalidate() override { ++invalidated; }
    void Restore() override { ++restored; }

    std::string bytes; // what the maker read from its stream
    int invalidated = 0;
    int restored = 0;

private:
    std::atomic<int>* deletions_;
};

// Makes a FakeResource named by the element's "name" holding the stream's bytes. Null
// for a null stream when nullForMissingFile is set, or for a name in failNames.
class FakeMaker : public IResourceMaker {
public:
    struct Call {
        std::string name;
        bool hadStream;
        std::string bytes;
    };

    bool nullForMissingFile = true;
    std::vector<std::string> failNames;
    std::string renameTo; // when set, every resource is made under this name
    std::atomic<int> deletions{0};

    IResource* Make(XmlNode* element, IIOStream* stream) override
    {
        NarrowString name;
        WideToNarrow(WideString(element ? element->GetAttribute(u"name") : nullptr), name);
        std::string bytes;
        if (stream) {
            bytes.resize(static_cast<std::size_t>(stream->GetSize()));
            bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), stream->GetSize())));
        }
        {
            std::lock_guard hold(lock_);
            calls_.push_back({name.data, stream != nullptr, bytes});
        }
        if ((nullForMissingFile && !stream) || std::ranges::find(failNames, name.data) != failNames.end())
            return nullptr;
        auto* made = new FakeResource(renameTo.empty() ? name.data : renameTo.c_str(), &deletions);
        made->bytes = bytes;
        return made;
    }

    std::vector<Call> Calls() const
    {
        std::lock_guard hold(lock_);
        return calls_;
    }

private:
    mutable std::mutex lock_;
    std::vector<Call> calls_;
};
