#include "Port/d3d8/sentranges.h"

#include <algorithm>

namespace port::d3d8 {

// Ranges that touch or overlap [begin, end) merge with it.
void SentRanges::Add(std::size_t begin, std::size_t end)
{
    auto first = std::lower_bound(ranges_.begin(), ranges_.end(), begin,
                                  [](const auto& range, std::size_t at) { return range.second < at; });
    auto last = first;
    while (last != ranges_.end() && last->first <= end) {
        begin = std::min(begin, last->first);
        end = std::max(end, last->second);
        ++last;
    }
    first = ranges_.erase(first, last);
    ranges_.insert(first, {begin, end});
}

} // namespace port::d3d8
