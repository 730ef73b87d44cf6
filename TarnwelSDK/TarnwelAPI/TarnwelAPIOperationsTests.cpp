#include <gtest/gtest.h>

#include <functional>

#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"
#include "Tests/TarnwelSDK/TarnwelSdkTestSupport.h"

using namespace tarnwel;

class TarnwelAPIOperationsTest : public TarnwelSdkTest
{
protected:
    void SetUp() override
    {
        TarnwelSdkTest::SetUp();
        TarnwelAPI::SetSenderForTesting([this](const SentRequest& r) { m_Sent.push_back(r); });
    }
    void TearDown() override
    {
        TarnwelAPI::SetSenderForTesting(nullptr);
        TarnwelSdkTest::TearDown();
    }

    std::vector<SentRequest> m_Sent;
};

TEST_F(TarnwelAPIOperationsTest, EveryOperationSendsItsRow)
{
    struct Row
    {
        const char* name;
        std::function<void()> call;
        int tag;
        bool post;
        const char* path;  // before the common query
        std::vector<std::string> keys;
        // The signed values after the common ones; no value: no "par_sig".
        std::optional<std::vector<std::string>> signedValues;
        bool box;
        Carries carries;
        bool bare = false;
        std::optional<std::string> base = std::nullopt;
    };
    ZQPlatform::shared().collectionBaseURLString = "http://127.0.0.1:9/";
    const std::string collector = "http://127.0.0.1:9/";
    using V = std::vector<std::string>;
    const auto N = Carries::Nothing;
    const auto C = Carries::Credential;
    std::string info = ZQUtil::getEncriptString("u1&" + ZQUtil::sha256("pw"));
    std::string registration = ZQUtil::getEncriptString("u1&pw&" + *MD5Util::md5(std::string("u1pw")));
    const Row rows[] = {
        {"initSDKInfo", [] { TarnwelAPI::initSDKInfo(); }, 1027, false, "api/common/init", {"par_sig"},
         std::vector<std::string> {}, false, Carries::Nothing},
        {"checkIpaUpdate", [] { TarnwelAPI::checkIpaUpdate(); }, 1034, false, "api/common/checkUpdate",
         {"par_sig", "pkg_name", "game_version"}, std::vector<std::string> {"", "1.9"}, true, Carries::Nothing},
        {"delayLogin", [] { TarnwelAPI::defaultTarnwelAPI().delayLogin({{"username", "u1"}, {"password", "pw"}, {"emi", "nil"}, {"code", "v9"}}); },
         1000, true, "api/user/login", {"info", "par_sig", "vcode"}, std::vector<std::string> {info}, true,
         Carries::Credential},
        {"ZQLogout", [] { TarnwelAPI::ZQLogout(); }, 1001, true, "api/user/logout", {"access_token", "par_sig"},
         std::vector<std::string> {""}, false, Carries::Credential},
        {"getEvenUserInfo", [] { TarnwelAPI::getEvenUserInfo({{{"mid", "11"}}, {{"mid", "12"}}}); }, 1029, true,
         "api/user/getRemark", {"idInfos", "par_sig"}, std::vector<std::string> {"a77,11;a77,12"}, false, Carries::Nothing},
        {"checkAccountIsExist", [] { TarnwelAPI::checkAccountIsExist("13800000000", "2"); }, 1031, false,
         "api/user/checkRegAccountValid", {"account", "account_type", "par_sig"},
         std::vector<std::string> {"13800000000", "2"}, false, Carries::Nothing},
        {"RegisterAccountWithUserid", [] { TarnwelAPI::RegisterAccountWithUserid("u1", "pw", std::nullopt); }, 1002,
         false, "api/user/regByUsername", {"info", "par_sig"}, std::vector<std::string> {registration}, false,
         Carries::Credential},
        {"GetListMessage", [] { TarnwelAPI::GetListMessage(3); }, 1021, false, "open/member/?act=listmsg",
         {"pageNo", "pageSize"}, std::nullopt, true, Carries::Nothing},
        {"systemNoticesList", [] { TarnwelAPI::systemNoticesList(); }, 1033, false, "api/list_ann",
         {"channel_id", "appid", "content_type"}, std::nullopt, false, N, true},
        {"systemMessagesListType", [] { TarnwelAPI::systemMessagesListType("1"); }, 1035, false, "api/list_msg",
         {"mid", "token", "channel_id", "appid", "content_type", "need_anns", "msg_type"}, std::nullopt, false, C, true},
        {"systemMessageReadStatusChange", [] { TarnwelAPI::systemMessageReadStatusChange({"4", "5"}); }, 1036, false,
         "api/update_msg_status", {"mid", "token", "channel_id", "appid", "msg_type", "ids"}, std::nullopt, false, C, true},
        {"QQLogin", [] { TarnwelAPI::QQLogin("t", "o", "n", "g"); }, 1000, true, "oauth/qq/callback.html",
         {"openid", "access_token", "info", "par_sig", "code", "nick", "gender", "phone"},
         V {ZQUtil::getEncriptString(ZQUtil::DeviceUUID())}, true, C},
        {"weiboLoginOpeniId", [] { TarnwelAPI::weiboLoginOpeniId("o", "n", "g"); }, 1000, true, "oauth/sina/callback",
         {"openid", "nick", "gender", "phone"}, std::nullopt, true, N},
        {"getVerifiCode", [] { TarnwelAPI::getVerifiCode("http://v.example/code?k=1"); }, 1028, false, "k=1", {},
         std::nullopt, false, N, true, std::string("http://v.example/code?")},
        {"sendUserMsg", [] { TarnwelAPI::sendUserMsg("r", "11", std::string("c")); }, 1030, true, "api/user/remark",
         {"mid", "remark", "par_sig", "vcode"}, V {"11", "r"}, true, C},
        {"VerficationCodeWithRegistPhone", [] { TarnwelAPI::VerficationCodeWithRegistPhone("138", "1"); }, 1020, false,
         "api/common/sendSms", {"phone", "action", "par_sig"}, V {"138", "1"}, false, N},
        {"VerficationCodeWithRegistEmail", [] { TarnwelAPI::VerficationCodeWithRegistEmail("e@x", "pw", "1"); }, 1032,
         false, "api/common/sendEmail", {"email", "action", "pwd", "par_sig"}, V {"e@x", "1"}, false, C},
        {"VerficationRegisterAccountWithMobile", [] { TarnwelAPI::VerficationRegisterAccountWithMobile("138", "pw", "c"); },
         1003, false, "api/user/verifyRegisterAccount", {"phone", "pwd", "vcode", "par_sig"}, V {"138", "c", "pw"}, false, C},
        {"VerficationRegisterAccountWithEmail", [] { TarnwelAPI::VerficationRegisterAccountWithEmail("e@x", "pw", "c"); },
         1003, false, "api/user/verifyRegisterAccount", {"email", "pwd", "vcode", "par_sig"}, V {"e@x", "c", "pw"}, false, C},
        {"VerficationCodeWithBindPhone", [] { TarnwelAPI::VerficationCodeWithBindPhone("138"); }, 1011, false,
         "open/member/?act=sendVerifyCode", {"number"}, std::nullopt, true, N},
        {"BindPhone", [] { TarnwelAPI::BindPhone("c"); }, 1010, false, "open/member/?act=bindNumber", {"code"},
         std::nullopt, true, C},
        {"getVerfifyAccountProtectcode", [] { TarnwelAPI::getVerfifyAccountProtectcode("138"); }, 1018, false,
         "open/member/?act=getverfifyaccountprotectcode", {"number"}, std::nullopt, true, N},
        {"VerifyAccountDetail", [] { TarnwelAPI::VerifyAccountDetail("c"); }, 1017, false,
         "open/member/?act=verifyaccoountprotect", {"verifycode"}, std::nullopt, true, C},
        {"VerifyPasswordProtect", [] { TarnwelAPI::VerifyPasswordProtect("a"); }, 1015, false,
         "open/member/?act=verifyaccoountprotect", {"answer"}, std::nullopt, true, C},
        {"BindPasswordProtectQuestion", [] { TarnwelAPI::BindPasswordProtectQuestion("q", "a"); }, 1016, false,
         "open/member/?act=changepwdprotect", {"question", "answer"}, std::nullopt, true, C},
        {"ModifyPassword", [] { TarnwelAPI::ModifyPassword("o", "p", "p"); }, 1013, false,
         "open/member/?act=modifyPassword", {"oldPassword", "password", "rePass"}, std::nullopt, true, C},
        {"VerifyPassword", [] { TarnwelAPI::VerifyPassword("o", "p", "p"); }, 1026, false,
         "open/member/?act=modifyPassword", {"oldPassword", "password", "rePass"}, std::nullopt, true, C},
        {"AccountInformation", [] { TarnwelAPI::AccountInformation(); }, 1009, false, "open/member/?act=accountinfo", {},
         std::nullopt, true, N},
        {"findPwdVerifyAccount", [] { TarnwelAPI::findPwdVerifyAccount("u"); }, 1003, false,
         "open/member/?act=quesFindPsw_1", {"username"}, std::nullopt, true, N},
        {"findPwdVerifyProtect", [] { TarnwelAPI::findPwdVerifyProtect("a", "11"); }, 1004, false,
         "open/member/?act=quesFindPsw_2", {"mid", "answer", "verifycode"}, std::nullopt, true, C},
        {"findPwdResetPassword", [] { TarnwelAPI::findPwdResetPassword("p", "11"); }, 1005, false,
         "open/member/?act=quesFindPsw_3", {"mid", "password", "rePass"}, std::nullopt, true, C},
        {"findPwdSendVerficationCodeToPhone", [] { TarnwelAPI::findPwdSendVerficationCodeToPhone("138", "11"); }, 1006,
         false, "open/member/?act=sendfindpwdsms", {"number", "mid"}, std::nullopt, true, N},
        {"findPwdSendResetURLToEmail", [] { TarnwelAPI::findPwdSendResetURLToEmail("e@x", "11"); }, 1007, false,
         "open/member/?act=sendfindpwdemail", {"email", "mid", "sig"}, std::nullopt, true, N},
        {"findPwdVerifySMSCode", [] { TarnwelAPI::findPwdVerifySMSCode("c", "11"); }, 1008, false,
         "open/member/?act=quesFindPsw_2", {"mid", "answer", "verifycode"}, std::nullopt, true, C},
        {"sendServerErrorCode", [] { TarnwelAPI::sendServerErrorCode("CC_CRASH", "d"); }, 1038, true, "sdkv4/coll",
         {"code", "code_desc"}, std::nullopt, false, N, false, collector},
        {"testServer", [] { TarnwelAPI::testServer(); }, 1037, false, "sdkv4/ping", {}, std::nullopt, true, N, true,
         collector},
    };
    for (const Row& row : rows)
    {
        m_Sent.clear();
        row.call();
        ASSERT_EQ(m_Sent.size(), 1u) << row.name;
        const SentRequest& sent = m_Sent[0];
        EXPECT_EQ(sent.tag, row.tag) << row.name;
        EXPECT_EQ(sent.post, row.post) << row.name;
        EXPECT_EQ(sent.baseurl, row.base) << row.name;  // none: the API server
        EXPECT_EQ(sent.method, row.bare ? std::string(row.path) : TarnwelAPI::urlStringWithMethod(row.path)) << row.name;
        std::vector<std::string> keys;
        for (const auto& member : sent.parameters.members())
            keys.push_back(member.first);
        EXPECT_EQ(keys, row.keys) << row.name;
        const JsonValue* signature = sent.parameters.Find("par_sig");
        ASSERT_EQ(signature != nullptr, row.signedValues.has_value()) << row.name;
        if (signature != nullptr)
        {
            EXPECT_EQ(signature->string(), TarnwelAPI::ParameterSignature(*row.signedValues)) << row.name;
        }
        EXPECT_EQ(sent.showErrorMessage, row.box) << row.name;
        EXPECT_EQ(sent.carries, row.carries) << row.name;
    }
    EXPECT_EQ(TarnwelAPI::EvenUserInfoIds({}), "");

    // Addresses that are no web addresses, and no collector: refused, each
    // still answering its tag.
    m_Sent.clear();
    int refused = 0;
    TarnwelAPI::listenTag(1028, this, [&refused](const Notification& n) { refused += TarnwelAPI::ErrorOf(n) ? 1 : 0; });
    TarnwelAPI::listenTag(1038, this, [&refused](const Notification& n) { refused += TarnwelAPI::ErrorOf(n) ? 1 : 0; });
    TarnwelAPI::getVerifiCode("javascript:alert(1)");
    ZQPlatform::shared().collectionBaseURLString.clear();
    TarnwelAPI::sendServerErrorCode("CC_CRASH", "d");
    TarnwelAPI::clearListener(this);
    EXPECT_TRUE(m_Sent.empty());
    EXPECT_EQ(refused, 2);
}

TEST_F(TarnwelAPIOperationsTest, PageAddressesCarryTheirOwnQueries)
{
    std::string query = TarnwelAPI::urlStringWithMethod("").substr(1);
    std::string signature = TarnwelAPI::ParameterSignature({});
    EXPECT_EQ(TarnwelAPI::weiboLoginUrl("https://w/login"), "https://w/login?" + query + "&par_sig=" + signature);
    EXPECT_EQ(TarnwelAPI::weiboLoginUrl("https://w/login?x=1"), "https://w/login?x=1&" + query + "&par_sig=" + signature);
    EXPECT_EQ(TarnwelAPI::memberCenterForToken(),
              "https://127.0.0.1:9/account/index?appid=a77&mid=&cid=1201&sig=" + TarnwelAPI::ApplicationSignature() +
                  "&sov=1.0&server_id=s9&pf=2&access_token=");
}

TEST_F(TarnwelAPIOperationsTest, TheLoginLeavesThreeSecondsAfterItsBannerNotificationUnlessCancelled)
{
    std::vector<std::string> banners;
    int token = NotificationCenter::DefaultCenter().AddObserver(
        TarnwelAPI::kLoginingStatusAppearNotification,
        [&banners](const Notification& n) { banners.push_back(*static_cast<const std::string*>(n.object)); });
    TarnwelAPI::Login("u1", std::nullopt, std::string("pass"), std::nullopt);
    EXPECT_EQ(banners, std::vector<std::string> {"u1"});
    std::map<std::string, std::string> params = {{"username", "u1"}, {"password", "nil"}, {"emi", "pass"}, {"code", "nil"}};
    EXPECT_EQ(TarnwelAPI::defaultTarnwelAPI().LoginParams, params);
    Run(2.9);
    EXPECT_TRUE(m_Sent.empty());
    Run(0.2);
    ASSERT_EQ(m_Sent.size(), 1u);
    std::string info = ZQUtil::getEncriptString("u1&&pass");
    EXPECT_EQ(m_Sent[0].parameters.Find("info")->string(), info);
    EXPECT_EQ(m_Sent[0].parameters.Find("vcode"), nullptr);
    std::map<std::string, std::string> record = {{"username", "u1"}, {"password", ""}, {"emi", "pass"}};
    EXPECT_EQ(TarnwelAPI::userEmiDic(), record);

    TarnwelAPI::Login("u2", std::string("pw"), std::nullopt, std::nullopt);
    EXPECT_FALSE(TarnwelAPI::defaultTarnwelAPI().cancelDelayLogin(params));
    EXPECT_TRUE(TarnwelAPI::defaultTarnwelAPI().cancelDelayLogin(TarnwelAPI::defaultTarnwelAPI().LoginParams));
    Run(5);
    EXPECT_EQ(m_Sent.size(), 1u);
    NotificationCenter::DefaultCenter().RemoveObserver(token);
}
