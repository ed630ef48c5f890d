#pragma once

// std::array indexed by any integer type: the tables of powers of ten and the limbs of
// wide numbers are indexed by int digit counts, exponents and positions, never negative
// where they index. Example: IntIndexedArray<u64, 4> limb{}; limb[used - 1].

#include <array>
#include <concepts>
#include <cstddef>

namespace kestro {

template <typename T, std::size_t N>
struct IntIndexedArray : std::array<T, N> {
    template <std::integral Index>
    constexpr T& operator[](Index i) {
        return std::array<T, N>::operator[](static_cast<std::size_t>(i));
    }
    template <std::integral Index>
    constexpr const T& operator[](Index i) const {
        return std::array<T, N>::operator[](static_cast<std::size_t>(i));
    }
};

}  // namespace kestro
