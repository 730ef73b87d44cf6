// The totem challenge screens: the totem screen (TOTEMSECRET_VIEW: the row
// of totems, the selected one's award preview, the attempts left and the
// challenge, continue, give-up, buy, exchange and rule buttons), one totem
// of the row, and the rule pop-up.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/totemsecret/TotemSecretEvents.h"

namespace LudraEngine
{
// The header holds these as pointers, so forward declarations do. The event headers are included
// in full because the aliases below name types nested in them.
class BoxCollider;
class GameObject;
}  // namespace LudraEngine
namespace vask::widgets
{
class UIButton;
class UIGrid;
class UIProgressBar;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class Resource;
class ResourceOwner;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::totemsecret
{
class TotemSecretInfo;
class TotemSecretOwner;

// One totem of the row. The panel feeds it through the property and ShowChallangingTip, and the
// row draws itself in its own Update.
class TotemSecretItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Blocked by another totem's open challenge: the note shown, the
    // picture grey, a tap answered with the note.
    KELTO_METHOD_DECL(void, ShowChallangingTip, (bool shown));
    // The setter is defined in the source file, as it also marks the row for redrawing.
    KELTO_PROPERTY_DECL(TotemSecretInfo*, TotemSecretInfo, { return totemSecretInfo; }, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, openLevelContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, openLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, challangingDescContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, progressContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, progressLabel);
    // The row does not switch this itself: the panel does, because marking one totem means
    // clearing the others.
    KELTO_MEMBER(LudraEngine::GameObject*, select);
    // Start takes bgUIS from this object, as it takes progressBarUIP from progressBar.
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(vask::zuv::totemsecret::TotemSecretInfo*, totemSecretInfo);
    // Set by the property's setter and cleared by Update once there is an info to draw.
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UISprite*, bgUIS);
    KELTO_MEMBER(vask::widgets::UIProgressBar*, progressBarUIP);
    // Read by Update for the picture's colour and by the panel to turn a tap down.
    KELTO_MEMBER(bool, IsShowChallangingTip);
};

// The screen itself. It holds the selection and the lists of row and icon objects, and redraws
// from the totem owner's list when IsChanged is set.
class TotemSecretPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using DomainInfo = TotemSecretEvents::E::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    // The rule pop-up opens as this pop-up box.
    static constexpr int32_t kRuleBoxID = 1;
    // Where the row scrolls to: the item's share of the view, from here.
    static constexpr float kScrollStart = 70.0f;
    // The previous and next buttons scroll by this much.
    static constexpr float kScrollStep = 10.0f;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnClickCloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickExplainBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnChallengeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnBuyBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickContinueChanllengeBtn, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickGiveUpBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickPrevBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickNextBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickExchangeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAwardHandler, (LudraEngine::GameObject * obj));
    // The two sure handlers run from the confirm box: this one buys an attempt, sureBtn2Handler
    // gives the challenge up.
    KELTO_METHOD_DECL(void, sureBtn1Handler, ());
    KELTO_METHOD_DECL(void, sureBtn2Handler, ());
    KELTO_METHOD_DECL(void, GetBuyResourceCostCallBack, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, LoadCallback, (LudraEngine::GameObject * obj));
    // Sets a flag and no more, so several changes within one frame lead to a single redraw.
    KELTO_METHOD_DECL(void, OnChangedTotemSecretDomainHandler, (DomainInfo*)) { IsChanged = true; }
    // Updates the label at once, without waiting for Update, and leaves the row alone. It does not
    // look at which resource changed.
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo*)) { SetCountLabel(); }
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    // The totem owner's redraw marker after a fight's alteration.
    KELTO_METHOD_DECL(void, MarkChanged, ()) { IsChanged = true; }
    // The preview's icons; a totem without a preview leaves them as they are.
    KELTO_METHOD_DECL(void, SetAward, (TotemSecretInfo * info));
    // The index is not checked and should lie between 0 and count - 1; a count of 0 or less does
    // nothing.
    KELTO_METHOD_DECL(void, ShowChallangePosition, (int32_t index, int32_t count));
    KELTO_METHOD_DECL(void, CheckChallangeBtn, ());
    KELTO_METHOD_DECL(void, SetCountLabel, ());
    KELTO_METHOD_DECL(int32_t, GetTotemSecretCount, ());
    KELTO_METHOD_DECL(TotemSecretOwner*, GetOwner, ());
    // May return null, unlike GetOwner; GetTotemSecretCount and the price callback test for it.
    KELTO_METHOD_DECL(basal::domain::ResourceOwner*, GetResourceOwner, ());
    // The setter also refreshes the award preview, so assigning the field directly would leave the
    // old icons.
    KELTO_PROPERTY_DECL(TotemSecretInfo*, TotemSecretInfo, { return totemSecretInfo; }, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, explainBtn);
    // CheckChallangeBtn works on the UIButton and BoxCollider of this object. Update places it
    // where continueChallangeBtn stands.
    KELTO_MEMBER(LudraEngine::GameObject*, challangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, buyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, continueChallangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, giveUpBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, countLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, awardGrid);
    // The template for the icons in awardGrid, as item is for the rows in itemGrid.
    KELTO_MEMBER(LudraEngine::GameObject*, awardItem);
    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(LudraEngine::GameObject*, itemGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, prevBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nextBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, scorllView);
    KELTO_MEMBER(LudraEngine::GameObject*, exchangeBtn);
    // Null until the first redraw; after one, entry i shows totem i of the owner's list.
    KELTO_MEMBER(Objects*, itemList);
    // The selected totem. Null before the first redraw and after a redraw from an empty list.
    KELTO_MEMBER(vask::zuv::totemsecret::TotemSecretInfo*, totemSecretInfo);
    // Follows the awards SetAward found fit to show, which can be fewer than the totem previews.
    KELTO_MEMBER(Objects*, awardItemList);
    KELTO_MEMBER(vask::widgets::UIGrid*, grid);
    KELTO_MEMBER(vask::widgets::UIGrid*, awardUIGrid);
    KELTO_MEMBER(vask::widgets::UIButton*, challangeBtnUIB);
    KELTO_MEMBER(LudraEngine::BoxCollider*, challangeBtnBC);
    // The row is drawn when Update finds this set, and Update clears it.
    KELTO_MEMBER(bool, IsChanged);

private:
    // Calls must alternate between true and false, as OnEnable and OnDisable make them; two with
    // true would register the handlers twice.
    void Listen(bool on);
    void Select(vask::zuv::totemsecret::TotemSecretInfo* info);
};

// The rule pop-up, loaded as an object of its own. It fills in its two texts at Start, and a tap
// closes its box and hands the object back to the asset storage.
class TotemSecretDescPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject * obj));

    // Takes the title of the rules; their text goes into label.
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, label);
};
}  // namespace vask::zuv::totemsecret
