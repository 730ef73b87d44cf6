// The handbook module without screens: the collected set that every reply
// adds to, its count of collected equipment, the reply handler's event and
// the placing of the handbook view.
#include <gtest/gtest.h>

#include <initializer_list>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/HandBookCollectDTO.h"
#include "vask/dto/HandBookDTO.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/handbook/Handbook.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "HandbookNeverLoadedRoot")

namespace HandbookTests
{
using Kelto::Game::kKeltoAssembly;
using namespace vask::zuv::basal::domain;

// An item row of the kind its id names.
class Row : public ItemModel
{
    KELTO_SCRIPT_CLASS(ItemModel)
public:
    KELTO_MEMBER(int32_t, ItemID);
    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return System::String::Empty(); }
    // The kind follows from the id, so a test chooses what a row is by choosing its id alone.
    ZuvItemType get_ItemType() override { return ZuvItemTypes::ForItemID(ItemID); }
    System::String* get_Name() override { return System::String::Empty(); }
    System::String* get_Desc() override { return System::String::Empty(); }
};
}  // namespace HandbookTests
KELTO_DEFINE_NAMED(HandbookTests::Row, "Tests", "HandbookRow")

using namespace vask::zuv::handbook;
using vask::zuv::basal::domain::ItemModelOwner;
template <class T>
using List = System::Collections::Generic::List<T>;

namespace
{
// The first two ids are goods and kGeneral is a general. kUnknown looks like the goods ids but
// gets no row in the registry, which is what keeps it out of the equipment count.
constexpr int32_t kHelm = 1037000054;
constexpr int32_t kSword = 1037000060;
constexpr int32_t kGeneral = 1013000002;
constexpr int32_t kUnknown = 1037009999;

dto::HandBookCollectDTO* Entry(int32_t type, std::initializer_list<int32_t> ids)
{
    auto* entry = Kelto::New<dto::HandBookCollectDTO>();
    entry->set_collectTypeID(type);
    auto* list = Kelto::New<List<int32_t>>();
    for (int32_t id : ids)
        list->Add(id);
    entry->set_itemIDList(list);
    return entry;
}

// Without a list the handbook's collectList stays unset, which is not the same as an empty list. A
// result of 100 makes the reply a success; the test uses 200 for a failure.
vask::zuv::basal::ZuvResponse* Reply(std::initializer_list<dto::HandBookCollectDTO*> entries, bool withList = true,
                                     int32_t result = 100)
{
    auto* handbook = Kelto::New<dto::HandBookDTO>();
    if (withList)
    {
        auto* list = Kelto::New<List<dto::HandBookCollectDTO*>>();
        for (dto::HandBookCollectDTO* e : entries)
            list->Add(e);
        handbook->set_collectList(list);
    }
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    // The test hands the reply straight to the handler, so this id plays no part in choosing who
    // receives it.
    response->handlerID = 106901;
    response->result = result;
    response->body = handbook;
    return response;
}
}  // namespace

TEST(HandbookTest, RepliesAddToOneSetThatCountsCollectedEquipmentOnly)
{
    vask::zuv::testing::FeatureTestContext ctx;
    auto* items = ctx.host.Register(Kelto::New<ItemModelOwner>());
    for (int32_t id : {kHelm, kSword, kGeneral})
    {
        auto* row = Kelto::New<HandbookTests::Row>();
        row->ItemID = id;
        items->AddModel(row);
    }
    HandBookOwner* owner = ctx.host.Register(Kelto::New<HandBookOwner>());
    Kelto::Handle<HandbookSOHandler> replies(Kelto::New<HandbookSOHandler>());
    int changes = 0;
    // The handler holds references to locals of this test and checks on each call that the owner
    // is the sender.
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Add(HandbookEvents::E::Handler::FromLambda([&](auto* info) {
        EXPECT_EQ(info->Sender, owner);
        ++changes;
    }));
    // The first reply brings the helm, the unknown id and the general. The second repeats the helm
    // and adds only the sword, which makes 4 ids, of which the helm and the sword count as
    // equipment.
    replies->HandBookHandler(Reply({Entry(1, {kHelm, kUnknown}), Entry(2, {kGeneral})}));
    replies->HandBookHandler(Reply({Entry(1, {kHelm, kSword})}));
    EXPECT_EQ(owner->hadGetedList->get_Count(), 4);  // the helm once
    EXPECT_TRUE(owner->CheckHadGeted(kGeneral));
    EXPECT_EQ(owner->HadGetedEquipNum(), 2);  // not the general, not the id without a row
    // A reply without an entry list adds nothing but still raises the event, the third time.
    replies->HandBookHandler(Reply({}, false));
    EXPECT_EQ(changes, 3);
    // The id is new, so applying this failed reply would show as a fifth id and a fourth event.
    replies->HandBookHandler(Reply({Entry(1, {1037000070})}, true, 200));
    EXPECT_EQ(owner->hadGetedList->get_Count(), 4);
    EXPECT_EQ(changes, 3);
    // The events object is static and outlives the test, while its handler refers to locals that
    // are about to go.
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->RemoveAll();
}
