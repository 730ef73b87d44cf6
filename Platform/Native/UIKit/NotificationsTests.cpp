#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Native/UIKit/Notifications.h"

namespace
{
struct Recorder
{
    std::vector<std::string>* log;
    std::string name;
    void Seen(const Notification& n) { log->push_back(name + ":" + n.name); }
};
}  // namespace

TEST(NotificationCenterTest, ObservationsChangedDuringAPostTakeEffectAsThePostStarted)
{
    NotificationCenter center;
    std::vector<std::string> log;
    Recorder b {&log, "B"};
    Recorder c {&log, "C"};
    int a = 0;
    center.AddObserver(&a, [&](const Notification&) {
        log.push_back("A");
        center.RemoveObserver(&b);
        center.AddObserver(&c, &Recorder::Seen, "x");
    }, "x");
    center.AddObserver(&b, &Recorder::Seen, "x");
    center.Post("x", nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"A"}));
    log.clear();
    center.RemoveObserver(&a);
    center.Post("x", nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"C:x"}));
}

TEST(NotificationCenterTest, SubscriptionsAreNeitherMergedNorSharedBetweenCentres)
{
    NotificationCenter own;
    std::vector<std::string> log;
    Recorder a {&log, "A"};
    own.AddObserver(&a, &Recorder::Seen, "API1000");
    own.AddObserver(&a, &Recorder::Seen, "API1000");
    own.AddObserver(&a, &Recorder::Seen, "API1001");
    NotificationCenter::DefaultCenter().Post("API1000", nullptr);
    EXPECT_TRUE(log.empty());
    own.Post("API1000", nullptr);
    EXPECT_EQ(log.size(), 2u);
    // One name goes, then all of the observer's.
    own.RemoveObserver(&a, "API1000");
    log.clear();
    own.Post("API1000", nullptr);
    own.Post("API1001", nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"A:API1001"}));
    own.RemoveObserver(&a);
    EXPECT_EQ(own.ObservationCount(), 0u);
}

TEST(NotificationCenterTest, SenderFiltersAndTheEmptyNameSelectWhatAnObserverSees)
{
    NotificationCenter center;
    std::vector<std::string> log;
    Recorder filtered {&log, "F"};
    Recorder all {&log, "All"};
    int sender = 0, other = 0;
    center.AddObserver(&filtered, &Recorder::Seen, "x", &sender);
    center.AddObserver(&all, &Recorder::Seen, "");
    center.Post("x", &other);
    center.Post("x", &sender);
    center.Post("y", nullptr);
    EXPECT_EQ(log, (std::vector<std::string> {"All:x", "F:x", "All:x", "All:y"}));
    // Removing with another sender keeps the filtered observation.
    center.RemoveObserver(&filtered, "x", &other);
    EXPECT_EQ(center.ObservationCount(), 2u);
    center.RemoveObserver(&filtered, "x", &sender);
    EXPECT_EQ(center.ObservationCount(), 1u);
}

TEST(NotificationCenterTest, TokensAreTheirOwnObserversAndInformationCarriesTypedValues)
{
    NotificationCenter center;
    NotificationInfo seen;
    const int token = center.AddObserver("k", [&](const Notification& n) { seen = n.userInfo; });
    auto response = std::make_shared<std::vector<int>>(std::vector<int> {2000});
    center.Post("k", nullptr,
                {{"text", "t"}, {"tag", UserInfoValue::Number(1000)}, {"frame", UserInfoValue::Rect({0, 264, 320, 216})},
                 {"response", UserInfoValue::Object(response)}});
    EXPECT_EQ(seen["text"].Text(), "t");
    EXPECT_EQ(seen["tag"].NumberValue(), 1000);
    EXPECT_EQ(seen["frame"].RectValue(), (CGRect {0, 264, 320, 216}));
    EXPECT_EQ(seen["response"].ObjectValue<std::vector<int>>(), response);
    // Another kind reads as empty.
    EXPECT_EQ(seen["response"].ObjectValue<std::string>(), nullptr);
    EXPECT_EQ(seen["tag"].Text(), "");
    EXPECT_EQ(seen["text"].RectValue(), CGRect());
    center.RemoveObserver(token);
    EXPECT_EQ(center.ObservationCount(), 0u);
}

TEST(NotificationCenterTest, PostsFromManyThreadsReachEveryObserver)
{
    NotificationCenter center;
    std::atomic<int> seen {0};
    int observer = 0;
    center.AddObserver(&observer, [&](const Notification&) { ++seen; }, "x");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
    {
        threads.emplace_back([&] {
            for (int j = 0; j < 100; ++j)
            {
                int own = 0;
                center.AddObserver(&own, [](const Notification&) {}, "x");
                center.Post("x", nullptr);
                center.RemoveObserver(&own);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen, 400);
    EXPECT_EQ(center.ObservationCount(), 1u);
}
