/*
 * Checks the event set, its argument classes and the confirm box manager through their public
 * calls. The first test covers the identity of the set and the names of its events, the second the
 * path from Create through Trigger to a listener, and the third what the manager remembers between
 * requests. The set and the manager are single instances that outlive a test, so a test that
 * installs a listener or an opener takes it off again before it ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/util/Enums.h"

using namespace vask::zuv;
using vask::zuv::basal::domain::ResourcesType;

namespace
{
class MainEventsTest : public ::testing::Test
{
protected:
    // The runtime is initialized before each test body, since the bodies make script strings and
    // objects at once.
    void SetUp() override { Kelto::Initialize(); }
};
}  // namespace

// Covers both a null context and a non-null one, which must give the same pointer.
TEST_F(MainEventsTest, OneSetWhateverTheContextWithTwentyNamedEvents)
{
    MainEvents* events = MainEventsEx::GetMainEvents(nullptr);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(MainEventsEx::GetMainEvents(Kelto::Str("any container")), events);
    // Listed in the order of the Ctor, and the check by index below depends on that order: an
    // event inserted before onResourceBuy moves it away from index 10.
    const std::vector<std::string> names = {
        events->OnEndDrag->get_Type()->ToUTF8(),
        events->onRequestTipBoxOpen->get_Type()->ToUTF8(),
        events->onRequestMessageBoxOpen->get_Type()->ToUTF8(),
        events->onRequestConfirmBoxOpen->get_Type()->ToUTF8(),
        events->onRequestConfirmBoxClose->get_Type()->ToUTF8(),
        events->onRequestPopBoxOpen->get_Type()->ToUTF8(),
        events->onRequestPopBoxClose->get_Type()->ToUTF8(),
        events->onGameInitCompleted->get_Type()->ToUTF8(),
        events->onWillEnterManor->get_Type()->ToUTF8(),
        events->onResourceChanged->get_Type()->ToUTF8(),
        events->onResourceBuy->get_Type()->ToUTF8(),
        events->onDTOReceive->get_Type()->ToUTF8(),
        events->onGameInitDataLoaded->get_Type()->ToUTF8(),
        events->onGuideOperate->get_Type()->ToUTF8(),
        events->onSystemErrorCode->get_Type()->ToUTF8(),
        events->onRequestReconnect->get_Type()->ToUTF8(),
        events->onRequestBack->get_Type()->ToUTF8(),
        events->onRequestEnterGame->get_Type()->ToUTF8(),
        events->onClickLoginStateMark->get_Type()->ToUTF8(),
        events->onLoginSuccessd->get_Type()->ToUTF8(),
    };
    // A set drops duplicates, so a size of 20 shows that no two events share a name, as would
    // happen if a Ctor line were copied without changing its text.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 20u);
    EXPECT_EQ(names[10], "MainEvents.onResourceBuy");
    // Firing an event nobody listens to does nothing.
    events->onLoginSuccessd->Trigger(nullptr, nullptr);
    events->onResourceBuy->Trigger(events, ResourceBuyArgs::Create(ResourcesType::COIN, 2));
}

TEST_F(MainEventsTest, ListenersHearTheArgumentsTheirEventsCarry)
{
    MainEvents* events = MainEventsEx::GetMainEvents(nullptr);
    std::vector<std::string> heard;
    // The lambda captures the local list by reference, so it must not stay attached after this
    // test returns.
    events->onResourceBuy->Add(
        MainEvents::E<ResourceBuyArgs*>::Handler::FromLambda([&](MainEvents::E<ResourceBuyArgs*>::Info* info) {
            heard.push_back(vask::zuv::util::Enums::GetName(info->Args->get_ResType())->ToUTF8() + " x" +
                            std::to_string(info->Args->get_Rate()));
        }));
    events->onSystemErrorCode->Add(
        MainEvents::E<SystemErrorCodeArgs*>::Handler::FromLambda([&](MainEvents::E<SystemErrorCodeArgs*>::Info* info) {
            // Reads the arguments through the typed GetArgs, where the listener above uses the
            // Args member directly.
            heard.push_back("code " + std::to_string(info->GetArgs<SystemErrorCodeArgs>()->Code));
        }));
    // ENERGY with a rate of 3 is heard as "ENERGY x3"; the null sender does not matter, as neither
    // listener reads it.
    events->onResourceBuy->Trigger(nullptr, ResourceBuyArgs::Create(ResourcesType::ENERGY, 3));
    events->onSystemErrorCode->Trigger(nullptr, SystemErrorCodeArgs::Create(1201));
    // Compares the whole list, so it also proves the order, and that each listener heard its own
    // event once.
    EXPECT_EQ(heard, (std::vector<std::string>{"ENERGY x3", "code 1201"}));
    // Clears every listener of the two events, not only those added here; otherwise a later
    // Trigger would write to a list that no longer exists.
    events->onResourceBuy->RemoveAll();
    events->onSystemErrorCode->RemoveAll();

    // A message box asked for with its box alone opens animated at zero.
    auto* plain = RequestMessageBoxOpenEventArgs::Create(nullptr);
    EXPECT_TRUE(plain->get_UseAnime());
    EXPECT_EQ(plain->get_Position().x, 0.0f);
    EXPECT_EQ(plain->get_Position().z, 0.0f);
    auto* placed = RequestMessageBoxOpenEventArgs::Create(nullptr, LudraEngine::Vector3(1, 2, 3), false);
    EXPECT_FALSE(placed->get_UseAnime());
    EXPECT_EQ(placed->get_Position().y, 2.0f);

    // The time starts at 1.5 and the setter replaces it with 2, while the tip keeps its text.
    auto* tip = TipBoxArgs::Create(Kelto::Str("hello"), 1.5f);
    tip->set_Time(2.0f);
    EXPECT_EQ(tip->get_Tip()->ToUTF8(), "hello");
    EXPECT_FLOAT_EQ(tip->get_Time(), 2.0f);
    EXPECT_EQ(RequestPopBoxCloseArgs::Create(50)->get_ID(), 50);
    EXPECT_EQ(ResourceChangedArgs::Create(ResourcesType::GVG_ACTION_POINT)->GetResourcesType(),
              ResourcesType::GVG_ACTION_POINT);
    auto* guide = GuideOperateArgs::Create(basal::ZuvOperationType::BUY_COIN, nullptr);
    // Pins the number as well as the name, so inserting an operation in the middle of the
    // enumeration and shifting the later values fails here.
    EXPECT_EQ(int32_t(guide->get_Type()), 14);
    EXPECT_EQ(vask::zuv::util::Enums::GetName(basal::ZuvOperationType::UPGRADE_POWER)->ToUTF8(), "UPGRADE_POWER");
    EXPECT_EQ(int32_t(basal::ZuvOperationType::UPGRADE_POWER), 43);
}

// The manager names the latest request's arguments and the latest offer's
// resource, whatever the box host does with them.
TEST_F(MainEventsTest, TheConfirmBoxManagerKeepsTheLatestRequest)
{
    using main::ConfirmBoxManager;
    using main::ConfirmBoxType;
    int opened = 0;
    // The opener only counts calls, so the checks below depend on what the manager itself
    // recorded.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType, auto*) { ++opened; }));
    ConfirmBoxManager* boxes = ConfirmBoxManager::GetInstance();
    auto* offer = ConfirmBoxManager::Params::New(1);
    (*offer)[0] = Kelto::Box(ResourcesType::ENERGY);
    // Type and argument both match, so the boxed ENERGY is unboxed into the resource.
    boxes->OpenConfirmBox(ConfirmBoxType::BUY_RES_BOX, offer);
    EXPECT_EQ(boxes->get_ResourceType(), ResourcesType::ENERGY);
    EXPECT_EQ(boxes->get_Param(), offer);
    // Only the first of the two entries is filled; the manager stores the array without reading it
    // for this type.
    auto* question = ConfirmBoxManager::Params::New(2);
    (*question)[0] = Kelto::Str("Sure?");
    boxes->OpenConfirmBox(ConfirmBoxType::DEFAULT_BOX, question);
    EXPECT_EQ(boxes->get_Param(), question);
    // The second request replaced the arguments but left ENERGY from the first.
    EXPECT_EQ(boxes->get_ResourceType(), ResourcesType::ENERGY) << "only an offer names the resource";
    EXPECT_EQ(opened, 2);
    // Uninstalls the opener, which refers to the local counter, before that counter goes out of
    // scope.
    ConfirmBoxManager::SetOpener(nullptr);
}
