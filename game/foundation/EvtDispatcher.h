// The process-wide event bus. Components register handlers for an Events value when they
// are set up and remove them when they are destroyed or closed; anyone may raise an event
// with an array of untyped arguments (usually empty). Handlers run last-registered first;
// a handler that throws is logged and skipped. Main thread only; no locks.
//
//   EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&MoneyLabel::Refresh>(this));
//   EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Of<&MoneyLabel::Refresh>(this));
//   EvtDispatcher::Trigger(Events::OnAICreat, houseIndex);   // arguments live on the stack
//
// Raising an event allocates nothing when its arguments are small values (ints, floats,
// pointers): they sit in std::any's inline buffer.
#pragma once
#include "engine/core/InplaceFunction.h"
#include "game/foundation/Events.h"

#include <any>
#include <array>
#include <map>
#include <span>
#include <type_traits>
#include <vector>

namespace game {

// The argument array of an event; owned by the sender, valid during the call only.
using EvtParams = std::span<const std::any>;

// A handler: a callable plus an identity (receiver and method). Two handlers are equal when
// both identities are equal, so a freshly made handler removes the one registered earlier.
class EvtHandler {
public:
    using Function = engine::InplaceFunction<void(EvtParams), 32>;

    EvtHandler() = default;  // an empty entry: logged and skipped when triggered

    // A member function of receiver: void (T::*)(EvtParams) or void (T::*)().
    template <auto Method, typename T>
    static EvtHandler Of(T* receiver) {
        EvtHandler h;
        h.m_Receiver = receiver;
        h.m_Method = &Tag<Method>::Id;
        if (receiver == nullptr) return h;
        if constexpr (std::is_invocable_v<decltype(Method), T*, EvtParams>)
            h.m_Function = [receiver](EvtParams p) { (receiver->*Method)(p); };
        else
            h.m_Function = [receiver](EvtParams) { (receiver->*Method)(); };
        return h;
    }
    // A free or static function: void (*)(EvtParams) or void (*)().
    template <auto Func>
    static EvtHandler Of() {
        EvtHandler h;
        h.m_Method = &Tag<Func>::Id;
        if constexpr (std::is_invocable_v<decltype(Func), EvtParams>)
            h.m_Function = [](EvtParams p) { Func(p); };
        else
            h.m_Function = [](EvtParams) { Func(); };
        return h;
    }
    // Any small callable with an identity chosen by the caller (owner and key).
    static EvtHandler Bind(const void* owner, const void* key, Function function) {
        EvtHandler h;
        h.m_Receiver = owner;
        h.m_Method = key;
        h.m_Function = std::move(function);
        return h;
    }

    explicit operator bool() const { return bool(m_Function); }
    bool operator==(const EvtHandler& other) const {
        return m_Receiver == other.m_Receiver && m_Method == other.m_Method;
    }
    void operator()(EvtParams params) const { m_Function(params); }
    const void* Receiver() const { return m_Receiver; }

private:
    template <auto M>
    struct Tag {
        static constexpr char Id = 0;
    };
    const void* m_Receiver = nullptr;
    const void* m_Method = nullptr;
    Function m_Function;
};

class EvtDispatcher {
public:
    EvtDispatcher() = delete;

    // Appends cb to the event's list (creating the list); duplicates are kept.
    static void AddListener(Events evt, EvtHandler cb);
    // Calls the event's handlers from the last registered to the first.
    static void Trigger(Events evt, EvtParams param);
    static void Trigger(Events evt) { Trigger(evt, Empty); }
    // Arguments given as values; boxed into an array on the caller's stack.
    template <typename First, typename... Rest>
        requires(!std::is_convertible_v<First, EvtParams>)
    static void Trigger(Events evt, First&& first, Rest&&... rest) {
        const std::array<std::any, 1 + sizeof...(Rest)> args{std::any(std::forward<First>(first)), std::any(std::forward<Rest>(rest))...};
        Trigger(evt, EvtParams(args));
    }
    // Removes every entry equal to cb; the (maybe empty) list stays.
    static void RemoveListener(Events evt, const EvtHandler& cb);
    // Empties the event's list and drops it from the map.
    static void RemoveListener(Events evt);
    static void RemoveAllListener();
    static bool HasEvent(Events evt);
    static int ListenerCount(Events evt);

    // The shared empty argument array.
    static constexpr EvtParams Empty{};

private:
    // Entries keep registration order; seq grows with every AddListener, so a list is always
    // sorted by seq and a visit can resume below the last entry it ran, whatever changed.
    struct Entry {
        EvtHandler handler;
        uint64_t seq;
    };
    static std::map<Events, std::vector<Entry>>& evts();
    static inline uint64_t s_NextSeq = 1;
};

// Reads argument index of an event as T; fallback when it is missing or of another type.
template <typename T>
T EvtArg(EvtParams params, size_t index, T fallback = T{}) {
    if (index >= params.size()) return fallback;
    if (const T* value = std::any_cast<T>(&params[index])) return *value;
    return fallback;
}

}  // namespace game
