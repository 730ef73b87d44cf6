#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/DTOTestSupport.h"
#include "Tests/EngineApiTestSupport.h"
#include "Tests/FrameTestServer.h"
#include "Tests/ProtoTestSupport.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

using namespace vask::core;
using namespace vask::core::testing;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::ZuvResponse;
using System::Collections::Generic::List;

namespace
{
class FixedKey : public System::Object, public vask::zuv::basal::CheckKeyCreater
{
    KELTO_CLASS(FixedKey, System::Object)
public:
    System::String* Create(ZuvRequest* request) override
    {
        return Kelto::Str("key" + std::to_string(request->get_ID()));
    }
};
}  // namespace

KELTO_DEFINE_CLASS(FixedKey, "NetxTests.dll", "Tests", "FixedKey")
{
    c.Implements<vask::zuv::basal::CheckKeyCreater>();
}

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
