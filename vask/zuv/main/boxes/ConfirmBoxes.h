// What the confirm box manager's requests show: the default confirm box and
// the resource purchase box in the confirm host, the coin box in the pop-up
// container, the skill-unlock banner as its view. Installed as the manager's
// opener by the main module's configuration.
//
// A resource offer first asks the server for the current price; each query
// keeps its own request's type and arguments, so a request of another type
// made before the reply cannot be taken for the offer.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class View;
class ViewEventArgs;
class ZuvResponse;
}
namespace vask::zuv::basal::domain
{
class DemandResult;
class Resource;
}

namespace vask::zuv::main
{
using Params = ConfirmBoxManager::Params;

// The general purchase box of one resource, also the notice that a daily
// allowance is used up (its confirm button then leads to the VIP page).
class BuyResBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The box's text for the offer of the resource: the price and today's
    // purchases, or once they are used up the VIP form's notice.
    KELTO_METHOD_DECL(static System::String*, OfferText, (basal::domain::Resource * res));
    KELTO_METHOD_DECL(static bool, IsUsedUp, (basal::domain::Resource * res));
    // The price of the next purchase (the first cost of the stored price),
    // or none while no price is known.
    KELTO_METHOD_DECL(static basal::domain::DemandResult*, NextPrice, (basal::domain::Resource * res));
    // What an offer begins with: the price, the currency, the amount one
    // purchase gives and the resource.
    KELTO_METHOD_DECL(static System::String*, OfferLead, (basal::domain::Resource * res));
    KELTO_METHOD_DECL(static System::String*, EliteResetsText, (int32_t curr, int32_t total));

    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_OVERLOAD_DECL(void, UpdateData, (basal::domain::Resource * res));
    // The elite level's resets used up: curr of total.
    KELTO_OVERLOAD_DECL(void, UpdateData, (int32_t curr, int32_t total));
    // The expedition's resets used up, in the caller's words.
    KELTO_OVERLOAD_DECL(void, UpdateData, (System::String * str));
    // Buys one, or in the VIP form opens the VIP page; the box closes at once.
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());
    KELTO_METHOD_DECL(void, CancelBtnClickHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtnLabel);
    KELTO_MEMBER(basal::domain::Resource*, res);
    // Chosen with the text, rather than read back from the caption.
    KELTO_MEMBER(bool, vipForm, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void Show(System::String* text, bool vip);
};

// One price query of a resource offer with its own request's arguments.
class PriceQuery : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(void, Answered, (basal::ZuvResponse * response));
    KELTO_MEMBER(basal::domain::ResourcesType, type);
    KELTO_MEMBER(Params*, param);
};

class ConfirmBoxes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using OpenedInfo = vask::core::EventInfo<basal::ViewEventArgs*, basal::View*>;
    // Makes the one host and installs it as the manager's opener.
    KELTO_METHOD_DECL(static ConfirmBoxes*, Install, ());
    KELTO_METHOD_DECL(void, Open, (ConfirmBoxType type, Params* param));
    // A price reply: stores the next price and shows the offer.
    KELTO_METHOD_DECL(void, ShowOffer, (basal::domain::ResourcesType type, Params* param, basal::ZuvResponse* response));

    KELTO_METHOD_DECL(void, LoadDefaultBoxCallback, (LudraEngine::GameObject * obj, Params* param));
    KELTO_METHOD_DECL(void, LoadBuyResBoxCallback, (LudraEngine::GameObject * obj, Params* param));
    KELTO_METHOD_DECL(void, LoadBuyEliteRestBoxCallback, (LudraEngine::GameObject * obj, Params* param));
    KELTO_METHOD_DECL(void, LoadExpeditionRestBoxCallback, (LudraEngine::GameObject * obj, Params* param));
    KELTO_METHOD_DECL(void, LoadBuyCoinBoxCallback, (LudraEngine::GameObject * obj, Params* param));
    // The skill-unlock view opened: its banner gets the skill it opened with.
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (OpenedInfo * info));

    // The coin box's pop-up box id.
    static constexpr int32_t kCoinBoxID = 1;

    KELTO_STATIC_MEMBER(ConfirmBoxes*, INS);
    // The last boxes loaded, used again while they live.
    KELTO_MEMBER(LudraEngine::GameObject*, defaultBox);
    KELTO_MEMBER(LudraEngine::GameObject*, buyResBox);

private:
    using Loaded = Kelto::Delegate<void(LudraEngine::GameObject*, Params*)>;
    void ShowBox(LudraEngine::GameObject* kept, const char* prefab, Loaded* loaded, Params* param);
};

// Declares the classes the box bundle's prefabs carry (the boxes, the coin
// box's row, the banner and the widgets their buttons use) in the game's
// assembly: call it from the assembly's declaration.
void DeclareBoxClasses();
}  // namespace vask::zuv::main
