#pragma once
// A growing array of plain values whose storage shrinks in place: giving
// back its front or its spare room never holds a second copy of what stays,
// as a vector's reallocation would. The IL tree keeps its child list and
// its text pool in these, and gives back what released elements held while
// the program is built, when memory is at its highest.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace veltran {

template <class T> class TfsILBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TfsILBuffer() = default;
    TfsILBuffer(const TfsILBuffer&) = delete;
    TfsILBuffer& operator=(const TfsILBuffer&) = delete;
    ~TfsILBuffer() { std::free(data_); }

    const T* data() const { return data_; }
    std::size_t size() const { return size_; }

    void append(const T* from, std::size_t count) {
        if (count == 0) return;
        if (size_ + count > capacity_) reallocate(std::max(size_ + count, capacity_ * 2));
        T* to = data_ + size_;
        size_ += count;
        // Most appends are a token or a few children: a call to memcpy would
        // cost more than the copy.
        if (count > small_append) {
            std::memcpy(to, from, count * sizeof(T));
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
    void push_back(T value) { append(&value, 1); }
    // Only ever made smaller.
    void resize(std::size_t size) { size_ = std::min(size, size_); }
    // Takes back a resize: the values there are still the old ones as long
    // as nothing was appended since.
    void restore(std::size_t size) { size_ = std::min(size, capacity_); }
    void shrink_to_fit() {
        if (capacity_ > size_) reallocate(size_);
    }
    void drop_front(std::size_t count) {
        count = std::min(count, size_);
        std::memmove(data_, data_ + count, (size_ - count) * sizeof(T));
        size_ -= count;
        shrink_to_fit();
    }

private:
    static constexpr std::size_t small_append = 16;
    void reallocate(std::size_t capacity) {
        if (capacity == 0) {
            std::free(data_);
            data_ = nullptr;
        } else {
            void* moved = std::realloc(data_, capacity * sizeof(T));
            if (!moved) throw std::bad_alloc();
            data_ = static_cast<T*>(moved);
        }
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace veltran
