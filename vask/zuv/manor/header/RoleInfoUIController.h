// The main city's header and its resource counters. The header shows the
// player's name, level digits, head portrait, VIP badge and the fighters'
// total power as digit sprites, redrawn on the frame after a change; a rise
// of the power while a fighter, totem or ware screen is open pulses it. A
// counter shows its resource's number (the energy with its maximum) and
// offers the buy box for coins and energy.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class GameObject;
class Transform;
}  // namespace LudraEngine
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv
{
class ResourceChangedArgs;
}
namespace vask::zuv::player
{
class PlayerUpgradedArgs;
}

namespace vask::zuv::manor
{
class RoleInfoUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Info = vask::core::Event<vask::core::EventArgs*, System::Object*>::Info;
    using UpgradedInfo = vask::core::Event<player::PlayerUpgradedArgs*, System::Object*>::Info;
    // The level container's x for one, two and three level digits.
    static constexpr float kLevelX1 = -95;
    static constexpr float kLevelX2 = -100;
    static constexpr float kLevelX3 = -110;

    // The background opens the player screen, the VIP badge the VIP screen;
    // the power listener stays for the header's lifetime.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, ClickBgHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickVIPHandler, (LudraEngine::GameObject * obj));
    // The role and the level redraw on the next frame, the power at once.
    KELTO_METHOD_DECL(void, OnChangedRoleDomainHandler, (Info * info));
    KELTO_METHOD_DECL(void, OnPlayerUpgradedHandler, (UpgradedInfo * info));
    KELTO_METHOD_DECL(void, FighterOwnerChangedHandler, (Info * info));
    // Pulses on the next frame when the power rose while a screen that
    // improves fighters is open.
    KELTO_METHOD_DECL(void, OnPlayerFightersPowerChangedHandler, (Info * info));
    // One digit sprite a digit of the power, made as needed and never fewer;
    // those past a shorter power are hidden.
    KELTO_METHOD_DECL(void, UpdatePower, ());
    // The power's grid grows to twice its size and back.
    KELTO_METHOD_DECL(void, ShowPowerAnime, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, playerHeadIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, vipIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, vipNumIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::Transform*, levelContainer);
    KELTO_MEMBER(vask::widgets::UISprite*, levelIcon1);
    KELTO_MEMBER(vask::widgets::UISprite*, levelIcon2);
    KELTO_MEMBER(vask::widgets::UISprite*, levelIcon3);
    KELTO_MEMBER(vask::widgets::UIGrid*, powerGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, powerNum);
    KELTO_MEMBER(ObjectList*, powerNumList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(bool, powerChanged);

private:
    void Redraw();
};

class ResourceItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ChangedInfo = vask::core::Event<ResourceChangedArgs*, System::Object*>::Info;

    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The energy shows "current/maximum", every other resource its number.
    KELTO_METHOD_DECL(void, Update, ());
    // The energy's counter opens its message box beside the counter.
    KELTO_METHOD_DECL(void, OnClick, ());
    // Coins and energy open the buy box for their resource.
    KELTO_METHOD_DECL(void, AddBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ChangedInfo * info));
    KELTO_METHOD_DECL(void, LoadMessageBoxCallback, (LudraEngine::GameObject * box));

    KELTO_MEMBER(basal::domain::ResourcesType, type);
    KELTO_MEMBER(LudraEngine::GameObject*, numText);
    KELTO_MEMBER(bool, changed);
};
}  // namespace vask::zuv::manor
