// A callable with inline storage and no heap allocation: the callback type for per-frame
// systems (routines, tweens, timers). A callable larger than Capacity bytes is a compile
// error, so a hidden allocation can never sneak into a frame.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity = 48>
class InplaceFunction;

// Holds the callable in m_Storage and reaches it through m_Ops, a table of functions made for its
// type; a null m_Ops means empty.
template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // The constraint keeps this template from taking a non-const InplaceFunction lvalue, which it
    // would match better than the copy constructor does, nesting one wrapper inside another.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        using Fn = std::decay_t<F>;
        // With 8-byte pointers and the default capacity, a lambda capturing six pointers (48
        // bytes) fits and one capturing seven does not compile.
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InplaceFunction: raise Capacity");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned");
        new (m_Storage) Fn(std::forward<F>(f));
        m_Ops = &OpsFor<Fn>;
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            // Reset leaves m_Ops null, so if copying the callable then throws, this object ends up
            // empty.
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        // Without this check a self-move would destroy the callable and leave the wrapper empty.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return m_Ops != nullptr; }
    // Must not be called while empty, as m_Ops is then null. The const_cast lets a mutable lambda
    // change its captures even through a const wrapper.
    R operator()(Args... args) const { return m_Ops->invoke(const_cast<unsigned char*>(m_Storage), std::forward<Args>(args)...); }

    void Reset() {
        if (m_Ops) m_Ops->destroy(m_Storage);
        m_Ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };

    // One table per callable type; its lambdas cast the raw storage back to Fn.
    template <typename Fn>
    static constexpr Ops OpsFor = {
        [](void* p, Args&&... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); },
        [](void* dst, const void* src) {
            if constexpr (std::is_copy_constructible_v<Fn>) new (dst) Fn(*static_cast<const Fn*>(src));
        },
        [](void* dst, void* src) { new (dst) Fn(std::move(*static_cast<Fn*>(src))); },
        [](void* p) { static_cast<Fn*>(p)->~Fn(); },
    };

    void CopyFrom(const InplaceFunction& other) {
        if (other.m_Ops) {
            other.m_Ops->copy(m_Storage, other.m_Storage);
            m_Ops = other.m_Ops;
        }
    }
    void MoveFrom(InplaceFunction& other) {
        if (other.m_Ops) {
            other.m_Ops->move(m_Storage, other.m_Storage);
            m_Ops = other.m_Ops;
            // A moved-from callable still needs its destructor run; this does so and leaves the
            // source empty.
            other.Reset();
        }
    }

    alignas(std::max_align_t) unsigned char m_Storage[Capacity];
    const Ops* m_Ops = nullptr;
};

}  // namespace engine
