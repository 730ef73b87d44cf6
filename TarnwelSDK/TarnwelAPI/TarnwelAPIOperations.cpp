// The operations: one per server function, each filling its parameters,
// signing them where the server asks and sending under its tag.
#include <utility>

#include "Platform/Native/UIKit/Notifications.h"
#include "Platform/Native/UIKit/RunLoop.h"
#include "PlatformDependent/CommonApple/InfoDictionary.h"
#include "TarnwelSDK/External/Encodings.h"
#include "TarnwelSDK/Platform/ZQPlatform.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"
#include "TarnwelSDK/TarnwelAPI/ZQConnectionManager.h"
#include "TarnwelSDK/TarnwelAPI/ZQUtil.h"

namespace tarnwel
{
namespace
{
constexpr char kNil[] = "nil";

JsonValue::Member Pair(std::string key, std::string value)
{
    return {std::move(key), JsonValue::String(std::move(value))};
}

std::string MainBundleValue(const char* key)
{
    const std::string* value = GetMainBundleInfo().Find(key);
    return value != nullptr ? *value : std::string();
}

std::string ValueOrNil(const std::optional<std::string>& value)
{
    return value.value_or(kNil);
}

std::optional<std::string> Given(const std::map<std::string, std::string>& params, const char* key)
{
    auto found = params.find(key);
    if (found == params.end() || found->second == kNil)
        return std::nullopt;
    return found->second;
}

std::optional<std::string> MessageServer()
{
    std::optional<ZQInitInfo> init = ZQUtil::getInInfo();
    if (init && init->msg_loop_action && init->msg_loop_action->fqcyUrl && !init->msg_loop_action->fqcyUrl->empty())
        return init->msg_loop_action->fqcyUrl;
    return std::nullopt;
}

// An operation that cannot be sent still answers, as a failure.
void PostRefusal(int tag, const char* why)
{
    TarnwelAPI::PostFailure(tag, NSError {"TarnwelSDK", 400, why});
}

void MemberPage(const char* action, std::vector<JsonValue::Member> params, int tag, Carries carries)
{
    TarnwelAPI::GET(TarnwelAPI::urlStringWithMethod(std::string("open/member/?act=") + action),
                    JsonValue::Object(std::move(params)), std::nullopt, tag, true, carries);
}

std::string Joined(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : separator) + items[i];
    return text;
}
}  // namespace

void TarnwelAPI::initSDKInfo()
{
    JsonValue params = JsonValue::Object({Pair("par_sig", ParameterSignature({}))});
    GET(urlStringWithMethod("api/common/init"), params, std::nullopt, 1027, false);
}

void TarnwelAPI::checkIpaUpdate()
{
    std::string package = MainBundleValue("CFBundleIdentifier");
    std::string version = ZQUtil::getCurrentVersion();
    JsonValue params = JsonValue::Object(
        {Pair("par_sig", ParameterSignature({package, version})), Pair("pkg_name", package), Pair("game_version", version)});
    GET(urlStringWithMethod("api/common/checkUpdate"), params, std::nullopt, 1034, true);
}

void TarnwelAPI::Login(const std::string& username, const std::optional<std::string>& password,
                       const std::optional<std::string>& emi, const std::optional<std::string>& verifiCode)
{
    std::map<std::string, std::string> params = {
        {"username", username}, {"password", ValueOrNil(password)}, {"emi", ValueOrNil(emi)}, {"code", ValueOrNil(verifiCode)}};
    NotificationCenter::DefaultCenter().Post(kLoginingStatusAppearNotification, &username);
    TarnwelAPI& api = defaultTarnwelAPI();
    api.LoginParams = params;
    api.m_PendingLoginParams = params;
    api.m_PendingLogin = MainQueue::Get()
                             .PerformAfterDelay(
                                 [params] {
                                     TarnwelAPI& shared = defaultTarnwelAPI();
                                     shared.m_PendingLogin = 0;
                                     shared.delayLogin(params);
                                 },
                                 kLoginDelaySeconds)
                             .id;
}

bool TarnwelAPI::cancelDelayLogin(const std::map<std::string, std::string>& params)
{
    if (m_PendingLogin == 0 || params != m_PendingLoginParams)
        return false;
    bool cancelled = MainQueue::Get().Cancel(PerformRequest {m_PendingLogin});
    m_PendingLogin = 0;
    return cancelled;
}

void TarnwelAPI::delayLogin(const std::map<std::string, std::string>& params)
{
    auto user = params.find("username");
    std::string username = user != params.end() ? user->second : std::string();
    std::optional<std::string> password = Given(params, "password");
    std::optional<std::string> emi = Given(params, "emi");
    std::optional<std::string> code = Given(params, "code");
    std::map<std::string, std::string>& record = userEmiDic();
    if (password)
        record = {{"username", username}, {"password", *password}, {"emi", ""}};
    else if (emi)
        record = {{"username", username}, {"password", ""}, {"emi", *emi}};
    std::string information = password ? username + "&" + ZQUtil::sha256(*password) : username + "&&" + emi.value_or("");
    std::string info = ZQUtil::getEncriptString(information);
    JsonValue body = JsonValue::Object({Pair("info", info), Pair("par_sig", ParameterSignature({info}))});
    if (code)
        body.Set("vcode", JsonValue::String(*code));
    POST(urlStringWithMethod("api/user/login"), body, std::nullopt, kLoginTag, true, Carries::Credential);
}

void TarnwelAPI::ZQLogout()
{
    std::string token = ZQUtil::Token().value_or("");
    JsonValue params = JsonValue::Object({Pair("access_token", token), Pair("par_sig", ParameterSignature({token}))});
    POST(urlStringWithMethod("api/user/logout"), params, std::nullopt, 1001, false, Carries::Credential);
}

std::string TarnwelAPI::EvenUserInfoIds(const std::vector<std::map<std::string, std::string>>& accounts)
{
    std::string ids;
    std::string appId = ZQUtil::AppId();
    for (size_t i = 0; i < accounts.size(); ++i)
    {
        auto mid = accounts[i].find("mid");
        ids += appId + "," + (mid != accounts[i].end() ? mid->second : std::string("(null)"));
        if (i + 1 < accounts.size())
            ids += ";";
    }
    return ids;
}

void TarnwelAPI::getEvenUserInfo(const std::vector<std::map<std::string, std::string>>& accounts)
{
    std::string ids = EvenUserInfoIds(accounts);
    JsonValue params = JsonValue::Object({Pair("idInfos", ids), Pair("par_sig", ParameterSignature({ids}))});
    POST(urlStringWithMethod("api/user/getRemark"), params, std::nullopt, 1029, false);
}

void TarnwelAPI::checkAccountIsExist(const std::string& account, const std::string& accountType)
{
    JsonValue params = JsonValue::Object({Pair("account", account), Pair("account_type", accountType),
                                          Pair("par_sig", ParameterSignature({account, accountType}))});
    GET(urlStringWithMethod("api/user/checkRegAccountValid"), params, std::nullopt, 1031, false);
}

void TarnwelAPI::RegisterAccountWithUserid(const std::string& username, const std::string& password,
                                           const std::optional<std::string>& verifiCode)
{
    std::string digest = MD5Util::md5(username + password).value_or("");
    std::string info = ZQUtil::getEncriptString(username + "&" + password + "&" + digest);
    JsonValue params = JsonValue::Object({Pair("info", info), Pair("par_sig", ParameterSignature({info}))});
    if (verifiCode)
        params.Set("vcode", JsonValue::String(*verifiCode));
    GET(urlStringWithMethod("api/user/regByUsername"), params, std::nullopt, 1002, false, Carries::Credential);
}

void TarnwelAPI::GetListMessage(int page)
{
    JsonValue params = JsonValue::Object({Pair("pageNo", std::to_string(page)), Pair("pageSize", "10")});
    GET(urlStringWithMethod("open/member/?act=listmsg"), params, std::nullopt, 1021, true);
}

std::string TarnwelAPI::memberCenterForToken()
{
    std::string query = "account/index?appid=" + ZQUtil::AppId() + "&mid=" + ZQUtil::Mid().value_or("") +
                        "&cid=" + ZQUtil::ChannelId().value_or("") + "&sig=" + ApplicationSignature() +
                        "&sov=1.0&server_id=" + ZQUtil::ServerId() + "&pf=2";
    return ZQConnectionManager::manager()->httpsBaseURLString + query + "&access_token=" + ZQUtil::Token().value_or("");
}

std::string TarnwelAPI::weiboLoginUrl(const std::string& page)
{
    std::string query = urlStringWithMethod("");
    std::string url = page + (page.find('?') == std::string::npos ? "?" : "&") + query.substr(1);
    return url + "&par_sig=" + ParameterSignature({});
}

void TarnwelAPI::systemNoticesList()
{
    JsonValue params = JsonValue::Object({Pair("channel_id", "2"), Pair("appid", ZQUtil::AppId()), Pair("content_type", "2")});
    GET("api/list_ann", params, MessageServer(), 1033, false);
}

void TarnwelAPI::systemMessagesListType(const std::string& type)
{
    JsonValue params = JsonValue::Object({Pair("mid", ZQUtil::Mid().value_or("")), Pair("token", ZQUtil::Token().value_or("")),
                                          Pair("channel_id", "2"), Pair("appid", ZQUtil::AppId()),
                                          Pair("content_type", "2"), Pair("need_anns", "0"), Pair("msg_type", type)});
    GET("api/list_msg", params, MessageServer(), 1035, false, Carries::Credential);
}

void TarnwelAPI::systemMessageReadStatusChange(const std::vector<std::string>& ids)
{
    JsonValue params = JsonValue::Object({Pair("mid", ZQUtil::Mid().value_or("")), Pair("token", ZQUtil::Token().value_or("")),
                                          Pair("channel_id", "2"), Pair("appid", ZQUtil::AppId()), Pair("msg_type", "0"),
                                          Pair("ids", Joined(ids, ","))});
    GET("api/update_msg_status", params, MessageServer(), 1036, false, Carries::Credential);
}

void TarnwelAPI::QQLogin(const std::string& accessToken, const std::string& openId, const std::string& nickName,
                         const std::string& gender)
{
    std::string info = ZQUtil::getEncriptString(ZQUtil::DeviceUUID());
    JsonValue params = JsonValue::Object({Pair("openid", openId), Pair("access_token", accessToken), Pair("info", info),
                                          Pair("par_sig", ParameterSignature({info})), Pair("code", "1"),
                                          Pair("nick", nickName), Pair("gender", gender), Pair("phone", "13800000000")});
    std::string method = urlStringWithMethod("oauth/qq/callback.html");
    NotificationCenter::DefaultCenter().Post(kLoginingStatusAppearNotification, nullptr);
    POST(method, params, std::nullopt, kLoginTag, true, Carries::Credential);
}

void TarnwelAPI::weiboLoginOpeniId(const std::string& openId, const std::string& nickName, const std::string& gender)
{
    JsonValue params =
        JsonValue::Object({Pair("openid", openId), Pair("nick", nickName), Pair("gender", gender), Pair("phone", "")});
    POST(urlStringWithMethod("oauth/sina/callback"), params, std::nullopt, kLoginTag, true);
}

void TarnwelAPI::getVerifiCode(const std::string& address)
{
    if (!IsWebAddress(address))
    {
        PostRefusal(1028, "the picture code address is no web address");
        return;
    }
    size_t mark = address.find('?');
    std::string base = mark == std::string::npos ? std::string() : address.substr(0, mark + 1);
    std::string method = mark == std::string::npos ? address : address.substr(mark + 1);
    GET(method, JsonValue::Object(), base, 1028, false);
}

void TarnwelAPI::sendUserMsg(const std::string& remark, const std::string& mid, const std::optional<std::string>& vcode)
{
    JsonValue params = JsonValue::Object(
        {Pair("mid", mid), Pair("remark", remark), Pair("par_sig", ParameterSignature({mid, remark}))});
    if (vcode)
        params.Set("vcode", JsonValue::String(*vcode));
    POST(urlStringWithMethod("api/user/remark"), params, std::nullopt, 1030, true,
         vcode ? Carries::Credential : Carries::Nothing);
}

void TarnwelAPI::VerficationCodeWithRegistPhone(const std::string& phone, const std::string& action)
{
    JsonValue params = JsonValue::Object(
        {Pair("phone", phone), Pair("action", action), Pair("par_sig", ParameterSignature({phone, action}))});
    GET(urlStringWithMethod("api/common/sendSms"), params, std::nullopt, 1020, false);
}

void TarnwelAPI::VerficationCodeWithRegistEmail(const std::string& email, const std::string& password,
                                                const std::string& action)
{
    JsonValue params = JsonValue::Object({Pair("email", email), Pair("action", action), Pair("pwd", password),
                                          Pair("par_sig", ParameterSignature({email, action}))});
    GET(urlStringWithMethod("api/common/sendEmail"), params, std::nullopt, 1032, false, Carries::Credential);
}

void TarnwelAPI::VerficationRegisterAccountWithMobile(const std::string& phone, const std::string& password,
                                                      const std::string& code)
{
    JsonValue params = JsonValue::Object({Pair("phone", phone), Pair("pwd", password), Pair("vcode", code),
                                          Pair("par_sig", ParameterSignature({phone, code, password}))});
    GET(urlStringWithMethod("api/user/verifyRegisterAccount"), params, std::nullopt, 1003, false, Carries::Credential);
}

void TarnwelAPI::VerficationRegisterAccountWithEmail(const std::string& email, const std::string& password,
                                                     const std::string& code)
{
    JsonValue params = JsonValue::Object({Pair("email", email), Pair("pwd", password), Pair("vcode", code),
                                          Pair("par_sig", ParameterSignature({email, code, password}))});
    GET(urlStringWithMethod("api/user/verifyRegisterAccount"), params, std::nullopt, 1003, false, Carries::Credential);
}

void TarnwelAPI::VerficationCodeWithBindPhone(const std::string& number)
{
    MemberPage("sendVerifyCode", {Pair("number", number)}, 1011, Carries::Nothing);
}

void TarnwelAPI::BindPhone(const std::string& code)
{
    MemberPage("bindNumber", {Pair("code", code)}, 1010, Carries::Credential);
}

void TarnwelAPI::getVerfifyAccountProtectcode(const std::string& number)
{
    MemberPage("getverfifyaccountprotectcode", {Pair("number", number)}, 1018, Carries::Nothing);
}

void TarnwelAPI::VerifyAccountDetail(const std::string& code)
{
    MemberPage("verifyaccoountprotect", {Pair("verifycode", code)}, 1017, Carries::Credential);
}

void TarnwelAPI::VerifyPasswordProtect(const std::string& answer)
{
    MemberPage("verifyaccoountprotect", {Pair("answer", answer)}, 1015, Carries::Credential);
}

void TarnwelAPI::BindPasswordProtectQuestion(const std::string& question, const std::string& answer)
{
    MemberPage("changepwdprotect", {Pair("question", question), Pair("answer", answer)}, 1016, Carries::Credential);
}

void TarnwelAPI::ModifyPassword(const std::string& oldPassword, const std::string& password, const std::string& rePassword)
{
    MemberPage("modifyPassword", {Pair("oldPassword", oldPassword), Pair("password", password), Pair("rePass", rePassword)},
               1013, Carries::Credential);
}

void TarnwelAPI::VerifyPassword(const std::string& oldPassword, const std::string& password, const std::string& rePassword)
{
    MemberPage("modifyPassword", {Pair("oldPassword", oldPassword), Pair("password", password), Pair("rePass", rePassword)},
               1026, Carries::Credential);
}

void TarnwelAPI::AccountInformation()
{
    MemberPage("accountinfo", {}, 1009, Carries::Nothing);
}

void TarnwelAPI::findPwdVerifyAccount(const std::string& username)
{
    MemberPage("quesFindPsw_1", {Pair("username", username)}, 1003, Carries::Nothing);
}

void TarnwelAPI::findPwdVerifyProtect(const std::string& answer, const std::string& mid)
{
    MemberPage("quesFindPsw_2", {Pair("mid", mid), Pair("answer", answer), Pair("verifycode", "")}, 1004,
               Carries::Credential);
}

void TarnwelAPI::findPwdResetPassword(const std::string& password, const std::string& mid)
{
    MemberPage("quesFindPsw_3", {Pair("mid", mid), Pair("password", password), Pair("rePass", password)}, 1005,
               Carries::Credential);
}

void TarnwelAPI::findPwdSendVerficationCodeToPhone(const std::string& number, const std::string& mid)
{
    MemberPage("sendfindpwdsms", {Pair("number", number), Pair("mid", mid)}, 1006, Carries::Nothing);
}

void TarnwelAPI::findPwdSendResetURLToEmail(const std::string& email, const std::string& mid)
{
    MemberPage("sendfindpwdemail", {Pair("email", email), Pair("mid", mid), Pair("sig", ApplicationSignature())}, 1007,
               Carries::Nothing);
}

void TarnwelAPI::findPwdVerifySMSCode(const std::string& code, const std::string& mid)
{
    // A one-time code proves the account as a password does: never over plain HTTP.
    MemberPage("quesFindPsw_2", {Pair("mid", mid), Pair("answer", ""), Pair("verifycode", code)}, 1008,
               Carries::Credential);
}

void TarnwelAPI::sendServerErrorCode(const std::string& code, const std::string& description)
{
    const std::string& base = ZQPlatform::shared().collectionBaseURLString;
    if (!IsWebAddress(base))
    {
        PostRefusal(1038, "no collection server is set");
        return;
    }
    JsonValue params = JsonValue::Object({Pair("code", code), Pair("code_desc", description)});
    POST(urlStringWithMethod("sdkv4/coll"), params, base, 1038, false);
}

void TarnwelAPI::testServer()
{
    const std::string& base = ZQPlatform::shared().collectionBaseURLString;
    if (!IsWebAddress(base))
    {
        PostRefusal(1037, "no collection server is set");
        return;
    }
    GET("sdkv4/ping", JsonValue::Object(), base, 1037, true);
}

void TarnwelAPI::serverTestResponse(const Notification& notification)
{
    clearlistenTag(1037, this);
    if (isSuccessNotification(notification))
        sendServerErrorCode("", "");
}
}  // namespace tarnwel
