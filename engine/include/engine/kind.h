// Checked downcasts that need no run-time type information. The web build is made without it: the
// type names it kept for every stored callback were an eighth of the page's code.
//
// A class that code casts to says what it is by overriding isKind() with the line
//     bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Self>() || Base::isKind(kind); }
// and kindCast<Self>(pointer) is then the object as a Self, or null when it is none.
#pragma once

#include <type_traits>

namespace engine {

// A class's identity: the address of a variable only that class has.
using KindId = const void*;

template <class T> inline constexpr char kKindTag = 0;

template <class T> constexpr KindId kindOf() { return &kKindTag<T>; }

// `from` as a T when it is one (or derives from one), else null.
template <class T, class From> T* kindCast(From* from) {
    using Class = std::remove_const_t<T>;
    // A class without an isKind() of its own would answer for its base and never match.
    static_assert(std::is_same_v<decltype(&Class::isKind), bool (Class::*)(KindId) const>,
                  "a class cast to overrides isKind()");
    static_assert(std::is_const_v<T> || !std::is_const_v<From>, "the cast keeps const");
    return from && from->isKind(kindOf<Class>()) ? static_cast<T*>(from) : nullptr;
}

} // namespace engine
