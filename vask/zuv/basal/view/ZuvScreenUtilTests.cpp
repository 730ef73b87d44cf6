#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"

namespace viewtest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// The device's notifications at 15:30 of a day, as they were asked for.
class RecordedNotifications : public System::Object, public vask::zuv::basal::LocalNotifications
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LocalNotifications>()))
public:
    // A fixed time keeps the results independent of when the tests run; the cases below lie just
    // before, at and after it.
    System::DateTime Now() override
    {
        return System::DateTime::Create(2026, 12, 18, 15, 30, 0, 0, System::DateTimeKind::Local);
    }
    void Schedule(System::String* message, System::DateTime at, bool repeatDaily) override
    {
        // The parts are joined without zero padding, so 21:00 on the 18th, repeating, reads "m@18
        // 21:0 daily".
        scheduled.push_back(message->ToUTF8() + "@" + std::to_string(at.get_Day()) + " " + std::to_string(at.get_Hour()) +
                            ":" + std::to_string(at.get_Minute()) + (repeatDaily ? " daily" : ""));
    }
    // Only counts the call and leaves the recorded list alone, so entries scheduled earlier can
    // still be checked after a cancel.
    void CancelAll() override { ++cancels; }
    std::vector<std::string> scheduled;
    int cancels = 0;
};
}  // namespace viewtest
KELTO_DEFINE_NAMED(viewtest::RecordedNotifications, "Tests", "RecordedNotifications")

using vask::zuv::basal::ZuvScreenRatioType;
using vask::zuv::basal::ZuvScreenUtil;

TEST(ZuvScreenUtil, RatioTypeHeightAndCameraSizeFollowTheScreen)
{
    struct Case
    {
        int w, h;
        ZuvScreenRatioType type;
        int uiHeight;
        float cameraSize;
    };
    // The last two rows sit on either side of the ratio limit. For the first, 640 / 1136 * 1280 is
    // 721.13, so the height is 721 and the camera size 3.6056.
    const Case cases[] = {
        {1136, 640, ZuvScreenRatioType::R1609, 721, 3.6056337f},  // 16:9 (563 thousandths)
        {1280, 800, ZuvScreenRatioType::R1610, 800, 4.0f},        // 625 itself
        {1024, 768, ZuvScreenRatioType::R1610, 960, 4.8f},        // 4:3
        {1600, 999, ZuvScreenRatioType::R1609, 799, 3.99600f},    // 624.375 rounds down
        {1600, 1001, ZuvScreenRatioType::R1610, 801, 4.00400f},   // 625.625 rounds up
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ZuvScreenUtil::CountRatioType(c.w, c.h), c.type) << c.w << "x" << c.h;
        EXPECT_EQ(ZuvScreenUtil::CountUIHeight(c.w, c.h), c.uiHeight) << c.w << "x" << c.h;
        // The camera size comes from several float steps, so it is compared within a tolerance
        // rather than exactly.
        EXPECT_NEAR(ZuvScreenUtil::CountCameraSize(c.w, c.h), c.cameraSize, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(ZuvLudraUtil, PaletteMarkupAndTheGreyChoice)
{
    using vask::zuv::basal::ZuvLudraUtil;
    using vask::zuv::basal::domain::ZuvColor;
    EXPECT_EQ(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str("Gold"), ZuvColor::GOLD)->ToUTF8(), "[ffc800]Gold[-]");
    // Empty text still gets its opening and closing tags.
    EXPECT_EQ(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(""), ZuvColor::BLUE)->ToUTF8(), "[2b8dff][-]");
    EXPECT_EQ(ZuvLudraUtil::GetGreyColor(true), ZuvColor::GREY);
    EXPECT_EQ(ZuvLudraUtil::GetGreyColor(false), ZuvColor::WHITE);
}

// Today's times are scheduled only when later than now (15:30), repeating or
// not; a date names its own day; without a service nothing is asked.
TEST(ZuvLudraUtil, ANotificationIsScheduledOnlyForALaterTime)
{
    using vask::zuv::basal::ZuvLudraUtil;
    Kelto::Ref<viewtest::RecordedNotifications> device = Kelto::New<viewtest::RecordedNotifications>();
    ZuvLudraUtil::SetNotifications(device.Get());
    const struct
    {
        int hour, minute;
        bool daily;
        std::vector<std::string> scheduled;
    } cases[] = {
        {15, 30, true, {}},  // now is not later
        {9, 0, true, {}},    // past today, even daily
        {15, 31, false, {"m@18 15:31"}},
        {21, 0, true, {"m@18 21:0 daily"}},
    };
    for (const auto& c : cases)
    {
        // Each case must see only its own request, as the device keeps adding to one list.
        device->scheduled.clear();
        ZuvLudraUtil::NotificationMessage(Kelto::Str("m"), c.hour, c.minute, c.daily);
        EXPECT_EQ(device->scheduled, c.scheduled) << c.hour << ":" << c.minute;
    }
    device->scheduled.clear();
    // This overload takes the hour alone and means its full hour, so 15 is already past at 15:30
    // while 16 is not.
    ZuvLudraUtil::NotificationMessage(Kelto::Str("m"), 15, true);  // 15:00 has passed
    ZuvLudraUtil::NotificationMessage(Kelto::Str("m"), 16, true);
    // 8:00 is earlier in the day than now, but the date is tomorrow's, so the request goes
    // through.
    ZuvLudraUtil::NotificationMessage(
        Kelto::Str("m"), System::DateTime::Create(2026, 12, 19, 8, 0, 0, 0, System::DateTimeKind::Local), false);
    EXPECT_EQ(device->scheduled, (std::vector<std::string>{"m@18 16:0 daily", "m@19 8:0"}));
    ZuvLudraUtil::CleanNotification();
    EXPECT_EQ(device->cancels, 1);

    // From here on the device must stay untouched. 23:00 would be late enough to schedule, so only
    // the absent service can hold it back, and the two entries and the single cancel from above
    // must remain.
    ZuvLudraUtil::SetNotifications(nullptr);
    ZuvLudraUtil::NotificationMessage(Kelto::Str("m"), 23, true);
    ZuvLudraUtil::CleanNotification();
    EXPECT_EQ(device->scheduled.size(), 2u);
    EXPECT_EQ(device->cancels, 1);
}
