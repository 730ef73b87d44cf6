// The campaign's star ranking and its special-shop tip. The ranking view
// lists the ranking module's entries of the campaign type's star rank (name,
// level, head, stars and a rank badge: a medal for the first three, a digit
// sprite each below) with the player's own rank and own star total; it fills
// on the ranking module's change event, whatever campaign star rank changed.
// Other players' names are escaped, so their markup shows as text. The shop
// tip names the black market or the mystical shop; a tap closes it and opens
// that shop when the player's level reaches the shop's configured level.
// Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
}
namespace vask::zuv::ranking
{
class RankingEventArgs;
class RankingItem;
enum class ZuvRankType : int32_t;
}  // namespace vask::zuv::ranking
namespace vask::zuv::player
{
class PlayerHeadController;
}
namespace vask::zuv::shop
{
enum class ShopType : int32_t;
}

namespace vask::zuv::campaign
{
enum class CampaignType : int32_t;

class CampaignRankingPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Items = System::Collections::Generic::List<ranking::RankingItem*>;
    using ChangeInfo = vask::core::Event<ranking::RankingEventArgs*, System::Object*>::Info;

    // The star rank of a campaign type.
    static ranking::ZuvRankType RankTypeOf(CampaignType type);

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(Items*, get_RankingItemList, ());
    KELTO_METHOD_DECL(void, OnRankingChangeHandler, (ChangeInfo * info));
    // The player's own stars over the held chapters of the panel's type.
    KELTO_METHOD_DECL(void, ShowOwnStarNum, ());

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, rankingNum);
    KELTO_MEMBER(LudraEngine::GameObject*, starNum);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, scorllBar);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(vask::widgets::UIGrid*, itemGrid);
    KELTO_MEMBER(CampaignType, CampaignType);

private:
    void Listen(bool on);
};

class CampaignRankingItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ranking::RankingItem*, get_RankingItem, ()) { return rankingItem; }
    KELTO_METHOD_DECL(void, set_RankingItem, (ranking::RankingItem * value));

    KELTO_MEMBER(LudraEngine::GameObject*, levelDesc);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, level);
    KELTO_MEMBER(LudraEngine::GameObject*, starNum);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, number);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(ranking::RankingItem*, rankingItem);
    KELTO_MEMBER(player::PlayerHeadController*, playerHeadController);
};

class CampaignShopTipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(shop::ShopType, get_ShopType, ()) { return shopType; }
    KELTO_METHOD_DECL(void, set_ShopType, (shop::ShopType value));
    KELTO_METHOD_DECL(void, OnClickBgHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ShowTip, (int32_t level));

    KELTO_MEMBER(LudraEngine::GameObject*, clickContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(shop::ShopType, shopType);
    KELTO_MEMBER(bool, isChanged);
};
}  // namespace vask::zuv::campaign
