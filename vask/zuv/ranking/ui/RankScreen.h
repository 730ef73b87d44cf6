// The ranking screen, on RANK_VIEW's root: a tab per rank type of the
// prefab, a title row and a list of entries laid out by the rank type's
// columns, the player's own value and rank under the list, cells that open
// the action menu and, in the arena ranking, rows and cells that fetch the
// ranked player's team. A rank type is asked for the first time its tab
// shows during an opening; later visits draw the stored ranking. Rows,
// cells and title labels are pooled for the life of the view. Other
// players' texts are escaped, so their markup shows as text. The pools are
// made on first use, so that a copied row never shares its template's.
// Main thread.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/ranking/Ranking.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::ranking
{
class RankController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using TypeList = System::Collections::Generic::List<ZuvRankType>;
    using ChangeInfo = RankingEvents::E::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Shows the type a frame later (through the game's fibers).
    KELTO_METHOD_DECL(void, SelectType, (ZuvRankType type));
    KELTO_METHOD_DECL(int32_t, GetSelectTypeIndex, (ZuvRankType type));
    // Unlocks the tabs; after a failed reply the list draws the new tab's
    // stored ranking (empty when never fetched).
    KELTO_METHOD_DECL(void, RequestCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, ClickBgHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    // Ignored while a request of the screen waits.
    KELTO_METHOD_DECL(void, ClickBtnHandler, (LudraEngine::GameObject * obj));
    // The own value and rank lines of the type shown, whatever type changed.
    KELTO_METHOD_DECL(void, RankingChangeHandler, (ChangeInfo * info));
    Kelto::Enumerator SelectTab(ZuvRankType type);

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, rankInfo);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, rankLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, unionDesc);
    KELTO_MEMBER(TypeList*, typeList);
    KELTO_MEMBER(ObjectList*, btnList);
    KELTO_MEMBER(bool, locked);
    KELTO_MEMBER(ZuvRankType, RankType);

private:
    void Listen(bool on);
};

class RankInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using TypeList = System::Collections::Generic::List<ZuvRankType>;
    using ChangeInfo = RankingEvents::E::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(bool, HadRequestRankType, (ZuvRankType type))
    {
        return requestTypeList != nullptr && requestTypeList->Contains(type);
    }
    // RankType counts as drawn during this opening, then Draw.
    KELTO_METHOD_DECL(void, UpdateRank, (ChangeInfo * info));
    // The title and the rows of RankType, from the stored ranking.
    KELTO_METHOD_DECL(void, Draw, ());

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, rankItemIns);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(TypeList*, requestTypeList);
    KELTO_MEMBER(ZuvRankType, RankType);
};

class RankTitleController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, UpdateTitle, (ZuvRankType type));

    KELTO_MEMBER(LudraEngine::GameObject*, labelIns);
    KELTO_MEMBER(ObjectList*, labelList);
};

class RankItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateRank, (RankingItem * entry));
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, fieldIns);
    KELTO_METHOD_DECL(ranking::RankingItem*, get_RankingItem, ()) { return rankingItem; }
    KELTO_MEMBER(ObjectList*, fieldList);
    KELTO_MEMBER(ranking::RankingItem*, rankingItem);
};

class RankFieldController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Menus = System::Collections::Generic::List<MenuType>;
    using HideInfo = MenuEvents::HideEvent::Info;
    using MenuInfo = MenuEvents::ClickEvent::Info;
    // The menu's operation on the entry's value (the name's text, or the
    // guild's id as the row holds it); MenuTypes::DoOperation unless a test
    // puts its own.
    using Operation = Kelto::Delegate<void(MenuType, System::Object*)>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateField, (RankingItem * entry, RankingFieldType type));
    KELTO_METHOD_DECL(void, SetLabel, (RankingItem * entry, RankingFieldType type));
    KELTO_METHOD_DECL(void, ShowMenu, (Menus * menus));
    KELTO_METHOD_DECL(void, HideMenu, (HideInfo * info));
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickMenuHandler, (MenuInfo * info));
    KELTO_METHOD_DECL(int32_t, get_Width, ()) { return width; }
    // Also the cell's collider: (value, the widget's height, 0).
    KELTO_METHOD_DECL(void, set_Width, (int32_t value));

    KELTO_MEMBER(LudraEngine::GameObject*, spriteField);
    KELTO_MEMBER(LudraEngine::GameObject*, labelField);
    KELTO_MEMBER(LudraEngine::GameObject*, menu);
    KELTO_METHOD_DECL(ranking::RankingItem*, get_RankingItem, ()) { return rankingItem; }
    KELTO_MEMBER(ranking::RankingItem*, rankingItem);
    KELTO_MEMBER(RankingFieldType, FieldType);
    KELTO_MEMBER(int32_t, width);
    KELTO_STATIC_MEMBER(Operation*, operation);

private:
    void Listen(bool on);
    bool IsOperationField();
};
}  // namespace vask::zuv::ranking
