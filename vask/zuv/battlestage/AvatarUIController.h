// The overhead display of a stage figure: its health and energy bars and
// the queues of its word bubbles. The bars' auto-hiding and the bubbles'
// showing come with the battle screens.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/widgets/interaction/UISlider.h"

namespace vask::zuv::battlestage
{
class StageBattler;

enum class BubbleType : int32_t
{
    REDUCEMP = 1,
    ADDMP = 2,
    CRIT = 3,
    INJURED = 4,
    CURED = 5,
    AVOID = 6,
    BLOCK = 7,
    SHIELD = 8,
    IMMUNE = 9,
};
KELTO_ENUM(BubbleType)

class BubbleInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static BubbleInfo*, Create, (BubbleType type, System::String* content));
    KELTO_METHOD_DECL(BubbleType, GetBubbleType, ()) { return type; }
    KELTO_METHOD_DECL(System::String*, GetContent, ()) { return content; }
    KELTO_MEMBER(System::String*, content);
    KELTO_MEMBER(BubbleType, type);
};

class AvatarUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using BubbleQueue = System::Collections::Generic::Queue<BubbleInfo*>;
    using BubbleMap = System::Collections::Generic::Dictionary<BubbleType, BubbleQueue*>;

    // How far above the figure's height the health bar and the energy bar stand.
    static constexpr float kHPBarLift = 15.0f;
    static constexpr float kMPBarLift = 2.0f;

    // Once: the battler, and whether it shows bars at all (neither a totem
    // nor a boss with its own bars).
    KELTO_METHOD_DECL(void, Init, (StageBattler * target));
    KELTO_METHOD_DECL(void, UpdatePositon, (int32_t height));
    // The bar at HP / max HP (0 without a maximum), shown when asked and allowed.
    KELTO_METHOD_DECL(void, OnHPChanged, (bool show));
    KELTO_METHOD_DECL(void, OnMPChanged, ());
    KELTO_METHOD_DECL(void, ShowHPBar, ());
    KELTO_METHOD_DECL(void, HideHPBar, ());
    KELTO_METHOD_DECL(void, ShowMPBar, ()) { mpBarSlider->set_alpha(1); }
    KELTO_METHOD_DECL(void, HideMPBar, ()) { mpBarSlider->set_alpha(0); }
    // Queued by kind.
    KELTO_METHOD_DECL(void, Bubble, (BubbleType type, System::String* content));
    KELTO_METHOD_DECL(bool, BubbleShowed, ());
    KELTO_PROPERTY_GET_DECL(bool, CanShowHPBar, { return canShowHPBar; })

    KELTO_MEMBER(LudraEngine::GameObject*, bubblePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, mpBar);
    KELTO_MEMBER(vask::widgets::UISlider*, mpBarSlider);
    KELTO_MEMBER(LudraEngine::GameObject*, hpBar);
    KELTO_MEMBER(vask::widgets::UISlider*, hpBarSlider);
    KELTO_MEMBER(BubbleMap*, bubbleInfoMap, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hpBarShowed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hpBarFadeAway, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, canShowHPBar, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(StageBattler*, battler, .Flags(Kelto::kFieldNotSerialized));
};
}  // namespace vask::zuv::battlestage
