#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "TarnwelSDK/External/FlatPlist.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

// The SDK's fixture: a data and application folder of the test's own, fresh
// statics and the test build settings.
using ZQUtilTest = TarnwelSdkTest;

TEST_F(ZQUtilTest, AccountsKeepOneItemAServiceAndOneLastUsedBesideTheFlag)
{
    EXPECT_FALSE(ZQUtil::allUserInformations());
    EXPECT_FALSE(ZQUtil::allMidUsers());
    EXPECT_TRUE(ZQUtil::defaultUser().empty());

    ZQUtil::setIsAutoLogin(true);
    ZQUtil::saveMidPassword(std::string("11"), std::string("p1"));
    ZQUtil::saveMidPassword(std::string("11"), std::string("p1"));
    ZQUtil::saveMidUserName(std::string("11"), std::string("ann"));
    EXPECT_EQ(Keychain::Default().List(ZQUtil::kTarnwelUsers).size(), 1u);
    EXPECT_EQ(Keychain::Default().List(ZQUtil::kTarnwelLastUser).size(), 2u);  // the account and the flag
    ZQUtil::saveMidPassword(std::string("22"), std::string("p2"));
    ZQUtil::saveMidPassword(std::string(""), std::string("ignored"));
    EXPECT_EQ(ZQUtil::lastUserInformation(), (Entry {{"mid", "22"}, {"pass", "p2"}}));
    EXPECT_EQ(Keychain::Default().Find(ZQUtil::kTarnwelLastUser, ZQUtil::kTarnwelAutoLogin), "YES");
    EXPECT_EQ(ZQUtil::allUserInformations()->size(), 2u);

    // Removing another account changes neither the last-used one nor the flag.
    ZQUtil::saveMidPassword(std::string("33"), std::string("p3"));
    ZQUtil::removeMid("22");
    EXPECT_EQ(ZQUtil::lastUserInformation()->at("mid"), "33");
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    // Removing the last-used one promotes the last remaining and stops automatic login.
    ZQUtil::removeMid("33");
    EXPECT_EQ(ZQUtil::lastUserInformation(), (Entry {{"mid", "11"}, {"pass", "p1"}}));
    EXPECT_FALSE(ZQUtil::isAutoLogin());
    ZQUtil::removeMid("11");
    EXPECT_FALSE(ZQUtil::lastUserInformation());
    EXPECT_FALSE(ZQUtil::allUserInformations());
}

TEST_F(ZQUtilTest, TheDefaultAccountAndTheAutomaticLoginFlag)
{
    ZQUtil::saveMidPassword(std::string("11"), std::string("p1"));
    ZQUtil::saveMidUserName(std::string("11"), std::string("ann"));
    ZQUtil::saveMidPassword(std::string("22"), std::string("p2"));
    ZQUtil::saveMidUserName(std::string("22"), std::string("bob"));
    // No "mid" in the defaults: the last-used account.
    EXPECT_EQ(ZQUtil::defaultUser(), (Entry {{"user", "bob"}, {"pass", "p2"}}));
    ZQUtil::setDefaultMidIsSelected("11", true);
    EXPECT_EQ(NSUserDefaults::StandardUserDefaults().StringForKey("mid"), "11");
    EXPECT_EQ(ZQUtil::defaultUser(), (Entry {{"user", "ann"}, {"pass", "p1"}}));
    ZQUtil::setDefaultMidIsSelected("nobody", false);
    EXPECT_EQ(NSUserDefaults::StandardUserDefaults().StringForKey("mid"), "11");
    EXPECT_EQ(ZQUtil::defaultUser(), (Entry {{"user", "ann"}, {"pass", "p1"}}));  // recomputed from "mid"

    // A stored "YES" survives a first NO of a new process.
    Keychain::Default().Add(ZQUtil::kTarnwelLastUser, ZQUtil::kTarnwelAutoLogin, "YES");
    ZQUtil::ResetForTesting();
    ZQUtil::setIsAutoLogin(false);
    EXPECT_EQ(Keychain::Default().Find(ZQUtil::kTarnwelLastUser, ZQUtil::kTarnwelAutoLogin), "YES");
    EXPECT_TRUE(ZQUtil::isAutoLogin());
    // The flag item first in the service is still not the last-used account.
    EXPECT_EQ(ZQUtil::lastUserInformation()->at("mid"), "22");
}

TEST_F(ZQUtilTest, DeviceIdentifierDeviceTextAndChannel)
{
    std::string id = ZQUtil::DeviceUUID();
    ASSERT_EQ(id.size(), 36u);
    for (char c : id)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << id;
    EXPECT_EQ(Keychain::Default().Find(ZQUtil::kZQGameCenter, ZQUtil::kDeviceUUID), id);
    ZQUtil::ResetForTesting();
    EXPECT_EQ(ZQUtil::DeviceUUID(), id);  // a new process reads it back
    Keychain::Default().Delete(ZQUtil::kZQGameCenter, ZQUtil::kDeviceUUID);
    ZQUtil::ResetForTesting();
    EXPECT_NE(ZQUtil::DeviceUUID(), id);
    EXPECT_EQ(ZQUtil::sInfo(), ZQUtil::DeviceUUID() + "&&&iPhone7,2&iPhone7,2&8.0&&");

    // A value that is no UTF-8 reads as absent.
    Keychain::Default().Add(ZQUtil::kZQGameCenter, "raw", "\xff\xfe");
    EXPECT_FALSE(ZQUtil::keychainValueForKey("raw"));

    std::string bundle = std::string(LudraApplicationDir()) + "/TarnwelSDK.bundle";
    std::filesystem::remove(bundle + "/ChannelID.plist");
    EXPECT_FALSE(ZQUtil::ChannelId());
    std::ofstream(bundle + "/ChannelID.plist") << "<plist><dict><key>ChannelID</key><string>12";
    EXPECT_FALSE(ZQUtil::ChannelId());  // damaged: missing
    flatplist::WriteFile(bundle + "/ChannelID.plist", {{"ChannelID", "1201"}});
    EXPECT_EQ(ZQUtil::ChannelId(), "1201");
}

TEST_F(ZQUtilTest, AdvertisementsShowAgainByTheirCloseMethod)
{
    std::time_t now = 1700000000;
    ZQUtil::SetClockForTesting([&now] { return now; });
    EXPECT_TRUE(ZQUtil::isShowAd("http://ad/1", 0));  // never shown: another address
    char text[32];
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    ZQUtil::updateLastTime(std::string(text), 2, "http://ad/1", 0);
    ZQUtil::ResetForTesting();  // read back from the file
    ZQUtil::SetClockForTesting([&now] { return now; });
    EXPECT_FALSE(ZQUtil::isShowAd("http://ad/1", 0));
    EXPECT_TRUE(ZQUtil::isShowAd("http://ad/2", 0));
    EXPECT_TRUE(ZQUtil::isShowAd("http://ad/1", 1));  // the login position is its own
    now += 172800;
    EXPECT_FALSE(ZQUtil::isShowAd("http://ad/1", 0));
    now += 1;
    EXPECT_TRUE(ZQUtil::isShowAd("http://ad/1", 0));
    ZQUtil::updateLastTime(std::nullopt, 0, "x", 0);
    EXPECT_EQ(ZQUtil::AdShowTimeAt(0).adUrl, "http://ad/1");
    EXPECT_TRUE(std::filesystem::exists(std::string(LudraDocumentsDir()) + "/AdShowTimeContent/initTimeAndType.plist"));
}

TEST_F(ZQUtilTest, SwitchesPerUserAndIgnoredAnnouncements)
{
    EXPECT_TRUE(ZQUtil::sysMsgTypeShow());
    UserInfomation user;
    user.mid = "7";
    ZQPlatform::shared().userInfomation = user;
    ZQUtil::setSysMsgTypeShow(false);
    EXPECT_FALSE(ZQUtil::sysMsgTypeShow());
    EXPECT_EQ(NSUserDefaults::StandardUserDefaults().StringForKey("kSysMsgTypeShow_7"), "0");
    EXPECT_TRUE(ZQUtil::actionMsgTypeShow());
    ZQUtil::ResetForTesting();
    user.mid = "8";
    ZQPlatform::shared().userInfomation = user;
    EXPECT_TRUE(ZQUtil::sysMsgTypeShow());

    EXPECT_TRUE(ZQUtil::getIgnoredNotices().empty());
    ZQUtil::saveIgnoredNoticeID("n1");
    ZQUtil::saveIgnoredNoticeID("n1");
    EXPECT_EQ(ZQUtil::getIgnoredNotices(), (std::vector<std::string> {"n1", "n1"}));
    // At most 1,000 ids, the oldest dropped first.
    for (int i = 0; i < 1000; ++i)
        ZQUtil::saveIgnoredNoticeID(std::to_string(i));
    const std::vector<std::string> kept = ZQUtil::getIgnoredNotices();
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front(), "0");
    EXPECT_EQ(kept.back(), "999");
}

TEST_F(ZQUtilTest, ValidatorsMatchTheWholeText)
{
    struct Case
    {
        bool (*check)(const std::string&);
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {ZQUtil::validatePassword, "abc12", false},
        {ZQUtil::validatePassword, "abc123", true},
        {ZQUtil::validatePassword, "abcdefghij123456", true},
        {ZQUtil::validatePassword, "abcdefghij1234567", false},
        {ZQUtil::validatePassword, "abc12!", false},
        {ZQUtil::validateUserName, "a1", true},
        {ZQUtil::validateUserName, "1a", false},
        {ZQUtil::validateUserName, "a", false},
        {ZQUtil::validateUserName, "abcdefghijk", false},
        {ZQUtil::validateMobile, "13812345678", true},
        {ZQUtil::validateMobile, "1381234567", false},
        {ZQUtil::validateMobile, "138123456789", false},
        {ZQUtil::validateMobile, "+3812345678", false},
        {ZQUtil::validateEmailAddress, "a.b+c@x.cn", true},
        {ZQUtil::validateEmailAddress, "a@x", false},
        {ZQUtil::validateNationalID, "12345X", true},
        {ZQUtil::validateNationalID, "1234X", false},
        {ZQUtil::validateMoney, "12", true},
        {ZQUtil::validateMoney, "12.34", true},
        {ZQUtil::validateMoney, "1,234.5", true},
        {ZQUtil::validateMoney, "12x34", true},
        {ZQUtil::validateMoney, "12.345", false},
        {ZQUtil::validateMoney, "1,2345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.text), c.ok) << c.text;
}

TEST_F(ZQUtilTest, MessageBoxesReplaceEachOtherAndColoursReadTheirPairs)
{
    UIWindow window(UIScreen::MainScreen()->bounds);
    window.MakeKeyAndVisible();
    ZQUtil::messageBox("first");
    ZQUtil::messageBox("second");
    std::vector<ProgressOverlay*> shown;
    for (ProgressOverlay* o : ProgressOverlay::OverlaysForView(&window))
        if (o->IsShown())
            shown.push_back(o);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->labelText, "second");
    EXPECT_EQ(shown[0]->tag, ZQUtil::kMessageBoxTag);
    EXPECT_EQ(shown[0]->mode, ProgressOverlayModeText);
    Run(1.9);
    EXPECT_TRUE(shown[0]->IsShown());
    Run(0.2 + ProgressOverlay::kFadeSeconds);
    // Hidden, it went with its view: nothing of the window's is shown.
    EXPECT_TRUE(ProgressOverlay::OverlaysForView(&window).empty());

    ZQUtil::showHubForView(&window);
    ZQUtil::messageBoxHidden(&window);  // no box: nothing happens
    Run(0.1);
    EXPECT_EQ(ProgressOverlay::OverlaysForView(&window).back()->mode, ProgressOverlayModeIndeterminate);

    UIColor c = ZQUtil::colorWithHex("f7f7f7");
    EXPECT_FLOAT_EQ(c.red, 247.0f / 255);
    EXPECT_FLOAT_EQ(c.blue, 247.0f / 255);
    EXPECT_FLOAT_EQ(c.alpha, 1.0f);
    EXPECT_FLOAT_EQ(ZQUtil::colorWithHex("#f7f7f7").red, 0.0f);
    EXPECT_FALSE(ZQUtil::imageNamed(std::nullopt));
    EXPECT_FALSE(ZQUtil::imageUrlcachePlaceholderImage(std::nullopt, std::string("x")));
    NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsConnectionRequired);
    EXPECT_FALSE(ZQUtil::isEnabledNetwork());
    NetworkReachability::SetFlags(kSCNetworkReachabilityFlagsReachable);
    EXPECT_TRUE(ZQUtil::isEnabledNetwork());
}

TEST(FlatPlistTest, ReadsFlatDictionariesOnly)
{
    auto d = flatplist::Parse(flatplist::Format({{"a", "x<&>y"}, {"b", ""}}));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->at("a"), "x<&>y");
    EXPECT_EQ(d->at("b"), "");
    EXPECT_EQ(flatplist::Parse("<plist><dict><key>n</key><integer>-4</integer></dict></plist>")->at("n"), "-4");
    // What the writer escapes reads back; XML's numeric references too.
    EXPECT_EQ(flatplist::Parse(flatplist::Format({{"q", "it's \"x\""}}))->at("q"), "it's \"x\"");
    EXPECT_EQ(flatplist::Parse("<plist><dict><key>a</key><string>&#65;&#x42;&apos;</string></dict></plist>")->at("a"),
              "AB'");
    for (const char* bad : {"", "<plist><dict><key>a</key><dict/></dict></plist>",
                            "<plist><dict><key>a</key><integer>x</integer></dict></plist>",
                            "<plist><dict><key>a</key></dict></plist>", "<plist><dict></dict></plist> trailing",
                            "<plist><dict><key>a</key><string>&nbsp;</string></dict></plist>"})
        EXPECT_FALSE(flatplist::Parse(bad)) << bad;
    EXPECT_FALSE(flatplist::Parse(std::string(flatplist::kMaxBytes + 1, ' ')));
}

// Every picture the SDK's code names is in the bundle it ships: the quoted
// names in its sources (tests aside) and the ones it puts together from parts.
TEST_F(ZQUtilTest, TheShippedBundleHoldsEveryPictureTheSdkNames)
{
    std::set<std::string> names = {"bg", "msgBack_press"};
    for (const char* item : {"zqWebBack", "zqWebHome", "zqWebRefresh", "zqWebNextpage"})
        for (const char* state : {"_normal", "_pressed"})
            names.insert(std::string(item) + state);
    const std::regex quoted(R"re("((?:tqx_|float_|zq_|userchoose_|square_)[A-Za-z0-9_\-]*)(?:\.png)?")re");
    for (const auto& file : std::filesystem::recursive_directory_iterator(LUDRA_SOURCE_ROOT "/TarnwelSDK"))
    {
        const std::string path = file.path().string();
        const std::string ext = file.path().extension().string();
        if ((ext != ".cpp" && ext != ".h") || path.find("Test") != std::string::npos)
            continue;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    EXPECT_GT(names.size(), 80u);
    CopyBundlePictures(LUDRA_SOURCE_ROOT "/TarnwelSDK/Resources/TarnwelSDK.bundle");
    for (const std::string& name : names)
    {
        std::shared_ptr<UIImage> image = ZQUtil::imageNamed(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GT(image->Size().width, 0) << name;
        EXPECT_GT(image->Size().height, 0) << name;
    }
}
