#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/dto/DTOTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"

using namespace vask::core;
using namespace vask::core::testing;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;
using System::Collections::Generic::List;

namespace
{
class FixedKey : public System::Object, public vask::zuv::basal::CheckKeyCreater
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::CheckKeyCreater>()))
public:
    System::String* Create(ZuvRequest* request) override
    {
        return Kelto::Str("key" + std::to_string(request->get_ID()));
    }
};
}  // namespace

KELTO_DEFINE_IN(FixedKey, "NetxTests.dll", "Tests", "FixedKey")

namespace
{
void StartUpRegistration() { vask::zuv::testing::RegisterEnvelopes(); }

std::string Encode(System::Object* message)
{
    BytesList* data = nullptr;
    ProtoEx::Serialize(message, data);
    ByteArray* a = data->ToByteArray();
    return ToHex(a->Elements(), static_cast<size_t>(a->m_Length));
}
}  // namespace

TEST(ZuvEnvelopes, StartUpRegistersTheEnvelopesThenTheCatalogueByTheTagTables)
{
    StartUpRegistration();
    dto::testing::TagTables tables = dto::testing::LoadTagTables();
    ASSERT_EQ(tables.envelopes.size(), 2u);
    Kelto::ScriptClass* classes[] = {ZuvRequest::KeltoStaticClass(), ZuvResponse::KeltoStaticClass()};
    for (size_t e = 0; e < 2; ++e)
    {
        const dto::testing::RefClass& ref = tables.envelopes[e];
        SCOPED_TRACE(ref.name);
        MessageInfo* info = MessageMapping::GetInfo(ProtoExID::Create(ref.id));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->creater->type, classes[e]);
        List<ProtoExFieldDesc*>* descs = info->get_FieldDescList();
        ASSERT_EQ(descs->get_Count(), static_cast<int32_t>(ref.members.size()));
        for (size_t i = 0; i < ref.members.size(); ++i)
        {
            ProtoExFieldDesc* d = descs->get_Item(static_cast<int32_t>(i));
            EXPECT_TRUE(d->accessor->isProperty);
            EXPECT_EQ(d->accessor->propertyInfo->name.c_str(), ref.members[i].name);
            EXPECT_EQ(d->get_FieldID(), ref.members[i].tag);
            EXPECT_EQ(dto::testing::KindWord(d), ref.members[i].kind) << ref.members[i].name;
            bool params = ref.members[i].name == "ParamList";
            EXPECT_EQ(d->get_IsUnpacked(), params);
            EXPECT_TRUE(d->get_IsExplicitTypeElement());
        }
    }
    // Every catalogue class is mapped under its own contract.
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        EXPECT_EQ(MessageMapping::GetInfo(ProtoExID::Create(dto::DTORegistration::GetDTO_ID(k)))->creater->type, k);
}

TEST(ZuvEnvelopes, ARequestWritesTimeIdHandlerCheckKeyAndItsParameters)
{
    StartUpRegistration();
    ZuvRequest* request = Kelto::New<ZuvRequest>();
    EXPECT_EQ(request->get_HandlerID(), -1);
    ASSERT_NE(request->get_ParamList(), nullptr);
    EXPECT_EQ(request->get_CheckKey(), nullptr);
    request->set_Time(5);
    request->set_ID(11);
    request->set_HandlerID(100102);
    request->checkKeyCreater = Kelto::New<FixedKey>();
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), "key11");
    request->get_ParamList()->Add(Kelto::Box<int32_t>(7));
    request->get_ParamList()->Add(Kelto::Str("a"));

    request->get_ParamList()->set_Item(0, Kelto::Box<int32_t>(5));
    std::string hex = Encode(request);
    // Contract 1, then Time (tag 4), ID (1), HandlerID (2), CheckKey (3) and the
    // unpacked parameters (5): an int32 (kind 4) and a text (kind 9), each
    // element with its own explicit tag.
    EXPECT_EQ(hex, "07 00 1E 14 10 05 10 04 0B 10 08 86 8E 06 24 0C 05 6B 65 79 31 31 30 14 08 02 12 00 05 26 00 01 61");
    request->get_ParamList()->set_Item(0, Kelto::Box<int32_t>(7));
    hex = Encode(request);
    auto* back = Kelto::ObjectCast<ZuvRequest>([&] {
        System::Object* r = nullptr;
        std::vector<uint8_t> bytes = Hex(hex);
        ProtoEx::Deserialize(ArrayOf(bytes), 0, r);
        return r;
    }());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_Time(), 5);
    EXPECT_EQ(back->get_ID(), 11);
    EXPECT_EQ(back->get_HandlerID(), 100102);
    ASSERT_EQ(back->get_ParamList()->get_Count(), 2);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(back->get_ParamList()->get_Item(0)), 7);
    EXPECT_EQ(static_cast<System::String*>(back->get_ParamList()->get_Item(1))->ToUTF8(), "a");
}

TEST(ZuvEnvelopes, AResponseReadsItsBodyByTheContractItsTagNames)
{
    StartUpRegistration();
    ZuvResponse* empty = Kelto::New<ZuvResponse>();
    EXPECT_EQ(empty->get_ID(), -1);
    EXPECT_EQ(empty->get_HandlerID(), -1);

    dto::VipDTO* vip = Kelto::ObjectCast<dto::VipDTO>(dto::testing::NewMessage(dto::VipDTO::KeltoStaticClass()));
    vip->set_level(4);
    // The VipDTO at top level is its explicit tag (contract 10620100) and its
    // body; as the response's member 4 its tag's right value becomes 10.
    std::string body = Encode(vip);
    ASSERT_EQ(body.substr(12, 2), "00");
    body.replace(12, 2, "10");
    std::string members = "10 04 0B  10 08 86 8E 06  10 0C 64  " + body;
    std::vector<uint8_t> frame = Hex(members);
    std::vector<uint8_t> bytes = Hex("0B 00");
    bytes.push_back(static_cast<uint8_t>(frame.size()));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    System::Object* r = nullptr;
    ASSERT_EQ(ProtoEx::Deserialize(ArrayOf(bytes), 0, r), static_cast<int32_t>(bytes.size()));
    auto* back = Kelto::ObjectCast<ZuvResponse>(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_ID(), 11);
    EXPECT_EQ(back->get_HandlerID(), 100102);
    EXPECT_EQ(back->get_Result(), 100);
    auto* decoded = Kelto::ObjectCast<dto::VipDTO>(back->get_Body());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->get_level(), 4);

    // A value of any kind is never written by the format: the client only
    // reads bodies. Writing the response gives its three numbers.
    EXPECT_EQ(Encode(back), "0B 00 0B 10 04 0B 10 08 86 8E 06 10 0C 64");

    // A frame that leaves ID and HandlerID out keeps -1 in both.
    std::vector<uint8_t> resultOnly = Hex("0B 00 03 10 0C 64");
    ProtoEx::Deserialize(ArrayOf(resultOnly), 0, r);
    back = Kelto::ObjectCast<ZuvResponse>(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_ID(), -1);
    EXPECT_EQ(back->get_HandlerID(), -1);
    EXPECT_EQ(back->get_Result(), 100);
}

namespace
{
using Kelto::testing::RaisedClass;
using vask::zuv::basal::DefaultCheckKeyCreater;
using vask::zuv::basal::Properties;
using vask::zuv::basal::RequestPriority;

TEST(ZuvEnvelopes, AutomaticIdentifiersCountFromElevenAndFixedOnesLeaveTheCounter)
{
    StartUpRegistration();
    ZuvRequest::LAST_ID = 11;
    Kelto::Ref a = Kelto::New<ZuvRequest>(nullptr, nullptr, true, RequestPriority::NORMAL);
    Kelto::Ref b = Kelto::New<ZuvRequest>(nullptr, nullptr, true, RequestPriority::NORMAL);
    Kelto::Ref login = Kelto::New<ZuvRequest>(nullptr, nullptr, false, RequestPriority::HIGH, 1);
    Kelto::Ref relogin = Kelto::New<ZuvRequest>(nullptr, nullptr, false, RequestPriority::HIGH, 2);
    Kelto::Ref c = Kelto::New<ZuvRequest>(nullptr, nullptr, true, RequestPriority::NORMAL);
    EXPECT_EQ(a->get_ID(), 11);
    EXPECT_EQ(b->get_ID(), 12);
    EXPECT_EQ(login->get_ID(), 1);
    EXPECT_EQ(relogin->get_ID(), 2);
    EXPECT_EQ(c->get_ID(), 13);
    EXPECT_EQ(a->get_HandlerID(), -1);
    EXPECT_TRUE(a->get_NeedCredential());
    EXPECT_FALSE(login->get_NeedCredential());
    EXPECT_EQ(login->get_Priority(), 10);
    EXPECT_EQ(a->get_SendCount(), 0u);
    a->AddSendCount();
    EXPECT_EQ(a->get_SendCount(), 1u);
}

TEST(ZuvEnvelopes, OnlyResultHundredSucceedsAndTheBodyIsReadAsItsOwnClass)
{
    StartUpRegistration();
    const std::pair<int32_t, bool> cases[] = {{100, true}, {0, false}, {101, false}, {-1, false}, {1101, false}};
    for (auto [result, succeed] : cases)
    {
        Kelto::Ref response = Kelto::New<ZuvResponse>();
        response->set_Result(result);
        EXPECT_EQ(response->get_Succeed(), succeed) << result;
        EXPECT_EQ(response->get_ResultState() == vask::zuv::basal::ResultState::FAULT, !succeed);
    }
    Kelto::Ref response = Kelto::New<ZuvResponse>();
    EXPECT_EQ(response->GetDTO<dto::VipDTO>(), nullptr);
    response->set_Body(Kelto::New<ZuvResponse>());  // some other class
    EXPECT_EQ(response->GetDTO<dto::VipDTO>(), nullptr);
    System::Object* vip = dto::testing::NewMessage(dto::VipDTO::KeltoStaticClass());
    response->set_Body(vip);
    EXPECT_EQ(response->GetDTO<dto::VipDTO>(), vip);
    EXPECT_EQ(response->GetBody<dto::VipDTO>(), vip);
    EXPECT_EQ(response->GetBody<int32_t>(), 0);  // not a boxed number: the default
    response->set_Body(Kelto::Box<int32_t>(5));
    EXPECT_EQ(response->GetBody<int32_t>(), 5);
    EXPECT_EQ(response->GetBody<int64_t>(), 0);
    EXPECT_EQ(response->GetBody<dto::VipDTO>(), nullptr);
    response->set_Body(vip);
    response->set_ID(11);
    response->set_HandlerID(100102);
    response->set_Result(1101);
    EXPECT_EQ(response->ToString()->ToUTF8().rfind("ZuvResponse(ID=11, HandlerID=100102, Result=1101, Body=", 0), 0u);
}

std::string Keys(int first)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += (i ? "," : "") + std::to_string(first + 3 * i);
    return text;
}

TEST(ZuvEnvelopes, TheRandomKeyIsTheTableEntryAtTheIdentifierModuloItsLength)
{
    StartUpRegistration();
    ZuvRequest::ConfigureRandomKeys(Kelto::Str(Keys(1)));
    for (int32_t id : {11, 111, 1011})
    {
        Kelto::Ref request = Kelto::New<ZuvRequest>(nullptr, nullptr, true, 0, id);
        EXPECT_EQ(request->get_RandomKey(), 1 + 3 * 11) << id;  // the 12th entry
    }
    Kelto::Ref first = Kelto::New<ZuvRequest>(nullptr, nullptr, false, 0, 100);
    EXPECT_EQ(first->get_RandomKey(), 1);
    // A table of the wrong length or with a bad entry leaves the table as it was.
    const std::string bad[] = {Keys(1).substr(0, Keys(1).rfind(',')), Keys(1) + ",5", "x," + Keys(1).substr(2),
                               "40000" + Keys(1).substr(1), Keys(1) + ",", ""};
    for (const std::string& text : bad)
        EXPECT_EQ(RaisedClass([&] { ZuvRequest::ConfigureRandomKeys(Kelto::Str(text)); }), "FormatException") << text;
    EXPECT_EQ(first->get_RandomKey(), 1);
    ZuvRequest::ConfigureRandomKeys(Kelto::Str(" 2 ," + Keys(5).substr(Keys(5).find(',') + 1)));
    EXPECT_EQ(first->get_RandomKey(), 2);
}

TEST(ZuvEnvelopes, TheCheckKeyIsTheDigestOfTheRecipeFromTheSettingsAndFollowsTheTime)
{
    StartUpRegistration();
    Kelto::Ref settings = Kelto::New<Properties>(Kelto::Str(
        "CHECK_KEY_RECIPE={OPEN_ID}|{OPEN_KEY}|{HANDLER_ID}|{TIME}|{RANDOM_KEY}|{PARAMS}|{P_KEY}\n"
        "P_KEY=secret\n"
        "RANDOM_KEYS=" + Keys(1) + "\n"));
    Kelto::Ref creater = Kelto::New<DefaultCheckKeyCreater>();
    creater->Configure(settings);
    creater->set_OpenID(Kelto::Str("u1"));
    creater->set_OpenKey(Kelto::Str("ok"));
    Kelto::Ref request = Kelto::New<ZuvRequest>(creater.Get(), nullptr, true, 0, 11);
    request->set_HandlerID(100102);
    request->set_Time(5);
    request->get_ParamList()->Add(Kelto::Box<int32_t>(7));
    request->get_ParamList()->Add(Kelto::Str("a"));
    request->get_ParamList()->Add(Kelto::Box<bool>(true));
    request->get_ParamList()->Add(Kelto::Box<int64_t>(int64_t{1} << 33));
    // MD5 of "u1|ok|100102|5|34|7,a,True,8589934592|secret".
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), "5b37290f741e2da18432c7d185bd44b5");
    request->set_Time(6);
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), "fb11393ec8ccc07caa62b37372d632db");
    // Without a recipe in the settings every input goes in, in order, unseparated.
    Kelto::Ref plain = Kelto::New<DefaultCheckKeyCreater>();
    plain->Configure(Kelto::New<Properties>(Kelto::Str("P_KEY=secret\n")));
    request->checkKeyCreater = plain.Get();
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), "9654444c66f2ce0036c251702febbc62");  // "1001026347,a,True,8589934592secret"
    request->Dispose();
    EXPECT_EQ(request->checkKeyCreater, nullptr);
}
TEST(ZuvEnvelopes, AMessageParameterEntersTheCheckKeyThroughTheCreatersObjectText)
{
    StartUpRegistration();
    Kelto::Ref creater = Kelto::New<DefaultCheckKeyCreater>();
    creater->set_Recipe(Kelto::Str("{PARAMS}"));
    Kelto::Ref request = Kelto::New<ZuvRequest>(creater.Get(), nullptr, true, 0, 11);
    request->get_ParamList()->Add(Kelto::Str("a"));
    request->get_ParamList()->Add(Kelto::New<dto::VipDTO>());
    std::vector<std::string> asked;
    // Without an object text the message enters as its own text, its class's name.
    const std::string own = request->get_CheckKey()->ToUTF8();
    creater->set_ObjectText(DefaultCheckKeyCreater::ObjectText::FromLambda([&asked](System::Object* o) {
        asked.push_back(o->GetKeltoClass()->name.c_str());
        return Kelto::Str("123");
    }));
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), "b6a550d8b9d0a33f9c03966a5d63520b");  // MD5 of "a,123"
    EXPECT_EQ(asked, std::vector<std::string>{"VipDTO"});  // texts go in as they are
    EXPECT_NE(own, "b6a550d8b9d0a33f9c03966a5d63520b");
    request->Dispose();
}

TEST(ZuvEnvelopes, ARequestIsStampedAtCreationAndAgainAtEveryUpdateTime)
{
    StartUpRegistration();
    float& now = vask::zuv::testing::TestClock::Now();
    now = 40.0f;
    vask::zuv::ZuvClock::set_ServerStartTime(1420041600000);
    now = 41.5f;
    Kelto::Ref creater = Kelto::New<DefaultCheckKeyCreater>();
    Kelto::Ref request = Kelto::New<ZuvRequest>(creater.Get(), nullptr, true, 0);
    EXPECT_EQ(request->get_Time(), 1420041601000);
    EXPECT_FLOAT_EQ(request->get_LocalTime(), 41.5f);
    EXPECT_FLOAT_EQ(request->get_CreateLocalTime(), 41.5f);
    std::string key = request->get_CheckKey()->ToUTF8();
    now = 43.75f;
    EXPECT_EQ(request->get_CheckKey()->ToUTF8(), key);  // the key follows the stamp, not the clock
    request->UpdateTime();
    EXPECT_EQ(request->get_Time(), 1420041603000);
    EXPECT_FLOAT_EQ(request->get_LocalTime(), 43.75f);
    EXPECT_FLOAT_EQ(request->get_CreateLocalTime(), 41.5f);
    EXPECT_NE(request->get_CheckKey()->ToUTF8(), key);
}
}  // namespace
