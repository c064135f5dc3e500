#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace platform::ads {
namespace {

TEST(EventTest, HandlersRunInTheOrderAddedWithTheArguments) {
  Event<const std::string&> event;
  std::vector<std::string> calls;
  for (const char* name : {"first", "second", "third"})
    event.Add([&calls, name](const std::string& m) { calls.push_back(std::string(name) + ":" + m); });
  event.Invoke("No fill");
  EXPECT_EQ(calls, (std::vector<std::string>{"first:No fill", "second:No fill", "third:No fill"}));
  EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, AnEmptyHandlerIsIgnoredAndAnEventWithoutHandlersDoesNothing) {
  Event<> event;
  event.Invoke();
  event.Add(nullptr);
  event.Add(std::function<void()>{});
  EXPECT_EQ(event.Count(), 0u);
  event.Invoke();
}

TEST(EventTest, AHandlerAddedDuringInvokeRunsFromTheNextInvoke) {
  Event<> event;
  int late = 0;
  event.Add([&] { event.Add([&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0);
  EXPECT_EQ(event.Count(), 2u);
  event.Invoke();  // the first handler adds another one again
  EXPECT_EQ(late, 1);
  EXPECT_EQ(event.Count(), 3u);
}

// The owner of the event goes away in the middle of its own Invoke, with nothing else keeping it
// alive: the remaining handlers still run from the copy, and nothing touches the freed event (ASan
// would say so). The networks keep a raising unit alive anyway; the event does not rely on it.
TEST(EventTest, TheOwnerMayBeDestroyedByOneOfItsHandlers) {
  struct Owner {
    Event<> OnFired;
  };
  auto owner = std::make_shared<Owner>();
  std::vector<int> calls;
  owner->OnFired.Add([&] {
    calls.push_back(1);
    owner.reset();
  });
  owner->OnFired.Add([&] { calls.push_back(2); });
  Owner* raw = owner.get();
  raw->OnFired.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(owner, nullptr);
}

}  // namespace
}  // namespace platform::ads
