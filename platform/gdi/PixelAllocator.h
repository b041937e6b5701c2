// Where bitmaps keep their pixels. Drawing makes and drops bitmaps of the same few sizes
// over and over (a window's work bitmaps on every paint); giving a freed block back to
// the operating system and asking for it again costs page faults each time, so the
// blocks of recently freed bitmaps are kept for the next bitmap of their size. Blocks
// are aligned to cache lines, which keeps the speed of row loops the same from one
// bitmap to the next, and the pixels of a new block are left as they are: the bitmap
// says what they hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// A block of at least `bytes` bytes, 64-byte aligned, holding anything. Throws
// std::bad_alloc.
void* AllocatePixelBlock(std::size_t bytes);
// Gives a block back, with the size it was asked for.
void FreePixelBlock(void* block, std::size_t bytes) noexcept;

// A std::allocator for pixel storage through the blocks above. Elements are left
// uninitialised when a container makes them without a value.
template <typename T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t count) { return static_cast<T*>(AllocatePixelBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { FreePixelBlock(block, count * sizeof(T)); }

    template <typename U>
    void construct(U* place)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(static_cast<Args&&>(args)...);
    }

    template <typename U>
    friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&) noexcept
    {
        return true;
    }
};

} // namespace velmora
