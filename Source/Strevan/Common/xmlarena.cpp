/*
 * Manages the arena's chain of blocks, each linked to the one before it. Allocation moves a cursor
 * through the newest block, and when a request does not fit, a larger block is started and the old
 * one's remaining room stays unused until Reset.
 */
#include "Strevan/Common/xmlarena.h"

#include "Port/w32/allocation.h"
#include "Strevan/Common/poolgrowth.h"

#include <algorithm>

namespace {
constexpr const char* xmlArenaSource = "Source/Strevan/Common/xmlarena";
constexpr std::size_t firstBlockSize = 16 << 10;
constexpr std::size_t headerSize = 16; // keeps every block's room 16-byte aligned
} // namespace

XmlArena::~XmlArena()
{
    for (Block* block = last_; block;) {
        // The link lies inside the block, so it is read before the block is freed.
        Block* previous = block->previous;
        port::Free(block);
        block = previous;
    }
}

void XmlArena::StartBlock(Block* block)
{
    static_assert(sizeof(Block) <= headerSize);
    last_ = block;
    cursor_ = reinterpret_cast<char*>(block) + headerSize;
    end_ = cursor_ + block->size;
}

void* XmlArena::AllocateInNewBlock(std::size_t bytes, std::size_t alignment)
{
    // Each block doubles the last, so a document takes few blocks however large it is.
    const std::size_t size = std::max({bytes + alignment, firstBlockSize, last_ ? 2 * last_->size : 0});
    auto* block = static_cast<Block*>(port::Malloc(headerSize + size));
    if (!block)
        RaiseError(outOfMemoryMessage, xmlArenaSource, __LINE__);
    block->previous = last_;
    block->size = size;
    StartBlock(block);
    // The size included the alignment, so this second try fits and does not come back here.
    return AllocateBytes(bytes, alignment);
}

void XmlArena::Reset()
{
    Block* largest = nullptr;
    for (Block* block = last_; block;) {
        Block* previous = block->previous;
        if (!largest || block->size > largest->size) {
            // The largest block so far is freed only once a larger one replaces it.
            if (largest)
                port::Free(largest);
            largest = block;
        } else {
            port::Free(block);
        }
        block = previous;
    }
    last_ = nullptr;
    // With no block kept, the null cursor sends the next allocation to AllocateInNewBlock.
    cursor_ = end_ = nullptr;
    if (largest) {
        // The old link would lead to a freed block.
        largest->previous = nullptr;
        StartBlock(largest);
    }
}
