/*
 * Turns parsed channel replies into plain model structs. Each factory first narrows its pointer to
 * a JSON object, then fills the fields key by key through the small readers below, which settle
 * how an absent key, a null and a number come out. Factories returning an optional give up on
 * anything but an object, while the others read from a shared empty object and so return a model
 * of defaults. Nested models are built by calling their own factory, and lists are kept as JSON.
 * The results own their data and do not point into the reply.
 */
#include "TarnwelSDK/Model/Models.h"

namespace tarnwel
{
namespace
{
// Folds a null pointer and a value of another type into nullptr, so the factories need a single
// test.
const JsonValue* AsObject(const JsonValue* value)
{
    return value != nullptr && value->IsObject() ? value : nullptr;
}

// A text field read unchanged: no value for an absent key, the empty text
// for null, a number as its decimal text.
Text TextOf(const JsonValue& d, const char* key)
{
    std::optional<JsonValue> v = SafeObjectForKey(d, key);
    if (!v)
        return std::nullopt;
    // Description gives 2000 as "2000", true as "1" and an array as its compact JSON, so a field
    // of an unexpected type still yields text.
    return v->Description();
}

// Absent, null and non-numeric text all come out as 0, so a caller cannot tell them from a real 0;
// "30" gives 30.
int32_t IntOf(const JsonValue& d, const char* key)
{
    return IntValue(SafeObjectForKey(d, key));
}

// Unlike TextOf this returns a plain string, and an absent key reads "(null)" while a null reads
// as the empty text.
std::string FormattedOf(const JsonValue& d, const char* key)
{
    return FormatValue(SafeObjectForKey(d, key));
}

// A null arrives here as a JSON string holding the empty text, so a present value is not proof of
// a list or object; check its type.
Raw RawOf(const JsonValue& d, const char* key)
{
    return SafeObjectForKey(d, key);
}

// Must be an object without members, so each lookup in it reports an absent key. Being static, it
// outlives the references the factories bind to it.
const JsonValue& Empty()
{
    static const JsonValue empty = JsonValue::Object();
    return empty;
}
}  // namespace

std::optional<msgLoopAction> msgLoopAction::msgLoopActionWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    msgLoopAction m;
    m.fqcy_msg = IntOf(*d, "fqcy_msg");
    m.fqcy_ann = IntOf(*d, "fqcy_ann");
    m.fqcyUrl = TextOf(*d, "fqcy_url");
    return m;
}

std::optional<regLimit> regLimit::regLimitWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    regLimit m;
    m.username_min = IntOf(*d, "username_min");
    m.username_max = IntOf(*d, "username_max");
    m.password_min = IntOf(*d, "password_min");
    m.password_max = IntOf(*d, "password_max");
    m.allow_chinese = IntOf(*d, "allow_chinese");
    return m;
}

std::optional<ZQInitInfo> ZQInitInfo::InitInfoWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    ZQInitInfo m;
    m.msgCode = TextOf(*d, "msg_code");
    m.msgDesc = TextOf(*d, "msg_desc");
    m.sov = TextOf(*d, "sov");
    // A nested model only from an object: null reads as the empty text.
    Raw loop = SafeObjectForKey(*d, "msg_loop_action");
    // The pointer refers to the local copy in `loop`, which lives until the nested factory has
    // returned its own model. A null member became the empty text, is no object, and so leaves the
    // nested model without a value.
    m.msg_loop_action = msgLoopAction::msgLoopActionWithDictionary(loop ? &*loop : nullptr);
    Raw limit = SafeObjectForKey(*d, "reg_limit");
    m.reg_limit = regLimit::regLimitWithDictionary(limit ? &*limit : nullptr);
    m.third_regists = RawOf(*d, "third_regists");
    // Stays a JSON list; adv::advWithDictionary takes one element of it at a time.
    m.advs = RawOf(*d, "advs");
    m.third_logins = RawOf(*d, "third_logins");
    m.frequency_limits = RawOf(*d, "frequency_limits");
    return m;
}

std::optional<frequency_limit> frequency_limit::frequencylimitWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    frequency_limit m;
    m.res = ObjectForKey(*d, "res");
    // The plain lookup changes nothing for the numbers, since null and the empty text both convert
    // to 0.
    m.interval = IntValue(ObjectForKey(*d, "interval"));
    m.times = IntValue(ObjectForKey(*d, "times"));
    // Goes through the integer, not BoolValue: 2 is true, but the text "true" converts to 0 and
    // gives false.
    m.roll = IntValue(ObjectForKey(*d, "roll")) != 0;
    return m;
}

std::optional<adv> adv::advWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    adv m;
    m.adId = TextOf(*d, "id");
    m.title = TextOf(*d, "title");
    m.pic = TextOf(*d, "pic");
    m.url = TextOf(*d, "url");
    m.trigger_point = IntOf(*d, "trigger_point");
    return m;
}

std::optional<third_login> third_login::thirdloginWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    third_login m;
    m.type = IntOf(*d, "type");
    m.support = IntOf(*d, "support");
    m.pic = TextOf(*d, "pic");
    m.picPressed = TextOf(*d, "pic_press");
    m.url = TextOf(*d, "url");
    m.title = TextOf(*d, "title");
    return m;
}

std::optional<ZQNewVersionIPA> ZQNewVersionIPA::newVersionWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    ZQNewVersionIPA m;
    m.msgCode = TextOf(*d, "msg_code");
    m.msgDesc = TextOf(*d, "msg_desc");
    // Never without a value: 13 becomes "13" and an absent key becomes "(null)", so testing for an
    // empty string does not detect a missing version.
    m.version_code = FormattedOf(*d, "version_code");
    m.version_name = TextOf(*d, "version_name");
    m.download_url = TextOf(*d, "download_url");
    // BoolValue accepts words as well as numbers: "true" and 1 force the update, while "no", null
    // and an absent key do not.
    m.isForce = BoolValue(SafeObjectForKey(*d, "force"));
    m.updateContent = TextOf(*d, "msg");
    // Takes the leading number of a text, so "2048" gives 2048 and a unit written after the number
    // is dropped.
    m.size = FloatValue(SafeObjectForKey(*d, "size"));
    m.time = TextOf(*d, "time");
    return m;
}

std::optional<UserInfomation> UserInfomation::userInfomationWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    UserInfomation m;
    m.userName = TextOf(*d, "username");
    m.nickName = TextOf(*d, "nickname");
    // A "mid" present with null stops the search: "umid" is read only when
    // "mid" is absent.
    Raw mid = SafeObjectForKey(*d, "mid");
    if (!mid)
        mid = SafeObjectForKey(*d, "umid");
    // With {"mid":null,"umid":77} the field is the empty text, with "umid" alone it is "77", and
    // with neither it keeps no value.
    if (mid)
        m.mid = mid->Description();
    // Read from "access_token" here, whereas RegisterAccountInfo reads its token from "token".
    m.token = TextOf(*d, "access_token");
    m.msg_desc = TextOf(*d, "msg_desc");
    m.msg_code = TextOf(*d, "msg_code");
    m.vip = TextOf(*d, "vip");
    m.grade = TextOf(*d, "grade");
    m.avatarUrl = TextOf(*d, "avatar");
    m.phone = TextOf(*d, "phone");
    m.securityPhone = TextOf(*d, "security_num");
    m.gender = TextOf(*d, "gender");
    m.expiresIn = TextOf(*d, "expires_in");
    m.emi = TextOf(*d, "emi");
    m.menus = RawOf(*d, "menus");
    m.drogue = RawOf(*d, "drogue");
    return m;
}

ZQMenuInfo ZQMenuInfo::zqMenuInfoFromDictionary(const JsonValue* dictionary)
{
    const JsonValue* p = AsObject(dictionary);
    // Binds to the caller's object or to the shared empty one, so the reads below need no null
    // test; without an object the integers are 0 and the texts have no value.
    const JsonValue& d = p != nullptr ? *p : Empty();
    ZQMenuInfo m;
    m.action = IntOf(d, "action");
    m.pic = TextOf(d, "pic");
    m.picPressed = TextOf(d, "pic_press");
    m.url = TextOf(d, "url");
    m.title = TextOf(d, "title");
    m.triggerPoint = IntOf(d, "trigger_point");
    m.support = IntOf(d, "support");
    return m;
}

ZQUserCloseTest ZQUserCloseTest::userCloseTestFromDictionary(const JsonValue* dictionary)
{
    const JsonValue* p = AsObject(dictionary);
    const JsonValue& d = p != nullptr ? *p : Empty();
    ZQUserCloseTest m;
    m.tipMsg = TextOf(d, "msg");
    m.state = IntOf(d, "state");
    return m;
}

ZQSystemNoticeInfo ZQSystemNoticeInfo::systemNoticeInfoFronDictionary(const JsonValue* dictionary)
{
    const JsonValue* p = AsObject(dictionary);
    const JsonValue& d = p != nullptr ? *p : Empty();
    ZQSystemNoticeInfo m;
    m.noticeId = TextOf(d, "id");
    m.senderNickname = TextOf(d, "sender_nickname");
    m.contentType = TextOf(d, "content_type");
    m.content = TextOf(d, "content");
    m.source = TextOf(d, "source");
    // The same "publish_time" key fills sendDate here and publishTime in ZQSystemMsgInfo.
    m.sendDate = TextOf(d, "publish_time");
    m.title = TextOf(d, "title");
    m.detailUrl = TextOf(d, "url");
    return m;
}

ZQSystemMsgInfo ZQSystemMsgInfo::systemMsgInfoFromDictionary(const JsonValue* dictionary)
{
    const JsonValue* p = AsObject(dictionary);
    const JsonValue& d = p != nullptr ? *p : Empty();
    ZQSystemMsgInfo m;
    // An absent id is "(null)" here, while ZQSystemNoticeInfo leaves its id without a value.
    m.msgID = FormattedOf(d, "id");
    m.senderNickName = TextOf(d, "sender_nickname");
    m.title = TextOf(d, "title");
    m.detailUrl = TextOf(d, "url");
    m.contentType = FormattedOf(d, "content_type");
    m.content = TextOf(d, "content");
    m.source = TextOf(d, "source");
    m.publishTime = TextOf(d, "publish_time");
    // The number 1 and a JSON true both give "1". An absent key gives "(null)", so compare with
    // the exact text instead of testing for empty.
    m.isReaded = FormattedOf(d, "read");
    return m;
}

std::optional<ZQEvenUsersInfo> ZQEvenUsersInfo::evenUsersInfoWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    ZQEvenUsersInfo m;
    m.appId = FormattedOf(*d, "appId");
    m.mid = FormattedOf(*d, "mid");
    m.lastAppName = TextOf(*d, "lastAppName");
    // A null never equals the empty text, so it is read through the safe
    // lookup (giving ""); only an absent or exactly empty remark is "无".
    Raw plain = ObjectForKey(*d, "remark");
    // The type test matters because string() also answers the empty text for a null or a number;
    // without it both would be replaced by the default remark.
    if (plain && !(plain->IsString() && plain->string().empty()))
        m.remark = TextOf(*d, "remark");
    else
        m.remark = std::string("无");
    m.lastTime = TextOf(*d, "lastTime");
    return m;
}

std::optional<ZQVcodeInfo> ZQVcodeInfo::vcoeInfoWithDictionary(const JsonValue* dictionary)
{
    const JsonValue* d = AsObject(dictionary);
    if (d == nullptr)
        return std::nullopt;
    ZQVcodeInfo m;
    m.imageString = TextOf(*d, "image");
    m.selectionCode = TextOf(*d, "selectionCode");
    // Kept as text, not a flag: a JSON true reads "1" and false reads "0", while a text passes
    // unchanged.
    m.isSuccess = TextOf(*d, "success");
    return m;
}

RegisterAccountInfo RegisterAccountInfo::initWithDict(const JsonValue* dictionary)
{
    const JsonValue* p = AsObject(dictionary);
    const JsonValue& d = p != nullptr ? *p : Empty();
    RegisterAccountInfo m;
    // The plain lookup keeps a null as a JSON null and a number as a number, so readers of these
    // fields must handle both.
    m.userName = ObjectForKey(d, "username");
    m.nickName = ObjectForKey(d, "nickname");
    m.mid = ObjectForKey(d, "mid");
    m.token = ObjectForKey(d, "token");
    m.errorMsg = ObjectForKey(d, "error_msg");
    m.errorCode = ObjectForKey(d, "error_code");
    return m;
}
}  // namespace tarnwel
