#pragma once
// The outcome of an operation that can fail (reading or writing a file, reading a JSON
// document, making a folder): a value, or the text saying why there is none.
// Nothing that returns one throws.
//
// Failed unless set: a result made without Ok() is a failure, so a path that forgets to
// say how it ended can never pass for success. The test is `if (result)`; the text of a
// failure is error(), and it names the file and what was wrong with it.
//
//   Result<std::string> read = Files::ReadAllText(path);
//   if (!read) return Result<Level>::Fail(read.error());
//   Use(read.value());
//
// Result<> (of void) carries no value: Ok() or Fail(text).
#include <string>
#include <utility>

namespace engine {

template <class T = void>
class [[nodiscard]] Result {
public:
    Result() = default;
    static Result Ok(T value) {
        Result r;
        r.ok_ = true;
        r.value_ = std::move(value);
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

    // The value of a success; of a failure, a default-made T.
    T& value() & { return value_; }
    const T& value() const& { return value_; }
    T&& value() && { return std::move(value_); }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& operator*() & { return value_; }
    const T& operator*() const& { return value_; }

private:
    bool ok_ = false;
    T value_{};
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    static Result Ok() {
        Result r;
        r.ok_ = true;
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
