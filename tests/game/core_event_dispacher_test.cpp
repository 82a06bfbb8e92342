/*
 * Pins down the rules of the static event tables: calling order, which listener a removal hits,
 * what a change during a dispatch does, how exceptions travel and what happens to destroyed
 * owners. Most listeners append a text to one shared log, and the tests compare the whole log, so
 * a missing, extra or misplaced call shows up. The tables outlive each test, which is why every
 * test raises an event name of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/core/Template.h"
#include "game/core/EventDispacher.h"

namespace {

// Shared by all listeners because the order between different owners matters. The fixture clears
// it before each test.
std::vector<std::string> g_calls;

struct Listener {
    std::string label;
    // Listener "A" that receives 1 logs "A1", so an entry shows both who was called and by which
    // dispatch.
    void OnValue(std::int64_t value) { g_calls.push_back(label + std::to_string(value)); }
    void OnOther(std::int64_t value) { g_calls.push_back(label + "other" + std::to_string(value)); }
};

using Bus = EventDispacher<std::int64_t>;

// Builds a new Callback on every call. Removing with such a value works only if callbacks compare
// by owner and method rather than by identity.
Callback<std::int64_t> Of(Listener& owner) { return Callback<std::int64_t>(&owner, &Listener::OnValue); }

class EventDispacherTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Each test raises its own event so that the tables, which live for the whole run, stay apart.
    std::string eventName = std::string("Test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Listener a{"A"}, b{"B"};
};

TEST_F(EventDispacherTest, CallsInSubscriptionOrderAndRemovesTheLastEqualListener) {
    Bus::AddListener(eventName, Of(a));
    Bus::AddListener(eventName, Of(b));
    Bus::AddListener(eventName, Of(a));
    Bus::Dispatch(eventName, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A1", "B1", "A1"}));

    g_calls.clear();
    // The list is A, B, A. Taking out the last equal entry leaves A, B; taking out the first would
    // leave B, A and give "B2", "A2".
    Bus::RemoveListener(eventName, Of(a));  // a fresh value of the same owner and operation
    Bus::Dispatch(eventName, 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A2", "B2"}));
}

TEST_F(EventDispacherTest, ListenersDifferByOwnerAndByOperation) {
    Bus::AddListener(eventName, Of(a));
    Bus::AddListener(eventName, Callback<std::int64_t>(&a, &Listener::OnOther));
    // Neither removal finds a match, and both must leave the table untouched without failing.
    Bus::RemoveListener(eventName, Of(b));                                        // other owner
    Bus::RemoveListener(eventName + "_absent", Of(a));                            // absent name
    Bus::Dispatch(eventName, 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A3", "Aother3"}));
    // Same owner, other method: only OnOther may go, which leaves the one OnValue listener.
    Bus::RemoveListener(eventName, Callback<std::int64_t>(&a, &Listener::OnOther));
    EXPECT_EQ(Bus::ListenerCount(eventName), 1u);
}

TEST_F(EventDispacherTest, NameLeavesTheTableWithItsLastListener) {
    Bus::AddListener(eventName, Of(a));
    EXPECT_EQ(Bus::eventTable()->count(eventName), 1u);
    Bus::RemoveListener(eventName, Of(a));
    EXPECT_EQ(Bus::eventTable()->count(eventName), 0u);
    // Raising a name that is no longer in the table must simply do nothing.
    Bus::Dispatch(eventName, 4);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventDispacherTest, EachFormAndArgumentTypeHasItsOwnTable) {
    struct Narrow {
        void On(std::int32_t value) { g_calls.push_back("narrow" + std::to_string(value)); }
    } narrow;
    Bus::AddListener(eventName, Of(a));
    // The same name is used for both argument types. Each template instance has its own static
    // table, so a 32-bit dispatch must not reach the 64-bit listener.
    EventDispacher<std::int32_t>::AddListener(eventName, Callback<std::int32_t>(&narrow, &Narrow::On));
    EventDispacher<std::int32_t>::Dispatch(eventName, 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"narrow5"}));
    Bus::Dispatch(eventName, 6);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"narrow5", "A6"}));
    // `narrow` is a local variable, so it is taken out before it goes out of scope.
    EventDispacher<std::int32_t>::RemoveListener(eventName, Callback<std::int32_t>(&narrow, &Narrow::On));
}

TEST_F(EventDispacherTest, ChangesDuringADispatchApplyToTheNextOne) {
    struct SelfRemover {
        std::string name;
        void On(std::int64_t) {
            g_calls.push_back("self");
            // Changes the list while it is being dispatched. The running dispatch must keep to the
            // old list: b is still called and `late` is not yet. The next one uses the new list,
            // where `late` stands after b.
            Bus::RemoveListener(name, Callback<std::int64_t>(this, &SelfRemover::On));
            Bus::AddListener(name, Callback<std::int64_t>(&late, &Listener::OnValue));
        }
        Listener late{"L"};
    } remover{eventName};
    Bus::AddListener(eventName, Callback<std::int64_t>(&remover, &SelfRemover::On));
    Bus::AddListener(eventName, Of(b));
    Bus::Dispatch(eventName, 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self", "B7"}));
    g_calls.clear();
    Bus::Dispatch(eventName, 8);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B8", "L8"}));
}

TEST_F(EventDispacherTest, AFailingListenerEndsTheDispatchAndTheRaiserSeesTheFailure) {
    struct Failing {
        void On(std::int64_t) { throw std::runtime_error("listener failed"); }
    } failing;
    Bus::AddListener(eventName, Of(a));
    Bus::AddListener(eventName, Callback<std::int64_t>(&failing, &Failing::On));
    Bus::AddListener(eventName, Of(b));
    // The exception stops the loop at the second listener, so b is not called, while the "A9"
    // logged before it remains.
    EXPECT_THROW(Bus::Dispatch(eventName, 9), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A9"}));
}

TEST_F(EventDispacherTest, NoArgumentAndTwoArgumentFormsFollowTheSameRules) {
    struct Both {
        void Ping() { g_calls.push_back("ping"); }
        void Pair(int x, std::string y) { g_calls.push_back(std::to_string(x) + y); }
    } both;
    EventDispacher<>::AddListener(eventName, Callback<>(&both, &Both::Ping));
    EventDispacher<int, std::string>::AddListener(eventName, Callback<int, std::string>(&both, &Both::Pair));
    EventDispacher<>::Dispatch(eventName);
    EventDispacher<int, std::string>::Dispatch(eventName, 2, "x");
    EventDispacher<>::RemoveListener(eventName, Callback<>(&both, &Both::Ping));
    // Raised again after the removal, so a second "ping" in the log would mean that the listener
    // was still there.
    EventDispacher<>::Dispatch(eventName);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ping", "2x"}));
    EventDispacher<int, std::string>::RemoveListener(eventName, Callback<int, std::string>(&both, &Both::Pair));
}

// A screen that is destroyed without unsubscribing must not be called afterwards.
struct ForgetfulScreen : engine::Component {
    int heard = 0;
    void OnTotal(std::int64_t) { ++heard; }
};

using EventDispacherOwnerTest = GameWorldTest;

TEST_F(EventDispacherOwnerTest, AListenerWhoseObjectWasDestroyedIsSkipped) {
    const std::string name = "Test_DestroyedOwner";
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<ForgetfulScreen>();
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<ForgetfulScreen>();
    Bus::AddListener(name, Callback<std::int64_t>(gone, &ForgetfulScreen::OnTotal));
    Bus::AddListener(name, Callback<std::int64_t>(kept, &ForgetfulScreen::OnTotal));
    Bus::Dispatch(name, 1);
    engine::Destroy(&gone->gameObject());
    // Runs a frame so that a destruction put off until the frame's end has also taken place before
    // the second dispatch.
    Frame();
    Bus::Dispatch(name, 2);
    // One call from each dispatch. `gone` is not read any more, because its object has been
    // destroyed.
    EXPECT_EQ(kept->heard, 2);
    Bus::RemoveListener(name, Callback<std::int64_t>(kept, &ForgetfulScreen::OnTotal));
}

}  // namespace
