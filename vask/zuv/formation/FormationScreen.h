// The formation screen's left side: the grid of candidates (the fighters and
// totems the player owns) under five tabs, and one candidate's cell. Events
// and taps only mark the grid or a cell changed; the rebuild runs once in the
// next frame. Cells and stars are pooled for the screen's life and hidden
// when not needed, never destroyed. Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/formation/FormationEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UISprite;
}
namespace vask::zuv::formation
{
class Formationer;

class FormationUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The tabs' values: all, then the roles by their FightAdept values, then totems.
    static constexpr int32_t kAllTab = 0;
    static constexpr int32_t kTotemTab = 4;
    // A cell's height, and with health and energy bars.
    static constexpr float kCellHeight = 150;
    static constexpr float kCellHeightWithBars = 170;

    void Ctor() { formationItemList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    // Takes off who may no longer stand, listens, and picks the ALL tab a frame later.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Rebuilds the grid once after any number of changes.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_METHOD_DECL(void, change2AllTab, (LudraEngine::GameObject * toggle));
    KELTO_METHOD_DECL(void, change2SheildsTab, (LudraEngine::GameObject * toggle));
    KELTO_METHOD_DECL(void, change2AidTab, (LudraEngine::GameObject * toggle));
    KELTO_METHOD_DECL(void, change2OutputTab, (LudraEngine::GameObject * toggle));
    KELTO_METHOD_DECL(void, change2TotemTab, (LudraEngine::GameObject * toggle));
    KELTO_METHOD_DECL(void, BtnClickHandler, (LudraEngine::GameObject * obj));
    // Leaves the screen and undoes its edits.
    KELTO_METHOD_DECL(void, CloseBtnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OwnerChangedHandler, (FormationEvents::E::Info * info));
    KELTO_METHOD_DECL(Kelto::Enumerator, SelectTab, ());

    KELTO_MEMBER(LudraEngine::GameObject*, allBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, shieldBtnL);
    KELTO_MEMBER(LudraEngine::GameObject*, outputBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, aidBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, totemBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, allBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, shieldBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, outputBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, aidBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totemBtnLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, formationerScrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, formationerContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, formationerItem);
    KELTO_MEMBER(ObjectList*, formationItemList);
    KELTO_MEMBER(int32_t, curTab);
    KELTO_MEMBER(bool, changed);

private:
    void Listen(bool on);
    void ResetScroll();
    void ChangeTab(LudraEngine::GameObject* toggle, LudraEngine::GameObject* label, int32_t tab);
};

class FormationerItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    void Ctor() { starList = Kelto::New<ObjectList>(); }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Redraws once after each new candidate.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateByData, (Formationer * value));
    // Takes a placed candidate off, puts another on.
    KELTO_METHOD_DECL(void, OnClick, ());
    // The guide's PUT_ON_FORMATION naming this cell's fighter taps it.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (MainEvents::E<GuideOperateArgs*>::Info * info));
    KELTO_METHOD_DECL(Formationer*, get_Formationer, ()) { return formationer; }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, selectIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, hpbar);
    KELTO_MEMBER(LudraEngine::GameObject*, mpbar);
    KELTO_MEMBER(LudraEngine::GameObject*, mark);
    KELTO_MEMBER(vask::widgets::UISprite*, attackIcon);
    KELTO_MEMBER(ObjectList*, starList);
    KELTO_MEMBER(Formationer*, formationer);
    KELTO_MEMBER(bool, changed);

private:
    void DrawQuality();
    void DrawStars();
    void DrawAttack();
    void DrawBars();
};
}  // namespace vask::zuv::formation
