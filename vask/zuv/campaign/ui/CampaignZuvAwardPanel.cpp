/*
 * Lists awards as rows of a scrolling grid and asks for the box to be closed on a click. Setting a
 * list or an award stores the pointer and raises isChanged; the drawing is left to the next
 * Update, so several sets before it cost one redraw. The panel's Update brings the rows to the
 * right number, lays them out and hands them their awards, and the rows then write their labels in
 * their own Update. A click on the close parts sends a close request through the main events; the
 * panel does not hide itself.
 */
#include "vask/zuv/campaign/ui/CampaignZuvAwardPanel.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace vask::zuv::campaign
{
namespace
{
using parts::PartOf;
using parts::Write;
using parts::Reposition;
using parts::Format;
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using Effect = vask::widgets::UILabel::Effect;

}  // namespace

void CampaignZuvAwardPanelController::Start()
{
    uiGrid = PartOf<vask::widgets::UIGrid>(grid);
    uiSV = PartOf<vask::widgets::UIScrollView>(scrollView);
}

void CampaignZuvAwardPanelController::OnEnable()
{
    SetOnClick(closeBtn, Click::Bind<&CampaignZuvAwardPanelController::OnClickCloseBtnHandler>(this));
    SetOnClick(clickContainer, Click::Bind<&CampaignZuvAwardPanelController::OnClickCloseBtnHandler>(this));
}

void CampaignZuvAwardPanelController::OnDisable()
{
    // itemList exists from Ctor on, so this also works before the first Update. The rows are
    // hidden and kept for reuse; since OnEnable does not raise isChanged, they come back with the
    // next set_AwardList.
    for (int32_t i = 0; i < itemList->get_Count(); ++i)
        SetShown(itemList->get_Item(i), false);
}

void CampaignZuvAwardPanelController::set_AwardList(Awards* list)
{
    awardList = list;
    isChanged = true;
}

void CampaignZuvAwardPanelController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // A null list counts as empty: count is 0 and the loop below never reads awardList.
    const int32_t count = awardList != nullptr ? awardList->get_Count() : 0;
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, count, itemList, grid, false);
    if (uiGrid == nullptr)
        uiGrid = PartOf<vask::widgets::UIGrid>(grid);
    if (uiGrid != nullptr)
        uiGrid->Reposition();
    // The loop stops at count, not at the length of itemList, which keeps surplus rows: after
    // three awards, a list of one leaves itemList at 3 with two rows hidden.
    for (int32_t i = 0; i < count; ++i)
        if (auto* entry = itemList->get_Item(i)->GetComponent<CampaignZuvAwardItemController>())
            entry->set_Award(awardList->get_Item(i));
    if (uiSV == nullptr)
        uiSV = PartOf<vask::widgets::UIScrollView>(scrollView);
    if (uiSV != nullptr)
        uiSV->ResetPosition();
}

void CampaignZuvAwardPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    MainEventsEx::GetMainEvents(nullptr)->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kPopBoxID));
}

// --- one award

void CampaignZuvAwardItemController::Start()
{
    controller = PartOf<package::PackageIconController>(goods);
}

void CampaignZuvAwardItemController::set_Award(basal::domain::Award* value)
{
    award = value;
    isChanged = true;
}

void CampaignZuvAwardItemController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // A null award leaves the last drawn content in place, and with the flag already lowered the
    // row waits for the next set_Award.
    if (award == nullptr)
        return;
    auto* row = award->GetModel<package::GoodsModel>();
    if (controller == nullptr)
        controller = PartOf<package::PackageIconController>(goods);
    if (controller != nullptr)
        controller->SetIcon(parts::IconItemID(award), 1.0f);
    if (row == nullptr)
    {
        // Not goods: the name alone, no description.
        Write(nameLabel, award->GetModel() != nullptr ? award->get_Name() : nullptr, ZuvColor::WHITE);
        // The description is written here too, since a reused row may still carry the text of
        // earlier goods.
        Write(descLable, nullptr, ZuvColor::GOLD);
    }
    else
    {
        Write(nameLabel, award->get_Name(), basal::domain::Qualitys::GetZuvColor(row->GetQuality()));
        Write(descLable, row->GetGoodsType() == package::GoodsType::SOUL_STONE ? row->get_Desc() : row->UsedDesc.Get(),
              ZuvColor::GOLD);
    }
    Write(numLabel, Kelto::Str(std::string(L::kCountPrefix) + std::to_string(award->get_Num())), ZuvColor::WHITE);
    SetOnClick(goods, Click::Bind<&CampaignZuvAwardItemController::OnClickGoodsHandler>(this));
}

void CampaignZuvAwardItemController::OnClickGoodsHandler(GameObject* obj)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    parts::ShowIconTip(obj);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignZuvAwardPanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignZuvAwardItemController)
