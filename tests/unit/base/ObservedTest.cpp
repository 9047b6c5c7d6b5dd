#include "base/Observed.h"

#include "base/EventLoopScheduler.h"
#include "base/SerialQueue.h"
#include "support/common/Testing.h"

namespace tavelin::test {

using testing::ElementsAre;

TEST(Observed, ABindingFollowsWhatItLastReadAndDiesWithItsOwner)
{
    Observed<bool> useFirst = true;
    Observed<int> first = 1;
    Observed<int> second = 10;
    std::vector<int> seen;
    auto owner = std::make_unique<QObject>();
    observe(owner.get(), [&] { seen.push_back(useFirst() ? first() : second()); });

    first.set(2);
    first.set(3);
    settle();
    first.set(3);
    second.set(20);
    settle();
    EXPECT_THAT(seen, ElementsAre(1, 3));

    useFirst.set(false);
    settle();
    first.set(4);
    settle();
    second.set(30);
    owner.reset();
    settle();
    EXPECT_THAT(seen, ElementsAre(1, 3, 20));
}

TEST(Observed, AnEffectMayDestroyItsOwner)
{
    Observed<int> value;
    auto owner = std::make_unique<QObject>();
    observe(owner.get(), [&] {
        if (value() == 1)
            owner.reset();
        value();
    });
    value.set(1);
    settle();
    value.set(2);
    EXPECT_EQ(owner, nullptr);
}

TEST(Scheduling, CancelledAndOrphanedWorkNeverRuns)
{
    EventLoopScheduler scheduler;
    SerialQueue worker("worker");
    std::vector<int> ran;
    const auto record = [&](int value) { ran.push_back(value); };

    Cancellable timer = scheduler.after(0s, [&] { record(1); });
    timer = scheduler.after(1ms, [&] { record(2); });
    runInBackground(
        worker, scheduler, [] { return 3; }, Lifetime().guard(record));
    runInBackground(
        worker, scheduler, [] { return 4; }, record);

    ASSERT_TRUE(waitUntil([&] { return ran.size() >= 2; }));
    EXPECT_THAT(ran, testing::UnorderedElementsAre(2, 4));
}

} // namespace tavelin::test
