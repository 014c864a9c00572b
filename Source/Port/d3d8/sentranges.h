#pragma once
// The byte ranges of a buffer's GL copy that hold its current contents: a draw sends only
// the bytes it reads that were not sent since the buffer last changed.
#include <cstddef>
#include <utility>
#include <vector>

namespace port::d3d8 {

class SentRanges {
public:
    // Nothing sent: the contents changed.
    void Clear() { ranges_.clear(); }

    // send(begin, end) for every part of [begin, end) not yet sent, in order; then all
    // of [begin, end) counts as sent.
    template <class Send>
    void SendMissing(std::size_t begin, std::size_t end, Send send)
    {
        if (begin >= end)
            return;
        std::size_t at = begin;
        for (const auto& [first, last] : ranges_) {
            if (last <= at)
                continue;
            if (first >= end)
                break;
            if (first > at)
                send(at, first);
            at = last;
            if (at >= end)
                break;
        }
        if (at < end)
            send(at, end);
        Add(begin, end);
    }

private:
    void Add(std::size_t begin, std::size_t end);

    std::vector<std::pair<std::size_t, std::size_t>> ranges_; // sorted, apart
};

} // namespace port::d3d8
