/*
 * Exercises the static event bus: call order, handler equality, handlers that change the list
 * being walked, failing handlers and allocation-free raising. Call order is checked through a
 * journal of strings that the Receivers of a test share, so one expected vector states both who
 * ran and when. The bus keeps its listeners in static state that outlives a test, which is why the
 * fixture clears it in TearDown. The replaced allocation functions feed a single counter that is
 * read only in the allocation test. The last test leaves the bus alone and pins event numbers and
 * names.
 */
#include "engine/core/Log.h"
#include "game/foundation/EvtDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace game;

// Heap allocations counted while `counting` is set. The replacement is weak so that another
// test file of this program may bring its own; the test then checks that it counts.
static std::atomic<bool> counting{false};
// Atomic because operator new may run on any thread; an allocation made by another thread during
// the counted stretch is counted too.
static std::atomic<int> allocations{0};
__attribute__((weak)) void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like a failed allocation, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once and not twice.
__attribute__((weak)) void* operator new[](std::size_t size) { return operator new(size); }
// Every form that pairs with the deletes below goes through malloc too (sanitizers check
// that each allocation is freed by its own family).
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counts like the throwing form, but reports failure by returning null.
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
__attribute__((weak)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
// The sized forms ignore the size, since free needs only the pointer. They must exist beside the
// plain ones because the compiler may pick either for a delete.
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow deletes are called when a constructor throws inside a nothrow new expression.
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A listener that writes its calls into a journal it does not own. Handlers are made from its
// address, so it has to outlive the last Trigger that can reach it; here the receivers are locals
// of the test and nothing is raised after they go.
struct Receiver {
    std::vector<std::string>* journal;
    std::string name;
    Events removeOn = Events::None;
    // Writes "A" when the event came without arguments and "A:4" when the first argument is 4.
    // Emptiness is tested first so that argument 0 is read only when there is one.
    void OnEvent(EvtParams p) {
        journal->push_back(name + (p.empty() ? "" : ":" + std::to_string(EvtArg<int>(p, 0))));
    }
    void Other() { journal->push_back(name + ".Other"); }
    // Removes its own registration while the bus is calling it. removeOn must name the event being
    // raised, otherwise the removal goes to a different event and this handler stays.
    void RemoveSelf() {
        journal->push_back(name);
        EvtDispatcher::RemoveListener(removeOn, EvtHandler::Of<&Receiver::RemoveSelf>(this));
    }
    // The text is searched for in the captured log, to show that the exception's message is
    // reported.
    void Throw() { throw std::runtime_error("no wallet"); }
};

// A free function has no receiver and thus no journal, so its calls are counted here.
int freeCalls = 0;
void FreeHandler() { ++freeCalls; }

class EvtDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override { EvtDispatcher::RemoveAllListener(); }
    // gtest builds a new fixture object for each test, so the journal starts empty.
    std::vector<std::string> journal;
};

TEST_F(EvtDispatcherTest, HandlersRunLastRegisteredFirstWithTheArguments) {
    Receiver a{&journal, "A"}, b{&journal, "B"};
    EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Of<&Receiver::OnEvent>(&a));
    EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Of<&Receiver::OnEvent>(&b));
    EvtDispatcher::Trigger(Events::OnAICreat, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:4", "A:4"}));
}

TEST_F(EvtDispatcherTest, EqualityIsByReceiverAndMethod) {
    Receiver a{&journal, "A"}, b{&journal, "B"};
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::OnEvent>(&a));
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::Other>(&a));
    // Same receiver and method as the first registration; the bus keeps it as a separate entry
    // instead of merging the two.
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::OnEvent>(&a));
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::OnEvent>(&b));
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&FreeHandler>());
    EvtDispatcher::Trigger(Events::OnMoneyChange);
    // Registered as A, A.Other, A, B, FreeHandler and walked backwards: FreeHandler leaves no
    // entry, then come B, A, A.Other, A.
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A", "A.Other", "A"}));  // duplicates run twice
    // A freshly made handler removes both registrations of A's OnEvent, and nothing else.
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::OnEvent>(&a));
    EvtDispatcher::RemoveListener(Events::OnMoneyChange, EvtHandler::Of<&FreeHandler>());
    journal.clear();
    EvtDispatcher::Trigger(Events::OnMoneyChange);
    EXPECT_EQ(journal, (std::vector<std::string>{"B", "A.Other"}));
    // One call from the first Trigger; the handler was removed before the second.
    EXPECT_EQ(freeCalls, 1);
}

TEST_F(EvtDispatcherTest, HasEventFromFirstAddUntilTheWholeEventIsRemoved) {
    Receiver a{&journal, "A"};
    EvtDispatcher::Trigger(Events::OnHatChange);  // no list: nothing happens
    EvtDispatcher::RemoveListener(Events::OnHatChange, EvtHandler::Of<&Receiver::Other>(&a));
    // Neither raising an event nor removing from it may create its list.
    EXPECT_FALSE(EvtDispatcher::HasEvent(Events::OnHatChange));
    EvtDispatcher::AddListener(Events::OnHatChange, EvtHandler::Of<&Receiver::Other>(&a));
    EvtDispatcher::RemoveListener(Events::OnHatChange, EvtHandler::Of<&Receiver::Other>(&a));
    // Removing the last handler leaves an empty list behind, and that still counts as having the
    // event. The overload without a handler drops the list itself.
    EXPECT_TRUE(EvtDispatcher::HasEvent(Events::OnHatChange));
    EvtDispatcher::RemoveListener(Events::OnHatChange);
    EXPECT_FALSE(EvtDispatcher::HasEvent(Events::OnHatChange));
}

TEST_F(EvtDispatcherTest, HandlerRemovingItselfDoesNotDisturbTheOthers) {
    Receiver a{&journal, "A"}, b{&journal, "B", Events::OnDiamondAdd}, c{&journal, "C"};
    EvtDispatcher::AddListener(Events::OnDiamondAdd, EvtHandler::Of<&Receiver::Other>(&a));
    EvtDispatcher::AddListener(Events::OnDiamondAdd, EvtHandler::Of<&Receiver::RemoveSelf>(&b));
    EvtDispatcher::AddListener(Events::OnDiamondAdd, EvtHandler::Of<&Receiver::Other>(&c));
    EvtDispatcher::Trigger(Events::OnDiamondAdd);
    // The walk goes C, B, A. B vanishes from the middle during its own call, and A below it must
    // still be reached exactly once.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.Other", "B", "A.Other"}));
    journal.clear();
    EvtDispatcher::Trigger(Events::OnDiamondAdd);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.Other", "A.Other"}));
}

TEST_F(EvtDispatcherTest, HandlerRemovingOthersRunsEveryRemainingHandlerOnce) {
    Receiver a{&journal, "A"}, b{&journal, "B"}, c{&journal, "C"};
    EvtDispatcher::AddListener(Events::OnVenomFull, EvtHandler::Of<&Receiver::Other>(&a));
    EvtDispatcher::AddListener(Events::OnVenomFull, EvtHandler::Of<&Receiver::Other>(&b));
    // Runs first and removes an entry below it: the visit must not step back onto itself.
    EvtDispatcher::AddListener(Events::OnVenomFull, EvtHandler::Bind(this, "remover", [&](EvtParams) {
        journal.push_back("remover");
        EvtDispatcher::RemoveListener(Events::OnVenomFull, EvtHandler::Of<&Receiver::Other>(&a));
        EvtDispatcher::AddListener(Events::OnVenomFull, EvtHandler::Of<&Receiver::Other>(&c));  // waits for next time
    }));
    EvtDispatcher::Trigger(Events::OnVenomFull);
    // The list starts as A, B, remover. Removing A shifts it to B, remover, and adding C makes it
    // B, remover, C. A walk that simply stepped from position 2 to 1 would meet the remover again;
    // B has to be next, and C is not called in this round.
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "B.Other"}));
}

TEST_F(EvtDispatcherTest, HandlerClearingTheEventOrAddingMoreIsSafe) {
    Receiver a{&journal, "A"};
    EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Of<&Receiver::Other>(&a));
    EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Bind(this, "clear", [](EvtParams) {
        EvtDispatcher::RemoveListener(Events::OnHouseOver);
    }));
    EvtDispatcher::Trigger(Events::OnHouseOver);
    // "clear" was added last and so runs first; with the list gone, A must not be called any more.
    EXPECT_TRUE(journal.empty());
    // A handler that registers many more while running (the list reallocates under it).
    Receiver b{&journal, "B"};
    EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Bind(this, "grow", [&b](EvtParams) {
        for (int i = 0; i < 64; ++i) EvtDispatcher::AddListener(Events::OnHouseOver, EvtHandler::Of<&Receiver::Other>(&b));
    }));
    EvtDispatcher::Trigger(Events::OnHouseOver);
    // The 64 added handlers plus "grow" itself. The earlier Trigger dropped the whole list, so A
    // and "clear" are not in the count.
    EXPECT_EQ(EvtDispatcher::ListenerCount(Events::OnHouseOver), 65);
}

TEST_F(EvtDispatcherTest, FailingAndEmptyHandlersAreLoggedAndSkipped) {
    Receiver a{&journal, "A"}, bad{&journal, "Bad"};
    // Opened before the listeners are added, so errors logged on adding and on raising are both
    // captured.
    engine::LogCapture log;
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::Other>(&a));
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler());
    EvtDispatcher::AddListener(Events::OnMoneyChange, EvtHandler::Of<&Receiver::Throw>(&bad));
    EXPECT_NO_THROW(EvtDispatcher::Trigger(Events::OnMoneyChange));
    // A was added first and runs last, so its entry proves that the exception did not end the
    // walk.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Other"}));
    EXPECT_TRUE(log.Contains("Event is Trigger:OnMoneyChange:no wallet"));
    EXPECT_TRUE(log.Contains("evt is NULL!!"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(EvtDispatcherTest, RaisingWithSmallArgumentsAllocatesNothing) {
    Receiver a{&journal, "A"};
    journal.reserve(8);
    int seen = 0;
    EvtDispatcher::AddListener(Events::OnAICreat, EvtHandler::Bind(this, "count", [&seen](EvtParams p) { seen += EvtArg<int>(p, 0); }));
    EvtDispatcher::AddListener(Events::OnTimeChange, EvtHandler::Bind(this, "tick", [&seen](EvtParams) { ++seen; }));
    EvtDispatcher::Trigger(Events::OnAICreat, 1);  // warm-up
    allocations = 0;
    counting = true;
    // A compiler may leave out a new and delete pair altogether; the volatile pointer keeps this
    // one. If another operator new is linked in, the counter stays at 0 and the test skips.
    int* volatile probe = new int(1);
    delete probe;
    if (allocations.load() != 1) {
        // Switched off before the skip, which builds a message and leaves the function.
        counting = false;
        GTEST_SKIP() << "operator new is replaced elsewhere in this program; cannot count";
    }
    // Drops the probe's own allocation from the count.
    allocations = 0;
    EvtDispatcher::Trigger(Events::OnAICreat, 2);
    EvtDispatcher::Trigger(Events::OnTimeChange);
    EvtDispatcher::Trigger(Events::OnTimeChange, EvtDispatcher::Empty);
    // Counting stops before the checks, so whatever they allocate does not matter.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // 1 from the warm-up, 2 from the second OnAICreat and 1 for each OnTimeChange. The sum shows
    // the handlers really ran, so zero allocations is not the result of nothing happening.
    EXPECT_EQ(seen, 5);
}

TEST(Events, ValuesAndNamesAreFixed) {
    EXPECT_EQ(int(Events::OnBackMainPanel), 20);
    EXPECT_EQ(int(Events::OnMoneyChange), 22);  // 21 is unused
    EXPECT_EQ(int(Events::ChangeLanguage), 44);
    EXPECT_EQ(EventName(Events::OnRewardADStateChange), "OnRewardADStateChange");
    Events parsed{};
    ASSERT_TRUE(EventFromName("OnAICreat", parsed));
    EXPECT_EQ(parsed, Events::OnAICreat);
    // A number without a name is written as its digits.
    EXPECT_EQ(EventName(Events(21)), "21");
}

}  // namespace
