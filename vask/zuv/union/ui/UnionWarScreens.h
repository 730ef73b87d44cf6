// The guild war's view (UNION_WAR_VIEW): the action points and their
// recovery, the war's end, the two guilds with their stars, one side's
// castles on a map; a castle's panel with its guard, team and levels, where
// an opponent's level is attacked through the formation screen and an own
// destroyed one repaired; a row of lit and grey stars.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionWar.h"

namespace LudraEngine
{
// The declarations below use this class by pointer, so its name is enough here. A file that calls
// into a GameObject has to include the full definition itself.
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::union_
{
// Lit and grey stars are two parallel sets, each with a grid, an item and a list, so a change to
// one set usually needs its match in the other. The count comes in through UpdateStar: with a
// MAX_STAR of 3, a num of 5 counts as 3 and -1 as 0.
class UnionWarStarBarController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // num clamped to 0..MAX_STAR.
    KELTO_METHOD_DECL(void, UpdateStar, (int32_t num));
    KELTO_MEMBER(LudraEngine::GameObject*, lightStarGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, lightStarIns);
    KELTO_MEMBER(Objects*, lightStarList);
    KELTO_MEMBER(LudraEngine::GameObject*, greyStarGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, greyStarIns);
    KELTO_MEMBER(Objects*, greyStarList);
    // A member and not a compile-time constant, so the upper end of the clamp belongs to the bar
    // object; callers should not assume a fixed number.
    KELTO_MEMBER(int32_t, MAX_STAR);
};

// UpdateLevelInfo is the one method here that takes a level. The two click handlers receive a
// GameObject instead, so LevelInfo is the link between a click and the level it concerns.
class UnionWarCastleLevelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, UpdateLevelInfo, (UnionWarCastleLevelInfo * level));
    KELTO_METHOD_DECL(void, AttackHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, RepairHandler, (LudraEngine::GameObject * obj));
    // Takes a response and not a clicked object, so the repair is in two steps: the click in
    // RepairHandler, and what follows from the answer here.
    KELTO_METHOD_DECL(void, RepairCallback, (basal::ZuvResponse * response));
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attackBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, repairBtn);
    KELTO_MEMBER(UnionWarCastleLevelInfo*, LevelInfo);
};

// The castle on show is kept in CastleInfo, because the event and click handlers are not given
// one. Two kinds of event reach the panel, each with its own payload type: the guild's plain
// events and the system error codes.
class UnionWarCastlePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using PlainInfo = UnionEvents::E::Info;
    using ErrorInfo = MainEvents::E<SystemErrorCodeArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateCastle, (UnionWarCastleInfo * castle));
    KELTO_METHOD_DECL(void, ChangedHandler, (PlainInfo * info));
    // Its parameter type differs from ChangedHandler's, so the two cannot be registered for each
    // other's event.
    KELTO_METHOD_DECL(void, ErrorCodeHandler, (ErrorInfo * info));
    KELTO_METHOD_DECL(void, FighterClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CheckHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ChangeHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, powerLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, checkBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, changeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, levelGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, levelIns);
    KELTO_MEMBER(Objects*, levelList);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterItem);
    KELTO_MEMBER(Objects*, fighterItemList);
    KELTO_MEMBER(LudraEngine::GameObject*, starBar);
    KELTO_MEMBER(LudraEngine::GameObject*, totemItem);
    KELTO_MEMBER(int32_t, FIGHTER_NUM);
    KELTO_MEMBER(UnionWarCastleInfo*, CastleInfo);

private:
    // One flag serves both directions, which keeps adding and removing the handlers in one place.
    // A handler added for true needs its match for false, or it would still be called after the
    // panel is disabled.
    void Listen(bool on);
    void Request();
    // Takes the castle as an argument and does not depend on its signature on CastleInfo being set
    // first.
    void ShowTeam(UnionWarCastleInfo* castle);
};

// A castle's data comes in two parts: the model through Init and the info through UpdateCastle.
// New info can therefore be handed over without another Init.
class UnionWarCastleController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Init, (UnionWarCastleModel * model));
    KELTO_METHOD_DECL(void, UpdateCastle, (UnionWarCastleInfo * castle));
    KELTO_METHOD_DECL(void, ClickHandler, (LudraEngine::GameObject * obj));
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, castleSprite);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starBar);
    KELTO_MEMBER(LudraEngine::GameObject*, castlePanel);
    KELTO_MEMBER(UnionWarCastleInfo*, CastleInfo);
    // The castle table's index this object shows.
    KELTO_MEMBER(int32_t, Index);
};

// Shows one side at a time, the one in CampType. The war, its castles and the player's resources
// change through separate events, each with its own handler, so a change to one part need not go
// through the others.
class UnionWarController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using CastleMap = System::Collections::Generic::Dictionary<int32_t, LudraEngine::GameObject*>;
    using PlainInfo = UnionEvents::E::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, WarChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, CastleChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo * info));
    // The wanted side is named, not toggled, so each of the two side buttons can ask for its own
    // side whatever is on show.
    KELTO_METHOD_DECL(void, SwitchSide, (UnionWarCampType side));
    KELTO_METHOD_DECL(void, OwnBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OpponentBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, DescBtnHandler, (LudraEngine::GameObject * obj));
    // The box arrives as an argument, which separates what is done with it from the click in
    // DescBtnHandler that leads to it.
    KELTO_METHOD_DECL(void, ExplainLoaded, (LudraEngine::GameObject * box));
    KELTO_METHOD_DECL(void, CloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, actionPointLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, actionPointRefreshTime);
    KELTO_MEMBER(LudraEngine::GameObject*, ownUnionName);
    KELTO_MEMBER(LudraEngine::GameObject*, opponentUnionName);
    KELTO_MEMBER(LudraEngine::GameObject*, ownUnionProgressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, opponentUnionProgressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, ownUnionProgressValue);
    KELTO_MEMBER(LudraEngine::GameObject*, opponentUnionProgressValue);
    KELTO_MEMBER(LudraEngine::GameObject*, endTimeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, ownBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, opponentBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, castlePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, castleIns);
    KELTO_MEMBER(Objects*, castleList);
    // Finds a castle's object by an integer key, where castleList would need a scan. Both hold
    // pointers to GameObjects, so an object that is destroyed must not be left behind in either.
    KELTO_MEMBER(CastleMap*, castleMap);
    KELTO_MEMBER(UnionWarCampType, CampType);

private:
    // As in the castle panel, the true and false calls have to cover the same handlers; here they
    // have two payload types, PlainInfo and ResourceInfo.
    void Listen(bool on);
    void ShowActionPoints();
    void ShowSides();
    void ShowCastles();
};
}  // namespace vask::zuv::union_
