#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/dto/DTOTestSupport.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/ActivitySwitchDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/LoadModDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/TryToDoFailDTO.h"
#include "vask/dto/UnionStateDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/dto/WareOneKeyStrengthenResultDTO.h"
#include "vask/dto/WareStrengthenResultDTO.h"

using namespace vask::core;
using namespace vask::core::testing;
using namespace dto::testing;
using System::Collections::Generic::List;
using Bytes = std::vector<uint8_t>;

namespace
{
// The two test contracts: plain public members, no alteration block, outside
// the registry; between them every value kind of the format.
class TestKey : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(1010)))
public:
    KELTO_MEMBER(System::String*, key, .Attribute(ProtoExField(1)));
};

class CTestObject : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Attribute(ProtoExContract(2000)))
public:
    KELTO_MEMBER(int64_t, testLong, .Attribute(ProtoExField(1)));
    KELTO_MEMBER(int16_t, testShot, .Attribute(ProtoExField(2)));
    KELTO_MEMBER(int32_t, testInt, .Attribute(ProtoExField(3)));
    KELTO_MEMBER(int8_t, testByte, .Attribute(ProtoExField(4)));
    KELTO_MEMBER(float, testFloat, .Attribute(ProtoExField(5)));
    KELTO_MEMBER(double, testDouble, .Attribute(ProtoExField(6)));
    KELTO_MEMBER(System::String*, testString, .Attribute(ProtoExField(7)));
    KELTO_MEMBER(ByteArray*, testBytes, .Attribute(ProtoExField(8)));
    KELTO_MEMBER(char16_t, testChar, .Attribute(ProtoExField(9)));
    KELTO_MEMBER(bool, testBoolean, .Attribute(ProtoExField(10)));
    KELTO_MEMBER(TestKey*, testObject, .Attribute(ProtoExField(20, {.explicitType = false})));
    KELTO_MEMBER(TestKey*, testImpObject, .Attribute(ProtoExField(21)));
    KELTO_MEMBER(List<int32_t>*, testIntValues, .Attribute(ProtoExField(11)));
    KELTO_MEMBER(List<TestKey*>*, testKeyExpValues, .Attribute(ProtoExField(12)));
    KELTO_MEMBER(List<TestKey*>*, testKeyImpValues, .Attribute(ProtoExField(13)));
    KELTO_MEMBER(List<TestKey*>*, testKeyUnpackedExpValues, .Attribute(ProtoExField(24)));
    KELTO_MEMBER(List<TestKey*>*, testKeyUnpackedImpValues, .Attribute(ProtoExField(25)));
};
}  // namespace

KELTO_DEFINE_IN(TestKey, "DTOTests.dll", "Tests", "TestKey")

KELTO_DEFINE_IN(CTestObject, "DTOTests.dll", "Tests", "CTestObject")

namespace
{
// Registers the catalogue with the message mapping once per process, as
// start-up does (the envelopes are the connection's business).
void MapCatalogue()
{
    static const bool once = [] {
        LudraEngine::testing::StartScripting();
        RawProtoExIDs::Touch();
        dto::DTORegistration::Init();
        for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
            MessageMapping::RegistType(k);
        MessageMapping::RegistType<TestKey>();
        MessageMapping::RegistType<CTestObject>();
        return true;
    }();
    (void)once;
}

// A filled message with its block is far larger than the format's default
// scratch buffer.
Bytes Encode(System::Object* message)
{
    BytesList* data = nullptr;
    ProtoEx::Serialize(message, ByteArray::New(1 << 20), 0, data);
    ByteArray* a = data->ToByteArray();
    return Bytes(a->Elements(), a->Elements() + a->m_Length);
}

Bytes EncodeInterpreted(System::Object* message)
{
    BytesList* data = nullptr;
    ProtoEx::SerializeInterpreted(message, ByteArray::New(1 << 20), 0, data);
    ByteArray* a = data->ToByteArray();
    return Bytes(a->Elements(), a->Elements() + a->m_Length);
}

System::Object* Decode(const Bytes& bytes)
{
    System::Object* result = nullptr;
    EXPECT_EQ(ProtoEx::Deserialize(ArrayOf(bytes), 0, result), static_cast<int32_t>(bytes.size()));
    return result;
}

Bytes Varint(uint64_t v)
{
    ByteArray* a = ByteArray::New(10);
    int32_t n = ProtoHelper::WriteVariant(v, a, 0);
    return Bytes(a->Elements(), a->Elements() + n);
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A top-level message: the head (its tag) and its body (behind the length).
struct TopLevel
{
    Bytes head;
    Bytes body;
    Bytes Join() const { return Cat({head, Varint(body.size()), body}); }
};

TopLevel Split(const Bytes& bytes)
{
    ByteArray* a = ArrayOf(bytes);
    ProtoExTag* tag = nullptr;
    int32_t n = ProtoExHelper::ReadExTag(a, 0, tag);
    uint32_t length = 0;
    int32_t m = ProtoHelper::ReadVariant(a, n, false, length);
    EXPECT_EQ(static_cast<size_t>(n + m + length), bytes.size());
    return {Bytes(bytes.begin(), bytes.begin() + n), Bytes(bytes.begin() + n + m, bytes.end())};
}

// The members of a body, each its tag and value bytes, and their field ids.
// Numbers are plain varints here (no declaration of the catalogue sets a format).
struct Member
{
    int32_t fieldID;
    Bytes bytes;
    size_t tagLength;  // the tag's bytes at the front
};

std::vector<Member> Members(const Bytes& body)
{
    std::vector<Member> members;
    ByteArray* a = ArrayOf(body);
    int32_t i = 0;
    while (i < static_cast<int32_t>(body.size()))
    {
        int32_t start = i;
        ProtoExTag* tag = nullptr;
        i += ProtoExHelper::ReadExTag(a, i, tag);
        size_t tagLength = static_cast<size_t>(i - start);
        uint64_t v = 0;
        i += ProtoHelper::ReadVariant(a, i, false, v);
        if (tag->id->hasSize)
            i += static_cast<int32_t>(v);
        members.push_back({tag->fieldID, Bytes(body.begin() + start, body.begin() + i), tagLength});
    }
    return members;
}

Bytes JoinMembers(const std::vector<Member>& members)
{
    Bytes out;
    for (const Member& m : members)
        out.insert(out.end(), m.bytes.begin(), m.bytes.end());
    return out;
}

template <class T>
T* Message()
{
    return Kelto::ObjectCast<T>(NewMessage(T::KeltoStaticClass()));
}

class DTOMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { MapCatalogue(); }
};
}  // namespace

TEST_F(DTOMessagesTest, EveryClassDeclaresTheMembersOfTheTagTablesThenTheBlock)
{
    TagTables tables = LoadTagTables();
    ASSERT_EQ(tables.block.size(), 22u);
    for (const RefClass& ref : tables.classes)
    {
        SCOPED_TRACE(ref.name);
        Kelto::ScriptClass* k = dto::DTORegistration::GetDTOType(ref.id);
        ASSERT_EQ(k->name.c_str(), ref.name);
        MessageInfo* info = MessageMapping::GetInfo(k);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->protoExID->id, ref.id);
        std::vector<RefMember> expected = ref.members;
        expected.insert(expected.end(), tables.block.begin(), tables.block.end());
        List<ProtoExFieldDesc*>* descs = info->get_FieldDescList();
        ASSERT_EQ(descs->get_Count(), static_cast<int32_t>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ProtoExFieldDesc* d = descs->get_Item(static_cast<int32_t>(i));
            EXPECT_EQ(d->accessor->fieldInfo->name.c_str(), "__" + expected[i].name + "__");
            // The block's members lie behind the reference to its object.
            EXPECT_EQ(d->accessor->holderInfo != nullptr, i >= ref.members.size());
            EXPECT_EQ(d->get_FieldID(), expected[i].tag) << expected[i].name;
            EXPECT_EQ(KindWord(d), expected[i].kind) << expected[i].name;
            EXPECT_EQ(d->get_Format(), FieldFormat::DEFAULT);
            EXPECT_FALSE(d->get_IsExplicitType());
            EXPECT_FALSE(d->get_IsUnpacked());
            EXPECT_TRUE(d->get_IsExplicitTypeElement());
        }
    }
}

TEST_F(DTOMessagesTest, EveryClassRoundTripsWithEveryMemberSet)
{
    int32_t seed = 0;
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        SCOPED_TRACE(k->name.c_str());
        System::Object* message = NewMessage(k);
        Fill(message, 1, seed += 100);
        Bytes bytes = Encode(message);
        System::Object* back = Decode(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Difference(message, back), "");
        EXPECT_EQ(Encode(back), bytes);
    }
}

// The generated codecs write the interpreter's bytes for every class, with
// every member set (nested classes, lists and the block included), and read
// them into objects equal to the interpreter's.
TEST_F(DTOMessagesTest, GeneratedCodecsMatchTheInterpreterForEveryClass)
{
    int32_t seed = 7;
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        SCOPED_TRACE(k->name.c_str());
        ASSERT_NE(MessageMapping::GetInfo(k)->codec, nullptr);
        System::Object* message = NewMessage(k);
        Fill(message, 1, seed += 1000);
        Bytes bytes = EncodeInterpreted(message);
        ASSERT_EQ(Encode(message), bytes);
        System::Object* generated = Decode(bytes);
        System::Object* interpreted = nullptr;
        ASSERT_EQ(ProtoEx::DeserializeInterpreted(ArrayOf(bytes), 0, interpreted), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(Difference(generated, interpreted), "");
        EXPECT_EQ(EncodeInterpreted(generated), bytes);
    }
}

// Messages decoded while another thread runs incremental collections in
// slices: until a decode returns, its objects are reachable only from the
// graph it is building, and its allocations take blocks many at a time from
// the collector's lists. Each message read back writes the bytes it was read
// from (a block swept, or handed out twice, while it was cached would show).
// The game filled two levels deep is past the size that opens a bulk load,
// whose hold the slices lift.
TEST_F(DTOMessagesTest, MessagesDecodedWhileACollectionRunsInSlicesComeOutWhole)
{
    if (Kelto::GetCollectionMode() != Kelto::CollectionMode::kIncremental)
        GTEST_SKIP() << "the collector is not incremental";
    // Its busy mode collects in every allocation already, and the slices
    // then only queue behind each other's stops.
    if (Kelto::GetHeapCheck() != Kelto::HeapCheck::kOff)
        GTEST_SKIP() << "the heap check collects all the time itself";
    std::vector<Bytes> inputs;
    int32_t seed = 11;
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        System::Object* message = NewMessage(k);
        Fill(message, 1, seed += 1000);
        inputs.push_back(Encode(message));
    }
    System::Object* game = NewMessage(dto::GameDTO::KeltoStaticClass());
    Fill(game, 2, 5);
    inputs.push_back(Encode(game));
    ASSERT_GE(inputs.back().size(), Kelto::kBulkLoadInputBytes);
    std::atomic<bool> done{false};
    std::atomic<int> collections{0};
    std::thread collector([&] {
        Kelto::ThreadScope scope;
        while (!done.load())
        {
            Kelto::StartIncrementalCollection();
            while (Kelto::CollectSlice(200) && !done.load())
                std::this_thread::yield();
            ++collections;
        }
    });
    int wrong = 0;
    for (int round = 0; round < 3; ++round)
        for (const Bytes& bytes : inputs)
        {
            System::Object* back = Decode(bytes);
            if (back == nullptr || Encode(back) != bytes)
                ++wrong;
        }
    done = true;
    collector.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(collections.load(), 0);
}

// Every reference a message holds is a declared member (the collector's
// liveness walk follows declared members only).
TEST_F(DTOMessagesTest, EveryReferenceOfAMessageIsDeclared)
{
    auto* kept = Kelto::New<List<System::Object*>>();
    int32_t seed = 0;
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        System::Object* message = NewMessage(k);
        Fill(message, 0, seed += 10);
        kept->Add(message);
    }
    Kelto::testing::ExpectDeclaredLayouts();
    EXPECT_EQ(kept->get_Count(), 145);
}

TEST_F(DTOMessagesTest, AnEmptyBodyDecodesAsANewObject)
{
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        SCOPED_TRACE(k->name.c_str());
        System::Object* fresh = NewMessage(k);
        TopLevel top = Split(Encode(fresh));
        // Numbers and flags are always written; drop them so the body is empty.
        System::Object* back = Decode(Cat({top.head, Bytes{0}}));
        EXPECT_EQ(Difference(fresh, back), "");
    }
}

TEST_F(DTOMessagesTest, GoldenBytes)
{
    dto::VipDTO* vip = Message<dto::VipDTO>();
    vip->set_level(1);
    vip->set_exp(2);
    vip->set_maxExp(3);
    EXPECT_EQ(Encode(vip), Hex("93 E6 A0 14 00 09 10 04 01 10 08 02 10 0C 03"));

    dto::BaseDTO* base = Message<dto::BaseDTO>();
    base->set__vipAlter(vip);
    EXPECT_EQ(Encode(base), Hex("83 B5 18 00 0E 01 C0 C1 18 09 10 04 01 10 08 02 10 0C 03"));
    auto* back = Kelto::ObjectCast<dto::BaseDTO>(Decode(Hex("83 B5 18 00 0E 01 C0 C1 18 09 10 04 01 10 08 02 10 0C 03")));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->get__vipAlter(), nullptr);
    EXPECT_EQ(back->get__vipAlter()->get_maxExp(), 3);
    EXPECT_EQ(static_cast<dto::WithAlterDTO*>(back)->get__vipAlter(), back->get__vipAlter());
    EXPECT_EQ(back->get__game(), nullptr);

    Bytes loadMod = Encode(Message<dto::LoadModDTO>());
    EXPECT_EQ(Split(loadMod).body, Bytes{});
    EXPECT_EQ(loadMod.back(), 0);
}

// A message holds its block's object only once a member of it is set to
// something; one made and emptied again writes nothing for it.
TEST_F(DTOMessagesTest, TheBlockIsMadeWhenAMemberIsFirstSet)
{
    dto::BaseDTO* base = Message<dto::BaseDTO>();
    base->set__game(nullptr);
    EXPECT_EQ(base->__alterations__.Get(), nullptr);
    const Bytes empty = Encode(base);
    auto* back = Kelto::ObjectCast<dto::BaseDTO>(Decode(empty));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->__alterations__.Get(), nullptr);

    base->set__vipAlter(Message<dto::VipDTO>());
    ASSERT_NE(base->__alterations__.Get(), nullptr);
    base->set__vipAlter(nullptr);
    EXPECT_EQ(base->get__vipAlter(), nullptr);
    EXPECT_EQ(Encode(base), empty);
    EXPECT_EQ(EncodeInterpreted(base), empty);
}

TEST_F(DTOMessagesTest, PlayerDTOWritesItsOwnTagsInDeclarationOrderAndReadsAnyOrder)
{
    dto::PlayerDTO* player = Message<dto::PlayerDTO>();
    Fill(player, 0, 1);
    TopLevel top = Split(Encode(player));
    std::vector<Member> members = Members(top.body);
    ASSERT_GE(members.size(), 7u);
    std::vector<int32_t> own;
    for (size_t i = 0; i < 7; ++i)
        own.push_back(members[i].fieldID);
    EXPECT_EQ(own, (std::vector<int32_t>{103, 101, 102, 1, 2, 3, 4}));

    std::reverse(members.begin(), members.end());
    top.body = JoinMembers(members);
    EXPECT_EQ(Difference(player, Decode(top.Join())), "");
}

TEST_F(DTOMessagesTest, WareDTOSkipsTheTagsItDoesNotDeclare)
{
    dto::WareDTO* ware = Message<dto::WareDTO>();
    Fill(ware, 0, 7);
    TopLevel top = Split(Encode(ware));
    // int32 members under tags 5, 12 and 14, and a text under 12 again.
    Bytes extras = Cat({Hex("10 14 05 10 30 07 10 38 09 24 30 02 68 69")});
    top.body = Cat({extras, top.body});
    auto* back = Kelto::ObjectCast<dto::WareDTO>(Decode(top.Join()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Difference(ware, back), "");
}

TEST_F(DTOMessagesTest, AListOfMessagesIsWrittenPackedWithoutTheElementsContract)
{
    dto::WareOneKeyStrengthenResultDTO* result = Message<dto::WareOneKeyStrengthenResultDTO>();
    auto* list = Kelto::New<List<dto::WareStrengthenResultDTO*>>();
    for (int i = 0; i < 3; ++i)
        list->Add(Message<dto::WareStrengthenResultDTO>());
    result->set_strengthenResultList(list);
    std::vector<Member> members = Members(Split(Encode(result)).body);
    ASSERT_EQ(members.size(), 1u);
    // The list member (tag 1), its length, the packed head naming no class,
    // then each result as a length and its two numbers, without a tag.
    EXPECT_EQ(members[0].bytes,
              Hex("30 04 16 03  06 10 04 00 10 08 00  06 10 04 00 10 08 00  06 10 04 00 10 08 00"));
}

TEST_F(DTOMessagesTest, AMemberOfTheWrongKindIsRefused)
{
    Bytes tryHead = Split(Encode(Message<dto::TryToDoFailDTO>())).head;
    Bytes actionHead = Split(Encode(Message<dto::ActionResultDTO>())).head;
    auto top = [](const Bytes& head, const Bytes& body) { return TopLevel{head, body}.Join(); };

    // TryToDoFailDTO's `action` (tag 103) is a text.
    auto* fail = Kelto::ObjectCast<dto::TryToDoFailDTO>(Decode(top(tryHead, Hex("24 9C 03 02 68 69"))));
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->get_action()->ToUTF8(), "hi");
    // ActionResultDTO's `action` (tag 1) is an int32.
    auto* result = Kelto::ObjectCast<dto::ActionResultDTO>(Decode(top(actionHead, Hex("10 04 07"))));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->get_action(), 7);

    for (const Bytes& wrong : {top(tryHead, Hex("10 9C 03 07")), top(actionHead, Hex("24 04 02 68 69"))})
        EXPECT_NE(RaisedClass([&] {
                      System::Object* r = nullptr;
                      ProtoEx::Deserialize(ArrayOf(wrong), 0, r);
                  }),
                  "")
            << ToHex(wrong.data(), wrong.size());
}

// A number that ends its body is read in place when ten more bytes follow
// it in the buffer and through the checked road when they do not; either way
// both codecs take the same bytes, and both refuse a number that runs past
// its body.
TEST_F(DTOMessagesTest, ANumberAtTheEndOfItsBodyReadsAlikeWhateverFollowsIt)
{
    const struct
    {
        const char* kind;
        Bytes head;
        Bytes member;
    } numbers[] = {
        // ActionResultDTO's `action` (tag 1) is an int32, TeamInfoDTO's `id` (tag 1) an int64.
        {"int32", Split(Encode(Message<dto::ActionResultDTO>())).head, Hex("10 04 AC 02")},
        {"int64", Split(Encode(Message<dto::TeamInfoDTO>())).head, Hex("14 04 80 80 80 80 08")},
    };
    for (const auto& c : numbers)
        for (size_t cut : {0, 1})  // the body ends after the number, or on its last byte but one
            for (size_t after : {0, 12})  // bytes in the buffer behind the message
            {
                SCOPED_TRACE(std::string(c.kind) + " cut " + std::to_string(cut) + " after " + std::to_string(after));
                const Bytes bytes = Cat({c.head, Varint(c.member.size() - cut), c.member, Bytes(after, 0)});
                System::Object* generated = nullptr;
                System::Object* interpreted = nullptr;
                int32_t taken = -1;
                int32_t takenInterpreted = -1;
                const std::string raised = RaisedClass([&] { taken = ProtoEx::Deserialize(ArrayOf(bytes), 0, generated); });
                const std::string raisedInterpreted = RaisedClass(
                    [&] { takenInterpreted = ProtoEx::DeserializeInterpreted(ArrayOf(bytes), 0, interpreted); });
                EXPECT_EQ(raised, raisedInterpreted);
                EXPECT_EQ(raised.empty(), cut == 0) << raised;
                EXPECT_EQ(taken, takenInterpreted);
                if (cut == 0 && generated != nullptr && interpreted != nullptr)
                {
                    EXPECT_EQ(Difference(generated, interpreted), "");
                }
            }
}

TEST_F(DTOMessagesTest, WideNegativeAndFractionalValuesSurviveBitForBit)
{
    dto::UnionStateDTO* state = Message<dto::UnionStateDTO>();
    state->set_unionID((int64_t{1} << 40) + 5);
    dto::ShopStateDTO* shop = Message<dto::ShopStateDTO>();
    shop->set_closeSpace(-1);
    shop->set_shopType(-2147483647 - 1);
    dto::ActivitySwitchDTO* activity = Message<dto::ActivitySwitchDTO>();
    activity->set_value(0.8);
    activity->set_offTime(INT64_MIN);
    dto::TeamInfoDTO* team = Message<dto::TeamInfoDTO>();
    team->set_id(int64_t{1} << 31);
    team->set_playerID(-(int64_t{1} << 50));

    auto* s = Kelto::ObjectCast<dto::UnionStateDTO>(Decode(Encode(state)));
    EXPECT_EQ(s->get_unionID(), (int64_t{1} << 40) + 5);
    auto* sh = Kelto::ObjectCast<dto::ShopStateDTO>(Decode(Encode(shop)));
    EXPECT_EQ(sh->get_closeSpace(), -1);
    EXPECT_EQ(sh->get_shopType(), -2147483647 - 1);
    auto* a = Kelto::ObjectCast<dto::ActivitySwitchDTO>(Decode(Encode(activity)));
    EXPECT_EQ(std::bit_cast<uint64_t>(a->get_value()), std::bit_cast<uint64_t>(0.8));
    EXPECT_EQ(a->get_offTime(), INT64_MIN);
    auto* t = Kelto::ObjectCast<dto::TeamInfoDTO>(Decode(Encode(team)));
    EXPECT_EQ(t->get_id(), int64_t{1} << 31);
    EXPECT_EQ(t->get_playerID(), -(int64_t{1} << 50));
}

TEST_F(DTOMessagesTest, ABodyNestedThroughTheGameMemberPastTheLimitIsRefused)
{
    // The tag of `_game`, taken from an encoded GameDTO that holds one.
    dto::GameDTO* outer = Message<dto::GameDTO>();
    outer->set__game(Message<dto::GameDTO>());
    TopLevel top = Split(Encode(outer));
    Member game = Members(top.body).back();
    ASSERT_EQ(game.fieldID, 102000);
    Bytes gameTag(game.bytes.begin(), game.bytes.begin() + static_cast<std::ptrdiff_t>(game.tagLength));
    auto nest = [&](int levels) {
        Bytes body;
        for (int i = 0; i < levels; ++i)
            body = Cat({gameTag, Varint(body.size()), body});
        return TopLevel{top.head, body}.Join();
    };
    System::Object* shallow = Decode(nest(40));
    ASSERT_NE(shallow, nullptr);
    Bytes deep = nest(200);
    EXPECT_NE(RaisedClass([&] {
                  System::Object* r = nullptr;
                  ProtoEx::Deserialize(ArrayOf(deep), 0, r);
              }),
              "");
}

// Mutated bodies of every class decode or raise a script exception; the
// libFuzzer target (tools/fuzz/DTOFuzz.cpp) runs the same entry for longer.
// DTO_MUTATION_ROUNDS sets the rounds per class for a long run by hand
// (7000 is a million bodies).
TEST_F(DTOMessagesTest, MutatedBodiesDecodeOrRaise)
{
    const char* rounds = std::getenv("DTO_MUTATION_ROUNDS");
    const int perClass = rounds != nullptr ? std::atoi(rounds) : 60;
    std::mt19937 random(31);
    int32_t seed = 0;
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
    {
        System::Object* message = NewMessage(k);
        Fill(message, 0, seed += 10);
        const Bytes original = Encode(message);
        for (int round = 0; round < perClass; ++round)
        {
            Bytes b = original;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !b.empty(); ++e)
            {
                size_t at = random() % b.size();
                switch (random() % 4)
                {
                    case 0: b[at] = static_cast<uint8_t>(random()); break;
                    case 1: b[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
                    case 2: b.resize(at); break;
                    default: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
                }
            }
            try
            {
                System::Object* r = nullptr;
                ProtoEx::Deserialize(ArrayOf(b), 0, r);
            }
            catch (const Kelto::ScriptThrow&)
            {
            }
        }
    }
}

TEST_F(DTOMessagesTest, TheTestContractsUseEveryKind)
{
    auto key = [](const char* text) {
        TestKey* k = Kelto::New<TestKey>();
        k->key = Kelto::Str(text);
        return k;
    };
    auto keys = [&](const char* a, const char* b) {
        auto* l = Kelto::New<List<TestKey*>>();
        l->Add(key(a));
        l->Add(key(b));
        return l;
    };
    CTestObject* o = Kelto::New<CTestObject>();
    o->testLong = -(int64_t{1} << 45);
    o->testShot = -32768;
    o->testInt = 123456;
    o->testByte = -128;
    o->testFloat = 0.1f;
    o->testDouble = -2.5e300;
    o->testString = Kelto::Str("\xE6\xB5\x8B\xE8\xAF\x95");
    o->testBytes = ArrayOf(Hex("00 FF 7F"));
    o->testChar = u'\x6D4B';
    o->testBoolean = true;
    o->testObject = key("same");
    o->testImpObject = key("same");
    o->testIntValues = Kelto::New<List<int32_t>>();
    o->testIntValues->Add(-1);
    o->testIntValues->Add(300);
    o->testKeyExpValues = keys("a", "b");
    o->testKeyImpValues = keys("c", "d");
    o->testKeyUnpackedExpValues = keys("e", "f");
    o->testKeyUnpackedImpValues = keys("g", "h");

    TopLevel top = Split(Encode(o));
    std::vector<Member> members = Members(top.body);
    std::vector<int32_t> order;
    for (const Member& m : members)
        order.push_back(m.fieldID);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 11, 12, 13, 24, 25}));
    // testObject and testImpObject differ only in their tag.
    Bytes a = members[10].bytes, b = members[11].bytes;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(Bytes(a.begin() + 1 + 1, a.end()), Bytes(b.begin() + 1 + 1, b.end()));

    // Any order of the members reads back the same object.
    std::mt19937 random(5);
    for (int i = 0; i < 5; ++i)
    {
        std::shuffle(members.begin(), members.end(), random);
        top.body = JoinMembers(members);
        EXPECT_EQ(Difference(o, Decode(top.Join())), "");
    }
}

TEST_F(DTOMessagesTest, TheTestContractsKeepTheirRanges)
{
    struct Case
    {
        int8_t byteValue;
        int16_t shortValue;
        char16_t letter;
    };
    for (const Case& c : {Case{-128, -32768, u'\x0100'}, Case{127, 32767, u'\xFFFF'}, Case{0, 0, u'\x0000'},
                          Case{-1, -1, u'\x00FF'}})
    {
        CTestObject* o = Kelto::New<CTestObject>();
        o->testByte = c.byteValue;
        o->testShot = c.shortValue;
        o->testChar = c.letter;
        auto* back = Kelto::ObjectCast<CTestObject>(Decode(Encode(o)));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->testByte, c.byteValue);
        EXPECT_EQ(back->testShot, c.shortValue);
        EXPECT_EQ(back->testChar, c.letter);
    }
}

TEST_F(DTOMessagesTest, AnAbsentByteArrayIsNotWrittenAnEmptyOneIsWrittenEmpty)
{
    auto membersOf = [](CTestObject* o) {
        std::vector<int32_t> ids;
        for (const Member& m : Members(Split(Encode(o)).body))
            ids.push_back(m.fieldID);
        return ids;
    };
    CTestObject* absent = Kelto::New<CTestObject>();
    std::vector<int32_t> ids = membersOf(absent);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8), 0);

    CTestObject* empty = Kelto::New<CTestObject>();
    empty->testBytes = ByteArray::New(0);
    auto* back = Kelto::ObjectCast<CTestObject>(Decode(Encode(empty)));
    ASSERT_NE(back->testBytes, nullptr);
    EXPECT_EQ(back->testBytes->m_Length, 0);
    ids = membersOf(empty);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 8), 1);
}

// Writes the seed corpus of tools/fuzz/DTOFuzz.cpp: per class its index (two
// bytes) and the body of a message with every member set, nested messages
// empty. Run by hand: DTO_FUZZ_SEEDS=Tests/fuzz/dto vask_dto_tests
// --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(DTOMessagesTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("DTO_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    auto types = dto::DTORegistration::GetDTOTypes();
    for (size_t i = 0; i < types.size(); ++i)
    {
        System::Object* message = NewMessage(types[i]);
        Fill(message, 0, static_cast<int32_t>(i));
        Bytes seed = {0, static_cast<uint8_t>(i)};
        Bytes body = Split(Encode(message)).body;
        seed.insert(seed.end(), body.begin(), body.end());
        std::ofstream(std::string(folder) + "/" + types[i]->name.c_str(), std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
}
