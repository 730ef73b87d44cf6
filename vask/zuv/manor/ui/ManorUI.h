// The city's interface over its scene: the menu entry button both menus
// use, the main menu (a row of four entries that unfolds to the left of its
// button and a column of two above it), the activity icons that come and go
// with timed activities, and the five sections a covering view leaves shown.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class KitTween;
class TweenEvent;
}
namespace vask::widgets
{
class UIGrid;
}
namespace vask::zuv::basal
{
class ViewEventArgs;
namespace domain
{
class FuncSysOwner;
}  // namespace domain
}

namespace vask::zuv::manor
{
// The sections a view lets show over the city (bit flags, the view's
// attribute under kManorUIModeAttrKey).
enum class ManorUIMode : int32_t
{
    NONE = 0,
    PLAYER = 1,
    RESOURCES = 2,
    CHAT = 4,
    MENU = 8,
    ACTIVITY = 16,
};
KELTO_ENUM(ManorUIMode)

class ManorMenuController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(ManorMenuType, type);
    KELTO_MEMBER(bool, changed, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, UpdateData, (ManorMenuType value));
    KELTO_METHOD_DECL(ManorMenuType, GetManorMenuType, ()) { return type; }
    // Locked while the player's level is not known.
    KELTO_METHOD_DECL(bool, IsOpen, ());
    KELTO_METHOD_DECL(int32_t, get_OpenLevel, ());
    KELTO_METHOD_DECL(System::String*, get_OpenDesc, ());
    // The function-unlock owner the entry asks.
    KELTO_METHOD_DECL(basal::domain::FuncSysOwner*, GetOwner, ());
    // A locked entry never shows its dot.
    KELTO_METHOD_DECL(void, ShowRedPoint, (bool show));
    KELTO_METHOD_DECL(bool, CheckPoint, (contentTip::ContentTipType kind));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The toolkit's click: the unlock tip for a locked entry, the city's
    // menu event otherwise.
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, ContentTipHandler, (contentTip::ContentTipEvents::E::Info * info));
};

class MenuUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Entries = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Tweens = System::Collections::Generic::List<TweenKit::KitTween*>;
    static constexpr float H_DELTA = 135;
    static constexpr float H_RAP = 0;
    static constexpr float V_DELTA = 135;
    static constexpr float V_RAP = 0;
    static constexpr float TWEEN_SECONDS = 0.2f;

    void Ctor();
    // The layout's fields, then the state of a run (not stored).
    KELTO_MEMBER(LudraEngine::GameObject*, menuBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, unOpenIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, openIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, copyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(bool, opened, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Entries*, HBtnList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Entries*, VBtnList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hasRedPoint, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Tweens*, running, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    using StageEvent = battlestage::BattleStageEvents::StageEvent;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    // A battle's end while the campaign's screen is open folds the menu and
    // asks its red dot again.
    KELTO_METHOD_DECL(void, StageClosedHandler, (StageEvent::Info * info));
    KELTO_METHOD_DECL(void, OpenMenuAction, ());
    KELTO_METHOD_DECL(void, OpenMenuBtnClickHandler, (LudraEngine::GameObject * clicked));
    KELTO_METHOD_DECL(void, CheckOpenMenuAction, ());
    KELTO_METHOD_DECL(void, CheckShowRedPoint, ());
    KELTO_METHOD_DECL(void, ContentTipHandler, (contentTip::ContentTipEvents::E::Info * info));
    KELTO_METHOD_DECL(void, FoldedHandler, (TweenKit::TweenEvent * e));
    // The guide's menu operation does what a tap on the menu button does;
    // other operations are not the menu's.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (MainEvents::E<GuideOperateArgs*>::Info * info));

private:
    LudraEngine::GameObject* AddEntry(ManorMenuType type, Entries* into);
    void MoveEntry(LudraEngine::GameObject* entry, LudraEngine::Vector3 to, bool folding);
    static bool AnyDot(Entries* entries);
};

class ActivityUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Buttons = System::Collections::Generic::Dictionary<ManorMenuType, LudraEngine::GameObject*>;

    void Ctor();
    KELTO_MEMBER(LudraEngine::GameObject*, copyBtn);
    KELTO_MEMBER(vask::widgets::UIGrid*, VGrid);
    KELTO_MEMBER(vask::widgets::UIGrid*, HGrid);
    KELTO_MEMBER(Buttons*, btnMap, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, isChanged, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The timed activities changed: the icons are looked at again next frame.
    KELTO_METHOD_DECL(void, UpdateActivityHandler, ()) { isChanged = true; }

private:
    void ShowEntries();
};

class ManorUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, roleInfoUI);
    KELTO_MEMBER(LudraEngine::GameObject*, resourceInfoUI);
    KELTO_MEMBER(LudraEngine::GameObject*, chatUI);
    KELTO_MEMBER(LudraEngine::GameObject*, menuUI);
    KELTO_MEMBER(LudraEngine::GameObject*, activityUI);

    // On a 16:10 screen the sections move to their places for it.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The sections the current panel lets show: all without a panel, none
    // during a battle, else the panel's mode (none without one).
    KELTO_METHOD_DECL(static int32_t, ShownSections, (bool inBattle, bool hasPanel, int32_t panelMode));
};
}  // namespace vask::zuv::manor
