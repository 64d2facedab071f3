#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace core {

// Wipes every block it hands back, so text that grows by reallocation leaves no copies behind.
template <typename T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <typename U> WipingAllocator(const WipingAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept;
    template <typename U> bool operator==(const WipingAllocator<U>&) const noexcept { return true; }
};

void wipe_bytes(void* block, std::size_t size) noexcept;

template <typename T> void WipingAllocator<T>::deallocate(T* block, std::size_t count) noexcept {
    wipe_bytes(block, count * sizeof(T));
    std::allocator<T>().deallocate(block, count);
}

// Text that holds secrets (the plain JSON of a sealed file): wiped when freed.
using SecretString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

} // namespace core
