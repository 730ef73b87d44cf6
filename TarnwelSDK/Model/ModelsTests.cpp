/*
 * Runs small literal replies through the model factories and checks the fields that depend on how
 * a key is absent, null, a text or a number. Each reply is parsed by the local helper into a named
 * value, whose address goes to the factory. The cases cover nested models, fallback keys, default
 * texts, flags and factories given no object at all.
 */
#include <gtest/gtest.h>

#include "TarnwelSDK/Model/Models.h"

using namespace tarnwel;

namespace
{
// Uses EXPECT because gtest's ASSERT macros need a function returning void. On a parse failure the
// test is marked failed and continues with a null value.
JsonValue Parse(const char* text)
{
    auto parsed = ParseJson(text);
    EXPECT_TRUE(parsed.value) << parsed.error;
    return parsed.value ? *parsed.value : JsonValue();
}
}  // namespace

TEST(ReplyModelsTest, InitialisationReplyBuildsNestedModelsOnlyFromObjects)
{
    JsonValue onlyCode = Parse(R"({"msg_code":2000})");
    auto info = ZQInitInfo::InitInfoWithDictionary(&onlyCode);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->msgCode, "2000");
    EXPECT_FALSE(info->msg_loop_action);
    EXPECT_FALSE(info->reg_limit);
    EXPECT_FALSE(info->advs || info->third_logins || info->third_regists || info->frequency_limits);

    // The limits mix the text "2" with the number 16, and both must arrive as integers; the null
    // action must not produce a model.
    JsonValue full = Parse(R"({"msg_code":"2000","msg_loop_action":null,
        "reg_limit":{"username_min":"2","password_max":16},"advs":[{"id":5,"trigger_point":3}]})");
    info = ZQInitInfo::InitInfoWithDictionary(&full);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->msg_loop_action);
    ASSERT_TRUE(info->reg_limit);
    EXPECT_EQ(info->reg_limit->username_min, 2);
    EXPECT_EQ(info->reg_limit->password_max, 16);
    ASSERT_TRUE(info->advs && info->advs->IsArray());
    auto ad = adv::advWithDictionary(&info->advs->items()[0]);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adId, "5");
    EXPECT_EQ(ad->trigger_point & 3, 3);

    // Valid JSON whose top level is an array, so the factory is refused by type and not by a parse
    // error.
    JsonValue notAnObject = Parse("[1]");
    EXPECT_FALSE(ZQInitInfo::InitInfoWithDictionary(&notAnObject));
    EXPECT_FALSE(ZQInitInfo::InitInfoWithDictionary(nullptr));
}

TEST(ReplyModelsTest, MemberIdsRemarksAndTextsFollowTheSafeLookup)
{
    struct MidCase
    {
        const char* reply;
        Text mid;
    };
    // The second row is the telling one: a null "mid" yields the empty text and still hides the 77
    // in "umid".
    const MidCase mids[] = {
        {R"({"umid":77})", "77"},
        {R"({"mid":null,"umid":77})", ""},
        {R"({"mid":"12","umid":77})", "12"},
        {R"({})", std::nullopt},
    };
    for (const MidCase& c : mids)
    {
        JsonValue reply = Parse(c.reply);
        auto user = UserInfomation::userInfomationWithDictionary(&reply);
        ASSERT_TRUE(user) << c.reply;
        EXPECT_EQ(user->mid, c.mid) << c.reply;
    }

    struct RemarkCase
    {
        const char* reply;
        const char* remark;
    };
    // An empty and an absent remark give the default, but a null stays empty text.
    const RemarkCase remarks[] = {
        {R"({"remark":""})", "无"},
        {R"({})", "无"},
        {R"({"remark":null})", ""},
        {R"({"remark":"main"})", "main"},
    };
    for (const RemarkCase& c : remarks)
    {
        JsonValue reply = Parse(c.reply);
        auto account = ZQEvenUsersInfo::evenUsersInfoWithDictionary(&reply);
        ASSERT_TRUE(account) << c.reply;
        EXPECT_EQ(account->remark, c.remark) << c.reply;
    }

    JsonValue message = Parse(R"({"read":1,"title":null})");
    ZQSystemMsgInfo msg = ZQSystemMsgInfo::systemMsgInfoFromDictionary(&message);
    // Three kinds of nothing in one reply: the absent id is formatted as "(null)", the null title
    // is empty, and the absent content has no value.
    EXPECT_EQ(msg.msgID, "(null)");
    EXPECT_EQ(msg.isReaded, "1");
    EXPECT_EQ(msg.title, "");
    EXPECT_FALSE(msg.content);
}

TEST(ReplyModelsTest, VersionFlagsSizesAndModelsFromNothing)
{
    JsonValue yes = Parse(R"({"force":"true","size":"2048","version_code":13})");
    auto version = ZQNewVersionIPA::newVersionWithDictionary(&yes);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->isForce);
    EXPECT_FLOAT_EQ(version->size, 2048.0f);
    EXPECT_EQ(version->version_code, "13");
    JsonValue no = Parse(R"({"force":"no"})");
    EXPECT_FALSE(ZQNewVersionIPA::newVersionWithDictionary(&no)->isForce);

    // Without an object these factories still return a model, with integers at 0 and texts without
    // a value.
    EXPECT_EQ(ZQMenuInfo::zqMenuInfoFromDictionary(nullptr).support, 0);
    EXPECT_FALSE(ZQUserCloseTest::userCloseTestFromDictionary(nullptr).tipMsg);

    JsonValue limits = Parse(R"({"res":null,"interval":"30","roll":2})");
    auto limit = frequency_limit::frequencylimitWithDictionary(&limits);
    ASSERT_TRUE(limit);
    // The optional must hold a JSON null here; the safe lookup would have given the empty text.
    EXPECT_EQ(limit->res, JsonValue());
    EXPECT_EQ(limit->interval, 30);
    EXPECT_TRUE(limit->roll);

    // A zero is a present value and must come back unchanged, neither dropped nor turned into
    // empty text.
    JsonValue zero = Parse(R"({"action":0})");
    EXPECT_EQ(SafeObjectForKey(zero, "action"), JsonValue::Integer(0));
}
