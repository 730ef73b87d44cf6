// The campaign's configuration registers its seven views in their order,
// one a frame, with their types and the campaign view's two attributes.
#include <gtest/gtest.h>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"

// Drives RegisterViews by hand, one MoveNext for each expected view, and looks after each step
// both for the view that is due and for the one that must still be absent.
TEST(CampaignConfig, RegistersItsSevenViewsInOrderOneAFrame)
{
    using vask::zuv::basal::ViewKeys;
    using vask::zuv::basal::ViewType;
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::basal::ViewManager* views = ctx.views.Get();
    // The handle keeps the enumerator referenced between the MoveNext calls, as no fiber runs it
    // here.
    Kelto::Handle<System::Collections::IEnumerator> steps(
        static_cast<System::Collections::IEnumerator*>(vask::zuv::campaign::CampaignConfig::RegisterViews(views)));
    // Row i belongs to the MoveNext call number i + 1, so the order of the rows is part of the
    // test.
    const struct
    {
        const char* key;
        ViewType type;
    } order[] = {
        {ViewKeys::CAMPAIGN_VIEW, ViewType::PANEL},
        {ViewKeys::CHALLENGE_VIEW, ViewType::PANEL},
        {ViewKeys::CAMPAIGN_RANKING_VIEW, ViewType::BOX},
        {ViewKeys::CAMPAIGN_BOX_VIEW, ViewType::BOX},
        {ViewKeys::CAMPAIGN_MOP_UP_VIEW, ViewType::BOX},
        {ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW, ViewType::BOX},
        {ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW, ViewType::BOX},
    };
    const int count = static_cast<int>(sizeof order / sizeof order[0]);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(steps->MoveNext()) << order[i].key;
        // Asserted, not just expected, because the next line dereferences the view.
        ASSERT_TRUE(views->HasView(Kelto::Str(order[i].key))) << order[i].key;
        EXPECT_EQ(views->GetView(Kelto::Str(order[i].key))->get_Type(), order[i].type) << order[i].key;
        // The last row, i = 6 of 7, has no successor to look for.
        if (i + 1 < count)
        {
            EXPECT_FALSE(views->HasView(Kelto::Str(order[i + 1].key))) << order[i + 1].key << " waits a frame";
        }
    }
    EXPECT_FALSE(steps->MoveNext());
}
