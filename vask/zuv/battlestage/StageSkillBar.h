// The skill bar of the player's lord on the battle screen: one button per
// skill of the lord, resting side by side with the last at x 0 and each
// one ITEM_WIDTH left of the next, drawn above its left neighbour. A tap
// chooses the lord's next skill (never in the arena or a guild war, and not
// once the lord has locked a choice in); the buttons' looks follow their
// skills' states. The bar comes in two kinds: in a manual battle it spreads
// while the player may choose and gathers onto the chosen skill once the
// choice is locked in; in an automatic battle it shows only the chosen
// skill, at the rightmost place.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
class Animator;
class BoxCollider;
}  // namespace LudraEngine
namespace vask::widgets
{
class UILabel;
class UISprite;
class UISpriteAnimation;
class UIWidget;
}  // namespace vask::widgets
namespace vask::zuv
{
class GuideOperateArgs;
}

namespace vask::zuv::battlestage
{
class BattleWidgetUIController;

class StageSkillItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using GuideInfo = vask::core::EventInfo<GuideOperateArgs*, System::Object*>;

    static constexpr float ITEM_WIDTH = 98.0f;
    static constexpr int32_t TOP_DEPTH = 100;
    // The guide's operation that taps a skill button by its index.
    static constexpr int32_t kTapOperation = 27;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The skill at its place among count buttons; a new skill's icon, grey.
    KELTO_METHOD_DECL(void, Init, (StageSkill * shown, int32_t at, int32_t of));
    KELTO_METHOD_DECL(void, CanClick, (bool value));
    KELTO_METHOD_DECL(void, OnClick, ());
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    // Slides to the x in 0.12 s of game time; nothing when it stands there.
    KELTO_METHOD_DECL(Kelto::Enumerator, MoveXTo, (float x));
    KELTO_METHOD_DECL(Kelto::Enumerator, FadeColor, (vask::widgets::UISprite * sprite, LudraEngine::Color toColor));
    KELTO_METHOD_DECL(Kelto::Enumerator, FadeAlpha, (float toAlpha));
    // The look of the state last seen.
    KELTO_METHOD_DECL(void, UpdateState, ());
    // Whether the skill's state moved on since it was last looked at; the
    // flag stays until ResetSkillStateChanged.
    KELTO_PROPERTY_GET_DECL(bool, IsSkillStateChanged, ;)
    KELTO_METHOD_DECL(void, ResetSkillStateChanged, ()) { skillStateChanged = false; }
    KELTO_METHOD_DECL(void, ToTopDepth, ()) { set_Depth(TOP_DEPTH); }
    KELTO_METHOD_DECL(void, ResetDepth, ()) { set_Depth(destDepth); }
    KELTO_PROPERTY_DECL(int32_t, Depth, ;, ;)
    KELTO_PROPERTY_GET_DECL(StageSkill*, Skill, { return skill; })
    KELTO_PROPERTY_GET_DECL(int32_t, Index, { return index; })
    KELTO_PROPERTY_GET_DECL(float, DestX, { return destX; })
    KELTO_PROPERTY_GET_DECL(vask::widgets::UIWidget*, Widget, { return widget; })
    KELTO_METHOD_DECL(StageSkill*, GetSkill, ()) { return skill; }

    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(vask::widgets::UISprite*, stateMark);
    KELTO_MEMBER(LudraEngine::Animator*, stateMarkAnimator);
    KELTO_MEMBER(vask::widgets::UISpriteAnimation*, stateMarkAnimation);
    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(vask::widgets::UILabel*, costLabel);
    KELTO_MEMBER(StageSkill*, skill, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, destDepth, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, index, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, count, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, destX, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hasLastSkillState, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(StageSkillState, lastSkillState, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, skillStateChanged, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::BoxCollider*, collider, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(vask::widgets::UIWidget*, widget, .Flags(Kelto::kFieldNotSerialized));

private:
    void ShowTip(const char* text);
};

class StageSkillInteraction : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    enum class Type : int32_t
    {
        MANUAL_BATTLE = 0,
        AUTO_BATTLE = 1,
    };
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using ItemList = System::Collections::Generic::List<StageSkillItemController*>;
    using ItemFilter = Kelto::Delegate<bool(StageSkillItemController*)>;

    KELTO_METHOD_DECL(static StageSkillInteraction*, Create,
                      (BattleWidgetUIController * ctrl, StageBattler* battler, ObjectList* itemList,
                       LudraEngine::GameObject* energyBar, vask::widgets::UILabel* energyLabel, Type type));
    // A controller of the kind with the old one's screen, lord and buttons.
    KELTO_METHOD_DECL(static StageSkillInteraction*, CreateByOld, (StageSkillInteraction * old, Type type));

    KELTO_METHOD_DECL(virtual void, Init, ());
    // One loop fiber however often it is called.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(virtual void, Dispose, ()) override;
    // One pass over the buttons.
    virtual Kelto::Enumerator Loop() = 0;

    // The given buttons (none: all) placed at their own x or at the x at once.
    KELTO_METHOD_DECL(void, SetAllItemXToDest, (ItemList * items));
    KELTO_METHOD_DECL(void, SetAllItemXTo, (float x, ItemList* items));
    // The given buttons (none: all) sliding side by side, ended when all are.
    KELTO_METHOD_DECL(Kelto::Enumerator, MoveAllItemXToDest, (ItemList * items));
    KELTO_METHOD_DECL(Kelto::Enumerator, MoveAllItemXTo, (float x, ItemList* items));
    KELTO_METHOD_DECL(void, SetAllItemAlpha, (float toAlpha, ItemList* items));
    // The buttons the filter takes (none: all), in order.
    KELTO_METHOD_DECL(ItemList*, FindItemCtrls, (ItemFilter * p));
    KELTO_METHOD_DECL(StageSkillItemController*, GetSelectedItemCtrl, ());
    KELTO_METHOD_DECL(void, UpdateAllItemState, ());
    // A button whose skill is not the selected one.
    static ItemFilter* NotSelected();

    KELTO_MEMBER(BattleWidgetUIController*, ctrl);
    KELTO_MEMBER(StageBattler*, battler);
    KELTO_MEMBER(ObjectList*, itemList);
    KELTO_MEMBER(ItemList*, itemCtrlList);
    KELTO_MEMBER(LudraEngine::GameObject*, energyBar);
    KELTO_MEMBER(vask::widgets::UILabel*, energyLabel);
    KELTO_MEMBER(uint32_t, loopID);  // 0: not running
    KELTO_MEMBER(bool, inited);

protected:
    void ShowEnergy(bool shown);

private:
    Kelto::Enumerator RunLoop();
};

KELTO_ENUM(StageSkillInteraction::Type)

class StageSkillInteraction_MANUAL_BATTLE : public StageSkillInteraction
{
    KELTO_SCRIPT_CLASS(StageSkillInteraction)
public:
    Kelto::Enumerator Loop() override;
    void Dispose() override;

    KELTO_MEMBER(bool, hasLastLockedSkill);
    KELTO_MEMBER(bool, lastLockedSkill);
    KELTO_MEMBER(bool, lockedSkillChanged);
};

class StageSkillInteraction_AUTO_BATTLE : public StageSkillInteraction
{
    KELTO_SCRIPT_CLASS(StageSkillInteraction)
public:
    Kelto::Enumerator Loop() override;
};
}  // namespace vask::zuv::battlestage
