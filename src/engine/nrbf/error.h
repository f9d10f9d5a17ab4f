// Errors of the MS-NRBF codec are values: where in the stream reading stopped and why. Nothing in
// the codec lets an exception reach its caller.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace Engine::Nrbf {

struct Error {
    std::size_t offset = 0;  // byte offset in the stream where the problem was found
    std::string message;

    // "byte 17: string length 9999 runs past the end of the stream"; control characters in the
    // message are written as \xNN.
    std::string ToString() const;
};

// A value or an Error.
template <class T>
class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    const Error& error() const { return std::get<1>(v_); }

  private:
    std::variant<T, Error> v_;
};

}  // namespace Engine::Nrbf
