/*
 * Answers confirm box requests by putting a box, a pop-up or a view on screen. Open picks the
 * route by request type; ShowBox then reuses a live box or loads its prefab, and the bound Load
 * callback fills the box and triggers the event that opens it. A resource offer first goes through
 * a PriceQuery, whose reply reaches ShowOffer and stores the cost before a box appears. Purchase,
 * elite reset and expedition requests share one kept box, so each fill rewrites its text, caption
 * and VIP flag together. Install has to run first, because price replies find the host through
 * INS.
 */
#include "vask/zuv/main/boxes/ConfirmBoxes.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/common/hosts/MessageBoxController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/main/boxes/BoxSupport.h"
#include "vask/zuv/main/boxes/CoinBox.h"
#include "vask/zuv/main/boxes/PlayerUpgradeBox.h"
#include "vask/zuv/main/boxes/SkillUnlockTipsBox.h"
#include "vask/zuv/main/boxes/UpgradeStarBox.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using basal::domain::Resource;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// A null string becomes an empty one, so the text builders below can append a missing name without
// testing for it.
std::string Text(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

std::string Colored(const std::string& text, ZuvColor color)
{
    return Text(ZuvLudraUtil::GetAndSetColorStr(Kelto::Str(text), color));
}

// "<lead><curr>/<total><end>" in red, then the two VIP lines.
std::string UsedUp(const char* lead, int32_t curr, int32_t total)
{
    // Only the count is passed through Colored; the VIP lines are appended after it and carry no
    // red. For 5 of 5 the red part is the lead, "5", the separator, "5" and the end. The first
    // to_string makes the sum a std::string, which is what lets the literals after it be joined
    // with +.
    return Colored(lead + std::to_string(curr) + L::kBoxCountSeparator + std::to_string(total) + L::kBuyResCountEnd,
                   ZuvColor::RED) +
           L::kBuyResVipLine1 + L::kBuyResVipLine2;
}

// The Load callbacks call this last, once the box has its content, so the confirm host is not
// asked to open a box that still shows an earlier request's text.
void ConfirmBoxOpen(GameObject* box)
{
    MainEvents::get_INS()->onRequestConfirmBoxOpen->Trigger(nullptr, RequestConfirmBoxArgs::Create(box));
}

server::ResourcesService* Resources()
{
    return Kelto::NotNull(Zuv::GetService<server::ResourcesService>());
}

}  // namespace

bool BuyResBoxController::IsUsedUp(Resource* res)
{
    // Reaching the maximum already counts as used up: 4 of 5 still allows a purchase, 5 of 5 does
    // not. A maximum of 0 is used up from the start.
    return Kelto::NotNull(res)->get_BuyTime() >= res->get_BuyMaxTime();
}

basal::domain::DemandResult* BuyResBoxController::NextPrice(Resource* res)
{
    // The cost is null until a price reply has stored one in ShowOffer, so callers have to accept
    // a null result.
    basal::domain::ActionResult* cost = Kelto::NotNull(res)->get_BuyCost();
    return cost != nullptr ? cost->GetFirstCostDemandResult() : nullptr;
}

System::String* BuyResBoxController::OfferLead(Resource* res)
{
    basal::domain::DemandResult* price = NextPrice(res);
    // A space between each number and the name after it: the words of the
    // game's language are written apart ("Spend 20 Diamonds", not "20Diamonds").
    std::string text = L::kBuyResOfferLead;
    // Without a known price the offer still reads as a whole sentence, with the number 0 and an
    // empty currency name. With a price of 20 Diamonds and a base amount of 120 Energy, the pieces
    // are the lead, "20 Diamonds", the joining words, "120 Energy" and the end.
    text += std::to_string(price != nullptr ? price->GetExpectValue() : 0) + L::kBuyResNumberNameSpace;
    text += Text(price != nullptr ? price->GetName() : nullptr);
    text += L::kBuyResOfferFor + std::to_string(res->GetBaseBuyNum()) + L::kBuyResNumberNameSpace;
    text += Text(basal::domain::ResourcesTypes::GetDesc(res->GetResType())) + L::kBuyResOfferEnd;
    return Kelto::Str(text);
}

System::String* BuyResBoxController::OfferText(Resource* res)
{
    Kelto::NotNull(res);
    // The used-up notice replaces the offer altogether, so no price is shown for a purchase that
    // is not on offer. At 2 of 5 the result is the offer lead followed by the green count; at 5 of
    // 5 it is the red notice with the VIP lines.
    if (IsUsedUp(res))
        return Kelto::Str(UsedUp(L::kBuyResUsedUpLead, res->get_BuyTime(), res->get_BuyMaxTime()));
    return Kelto::Str(Text(OfferLead(res)) +
                      Colored(L::kBuyResTimesLead + std::to_string(res->get_BuyTime()) + L::kBoxCountSeparator +
                                  std::to_string(res->get_BuyMaxTime()) + L::kBuyResTimesEnd,
                              ZuvColor::GREEN));
}

System::String* BuyResBoxController::EliteResetsText(int32_t curr, int32_t total)
{
    return Kelto::Str(UsedUp(L::kBuyEliteResetsLead, curr, total));
}

// Shared by the three UpdateData overloads. The flag, the text and the button caption change
// together here, which keeps what the button says in step with what SureBtnClickHandler does, even
// when the box was last used for another kind of request.
void BuyResBoxController::Show(System::String* text, bool vip)
{
    vipForm = vip;
    ZuvLudraUtil::SetLabelText(infoLabel, text, vask::widgets::UILabel::Effect::Shadow);
    ZuvLudraUtil::SetLabelText(sureBtnLabel, Kelto::Str(vip ? L::kBoxVipCaption : L::kBoxConfirmCaption),
                               vask::widgets::UILabel::Effect::Shadow);
}

void BuyResBoxController::UpdateData(Resource* record)
{
    // The record is kept for the confirm button, which reads its type when clicked. The two
    // overloads below leave this field alone; they choose the VIP form, and that branch does not
    // read it.
    res = Kelto::NotNull(record);
    Show(OfferText(record), IsUsedUp(record));
}

void BuyResBoxController::UpdateData(int32_t curr, int32_t total)
{
    Show(EliteResetsText(curr, total), true);
}

void BuyResBoxController::UpdateData(System::String* str)
{
    Show(str, true);
}

// The form is the one chosen when the box was filled. If the allowance changes while the box is
// open, the button still acts as its caption says until UpdateData runs again.
void BuyResBoxController::SureBtnClickHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_CLICK());
    if (vipForm)
    {
        if (auto* vip = basal::domain::DomainUtil::GD<player::VIPOwner>())
            vip->OpenVIPView(player::VIPViewType::VIP);
        else
            LudraEngine::Debug::LogWarning(Kelto::Str("No VIP owner opens the VIP page"));
    }
    else
        Resources()->BuyResource(util::Enums::GetName(Kelto::NotNull(res.Get())->GetResType()), 1, nullptr);
    // Triggered for both forms right after the request goes out, without waiting for the purchase
    // reply. No callback is passed to BuyResource, so this box does not learn the outcome.
    MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void BuyResBoxController::CancelBtnClickHandler()
{
    PlayBoxSound(ZuvAudioName::COMMON_RETURN());
    MainEvents::get_INS()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void PriceQuery::Answered(basal::ZuvResponse* response)
{
    // The host is looked up when the reply arrives, while the type and arguments come from this
    // query object. That is how two queries under way at once stay apart.
    Kelto::NotNull(ConfirmBoxes::INS.Get())->ShowOffer(type, param, response);
}

ConfirmBoxes* ConfirmBoxes::Install()
{
    // The instance is made once and then reused. The handler removal below depends on this: it
    // names the same method on the same object as the earlier Add.
    if (INS == nullptr)
        INS = Kelto::New<ConfirmBoxes>();
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::Bind<&ConfirmBoxes::Open>(INS.Get()));
    // Once, however often the host is installed.
    basal::ViewEvents::ArgsEvent* opened = basal::ViewEvents::get_Instance()->onOpened;
    using Opened = basal::ViewEvents::ArgsEvent::Handler;
    // Removal has to come before the Add. The other way round would take off the handler just
    // added, or leave a second one after a repeated install, and the banner would be filled twice
    // for one opening.
    opened->Remove(Opened::Bind<&ConfirmBoxes::ViewOpenedHandler>(INS.Get()));
    opened->Add(Opened::Bind<&ConfirmBoxes::ViewOpenedHandler>(INS.Get()));
    return INS;
}

// The layout of param depends on the type: a boxed resource type for a purchase, two boxed
// integers for the elite resets, a string for the expedition, the skill for the unlock view, and
// text, action and an optional caption for the default box. The Load callbacks unbox by these
// positions, so a change here has to be matched there and by the callers.
void ConfirmBoxes::Open(ConfirmBoxType type, Params* param)
{
    Kelto::NotNull(param);
    switch (type)
    {
        case ConfirmBoxType::DEFAULT_BOX:
            ShowBox(defaultBox, L::kBoxDefaultPrefab, Loaded::Bind<&ConfirmBoxes::LoadDefaultBoxCallback>(this), param);
            return;
        case ConfirmBoxType::BUY_RES_BOX:
        {
            // A fresh query for each request. Keeping the type and arguments in fields of the host
            // instead would let a second request overwrite them before the first reply came.
            auto* query = Kelto::New<PriceQuery>();
            query->type = *Kelto::Unbox<ResourcesType>(Kelto::NotNull((*param)[0].Get()));
            query->param = param;
            Resources()->GetBuyResourceCost(util::Enums::GetName(query->type),
                                            basal::ZuvRequest::ResponseCallback::Bind<&PriceQuery::Answered>(query));
            return;
        }
        case ConfirmBoxType::UNLOCK_SKILL_BOX:
            // The view manager opens this one, so nothing is loaded here. The skill travels as the
            // view's parameter and reaches the banner later, through ViewOpenedHandler.
            Kelto::NotNull(Zuv::get_ViewManager())
                ->OpenView(Kelto::Str(basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW), (*param)[0].Get());
            return;
        case ConfirmBoxType::BUY_ELITE_REST_BOX:
            ShowBox(buyResBox, L::kBoxBuyResPrefab, Loaded::Bind<&ConfirmBoxes::LoadBuyEliteRestBoxCallback>(this), param);
            return;
        case ConfirmBoxType::EXPEDITION_REST_BOX:
            ShowBox(buyResBox, L::kBoxBuyResPrefab, Loaded::Bind<&ConfirmBoxes::LoadExpeditionRestBoxCallback>(this),
                    param);
            return;
    }
}

void ConfirmBoxes::ViewOpenedHandler(OpenedInfo* info)
{
    basal::View* view = info != nullptr ? info->Sender : nullptr;
    // The event reports other views as well; those are passed over by comparing keys.
    if (view == nullptr || view->get_Key()->ToUTF8() != basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW)
        return;
    GameObject* root = view->get_ViewRoot();
    auto* banner = LudraEngine::Object::op_Implicit(root) ? root->GetComponent<SkillUnlockTipsBoxController>() : nullptr;
    if (banner == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The skill-unlock view's root carries no banner"));
        return;
    }
    // An opening without arguments hands the banner a null skill rather than being skipped.
    banner->UpdateData(Kelto::Cast<skill::SimpleSkill>(info->Args != nullptr ? info->Args->Param.Get() : nullptr));
}

void ConfirmBoxes::ShowOffer(ResourcesType type, Params* param, basal::ZuvResponse* response)
{
    // A refused query is reported by the main event handler.
    if (response == nullptr || !response->get_Succeed())
        return;
    Resource* record = ResourceRecord(type);
    auto* reply = response->GetDTO<dto::ActionResultDTO>();
    if (record == nullptr || reply == nullptr)
        return;
    // The cost has to be stored before ShowBox: a kept box is filled during that call, and
    // OfferLead reads the price from this record.
    record->set_BuyCost(basal::domain::ActionResult::Create(reply));
    // Coins have a prefab of their own and open as a pop-up. Passing no kept object sends each
    // coin offer through the asset storage; other resources reuse buyResBox while it lives.
    if (type == ResourcesType::COIN)
        ShowBox(nullptr, L::kBoxBuyCoinPrefab, Loaded::Bind<&ConfirmBoxes::LoadBuyCoinBoxCallback>(this), param);
    else
        ShowBox(buyResBox, L::kBoxBuyResPrefab, Loaded::Bind<&ConfirmBoxes::LoadBuyResBoxCallback>(this), param);
}

// Both ways end in the same loaded callback, so filling and opening are written once per kind of
// box. With a live kept box the callback runs before this method returns. Without a storage the
// request is dropped with a warning.
void ConfirmBoxes::ShowBox(GameObject* kept, const char* prefab, Loaded* loaded, Params* param)
{
    if (LudraEngine::Object::op_Implicit(kept))
    {
        loaded->Invoke(kept, param);
        return;
    }
    basal::AssetStorage* storage = Zuv::get_AS();
    if (storage == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string("No asset storage loads the box ") + prefab));
        return;
    }
    storage->Load<GameObject, Params*>(MainAssetBundleName::BOX_UI(), Kelto::Str(prefab), loaded, param);
}

void ConfirmBoxes::LoadDefaultBoxCallback(GameObject* obj, Params* param)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    // Remembered only after the check above, so a failed load does not replace an earlier box with
    // nothing.
    defaultBox = obj;
    auto* box = Kelto::NotNull(obj->GetComponent<DefaultBoxController>());
    auto* text = Kelto::Cast<System::String>((*param)[0].Get());
    auto* action = Kelto::Cast<DefaultBoxController::Action>((*param)[1].Get());
    // The caption is optional: two arguments give the standard confirm caption, three or more take
    // the third. The first two positions are read without a length check, so callers supply at
    // least two, and the action may be null.
    System::String* caption = param->m_Length >= 3 ? Kelto::Cast<System::String>((*param)[2].Get())
                                                   : Kelto::Str(L::kBoxConfirmCaption).Get();
    box->UpdateData(text, action, caption);
    ConfirmBoxOpen(obj);
}

void ConfirmBoxes::LoadBuyResBoxCallback(GameObject* obj, Params* param)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    buyResBox = obj;
    // The record is looked up again from the boxed type in the arguments, because the callback
    // receives no more than the object and param. It is the same record whose cost ShowOffer has
    // just stored.
    Resource* record = ResourceRecord(*Kelto::Unbox<ResourcesType>(Kelto::NotNull((*param)[0].Get())));
    if (record == nullptr)
        return;
    Kelto::NotNull(obj->GetComponent<BuyResBoxController>())->UpdateData(record);
    ConfirmBoxOpen(obj);
}

void ConfirmBoxes::LoadBuyEliteRestBoxCallback(GameObject* obj, Params* param)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    // The same prefab and field as the purchase box, so whichever request loads it first serves
    // the other two. The box carries no mark of its last use; UpdateData sets everything that
    // differs.
    buyResBox = obj;
    Kelto::NotNull(obj->GetComponent<BuyResBoxController>())
        ->UpdateData(*Kelto::Unbox<int32_t>(Kelto::NotNull((*param)[0].Get())),
                     *Kelto::Unbox<int32_t>(Kelto::NotNull((*param)[1].Get())));
    ConfirmBoxOpen(obj);
}

void ConfirmBoxes::LoadExpeditionRestBoxCallback(GameObject* obj, Params* param)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    buyResBox = obj;
    Kelto::NotNull(obj->GetComponent<BuyResBoxController>())->UpdateData(Kelto::Cast<System::String>((*param)[0].Get()));
    ConfirmBoxOpen(obj);
}

void ConfirmBoxes::LoadBuyCoinBoxCallback(GameObject* obj, Params*)
{
    if (!LudraEngine::Object::op_Implicit(obj))
        return;
    // The content is not filled here, unlike in the other callbacks. The id passed along is what
    // names this box in the pop-up container.
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(nullptr, RequestPopBoxOpenArgs::Create(kCoinBoxID, obj));
}

void DeclareBoxClasses()
{
    // Each ClassOf call names one script class that the prefabs refer to. A prefab that gains
    // another component type needs a line here as well.
    Kelto::ClassOf<DefaultBoxController>();
    Kelto::ClassOf<BuyResBoxController>();
    Kelto::ClassOf<BuyCoinBoxController>();
    Kelto::ClassOf<BuyCoinInfoItemController>();
    Kelto::ClassOf<EnergyTipsBoxController>();
    Kelto::ClassOf<SkillUnlockTipsBoxController>();
    Kelto::ClassOf<UpgradeStarBoxController>();
    Kelto::ClassOf<PlayerUpgradeBoxController>();
    Kelto::ClassOf<fighter::FighterItemController>();
    Kelto::ClassOf<fighter::UpgradeStarAbilityItemController>();
    Kelto::ClassOf<vask::widgets::UIButtonMessage>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::BuyResBoxController)
KELTO_DEFINE(vask::zuv::main::PriceQuery)
KELTO_DEFINE(vask::zuv::main::ConfirmBoxes)
