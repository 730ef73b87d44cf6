// The player screen and its gift-code box: the panel shows the role's
// picture and hands the player to its information container, which shows
// name, id, level, experience, coins, diamonds and energy (its recovery
// times follow the clock every frame) and leads to the head, name, settings,
// gift-code and handbook screens. The gift-code box sends a typed code.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal::domain
{
class Resource;
enum class ResourcesType : int32_t;
}  // namespace vask::zuv::basal::domain
namespace vask::zuv::player
{
class Player;
class PlayerHeadController;
}  // namespace vask::zuv::player

namespace vask::zuv::player
{
class PlayerInfoContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using RoleInfo = PlayerEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(static int32_t, GetResourceNum, (basal::domain::ResourcesType type));
    KELTO_METHOD_DECL(static basal::domain::Resource*, GetResource, (basal::domain::ResourcesType type));

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The labels when the player changed; the energy's recovery times always.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_PROPERTY_DECL(player::Player*, Player, { return player; }, {
        player = value;
        isChanged = true;
    })
    KELTO_METHOD_DECL(void, OnChangedRoleDomainHandler, (RoleInfo * info));
    KELTO_METHOD_DECL(void, ChangeHeadBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ChangeNameBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SysSetBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ExchangeBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, HandbookBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, playerID);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expProgressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expValueLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, changeHeadBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, changeNameBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sysSetBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, exchangeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, handbookBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, head);
    KELTO_MEMBER(LudraEngine::GameObject*, energyRecoverLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, energyTotalRecoverLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, coinLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, energyProgressBar);
    KELTO_MEMBER(LudraEngine::GameObject*, energyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, energyValueLabel);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(player::Player*, player);
    KELTO_MEMBER(PlayerHeadController*, controller);
    KELTO_MEMBER(vask::widgets::UIProgressBar*, energyUIS);

private:
    void Fill();
    void ShowResource(LudraEngine::GameObject* label, basal::domain::ResourcesType type);
};

class PlayerPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_PROPERTY_DECL(player::Player*, Player, { return player; }, {
        player = value;
        isChanged = true;
    })
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, playerInfoContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, playerImg);
    KELTO_MEMBER(player::Player*, player);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(PlayerInfoContainerController*, controller);
    KELTO_MEMBER(vask::widgets::UISprite*, playerImgUIS);
};

// Buttons whose screens give them what to do; by themselves they do nothing.
class TipItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject*)) {}
    KELTO_METHOD_DECL(void, OnClickOpenBtnHandler, (LudraEngine::GameObject*)) {}

    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, openBtn);
};

// The gift-code box: the typed code, blanks around it dropped, is sent;
// an empty one shows the prompt as a tip instead. The reply's awards are the
// player module's to show; the box stays open.
class PlayerGilfExchangePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kTipSeconds = 1.5f;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_PROPERTY_DECL(System::String*, InputStr, { return inputStr; }, { inputStr = value; })
    KELTO_METHOD_DECL(void, GainBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, inputLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, gainBtn);
    KELTO_MEMBER(vask::widgets::UILabel*, uiLabel);
    KELTO_MEMBER(System::String*, inputStr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::player
