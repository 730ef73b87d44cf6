/*
 * Fills the star box screen of a chapter and carries a box's claim through. Setting the chapter on
 * the panel counts its stars, gets one item object per box and gives each its index, star numbers
 * and box, from which the item draws digits, marks and awards. A claim click settles the campaign
 * type from the chapter and sends the request. Only a successful reply shows the awards, switches
 * the marks and sets the claimed flag in the owner's chapter, and the red dot is then worked out
 * from that owner.
 */
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignBoxRedDot.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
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
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using common::SetSprite;
using Effect = vask::widgets::UILabel::Effect;
}  // namespace

void CampaignBoxPanelController::Start()
{
    SetOnClick(closeBtn, Click::Bind<&CampaignBoxPanelController::OnClickCloseBtnHandler>(this));
}

// With null only the field changes; nothing is drawn. Any other chapter redraws the label and all
// boxes.
void CampaignBoxPanelController::set_CampaignChapter(CampaignChapter* chapter)
{
    campaignChapter = chapter;
    if (chapter == nullptr)
        return;
    // The stars are counted once, so the label and each box's due test use the same number. With
    // 12 stars and a total of 15 the label reads 12, the separator, 15.
    const int32_t total = chapter->GetTotalStarNum();
    const int32_t stars = chapter->GetCurStarNum();
    if (starNumLabel != nullptr)
        ZuvLudraUtil::SetLabelText(starNumLabel,
                                   Kelto::Str(std::to_string(stars) + L::kBoxCountSeparator + std::to_string(total)),
                                   ZuvColor::YELLOW, Effect::Shadow);
    CampaignChapter::Boxes* boxes = chapter->GetCampaignBoxInfoList();
    CampaignChapter::Numbers* thresholds = chapter->GetCurBoxStarNumList();
    const int32_t count = boxes->get_Count();
    // The list of the last fill goes in and the returned one replaces it. The loop below relies on
    // it holding at least count objects.
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, count, itemList, itemGrid, false);
    Reposition(itemGrid);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* box = Kelto::NotNull(itemList->get_Item(i)->GetComponent<CampaignBoxItemController>());
        // The index and both star numbers must be set before the box, because the box's setter
        // draws at once and reads all three.
        box->Index = i;
        box->CurStarNum = stars;
        // Thresholds come from a list of their own, which may be null or shorter than the boxes. A
        // box without an entry gets 0, which a count of 0 stars already meets.
        box->CurBoxStarNum = thresholds != nullptr && i < thresholds->get_Count() ? thresholds->get_Item(i) : 0;
        box->set_CampaignChapterBoxInfo(boxes->get_Item(i));
        // Drawing doesn't read the chapter, so it may follow the box; the claim handler and its
        // callback need it.
        box->CampaignChapter = chapter;
    }
}

void CampaignBoxPanelController::OnClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CAMPAIGN_BOX_VIEW));
}

// --- one box

CampaignOwner* CampaignBoxItemController::GetOwner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

void CampaignBoxItemController::Start()
{
    SetOnClick(gainBtn, Click::Bind<&CampaignBoxItemController::OnClickGainBtnHandler>(this));
}

// One of the three marks is shown at a time. With 12 stars, a box at 10 shows the claim button or
// the claimed mark, and a box at 15 shows the not-reached mark even if its flag says claimed. A
// null box counts as unclaimed.
void CampaignBoxItemController::ShowMarks()
{
    const bool gained = campaignChapterBoxInfo != nullptr && campaignChapterBoxInfo->Gained;
    SetShown(gain, gained && IsMatch());
    SetShown(gainBtn, !gained && IsMatch());
    SetShown(unGain, !IsMatch());
}

void CampaignBoxItemController::set_CampaignChapterBoxInfo(CampaignChapterBoxInfo* box)
{
    campaignChapterBoxInfo = box;
    // The threshold is drawn digit by digit: 15 becomes "15", so two images, while 5 needs one.
    const std::string digits = std::to_string(CurBoxStarNum);
    numItemList = ZuvLudraUtil::GetShowGameObjectList(numImg, static_cast<int32_t>(digits.size()), numItemList, numGrid, false);
    Reposition(numGrid);
    // Another index keeps the prefab's sprites.
    if (Index >= 0 && Index < 3)
    {
        // The box's sprite name plus a digit is that digit's sprite, and the name alone is the
        // box's picture. A threshold of 15 uses the name with 1 and then with 5.
        const std::string name = L::kCampaignBoxSprites[Index];
        for (int32_t i = 0; i < static_cast<int32_t>(digits.size()); ++i)
            SetSprite(numItemList->get_Item(i), name + digits[static_cast<size_t>(i)]);
        SetSprite(descImg, name);
    }
    ShowMarks();
    // A null box or a null award list gives a count of 0, so no icon is filled.
    CampaignChapterBoxInfo::Awards* awards = box != nullptr ? box->AwardList.Get() : nullptr;
    const int32_t count = awards != nullptr ? awards->get_Count() : 0;
    itemList = ZuvLudraUtil::GetShowGameObjectList(awardItem, count, itemList, awardGrid, false);
    for (int32_t i = 0; i < count; ++i)
    {
        GameObject* icon = itemList->get_Item(i);
        if (auto* shown = icon->GetComponent<package::PackageIconController>())
        {
            shown->SetIcon(parts::IconItemID(awards->get_Item(i)), 1.0f);
            shown->SetNum(Kelto::Str(std::to_string(awards->get_Item(i)->get_Num())), ZuvColor::WHITE);
        }
        SetOnClick(icon, Click::Bind<&CampaignBoxItemController::OnClickItemHandler>(this));
    }
    Reposition(awardGrid);
}

void CampaignBoxItemController::OnClickGainBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RECEIVE());
    campaign::CampaignChapter* chapter = Kelto::NotNull(CampaignChapter.Get());
    // The type is kept in the field because the callback uses it again to find the chapter. A
    // chapter that is neither normal nor elite leaves the earlier value.
    if (chapter->IsNormal())
        CampaignType = CampaignType::NORMAL;
    else if (chapter->IsElite())
        CampaignType = CampaignType::ELITE;
    Kelto::NotNull(Zuv::GetService<server::CampaignService>())
        ->GainAwardBox(static_cast<int32_t>(CampaignType), chapter->ChapterNum,
                       Kelto::NotNull(campaignChapterBoxInfo.Get())->BoxActionID,
                       basal::ZuvRequest::ResponseCallback::Bind<&CampaignBoxItemController::GainAwardBoxCallback>(this));
}

// A missing or failed reply changes nothing, so the button stays and the player can try again.
void CampaignBoxItemController::GainAwardBoxCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    CampaignChapterBoxInfo* box = Kelto::NotNull(campaignChapterBoxInfo.Get());
    // The pop-up shows the awards already held by the box, not anything read from the reply.
    mission::MissionUtil::ShowGoodsReward(Kelto::New<basal::domain::AwardPack>(box->AwardList.Get()));
    // The marks are switched directly, since ShowMarks goes by the box's claimed flag, which isn't
    // set yet.
    SetShown(gainBtn, false);
    SetShown(gain, true);
    campaign::CampaignChapter* chapter = Kelto::NotNull(CampaignChapter.Get());
    CampaignOwner* owner = GetOwner();
    // The chapter is looked up in the owner again, because the flag has to be set on the stored
    // box and not just on the one shown. If the owner has no such chapter, or the index is outside
    // its boxes, no flag is set.
    if (owner->HasChapter(CampaignType, chapter->ChapterNum))
    {
        CampaignChapter::Boxes* stored = owner->GetCampaignChapter(CampaignType, chapter->ChapterNum)->GetCampaignBoxInfoList();
        if (Index >= 0 && Index < stored->get_Count())
            stored->get_Item(Index)->Gained = true;
    }
    // This comes after the flag is set, so the box just claimed no longer counts as due.
    CampaignBoxRedDot::Store(this, owner->HasCurrCampaignBoxAwardGained());
}

void CampaignBoxItemController::OnClickItemHandler(GameObject* obj)
{
    parts::ShowIconTip(obj);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignBoxPanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignBoxItemController)
