/*
 * Checks the daily usage counters and the figures derived from them. The fixture's scheduler
 * supplies the date, so advancing it by 24 hours starts a new day.
 */
#include "support/model/StoreFixture.h"

#include <cmath>

namespace tavelin::test {
namespace {

struct UsageTrackerTest : testing::Test, StoreFixture {};

TEST_F(UsageTrackerTest, BadFiguresCountTheDictationAndNothingElse)
{
    usage.record(120, 12.5);
    // Negative, undefined and infinite figures add nothing, but the three dictations still count,
    // making four sessions.
    for (const double seconds : {-1.0, std::nan(""), HUGE_VAL})
        usage.record(-5, seconds);
    EXPECT_EQ(usage.today(), (DailyUsage{4, 12.5, 120}));
    EXPECT_EQ(defaults.data("orvel.usage.daily"),
              scheduler.now().localDateTime().toString("{\"yyyy-MM-dd\":").toUtf8()
                  + R"({"sessions":4,"seconds":12.5,"characters":120}})");
}

TEST_F(UsageTrackerTest, CountersDoNotOverflow)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    usage.record(most, 1);
    usage.record(most, 1);
    // The second record tests the sum within a day; moving on a day tests the sum across days as
    // well.
    scheduler.advance(24h);
    usage.record(1, 1);
    EXPECT_EQ(usage.summary(7).characters, most);
}

TEST_F(UsageTrackerTest, SummariesAndStreaksCoverTheDaysKept)
{
    for (int day = 0; day < 35; ++day) {
        scheduler.advance(24h);
        usage.record(10, 2);
    }
    EXPECT_EQ(usage.summary(1), (UsageSummary{1, 1, 2, 10}));
    EXPECT_EQ(usage.summary(7), (UsageSummary{7, 7, 14, 70}));
    // Of the 35 days recorded, 31 are kept.
    EXPECT_EQ(usage.summary(100).sessions, 31);

    EXPECT_EQ(usage.currentStreak(scheduler.now()), 31);
    // A day without a dictation so far does not break the streak; a whole day missed does.
    EXPECT_EQ(usage.currentStreak(scheduler.now() + 24h), 31);
    EXPECT_EQ(usage.currentStreak(scheduler.now() + 48h), 0);
}

TEST(UsageSummaryTest, DerivesItsFigures)
{
    EXPECT_EQ((UsageSummary{.seconds = 60, .characters = 400}.minutesSaved()), 9);
    // Where typing would have been quicker, the saving is 0 and not negative.
    EXPECT_EQ((UsageSummary{.seconds = 60, .characters = 10}.minutesSaved()), 0);
    // 120 characters in 45 seconds are 120 * 60 / 45 = 160 a minute.
    EXPECT_EQ((UsageSummary{.seconds = 45, .characters = 120}.charactersPerMinute()), 160);
    EXPECT_EQ((DailyUsage{.seconds = 0, .characters = 120}.charactersPerMinute()), 0);
}

} // namespace
} // namespace tavelin::test
