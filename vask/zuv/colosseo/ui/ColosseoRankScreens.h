// The arena's ranking screens. The rank view (COLOSSEO_RANK_VIEW): a fight
// tab with a page of the arena ranking, asked for once a showing, and a
// lucky tab with the last and the current lucky players, asked for on every
// choice of the tab. The ranked player's card (COLOSSEO_RANK_PLAYER_VIEW):
// level, name, rank, guild, power, portrait and defence team, and a private
// chat. Rows and lists redraw in the frame after their data changed.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/ranking/Ranking.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::colosseo
{
class ColosseoPlayer;
class ColosseoRankPlayer;

using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

class ColosseoRankPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The selected tab's data asked for (the fight ranking once a showing)
    // and its caption drawn WHITE, the other's PALE_WHITE.
    KELTO_METHOD_DECL(void, GetRankInfo, ());
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, TabHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, fightRankBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, luckyRankBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(LudraEngine::GameObject*, fightRankScrollBar);
    // Each tab's content, shown while its tab is selected (the bundle
    // format has no list of objects for a toggle to switch).
    KELTO_MEMBER(LudraEngine::GameObject*, fightRankPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, luckyRankPanel);
    KELTO_MEMBER(int32_t, pageNum);
    KELTO_MEMBER(int32_t, pageSize);
    KELTO_MEMBER(bool, lockFightRank);
};

class ColosseoFightRankController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using RankingInfo = ranking::RankingEvents::E::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, RankingChangeHandler, (RankingInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, ins);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, IsChange);
};

class ColosseoFightRankPlayerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ranking::RankingItem*, get_RankingItem, ()) { return rankingItem; }
    KELTO_METHOD_DECL(void, set_RankingItem, (ranking::RankingItem * value))
    {
        rankingItem = value;
        IsChange = true;
    }
    // Asks for the ranked player's team, which opens the card.
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, rankGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, rankItem);
    KELTO_MEMBER(Objects*, rankItemList);
    KELTO_MEMBER(LudraEngine::GameObject*, highRank);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, power);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    // Ranks up to this one have a sprite of their own; later ones are digits.
    KELTO_MEMBER(int32_t, highRankNum);
    KELTO_MEMBER(ranking::RankingItem*, rankingItem);
    KELTO_MEMBER(bool, IsChange);
};

class ColosseoLuckyRankController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = ColosseoEventsEx::E::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, RankPanelChangeHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, lastGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, nowGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, lastItem);
    KELTO_MEMBER(LudraEngine::GameObject*, nowItem);
    KELTO_MEMBER(Objects*, lastLuckyItemList);
    KELTO_MEMBER(Objects*, nowLuckyItemList);
    KELTO_MEMBER(bool, IsChange);
};

class ColosseoLuckyRankPlayerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ColosseoRankPlayer*, get_Player, ()) { return player; }
    KELTO_METHOD_DECL(void, set_Player, (ColosseoRankPlayer * value))
    {
        player = value;
        IsChange = true;
    }

    KELTO_MEMBER(LudraEngine::GameObject*, rank);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, diamond);
    KELTO_MEMBER(ColosseoRankPlayer*, player);
    KELTO_MEMBER(bool, IsChange);
};

class ColosseoRankPlayerInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Awake, ());
    // The card of the player: captions in YELLOW, values in WHITE markup,
    // one slot a member of the defence team (the totem too) in list order.
    KELTO_METHOD_DECL(void, UpdateData, (ColosseoPlayer * player));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    // Closes the card, then the menu's private chat with the player's name.
    KELTO_METHOD_DECL(void, ChatHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, level);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(LudraEngine::GameObject*, rank);
    KELTO_MEMBER(LudraEngine::GameObject*, power);
    KELTO_MEMBER(LudraEngine::GameObject*, unionName);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(LudraEngine::GameObject*, chatBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, formationItem);
    KELTO_MEMBER(Objects*, formationItemList);
    KELTO_MEMBER(ColosseoPlayer*, colosseoPlayer);
};
}  // namespace vask::zuv::colosseo
