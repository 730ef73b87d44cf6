// The scripts' local notifications on the headless application: a wrapper's
// values reach its platform notification, the calendar codes the system
// knows map to their calendars, scheduling, presenting and cancelling go to
// the application, and the received list empties.
#include "PlatformDependent/iPhonePlayer/LocalNotifications.h"

#include "Tests/Platform/Native/UIKit/UIKitTestSupport.h"

namespace
{
// The received list and the _ios42orNewer flag are globals that outlive a test, so the teardown
// restores both.
class LocalNotificationsTest : public UIKitTest
{
protected:
    void TearDown() override
    {
        ClearLocalNotifications();
        _ios42orNewer = true;
        UIKitTest::TearDown();
    }
};

// Follows values from the setters to the scheduled entry, then changes the wrapper to show that
// the entry is independent of it.
TEST_F(LocalNotificationsTest, AWrappersValuesReachTheNotificationTheApplicationSchedules)
{
    iPhoneLocalNotification wrapper;
    wrapper.SetFireDate(123.5);
    wrapper.SetAlertBody("Energy is full");
    wrapper.HasAction(false);
    wrapper.SetApplicationIconBadgeNumber(1);
    wrapper.SetSoundName(iPhoneLocalNotification::GetDefaultSoundName());
    wrapper.SetRepeatInterval(16);
    wrapper.Schedule();
    ASSERT_EQ(UIApplication::Shared().scheduledLocalNotifications.size(), 1u);
    const UILocalNotification& scheduled = UIApplication::Shared().scheduledLocalNotifications[0];
    EXPECT_EQ(scheduled.fireDate, 123.5);
    EXPECT_EQ(scheduled.alertBody, "Energy is full");
    EXPECT_FALSE(scheduled.hasAction);
    EXPECT_EQ(scheduled.soundName, UILocalNotificationDefaultSoundName);
    EXPECT_EQ(scheduled.repeatInterval, 16u);

    // Null must empty the optional itself, not store an empty text; the entry scheduled earlier
    // still reads its old body.
    wrapper.SetAlertBody(nullptr);
    wrapper.SetSoundName(nullptr);
    EXPECT_FALSE(wrapper.Notification().alertBody.has_value());
    EXPECT_FALSE(wrapper.Notification().soundName.has_value());
    EXPECT_EQ(UIApplication::Shared().scheduledLocalNotifications[0].alertBody, "Energy is full") << "a copy was scheduled";
}

// The version is set before the code is applied because the accepted range depends on it: code 7
// changes nothing on 3.2 but selects a calendar on 4.0. Codes -1 and 11 are the first ones outside
// 0 to 10.
TEST_F(LocalNotificationsTest, TheCalendarCodesTheSystemKnowsMapToTheirCalendars)
{
    struct Case
    {
        const char* version;
        int32_t code;
        const char* calendar;  // "" : unchanged
    };
    for (const Case& c : {Case{"8.0", 0, NSGregorianCalendar}, Case{"8.0", 2, NSChineseCalendar},
                          Case{"8.0", 10, NSISO8601Calendar}, Case{"8.0", 11, ""}, Case{"8.0", -1, ""},
                          Case{"3.2", 6, NSJapaneseCalendar}, Case{"3.2", 7, ""}, Case{"4.0", 7, NSRepublicOfChinaCalendar}})
    {
        UseDevice(c.version, UIUserInterfaceIdiomPhone, 320, 480);
        // A fresh wrapper for each case; with a shared one the calendar of the previous case would
        // remain and an ignored code could not be told apart.
        iPhoneLocalNotification wrapper;
        wrapper.SetRepeatCalendar(c.code);
        EXPECT_EQ(wrapper.Notification().repeatCalendar, c.calendar) << c.version << " " << c.code;
    }
}

TEST_F(LocalNotificationsTest, PresentingAppliesTheBadgeAndCancellingNeedsTheSystemsList)
{
    UIApplication& application = UIApplication::Shared();
    iPhoneLocalNotification reminder;
    reminder.SetApplicationIconBadgeNumber(1);
    reminder.PresentNow();
    EXPECT_EQ(application.applicationIconBadgeNumber, 1);
    EXPECT_EQ(application.presentedLocalNotifications.size(), 1u);
    // The badge stands at 1 here, so a drop to 0 can only come from the -1 of this second
    // notification.
    iPhoneLocalNotification clearer;
    clearer.SetApplicationIconBadgeNumber(-1);
    clearer.PresentNow();
    EXPECT_EQ(application.applicationIconBadgeNumber, 0) << "a negative number clears the badge";

    reminder.Schedule();
    // The same call runs twice with one entry scheduled: with the flag off the entry must survive,
    // with it on the list must be empty.
    _ios42orNewer = false;
    iPhoneLocalNotification::CancelAll();
    EXPECT_EQ(application.scheduledLocalNotifications.size(), 1u) << "before 4.2 the system keeps no list";
    _ios42orNewer = true;
    iPhoneLocalNotification::CancelAll();
    EXPECT_TRUE(application.scheduledLocalNotifications.empty());
}

TEST_F(LocalNotificationsTest, ReceivedNotificationsAreKeptInOrderUntilCleared)
{
    // Starts from an empty list so that the count of 2 below covers just these two notifications.
    ClearLocalNotifications();
    UILocalNotification first;
    first.alertBody = "first";
    UILocalNotification second;
    second.alertBody = "second";
    iphone::OnProcessLocalNotification(first);
    iphone::OnProcessLocalNotification(second);
    ASSERT_EQ(iphone::gLocalNotifications.size(), 2u);
    EXPECT_EQ(iphone::gLocalNotifications[1]->Notification().alertBody, "second");
    ClearLocalNotifications();
    EXPECT_TRUE(iphone::gLocalNotifications.empty());
}
}  // namespace

namespace
{
// The list, the token and the error text are shared static state, so all three are emptied after a
// test.
class RemoteNotificationsTest : public UIKitTest
{
protected:
    void TearDown() override
    {
        iphone::gRemoteNotifications.clear();
        iPhoneRemoteNotification::m_DeviceToken.reset();
        iPhoneRemoteNotification::m_Error.clear();
        UIKitTest::TearDown();
    }
};

TEST_F(RemoteNotificationsTest, APayloadGivesItsApsFieldsAndKeepsTheRestAsUserInformation)
{
    struct Case
    {
        const char* payload;
        const char* body;
        bool hasAction;
        int32_t badge;
        const char* sound;
        // Listed in sorted order, since the map is walked by key: the payload with mail before
        // from yields from, mail.
        std::vector<std::string> userKeys;  // empty: no user information
    };
    // Seventy entries, k100 to k169, six more than kMaxEntries allows.
    const std::string many = [] {
        std::string text = "{";
        for (int i = 0; i < 70; ++i)
            text += (i != 0 ? "," : "") + std::string("\"k") + std::to_string(100 + i) + "\":" + std::to_string(i);
        return text + "}";
    }();
    for (const Case& c : {
             Case{R"({"aps":{"alert":"Energy is full","badge":3,"sound":"ping.caf"}})", "Energy is full", true, 3,
                  "ping.caf", {}},
             Case{R"({"aps":{"alert":{"body":"Raid"}}})", "Raid", true, 0, "", {}},
             Case{R"({"aps":{"alert":{"body":"Quiet","show-view":false}}})", "Quiet", false, 0, "", {}},
             Case{R"({"mail":7,"from":{"name":"Ada"}})", "", true, 0, "", {"from", "mail"}},
             // Fields of the wrong kind keep their defaults.
             Case{R"({"aps":"alert"})", "", true, 0, "", {}},
             Case{R"({"aps":{"alert":5,"badge":"3","sound":1}})", "", true, 0, "", {}},
             Case{R"({"aps":{"badge":2.5,"alert":{"body":1,"show-view":"no"}}})", "", true, 0, "", {}},
         })
    {
        // The list grows with each accepted payload, so it is emptied to keep the current one at
        // index 0.
        iphone::gRemoteNotifications.clear();
        iphone::OnProcessRemoteNotification(c.payload);
        ASSERT_EQ(iphone::gRemoteNotifications.size(), 1u) << c.payload;
        const iPhoneRemoteNotification& n = *iphone::gRemoteNotifications[0];
        EXPECT_EQ(n.AlertBody(), c.body) << c.payload;
        EXPECT_EQ(n.HasAction(), c.hasAction) << c.payload;
        EXPECT_EQ(n.BadgeNumber(), c.badge) << c.payload;
        EXPECT_EQ(n.SoundName(), c.sound) << c.payload;
        std::vector<std::string> keys;
        if (n.UserInfo())
            for (const auto& [key, value] : *n.UserInfo())
                keys.push_back(key);
        // Absent and empty differ: a payload with nothing besides aps must leave the optional
        // unset.
        EXPECT_EQ(n.UserInfo().has_value(), !c.userKeys.empty()) << c.payload;
        EXPECT_EQ(keys, c.userKeys) << c.payload;
    }

    // A nested value comes back as its JSON text, not as a parsed structure.
    iphone::gRemoteNotifications.clear();
    iphone::OnProcessRemoteNotification(R"({"from":{"name":"Ada"}})");
    EXPECT_EQ(iphone::gRemoteNotifications[0]->UserInfo()->at("from"), R"({"name":"Ada"})");
    iphone::OnProcessRemoteNotification(many);
    EXPECT_EQ(iphone::gRemoteNotifications[1]->UserInfo()->size(), iPhoneRemoteNotification::kMaxEntries)
        << "entries past the bound are not read";
}

TEST_F(RemoteNotificationsTest, PayloadsBeyondTheBoundsOrNotADictionaryAreRefused)
{
    // Nine arrays inside the outer dictionary make ten levels, two above kMaxDepth.
    const std::string deep = std::string(9, '[') + std::string(9, ']');
    // The filler alone is 4096 bytes; the 11 characters around it bring the text to 4107, over the
    // bound.
    const std::string long_ = R"({"text":")" + std::string(iPhoneRemoteNotification::kMaxPayloadBytes, 'x') + "\"}";
    // In order: too deep, too long, an array at the top, a text cut off midway, and an empty text.
    for (const std::string& payload : {std::string("{\"a\":") + deep + "}", long_, std::string("[1]"),
                                       std::string("{\"aps\":"), std::string()})
    {
        // Without this, the warning for an earlier payload would satisfy the check for a later
        // one.
        testlog::Clear();
        iphone::OnProcessRemoteNotification(payload);
        EXPECT_TRUE(iphone::gRemoteNotifications.empty()) << payload.substr(0, 40);
        EXPECT_TRUE(testlog::Contains("Remote notification refused")) << payload.substr(0, 40);
    }
    // Seven arrays plus the dictionary are exactly kMaxDepth levels. The refused payloads added
    // nothing, so this is the first entry.
    iphone::OnProcessRemoteNotification("{\"a\":" + std::string(7, '[') + std::string(7, ']') + "}");
    EXPECT_EQ(iphone::gRemoteNotifications.size(), 1u) << "eight levels are read";
}

TEST_F(RemoteNotificationsTest, TheLastTokenAndErrorAreKeptAndOversizedTokensRefused)
{
    // The length is given because the token holds a zero byte, at which a plain C string would
    // end.
    iphone::OnProcessDeviceToken(std::string("\x01\x00\xff", 3));
    EXPECT_EQ(iPhoneRemoteNotification::m_DeviceToken, std::string("\x01\x00\xff", 3));
    // One byte over the limit, 257 in all; the refusal must leave the earlier token in place.
    iphone::OnProcessDeviceToken(std::string(iPhoneRemoteNotification::kMaxDeviceTokenBytes + 1, 'x'));
    EXPECT_EQ(iPhoneRemoteNotification::m_DeviceToken, std::string("\x01\x00\xff", 3));
    EXPECT_TRUE(testlog::Contains("Device token refused"));

    iphone::OnProcessRemoteNotificationError("no network");
    EXPECT_EQ(iPhoneRemoteNotification::m_Error, "no network");
    iphone::OnProcessRemoteNotificationError(nullptr);
    EXPECT_EQ(iPhoneRemoteNotification::m_Error, "unknown error");
    iphone::OnProcessRemoteNotificationError("");
    EXPECT_EQ(iPhoneRemoteNotification::m_Error, "unknown error");
}
}  // namespace
