/*
 * Draws the held amount of the resource picked by resType and turns clicks on the buy button into
 * a request for the purchase box. Enabling hooks the button, subscribes to resource changes and
 * draws once; disabling ends the subscription. The amounts are read from the resource owner at
 * each redraw and not kept here, so a redraw is enough to catch up.
 */
#include "vask/zuv/main/commonicon/CommonBuyResourceController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
namespace
{
using basal::domain::DomainUtil;
using basal::domain::ResourceOwner;
using basal::domain::ResourcesType;
using basal::domain::ZuvColor;
using ResourceEvent = MainEvents::E<ResourceChangedArgs*>;
using Click = vask::widgets::UIEventListener::VoidDelegate;

ResourceOwner* Owner()
{
    return Kelto::NotNull(DomainUtil::GD<ResourceOwner>());
}
}  // namespace

void CommonBuyResourceController::OnEnable()
{
    // Assigned rather than added, so enabling again does not stack a second click.
    vask::widgets::UIEventListener::Get(Kelto::NotNull(buyBtn.Get()))->onClick =
        Click::Bind<&CommonBuyResourceController::OnClickBuyHandler>(this);
    MainEventsEx::GetMainEvents(this)->onResourceChanged->Add(
        ResourceEvent::Handler::Bind<&CommonBuyResourceController::OnResourceChangedHandler>(this));
    // Changes made while the counter was disabled went unheard, hence a redraw at each enable.
    SetResNum();
}

void CommonBuyResourceController::OnDisable()
{
    // The handler is bound anew here and must equal the one added in OnEnable; the two bindings
    // have to name the same method and object.
    MainEventsEx::GetMainEvents(this)->onResourceChanged->Remove(
        ResourceEvent::Handler::Bind<&CommonBuyResourceController::OnResourceChangedHandler>(this));
}

int32_t CommonBuyResourceController::GetResourceNum()
{
    return Owner()->GetResourceNum(resType);
}

int32_t CommonBuyResourceController::GetResourceMaxNum()
{
    // The resource must exist in the owner; SetResNum asks for the cap of energy only.
    return Kelto::NotNull(Owner()->GetResourceByType(resType))->get_MaxNumber();
}

void CommonBuyResourceController::SetResNum()
{
    ZuvColor color = ZuvColor::YELLOW;
    if (resType == ResourcesType::DIAMOND)
        color = ZuvColor::BLUE;
    else if (resType == ResourcesType::ENERGY)
        color = ZuvColor::GREEN;
    // Energy of 80 with a cap of 120 reads as 80, the separator, then 120; coins of 500 read as
    // plain 500.
    std::string text = std::to_string(GetResourceNum());
    if (resType == ResourcesType::ENERGY)
        text += std::string(LudraLiterals::kBoxCountSeparator) + std::to_string(GetResourceMaxNum());
    basal::ZuvLudraUtil::SetLabelText(label, Kelto::Str(text), color, vask::widgets::UILabel::Effect::Shadow,
                                      ZuvColor::BLACK, 1.5f, 1.5f);
}

void CommonBuyResourceController::OnResourceChangedHandler(ChangedInfo* info)
{
    ResourceChangedArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    const ResourcesType type = args->GetResourcesType();
    if (type == ResourcesType::COIN || type == ResourcesType::DIAMOND || type == ResourcesType::ENERGY)
        SetResNum();
}

void CommonBuyResourceController::OnClickBuyHandler(LudraEngine::GameObject*)
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(ZuvAudioName::COMMON_CLICK(), false);
    // Coins open the box the coin purchase operation opens, with COIN.
    if (resType != ResourcesType::COIN && resType != ResourcesType::ENERGY)
        return;
    // The boxed resource type is the sole argument, and it tells a request for coins from one for
    // energy.
    auto* params = ConfirmBoxManager::Params::New(1);
    (*params)[0] = Kelto::Box(resType);
    ConfirmBoxManager::GetInstance()->OpenConfirmBox(ConfirmBoxType::BUY_RES_BOX, params);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::CommonBuyResourceController)
