// The overhead display of a stage figure: its health and energy bars, which
// the battle setting's auto-hiding lets flash up on a change and fade, and
// its word bubbles, queued by kind and shown a kind at a time every few
// frames; the bubble itself; and the sound entry of the figures' animation
// events.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/widgets/interaction/UISlider.h"

namespace vask::widgets
{
class UILabel;
}  // namespace vask::widgets
namespace TweenKit
{
class KitTween;
class TweenEvent;
}  // namespace TweenKit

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
    // A pending kind shows its next bubble this many frames after the last.
    static constexpr int32_t kBubbleFrames = 16;
    // With auto-hiding, a shown health bar stays this long, then fades.
    static constexpr float kHPBarStaySeconds = 1.0f;
    static constexpr float kHPBarFadeSeconds = 0.5f;

    // Once: the battler, and whether it shows bars at all (neither a totem
    // nor a boss with its own bars); the name label shows its name.
    KELTO_METHOD_DECL(void, Init, (StageBattler * target));
    KELTO_METHOD_DECL(void, UpdatePositon, (int32_t height));
    // The bar at HP / max HP (0 without a maximum), shown when asked and allowed.
    KELTO_METHOD_DECL(void, OnHPChanged, (bool show));
    KELTO_METHOD_DECL(void, OnMPChanged, ());
    // Both end a running fade.
    KELTO_METHOD_DECL(void, ShowHPBar, ());
    KELTO_METHOD_DECL(void, HideHPBar, ());
    KELTO_METHOD_DECL(void, ShowMPBar, ()) { mpBarSlider->set_alpha(1); }
    KELTO_METHOD_DECL(void, HideMPBar, ()) { mpBarSlider->set_alpha(0); }
    // The health bar stays, then fades out; hidden once the fade is done.
    KELTO_METHOD_DECL(void, FadeoutHPBar, ());
    // Queued by kind.
    KELTO_METHOD_DECL(void, Bubble, (BubbleType type, System::String* content));
    // Whether any bubble is still waiting to show.
    KELTO_METHOD_DECL(bool, BubbleShowed, ());
    KELTO_PROPERTY_GET_DECL(bool, CanShowHPBar, { return canShowHPBar; })
    // The bars' loop runs while the display is enabled.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Every kBubbleFrames frames with bubbles waiting, one of each waiting
    // kind shows, in the order the kinds first came.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bubblePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, mpBar);
    KELTO_MEMBER(vask::widgets::UISlider*, mpBarSlider);
    KELTO_MEMBER(LudraEngine::GameObject*, hpBar);
    KELTO_MEMBER(vask::widgets::UISlider*, hpBarSlider);
    // Optional: shows the battler's name under its figure.
    KELTO_MEMBER(vask::widgets::UILabel*, nameLabel);
    KELTO_MEMBER(BubbleMap*, bubbleInfoMap, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hpBarShowed, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hpBarFadeAway, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, inited, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, canShowHPBar, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(StageBattler*, battler, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, bubbleRate, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, hasLastAutoHideHPBar, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, lastAutoHideHPBar, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(uint32_t, updateHPBarLoopID, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(TweenKit::KitTween*, hideHPBarTween, .Flags(Kelto::kFieldNotSerialized));

private:
    Kelto::Enumerator UpdateHPBarLoop();
    void OnHPBarFaded(TweenKit::TweenEvent* event);
    void ShowBubble(BubbleInfo* info);
};

// One word bubble: the kind's word and, for an amount, one icon per
// character, laid out in a row and centred, then floated up (a critical
// hit's shrinks from 2.5 times its size instead) and faded out, after which
// it goes back to the asset storage.
class BubblePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;

    // Where every bubble starts, above the display's origin.
    static constexpr float kStartY = 150.0f;
    static constexpr float kCritScale = 2.5f;
    // The property the fade tweens.
    static constexpr const char* kAlphaProperty = "AlphaValue";
    // A digit's sprite is the kind's word, this and the digit.
    static constexpr const char* kDigitSeparator = "_";

    // Once, on a fresh copy.
    KELTO_METHOD_DECL(void, Display, (BubbleInfo * info));
    // Every icon's alpha.
    KELTO_PROPERTY_DECL(float, AlphaValue, { return alphaValue; }, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, wordIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, bubbleTable);
    KELTO_MEMBER(ObjectList*, wordIconList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, height, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(float, alphaValue, .Flags(Kelto::kFieldNotSerialized));

private:
    void ShowAnime(BubbleType type);
    void OnComplete(TweenKit::TweenEvent* event);
};

// On the figures: their animation events name the sounds it plays.
class AvatarAudioController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, TriggerAudio, (System::String * name));
};
}  // namespace vask::zuv::battlestage
