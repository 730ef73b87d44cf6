// The campaign map screen: a strip of chapter maps per campaign type, 1280
// units a chapter, each map with one node per level row of the normal
// layout. The panel loads the shown chapter with its held neighbours and the
// other type's newest chapter, pages the strip, and fades the old type's map
// after a switch; a map builds its nodes once and gives them the player's
// level states; a node shows its icon, the sign over a level to play, the
// effect under it and a boss level's stars. Everything shown comes from the
// campaign owner. Main thread only; loads run as the context's fibers.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}  // namespace TweenKit
namespace vask::widgets
{
class UISprite;
}

namespace vask::zuv::campaign
{
class CampaignChapter;
class CampaignLevelInfo;
class CampaignLevelsModel;
class CampaignOwner;
class StarBarController;
class CampaignStarController;
enum class CampaignType : int32_t;

class CampaignPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using MapMap = System::Collections::Generic::Dictionary<int32_t, LudraEngine::GameObject*>;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kSwitchSoundDelay = 0.1f;

    void Ctor()
    {
        normalMapMap = Kelto::New<MapMap>();
        eliteMapMap = Kelto::New<MapMap>();
    }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // The refresh after any change: the first full load, else the shown
    // chapter's nodes, the fade after a type switch and the neighbours' loads.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, ChangedCampaignDomainHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, ChangedCampaignTypeHandler, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, ChangedCampaignPageHandler, (CampaignEvents::E<CampaginPageEventArgs*>::Info * info));

    // The map of the chapter's first normal row; 0 for a chapter without rows.
    // Normal rows whatever the shown type, not the owner's map of the current
    // type: the elite map is drawn over the normal layout (its nodes are the
    // normal rows), both strips hold the same asset, and the other type's
    // newest chapter, loaded beside the shown ones, may have no row of the
    // current type (an elite chapter 1 beside normal chapter 2 would ask for
    // map 0, a load that fails).
    KELTO_METHOD_DECL(int32_t, GetMapID, (int32_t chapter));
    KELTO_METHOD_DECL(int32_t, get_PrevChapter, ());
    KELTO_METHOD_DECL(int32_t, get_CurrChapter, ());
    KELTO_METHOD_DECL(int32_t, get_NextChapter, ());
    KELTO_METHOD_DECL(CampaignType, get_CurrType, ());
    KELTO_METHOD_DECL(CampaignOwner*, get_Owner, ());

    KELTO_METHOD_DECL(Kelto::Enumerator, LoadMap, (int32_t mapID, int32_t chapter));
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadMapCallback,
                      (LudraEngine::GameObject * obj, LudraEngine::GameObject* parent, int32_t chapter));
    KELTO_METHOD_DECL(Kelto::Enumerator, ReadyLoadMap, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoAllLoad, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayPlayUIEff, ());
    // A new object named name, 1280 by 720 with its collider, over the map.
    KELTO_METHOD_DECL(LudraEngine::GameObject*, CreateMapContainer, (System::String * name, LudraEngine::GameObject* map));
    KELTO_METHOD_DECL(void, SetMapData, (int32_t chapter));
    KELTO_METHOD_DECL(void, ResetMap, ());
    KELTO_METHOD_DECL(void, DoMoveMap, ());
    KELTO_METHOD_DECL(void, DisappearCallback, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(void, FinishMoveCallback, (TweenKit::TweenEvent * e));
    KELTO_METHOD_DECL(void, UnLockMap, ());
    KELTO_METHOD_DECL(void, StopCoroutine, ());

    KELTO_MEMBER(LudraEngine::GameObject*, normalMapContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, eliteMapContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, campaignUI);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(MapMap*, normalMapMap);
    KELTO_MEMBER(MapMap*, eliteMapMap);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(TweenKit::KitTween*, tw);
    KELTO_MEMBER(bool, isShowAlpha);
    KELTO_MEMBER(bool, isLoadingMap);

private:
    MapMap* CurrMaps();
    LudraEngine::GameObject* CurrContainer();
    LudraEngine::GameObject* OtherContainer();
    void Listen(bool on);
};

class CampaignMapController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using NodeList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnLockMapClickHandler, (CampaignEvents::E<LockMapClickArgs*>::Info * info));
    // Builds the nodes on the first call, then gives them the player's states.
    KELTO_METHOD_DECL(void, SetData, (int32_t chapter));
    KELTO_METHOD_DECL(void, SetNodeState, (CampaignLevelInfo * campaignLevelInfo, LudraEngine::GameObject* node));
    // Hidden, deaf to taps.
    KELTO_METHOD_DECL(void, ResetNodeState, (LudraEngine::GameObject * node));
    KELTO_METHOD_DECL(bool, CheckCanClick, (CampaignLevelInfo * campaignLevelInfo));
    KELTO_METHOD_DECL(CampaignChapter*, GetCampaignChapter, (int32_t chapter));
    // On release: a drag of 10 or more across asks for the chapter beside.
    KELTO_METHOD_DECL(void, OnPressHandler, (LudraEngine::GameObject * obj, bool isPress));
    KELTO_METHOD_DECL(void, OnClickNodeHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(CampaignType, get_CampaignType, ());
    KELTO_METHOD_DECL(CampaignOwner*, get_Owner, ());
    // The drag's page request for a release after dragX units across.
    KELTO_METHOD_DECL(void, Release, (float dragX));

    // While set, node taps and drags do nothing (a page move or a switch is under way).
    KELTO_STATIC_MEMBER(bool, isLock);
    KELTO_MEMBER(NodeList*, nodeList);
};

class CampaignNodeController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t kBossSize = 180;
    static constexpr int32_t kNodeWidth = 69;
    static constexpr int32_t kNodeHeight = 82;
    // A normal node takes taps a little beyond its picture.
    static constexpr float kNodeTapMargin = 40;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, SetIcon, (CampaignLevelsModel * value, int32_t depth));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoad, (CampaignLevelsModel * value, int32_t depth));
    // Waits for the node's level state, while the node lives.
    KELTO_METHOD_DECL(Kelto::Enumerator, CheckData, ());
    KELTO_METHOD_DECL(void, DoCheckData, ());
    KELTO_METHOD_DECL(bool, CheckNormalShowSign, (CampaignLevelInfo * info));
    KELTO_METHOD_DECL(bool, CheckSelectShowSign, (CampaignLevelInfo * info));
    KELTO_METHOD_DECL(bool, IsBoss, ());
    KELTO_METHOD_DECL(int32_t, get_ItemID, ());
    KELTO_METHOD_DECL(CampaignLevelInfo*, get_CampaignLevelInfo, ()) { return campaignLevelInfo; }
    KELTO_METHOD_DECL(void, set_CampaignLevelInfo, (CampaignLevelInfo * value))
    {
        campaignLevelInfo = value;
        isChanged = true;
    }
    KELTO_METHOD_DECL(CampaignLevelsModel*, get_Model, ()) { return model; }

    KELTO_MEMBER(CampaignLevelInfo*, campaignLevelInfo);
    KELTO_MEMBER(LudraEngine::GameObject*, sign);
    KELTO_MEMBER(LudraEngine::GameObject*, starBar);
    KELTO_MEMBER(LudraEngine::GameObject*, bossNodeEff);
    KELTO_MEMBER(LudraEngine::GameObject*, normalNodeEff);
    KELTO_MEMBER(CampaignLevelsModel*, model);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UISprite*, sprite);
    KELTO_MEMBER(CampaignStarController*, campaignStarController);
    KELTO_MEMBER(uint32_t, loadID);

private:
    void PickIcon();
};

class CampaignSignController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(int32_t, get_Depth, ()) { return depth; }
    KELTO_METHOD_DECL(void, set_Depth, (int32_t value))
    {
        depth = value;
        isChanged = true;
    }

    KELTO_MEMBER(LudraEngine::GameObject*, sign);
    KELTO_MEMBER(vask::widgets::UISprite*, signUS);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(int32_t, depth);
};

class CampaignStarController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, SetData, (CampaignLevelInfo * value));
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, starBar);
    KELTO_MEMBER(StarBarController*, starBarController);
    KELTO_MEMBER(CampaignLevelInfo*, campaignLevelInfo);
    KELTO_MEMBER(bool, isChanged);
};

// Up to three lit stars: a boss level's mark; other levels none.
class StarBarController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    void Ctor() { lightStarList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, ResetStar, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(CampaignLevelInfo*, get_CampaignLevelInfo, ()) { return campaignLevelInfo; }
    KELTO_METHOD_DECL(void, set_CampaignLevelInfo, (CampaignLevelInfo * value))
    {
        campaignLevelInfo = value;
        isChanged = true;
    }

    KELTO_MEMBER(ObjectList*, lightStarList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(CampaignLevelInfo*, campaignLevelInfo);
};
}  // namespace vask::zuv::campaign
