// The channel's replies as small models: each factory reads its keys
// through the safe lookup (an absent key: no value; null: the empty text)
// and converts them; none fails. Factories that check their input answer no
// model for no object or a value that is no object; the others build one as
// if every key were absent. Text fields keep a reply's number as its decimal
// text; raw lists and objects stay JSON values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TarnwelSDK/External/JsonValue.h"

namespace tarnwel
{
using Text = std::optional<std::string>;
using Raw = std::optional<JsonValue>;

struct msgLoopAction
{
    int32_t fqcy_msg = 0;
    int32_t fqcy_ann = 0;
    Text fqcyUrl;
    static std::optional<msgLoopAction> msgLoopActionWithDictionary(const JsonValue* dictionary);
};

struct regLimit
{
    int32_t username_min = 0;
    int32_t username_max = 0;
    int32_t password_min = 0;
    int32_t password_max = 0;
    int32_t allow_chinese = 0;
    static std::optional<regLimit> regLimitWithDictionary(const JsonValue* dictionary);
};

struct ZQInitInfo
{
    Text msgCode;
    Text msgDesc;
    Text sov;
    std::optional<tarnwel::msgLoopAction> msg_loop_action;
    std::optional<tarnwel::regLimit> reg_limit;
    Raw third_regists;
    Raw advs;
    Raw third_logins;
    Raw frequency_limits;
    static std::optional<ZQInitInfo> InitInfoWithDictionary(const JsonValue* dictionary);
};

struct frequency_limit
{
    Raw res;  // plain lookup: a null stays null
    int32_t interval = 0;
    int32_t times = 0;
    bool roll = false;
    static std::optional<frequency_limit> frequencylimitWithDictionary(const JsonValue* dictionary);
};

struct adv
{
    Text adId;
    Text title;
    Text pic;
    Text url;
    int32_t trigger_point = 0;  // bit 0: after initialisation, bit 1: after login
    static std::optional<adv> advWithDictionary(const JsonValue* dictionary);
};

struct third_login
{
    int32_t type = 0;
    int32_t support = 0;
    Text pic;
    Text picPressed;
    Text url;
    Text title;
    static std::optional<third_login> thirdloginWithDictionary(const JsonValue* dictionary);
};

struct ZQNewVersionIPA
{
    Text msgCode;
    Text msgDesc;
    std::string version_code;
    Text version_name;
    Text download_url;
    bool isForce = false;
    Text updateContent;
    float size = 0;
    Text time;
    static std::optional<ZQNewVersionIPA> newVersionWithDictionary(const JsonValue* dictionary);
};

struct UserInfomation
{
    Text userName;
    Text nickName;
    Text mid;
    Text token;
    Text msg_desc;
    Text msg_code;
    Text vip;
    Text grade;
    Text avatarUrl;
    Text phone;
    Text securityPhone;
    Text gender;
    Text expiresIn;
    Text emi;
    Raw menus;
    Raw drogue;
    static std::optional<UserInfomation> userInfomationWithDictionary(const JsonValue* dictionary);
};

struct ZQMenuInfo
{
    int32_t action = 0;
    Text pic;
    Text picPressed;
    Text url;
    Text title;
    int32_t triggerPoint = 0;  // bit 0: the assistant's menu, bit 2: the web container's
    int32_t support = 0;
    static ZQMenuInfo zqMenuInfoFromDictionary(const JsonValue* dictionary);
};

struct ZQUserCloseTest
{
    Text tipMsg;
    int32_t state = 0;
    static ZQUserCloseTest userCloseTestFromDictionary(const JsonValue* dictionary);
};

struct ZQSystemNoticeInfo
{
    Text noticeId;
    Text senderNickname;
    Text contentType;
    Text content;
    Text source;
    Text sendDate;
    Text title;
    Text detailUrl;
    static ZQSystemNoticeInfo systemNoticeInfoFronDictionary(const JsonValue* dictionary);
};

struct ZQSystemMsgInfo
{
    std::string msgID;
    Text senderNickName;
    Text title;
    Text detailUrl;
    std::string contentType;
    Text content;
    Text source;
    Text publishTime;
    std::string isReaded;  // "1" read, "0" unread
    static ZQSystemMsgInfo systemMsgInfoFromDictionary(const JsonValue* dictionary);
};

struct ZQEvenUsersInfo
{
    std::string appId;
    std::string mid;
    Text lastAppName;
    Text remark;
    Text lastTime;
    static std::optional<ZQEvenUsersInfo> evenUsersInfoWithDictionary(const JsonValue* dictionary);
};

struct ZQVcodeInfo
{
    Text imageString;
    Text selectionCode;
    Text isSuccess;
    static std::optional<ZQVcodeInfo> vcoeInfoWithDictionary(const JsonValue* dictionary);
};

// The last showing of an advertisement at one trigger point (a local
// record, not a reply).
struct ADShowTime
{
    std::string lastTime;  // local time "yyyy-MM-dd HH:mm:ss"
    int32_t method = 0;
    std::string adUrl;
};

// Built by no operation of the SDK; kept for the screens that name them.
struct RegisterAccountInfo
{
    Raw userName;
    Raw nickName;
    Raw mid;
    Raw token;
    Raw errorMsg;
    Raw errorCode;
    static RegisterAccountInfo initWithDict(const JsonValue* dictionary);
};

// No user icon view is kept here: models hold plain data, never views.
struct MCUserInfo
{
    Text userName;
    Text mid;
    Text memberNum;
    Text pwdQuestion;
    bool bindMobile = false;
    double lastLoginTime = 0;  // seconds since 1970
};
}  // namespace tarnwel
