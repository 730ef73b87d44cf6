/*
 * Fills the star ranking view, its rows and the special-shop tip from module data. A change event
 * from the ranking module drives the panel: while enabled it listens, then fetches the sorted
 * entries, reuses or creates row objects and gives each its entry. Rows and the shop tip do not
 * draw in their setters; these store the value and set isChanged, and the next Update draws once.
 * The own rank comes from the ranking data, while the star total comes from the campaign owner. A
 * tap on the shop tip closes it and then leads either to the shop or to a level message.
 */
#include "vask/zuv/campaign/ui/CampaignRankingPanel.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/CampaignEnums.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/ranking/Ranking.h"
#include "vask/zuv/shop/ShopTypes.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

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
using ranking::RankingFieldType;
using ranking::RankingItem;
using ranking::ZuvRankType;
using Click = common::ClickHandler;
using common::PlaySound;
using common::SetOnClick;
using Effect = vask::widgets::UILabel::Effect;

bool Has(RankingItem* item, RankingFieldType type)
{
    return item->fieldMap->ContainsKey(type);
}

// A field's number as the server sent it, bounded to 32 bits; 0 without it
// or for a text that is no number.
int32_t NumberOf(RankingItem* item, RankingFieldType type)
{
    if (!Has(item, type))
        return 0;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. strtoll
    // itself stops at the 64-bit limits, so a far longer number still reaches the bounds below and
    // ends at 2147483647 or -2147483648.
    const std::string text = item->GetFieldStr(type)->ToUTF8();
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Keeps the panel from reacting to the ranking module's other rankings, which arrive through the
// same event.
bool IsCampaignStarRank(ZuvRankType type)
{
    return type == ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK || type == ZuvRankType::CAMPAIGN_STAR_ELITE_RANK;
}

// Every type other than MYSTICAL gives the black market's view, so callers must rule out other
// shop types first, as OnClickBgHandler does.
const char* ShopView(shop::ShopType type)
{
    return type == shop::ShopType::MYSTICAL ? basal::ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW
                                            : basal::ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW;
}
}  // namespace

// Any type other than NORMAL maps to the elite rank.
ZuvRankType CampaignRankingPanelController::RankTypeOf(campaign::CampaignType type)
{
    return type == CampaignType::NORMAL ? ZuvRankType::CAMPAIGN_STAR_NORMAL_RANK : ZuvRankType::CAMPAIGN_STAR_ELITE_RANK;
}

void CampaignRankingPanelController::Start()
{
    itemGrid = PartOf<vask::widgets::UIGrid>(grid);
}

// Each call binds a new handler object, so removal depends on handlers with the same target and
// method counting as equal. Both directions must therefore bind the same method on this same
// object.
void CampaignRankingPanelController::Listen(bool on)
{
    auto* changed =
        ranking::RankingEvents::E::Handler::Bind<&CampaignRankingPanelController::OnRankingChangeHandler>(this);
    ranking::RankingEvents::E* event = ranking::RankingEventsEx::GetOnRankingChange(nullptr);
    if (on)
        event->Add(changed);
    else
        event->Remove(changed);
}

// Registration is paired with OnDisable, so a hidden panel does not react to ranking changes. The
// scroll bar goes back to 0 each time the panel is shown.
void CampaignRankingPanelController::OnEnable()
{
    if (auto* bar = PartOf<vask::widgets::UIProgressBar>(scorllBar))
        bar->set_value(0.0f);
    SetOnClick(closeBtn, Click::Bind<&CampaignRankingPanelController::ClickCloseBtnHandler>(this));
    Listen(true);
}

void CampaignRankingPanelController::OnDisable()
{
    Listen(false);
}

void CampaignRankingPanelController::ClickCloseBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CAMPAIGN_RANKING_VIEW));
}

// Fetches the entries for the panel's own CampaignType, ordered by their Rank field compared as a
// 32-bit number.
CampaignRankingPanelController::Items* CampaignRankingPanelController::get_RankingItemList()
{
    auto* owner = Kelto::NotNull(DomainUtil::GD<ranking::RankingOwner>());
    return owner->GetRankingItemList(RankTypeOf(CampaignType),
                                     Kelto::New<ranking::RankingItemComparer<int32_t>>(RankingFieldType::Rank, true));
}

void CampaignRankingPanelController::OnRankingChangeHandler(ChangeInfo* info)
{
    ranking::RankingEventArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || !IsCampaignStarRank(args->RankingType))
        return;
    Items* list = get_RankingItemList();
    const int32_t count = list->get_Count();
    // The earlier row list goes in and the returned one replaces it, so rows are carried over
    // between events instead of being built from nothing each time.
    itemList = ZuvLudraUtil::GetShowGameObjectList(item, count, itemList, grid, false);
    // The event can arrive before Start has run, because listening begins in OnEnable. The grid is
    // then looked up here.
    if (itemGrid == nullptr)
        itemGrid = PartOf<vask::widgets::UIGrid>(grid);
    if (itemGrid != nullptr)
        itemGrid->Reposition();
    // Runs over the number of entries, not over the size of itemList. The setter only marks the
    // row; the row draws itself in its next Update.
    for (int32_t i = 0; i < count; ++i)
        if (auto* row = itemList->get_Item(i)->GetComponent<CampaignRankingItemController>())
            row->set_RankingItem(list->get_Item(i));
    // A missing own entry and an entry without a Rank field both show the fixed "no rank" text.
    // Without the Has check the second case would show 0, which is what NumberOf returns for an
    // absent field.
    RankingItem* own = Kelto::NotNull(DomainUtil::GD<ranking::RankingOwner>())->GetRanking(args->RankingType)->get_OwnRank();
    Write(rankingNum,
          own != nullptr && Has(own, RankingFieldType::Rank) ? Kelto::Str(std::to_string(NumberOf(own, RankingFieldType::Rank)))
                                                              : Kelto::Str(L::kCampaignNoRankText),
          ZuvColor::YELLOW);
    ShowOwnStarNum();
}

void CampaignRankingPanelController::ShowOwnStarNum()
{
    Write(starNum, Kelto::Str(std::to_string(Kelto::NotNull(DomainUtil::GD<CampaignOwner>())->GetCurPassTotalStarNum(CampaignType))),
          ZuvColor::YELLOW);
}

// --- one row

void CampaignRankingItemController::Start()
{
    Write(levelDesc, Kelto::Str(L::kCampaignRankLevelCaption), ZuvColor::YELLOW);
    playerHeadController = PartOf<player::PlayerHeadController>(head);
}

// Setting several entries before the next Update draws only the last one.
void CampaignRankingItemController::set_RankingItem(RankingItem* value)
{
    rankingItem = value;
    isChanged = true;
}

void CampaignRankingItemController::Update()
{
    if (!isChanged)
        return;
    // Cleared before the null check, so a null entry uses up the change and the row keeps what it
    // showed before.
    isChanged = false;
    RankingItem* entry = rankingItem;
    if (entry == nullptr)
        return;
    // Another player's name: its markup shows as text.
    System::String* name = Has(entry, RankingFieldType::PlayerName) ? entry->GetFieldStr(RankingFieldType::PlayerName)
                                                                     : static_cast<System::String*>(Kelto::Str(""));
    Write(nameLabel, vask::widgets::WexoText::EscapeSymbols(name), ZuvColor::WHITE);
    Write(level, Kelto::Str(std::to_string(NumberOf(entry, RankingFieldType::PlayerLevel))), ZuvColor::WHITE);
    Write(starNum, Kelto::Str(std::to_string(NumberOf(entry, RankingFieldType::MarkStar))), ZuvColor::YELLOW);
    // -1 stands for "no head chosen", whether the field is absent or holds -1 itself. The row then
    // falls back to the first system head for the player's gender, or to head 0 when there is no
    // head owner.
    int32_t headID = Has(entry, RankingFieldType::PlayerHead) ? NumberOf(entry, RankingFieldType::PlayerHead) : -1;
    if (headID == -1)
    {
        auto* heads = DomainUtil::GD<player::RoleHeadOwner>();
        const auto gender = static_cast<basal::domain::Gender>(NumberOf(entry, RankingFieldType::PlayerGender));
        headID = heads != nullptr ? heads->GetFirstSysHeadByGender(gender) : 0;
    }
    if (playerHeadController == nullptr)
        playerHeadController = PartOf<player::PlayerHeadController>(head);
    if (playerHeadController != nullptr)
        playerHeadController->SetIcon(headID, true);
    const int32_t rank = NumberOf(entry, RankingFieldType::Rank);
    const std::string digits = std::to_string(rank);
    // A medal for the first three, a sprite per digit below them.
    const bool medal = rank < 4;
    // Rank 3 needs one object, a medal whose sprite name is the prefix plus "3". Rank 27 needs
    // two, named "2" and "7". The count here and the loop bound below must agree, or the loop
    // would index past the objects prepared for it.
    itemList = ZuvLudraUtil::GetShowGameObjectList(number, medal ? 1 : static_cast<int32_t>(digits.size()), itemList, grid, false);
    if (auto* layout = PartOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    for (int32_t i = 0, n = medal ? 1 : static_cast<int32_t>(digits.size()); i < n; ++i)
        if (auto* sprite = itemList->get_Item(i)->GetComponent<vask::widgets::UISprite>())
            sprite->set_spriteName(Kelto::Str(medal ? std::string(L::kCampaignRankMedalPrefix) + digits
                                                    : std::string(1, digits[static_cast<size_t>(i)])));
}

// --- the shop tip

void CampaignShopTipController::Start()
{
    SetOnClick(clickContainer, Click::Bind<&CampaignShopTipController::OnClickBgHandler>(this));
}

void CampaignShopTipController::set_ShopType(shop::ShopType value)
{
    shopType = value;
    isChanged = true;
}

void CampaignShopTipController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // Other shop types leave the text null, and the label then keeps its present content.
    const char* text = shopType == shop::ShopType::BLACK      ? L::kCampaignBlackMarketTipText
                       : shopType == shop::ShopType::MYSTICAL ? L::kCampaignMysticalTipText
                                                              : nullptr;
    if (text != nullptr && name != nullptr)
        ZuvLudraUtil::SetLabelText(name, Kelto::Str(text), basal::domain::ZuvColors::GetColor(ZuvColor::YELLOW), Effect::Outline8,
                                   basal::domain::ZuvColors::GetColor(ZuvColor::BLACK), 2.0f, 2.0f);
}

// The order matters: the type is checked before anything is closed, because ShopView would take an
// unknown type for the black market. The sound plays on every tap, even when nothing else follows.
void CampaignShopTipController::OnClickBgHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_OPENUI());
    if (shopType != shop::ShopType::MYSTICAL && shopType != shop::ShopType::BLACK)
        return;
    // Closed before the level check, so the tip also disappears when the player's level is too low
    // and only the message is shown.
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(ShopView(shopType)));
    basal::Properties* values = Zuv::GetPValue();
    const char* key = shopType == shop::ShopType::MYSTICAL ? L::kCampaignMysticalShopLevelKey : L::kCampaignBlackMarketLevelKey;
    // Without properties, or without the key, the required level is 0 and the check below lets the
    // player through.
    const int32_t required = values != nullptr ? values->GetInt(Kelto::Str(key), 0) : 0;
    // Reaching the level exactly is enough: with 30 required, level 29 gets the message and level
    // 30 opens the shop.
    if (basal::domain::DomainHost::GetPlayerLevel() < required)
        return ShowTip(required);
    // The shop type travels boxed as the view's argument, so the one shop view can tell which shop
    // to show.
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::SHOP_VIEW), Kelto::Box(shopType));
}

void CampaignShopTipController::ShowTip(int32_t required)
{
    // The required level is the single format argument, so the tip text can refer to {0} and to no
    // higher index.
    System::Object* args[1] = {Kelto::Box(required)};
    MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(
        this, TipBoxArgs::Create(Kelto::FormatComposite(Kelto::Str(L::kShopLevelTip), args, 1), 1.5f));
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignRankingPanelController)
KELTO_DEFINE(vask::zuv::campaign::CampaignRankingItemController)
KELTO_DEFINE(vask::zuv::campaign::CampaignShopTipController)
