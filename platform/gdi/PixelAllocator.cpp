// The pixel blocks of bitmaps and the blocks kept from freed ones.
#include "platform/gdi/PixelAllocator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t LineBytes = 64;
constexpr std::align_val_t LineAlignment{LineBytes};

// Blocks start at one of several cache-line offsets within a page, in turn, so that the
// rows of two bitmaps seldom share their offset within a page: a loop that reads one and
// writes the other would otherwise have its loads wait on unrelated stores. The line
// before a block remembers where its memory starts.
constexpr std::size_t Offsets = 16;
constexpr std::size_t Header = LineBytes;

void* NewBlock(std::size_t bytes)
{
    static std::atomic<std::size_t> next{0};
    const std::size_t offset = (next.fetch_add(1, std::memory_order_relaxed) % Offsets) * LineBytes;
    auto* memory = static_cast<unsigned char*>(::operator new(bytes + Header + offset, LineAlignment));
    unsigned char* block = memory + Header + offset;
    *reinterpret_cast<void**>(block - sizeof(void*)) = memory;
    return block;
}

void DeleteBlock(void* block)
{
    void* memory = *reinterpret_cast<void**>(static_cast<unsigned char*>(block) - sizeof(void*));
    ::operator delete(memory, LineAlignment);
}

// The sanitizers must see every block come and go to find uses after a free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepFreedBlocks = false;
#else
constexpr bool KeepFreedBlocks = true;
#endif

// At most this many blocks of at most this many bytes each are kept: enough for the
// work bitmaps of a few paints, little beside the screen itself.
constexpr std::size_t KeptBlocks = 12;
constexpr std::size_t LargestKeptBlock = std::size_t{4} << 20;

class FreedBlocks {
public:
    void* Take(std::size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The most recently freed first: it is the likeliest to be in the cache still.
        for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
            if (block->bytes != bytes)
                continue;
            void* memory = block->memory;
            blocks_.erase(std::next(block).base());
            return memory;
        }
        return nullptr;
    }

    bool Keep(void* memory, std::size_t bytes)
    {
        if (bytes > LargestKeptBlock)
            return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (blocks_.size() == KeptBlocks) {
            DeleteBlock(blocks_.front().memory);
            blocks_.erase(blocks_.begin());
        }
        blocks_.push_back(Block{memory, bytes});
        return true;
    }

private:
    struct Block {
        void* memory;
        std::size_t bytes;
    };

    std::mutex mutex_;
    std::vector<Block> blocks_; // oldest first
};

// Never destroyed: bitmaps that outlive every other static object still give their
// blocks back here at exit.
FreedBlocks& Freed()
{
    static FreedBlocks* const freed = new FreedBlocks;
    return *freed;
}

} // namespace

void* AllocatePixelBlock(std::size_t bytes)
{
    bytes = std::max<std::size_t>(bytes, 1);
    if (KeepFreedBlocks) {
        if (void* kept = Freed().Take(bytes))
            return kept;
    }
    return NewBlock(bytes);
}

void FreePixelBlock(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    bytes = std::max<std::size_t>(bytes, 1);
    try {
        if (KeepFreedBlocks && Freed().Keep(block, bytes))
            return;
    } catch (const std::exception&) {
        // No room to remember the block: it goes back at once.
    }
    DeleteBlock(block);
}

} // namespace velmora
