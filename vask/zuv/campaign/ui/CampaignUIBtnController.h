// The campaign view's button overlay: the chapter's name and stars, the
// normal/elite switch, the paging buttons, the star boxes, the ranking and
// the way back. It never asks the server: each press changes the campaign
// owner's place and fires a campaign event the map screen answers; the map
// reports its drags back here, and a page move locks the paging buttons
// until the map has moved. The guide presses the type switch and the next
// page. Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"

namespace LudraEngine
{
class Animator;
class BoxCollider;
class GameObject;
}  // namespace LudraEngine
namespace vask::widgets
{
class UIButton;
class UIToggle;
}  // namespace vask::widgets
namespace vask::zuv::contentTip
{
class ContentTipEventArgs;
}

namespace vask::zuv::campaign
{
class CampaignChapter;
class CampaignOwner;
enum class CampaignType : int32_t;

class CampaignUIBtnController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using TipInfo = vask::core::Event<contentTip::ContentTipEventArgs*, System::Object*>::Info;

    void Ctor() { isChanged = true; }

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, AddHandler, ());

    KELTO_METHOD_DECL(int32_t, GetCurChapter, ());
    KELTO_METHOD_DECL(CampaignType, get_CurrType, ());
    KELTO_METHOD_DECL(CampaignChapter*, GetCurCampaignChapter, ());
    KELTO_METHOD_DECL(CampaignOwner*, get_Owner, ());

    KELTO_METHOD_DECL(void, ClickBackBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRankingBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickBoxBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickNormalBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickEliteBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickPrevPageBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickNextPageBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_METHOD_DECL(void, OpenNewChapterHandler, (CampaignEvents::E<OpenNewChapterArgs*>::Info * info));
    KELTO_METHOD_DECL(void, OnResetPageBtnState, (CampaignEvents::Plain::Info * info));
    KELTO_METHOD_DECL(void, OnMovePageHandler, (CampaignEvents::E<CampaginPageEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, GuideOperateHandler, (MainEvents::E<GuideOperateArgs*>::Info * info));
    KELTO_METHOD_DECL(void, OnContentTipHandler, (TipInfo * info));
    KELTO_METHOD_DECL(void, ShowRedPoint, (bool show));

    // Onto the newest chapter of the current type; false, firing nothing,
    // when the owner holds none of it.
    KELTO_METHOD_DECL(bool, SetCurCampaignDate, ());
    KELTO_METHOD_DECL(void, LockMap, ());
    KELTO_METHOD_DECL(void, SendPage, (PageType type));
    // A 1.5-second tip.
    KELTO_METHOD_DECL(void, OpenConfirmBoxCallback, (System::String * text));

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, rankingBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nextPageBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, prevPageBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, normalBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, eliteBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, boxBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, titleName);
    KELTO_MEMBER(LudraEngine::GameObject*, starNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::Animator*, nextPageEffAnimator);
    KELTO_MEMBER(LudraEngine::GameObject*, nextPageEff);
    KELTO_MEMBER(LudraEngine::GameObject*, upBtnContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, downBtnContainer);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(int32_t, page);
    KELTO_MEMBER(vask::widgets::UIToggle*, eliteBtnUT);
    KELTO_MEMBER(vask::widgets::UIToggle*, normalBtnUT);
    KELTO_MEMBER(LudraEngine::BoxCollider*, eliteBtnBC);
    KELTO_MEMBER(LudraEngine::BoxCollider*, normalBtnBC);
    KELTO_MEMBER(LudraEngine::BoxCollider*, prevPageBtnBC);
    KELTO_MEMBER(LudraEngine::BoxCollider*, nextPageBtnBC);
    KELTO_MEMBER(vask::widgets::UIButton*, prevPageBtnUB);
    KELTO_MEMBER(vask::widgets::UIButton*, nextPageBtnUB);

private:
    void ShowPageButtons();
    void SetToggles(bool elite);
    void EndNewChapterHint();
    void ListenWhileEnabled(bool on);
};
}  // namespace vask::zuv::campaign
