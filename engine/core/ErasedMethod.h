#pragma once
// A pointer to a member function of any class, held by value with the one caller
// that knows its real type: what an event or a by-name registry stores for "this
// method of this target". The target is passed as `Base*` (void for any object)
// and turned back into the method's class by the caller. Two copies of one method
// of one class compare equal, whatever the target's static type was when taken.
#include <cstring>
#include <type_traits>

namespace engine {

template <class Base, class... Args>
class ErasedMethod {
public:
    ErasedMethod() = default;

    // M is a pointer to a member function of C taking Args... (const or not).
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    static ErasedMethod Of(M method) {
        static_assert(sizeof(M) <= sizeof(Bytes), "member function pointer larger than expected");
        ErasedMethod e;
        std::memcpy(e.bytes_.data, &method, sizeof(M));
        e.caller_ = &CallAs<C, M>;
        return e;
    }

    bool empty() const { return caller_ == nullptr; }
    explicit operator bool() const { return caller_ != nullptr; }

    // Calls the method on target, which must be (a base of) an object of the class
    // the method was taken from.
    void operator()(Base* target, Args... args) const { caller_(bytes_, target, args...); }

    friend bool operator==(const ErasedMethod& a, const ErasedMethod& b) {
        return a.caller_ == b.caller_ && std::memcmp(a.bytes_.data, b.bytes_.data, sizeof(Bytes)) == 0;
    }

private:
    struct AnyClass;
    using AnyMethod = void (AnyClass::*)();
    struct Bytes {
        alignas(AnyMethod) unsigned char data[sizeof(AnyMethod)] = {};
    };

    template <class C, class M>
    static void CallAs(const Bytes& bytes, Base* target, Args... args) {
        M method;
        std::memcpy(&method, bytes.data, sizeof(M));
        (static_cast<C*>(target)->*method)(args...);
    }

    Bytes bytes_;
    void (*caller_)(const Bytes&, Base*, Args...) = nullptr;
};

}  // namespace engine
