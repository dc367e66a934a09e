// Guarded integer arithmetic and narrowing: an overflow raises EIntOverflow, a value out of
// range ERangeError, instead of going on with a wrapped or truncated number.
#pragma once

#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow() : std::overflow_error("Integer overflow") {}
};

class ERangeError : public std::out_of_range {
public:
    ERangeError() : std::out_of_range("Range check error") {}
};

template <std::integral T> T CheckedAdd(T a, T b) {
    T r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

template <std::integral T> T CheckedSub(T a, T b) {
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

template <std::integral T> T CheckedMul(T a, T b) {
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

// Converts v to To, raising ERangeError when To cannot hold it.
template <std::integral To, std::integral From> To CheckedNarrow(From v) {
    if (!std::in_range<To>(v))
        throw ERangeError();
    return static_cast<To>(v);
}
