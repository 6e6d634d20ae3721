// Result: a value or an error, returned instead of thrown.
//
// The suite and the emulated PC report failures as values (status words, error codes). Result<T, E> carries
// either a T or an E; reading the wrong one is a programming error and is asserted. It is the small subset of
// std::expected (C++23) the tree needs, so the code moves over unchanged when the compiler allows.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvix {

template <typename E>
struct Unexpected {
    E error;
};

template <typename E>
Unexpected<std::decay_t<E>> unexpected(E&& e) {
    return {std::forward<E>(e)};
}

template <typename T, typename E>
class Result {
  public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    template <typename G>
    Result(Unexpected<G> u) : v_(std::in_place_index<1>, E(std::move(u.error))) {}

    bool has_value() const { return v_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() {
        assert(has_value());
        return std::get<0>(v_);
    }
    const T& value() const {
        assert(has_value());
        return std::get<0>(v_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const {
        assert(!has_value());
        return std::get<1>(v_);
    }

    T value_or(T fallback) const { return has_value() ? std::get<0>(v_) : std::move(fallback); }

  private:
    std::variant<T, E> v_;
};

// Result of an operation that yields nothing but may fail.
template <typename E>
class Result<void, E> {
  public:
    Result() = default;
    template <typename G>
    Result(Unexpected<G> u) : error_(E(std::move(u.error))), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const E& error() const {
        assert(failed_);
        return error_;
    }

  private:
    E error_{};
    bool failed_ = false;
};

}  // namespace orvix
