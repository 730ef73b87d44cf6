/*
 * Drives the manager against a test server context in which no real answer arrives: each test
 * takes the newest request, inspects its parameters and, for loads, invokes its callback with an
 * answer built by hand. The first test covers changes and how many requests they cause, the second
 * covers loads and which answers finish them. Both depend on c.Newest() being read right after the
 * call that sent the request.
 */
#include <gtest/gtest.h>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/dto/DBKeyListDTO.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"

using namespace vask::zuv::basal;
using vask::zuv::testing::ServerContext;

namespace
{
// The answer a callback of the server would be handed.
ZuvResponse* Answer(ZuvRequest* request, int32_t result, System::Object* body)
{
    // The identifiers are copied from the request so that the answer matches it; the result code
    // and body are what the cases vary.
    ZuvResponse* response = Kelto::New<ZuvResponse>();
    response->set_ID(request->get_ID());
    response->set_HandlerID(request->get_HandlerID());
    response->set_Result(result);
    response->set_Body(body);
    response->set_Request(request);
    return response;
}

dto::DBPairDTO* Pair(int32_t key, const char* value)
{
    dto::DBPairDTO* pair = Kelto::New<dto::DBPairDTO>();
    pair->set_key(key);
    pair->set_value(Kelto::Str(value));
    return pair;
}

Kelto::Array<RemoteDBType>* Keys(std::initializer_list<RemoteDBType> keys)
{
    auto* array = Kelto::Array<RemoteDBType>::New(static_cast<int32_t>(keys.size()));
    int32_t i = 0;
    for (RemoteDBType k : keys)
        array->Elements()[i++] = k;
    return array;
}

TEST(RemoteDBManager, AChangeIsKeptAtOnceAndSentOnlyWhenTheValueDiffers)
{
    ServerContext c;
    Kelto::Ref manager = Kelto::New<RemoteDBManager>(c.Get<vask::zuv::server::ClientService>());
    // Before any load or change the key is unknown, yet reading it gives an empty text rather than
    // null.
    EXPECT_FALSE(manager->HasRemoteDB(RemoteDBType::GUIDE));
    EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8(), "");

    manager->ChangeRemoteDB(RemoteDBType::GUIDE, Kelto::Str("3"));
    EXPECT_EQ(c.server->get_ResidualRequest(), 1);
    ZuvRequest* put = c.Newest();
    EXPECT_EQ(put->get_HandlerID(), 100201);
    // A change is sent without a callback, so this test has no answer to play back.
    EXPECT_EQ(put->get_Callback(), nullptr);
    auto* list = Kelto::ObjectCast<dto::DBPairListDTO>(put->get_ParamList()->get_Item(0));
    // Asserted, not expected, since the lines after it dereference the list and read its first
    // pair.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->get_pairList()->get_Count(), 1);
    EXPECT_EQ(list->get_pairList()->get_Item(0)->get_key(), 1);
    EXPECT_EQ(list->get_pairList()->get_Item(0)->get_value()->ToUTF8(), "3");
    EXPECT_TRUE(manager->HasRemoteDB(RemoteDBType::GUIDE));
    EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8(), "3");

    // The count of waiting requests stays at 1, which shows the comparison is by content and not
    // by pointer.
    manager->ChangeRemoteDB(RemoteDBType::GUIDE, Kelto::Str("3"));  // an equal text, another object
    EXPECT_EQ(c.server->get_ResidualRequest(), 1);
    manager->ChangeRemoteDB(RemoteDBType::GUIDE, Kelto::Str("4"));
    EXPECT_EQ(c.server->get_ResidualRequest(), 2);
    EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8(), "4");
    EXPECT_FALSE(manager->HasRemoteDB(RemoteDBType::DRAMA));
}

TEST(RemoteDBManager, ALoadStoresThePairsInOrderAndFinishesOnlyOnSuccess)
{
    ServerContext c;
    Kelto::Ref manager = Kelto::New<RemoteDBManager>(c.Get<vask::zuv::server::ClientService>());
    // Puts a known value under GUIDE that the answers below must leave alone.
    manager->ChangeRemoteDB(RemoteDBType::GUIDE, Kelto::Str("g"));

    Kelto::Ref<SimpleCResult> load = manager->LoadRemoteDB(Keys({RemoteDBType::GUIDE, RemoteDBType::DRAMA}));
    ZuvRequest* get = c.Newest();
    EXPECT_EQ(get->get_HandlerID(), 100202);
    auto* keys = Kelto::ObjectCast<dto::DBKeyListDTO>(get->get_ParamList()->get_Item(0));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->get_keyList()->get_Count(), 2);
    // The keys travel as their enum values in the order asked for: GUIDE is 1, DRAMA is 2.
    EXPECT_EQ(keys->get_keyList()->get_Item(0), 1);
    EXPECT_EQ(keys->get_keyList()->get_Item(1), 2);
    EXPECT_FALSE(load->get_IsFinished());
    auto* pairs = Kelto::New<System::Collections::Generic::List<dto::DBPairDTO*>>();
    // Two pairs share key 2, so the text read back tells which one was kept: the later.
    pairs->Add(Pair(2, "first"));
    pairs->Add(Pair(2, "second"));
    // Result 100 stands for a successful answer in this test and 101 for a failed one. Nothing
    // completes the load until this call, as the check above it shows.
    get->get_Callback()->Invoke(Answer(get, 100, RemoteDBManager::Change2DBPairListDTO(pairs)));
    EXPECT_TRUE(load->get_IsSucceed());
    // The result's value is the manager itself, not the loaded texts.
    EXPECT_EQ(load->get_Result(), manager.Get());
    EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::DRAMA)->ToUTF8(), "second");
    EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8(), "g");  // not in the answer: kept

    // Only a successful answer finishes the load: going on after a failed one
    // would let the guide start afresh and overwrite the stored progress.
    struct Case
    {
        const char* name;
        int32_t result;
        System::Object* body;
        bool finished;
    };
    // The failed answer carries "x" for GUIDE, so storing it in spite of the failure would show up
    // as a changed value. The last two cases are successes without pairs: the load finishes
    // although there is nothing to store.
    const Case cases[] = {
        {"failed answer", 101, RemoteDBManager::Change2DBPairListDTO(Pair(1, "x")), false},
        {"another body", 100, Kelto::New<dto::VipDTO>(), false},
        {"no body", 100, nullptr, true},
        {"no pair list", 100, Kelto::New<dto::DBPairListDTO>(), true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Each round starts its own load, which also replaces the result the unfinished rounds
        // leave pending in the manager.
        Kelto::Ref<SimpleCResult> again = manager->LoadRemoteDB(Keys({RemoteDBType::GUIDE}));
        ZuvRequest* request = c.Newest();
        request->get_Callback()->Invoke(Answer(request, k.result, k.body));
        EXPECT_EQ(again->get_IsFinished(), k.finished);
        EXPECT_EQ(again->get_IsSucceed(), k.finished);
        // An unfinished load is not reported as an error either; a waiting caller sees neither
        // outcome.
        EXPECT_FALSE(again->get_IsError());
        // Still the value set at the start: none of the four answers may change it.
        EXPECT_EQ(manager->GetRemoteDB(RemoteDBType::GUIDE)->ToUTF8(), "g");
    }
}
}  // namespace
