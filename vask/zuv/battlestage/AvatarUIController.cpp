/*
 * Drives a figure's overhead bars and word bubbles. Init binds the battler and releases a
 * per-frame loop that applies the auto-hide setting; OnHPChanged only sets the value and shows the
 * bar, and that loop then starts the fade. Bubbles take a separate path: Bubble queues them,
 * Update takes them out at intervals, and each cloned panel lays out its icons, animates itself
 * and disposes of itself when its fade completes.
 */
#include "vask/zuv/battlestage/AvatarUIController.h"

#include <algorithm>
#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"

#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The cast comes before the division, since integers would cut 250 of 1000 down to 0 instead of
// 0.25.
float Share(int32_t value, int32_t max)
{
    return max == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(max);
}

vask::widgets::UISprite* SpriteOf(GameObject* icon)
{
    return Kelto::NotNull(icon)->GetComponent<vask::widgets::UISprite>();
}

// How a kind's bubble moves and fades: to y (or, for a critical hit, from
// its large scale back to 1) in `move` seconds, then out in `fade` seconds
// after `fadeDelay`.
struct BubbleMotion
{
    float y;
    float move;
    float fadeDelay;
    float fade;
};

// The fade delay counts from the same moment as the move, not from its end. An INJURED bubble
// rises until 0.18 s, holds until 0.58 s and is gone at 0.78 s; a CRIT one is gone at 1.2 s.
BubbleMotion MotionOf(BubbleType type)
{
    switch (type)
    {
        case BubbleType::ADDMP:
        case BubbleType::INJURED: return {200, 0.18f, 0.58f, 0.2f};
        case BubbleType::CRIT: return {BubblePanelController::kStartY, 0.2f, 0.9f, 0.3f};
        default: return {230, 0.25f, 0.65f, 0.2f};
    }
}

// Kinds whose bubble is the word alone.
bool WordOnly(BubbleType type)
{
    return type == BubbleType::AVOID || type == BubbleType::BLOCK || type == BubbleType::IMMUNE;
}
}  // namespace

BubbleInfo* BubbleInfo::Create(BubbleType type, System::String* content)
{
    auto* info = Kelto::New<BubbleInfo>();
    info->type = type;
    info->content = content;
    return info;
}

void AvatarUIController::Init(StageBattler* target)
{
    // A later call is ignored even with another battler, so a display keeps its first one.
    if (inited)
        return;
    battler = Kelto::NotNull(target);
    // This flag also decides whether UpdateHPBarLoop touches the energy bar, not just the health
    // bar.
    canShowHPBar = !target->get_IsShowBloods() && target->get_FighterType() != basal::domain::FighterType::TOTEM;
    if (LudraEngine::Object::op_Implicit(nameLabel))
        nameLabel->set_text(target->get_Name());
    hpBarShowed = true;
    // Releases UpdateHPBarLoop, which OnEnable may have started before the battler was known.
    inited = true;
}

// The energy bar takes its x from the health bar, so the two stay aligned. At a height of 120 they
// stand at 135 and 122.
void AvatarUIController::UpdatePositon(int32_t height)
{
    LudraEngine::Transform* hp = hpBar->get_transform();
    const float x = hp->get_localPosition().x;
    hp->set_localPosition(LudraEngine::Vector3(x, static_cast<float>(height) + kHPBarLift, 0));
    mpBar->get_transform()->set_localPosition(LudraEngine::Vector3(x, static_cast<float>(height) + kMPBarLift, 0));
}

void AvatarUIController::OnHPChanged(bool show)
{
    // The value is set even when the bar stays hidden, so the next show starts from the current
    // share.
    hpBarSlider->set_value(Share(battler->get_HP(), battler->get_MaxHP()));
    if (canShowHPBar && show)
        ShowHPBar();
}

void AvatarUIController::OnMPChanged()
{
    mpBarSlider->set_value(Share(battler->get_MP(), battler->get_MaxMP()));
}

// The running fade has to be killed before the alpha is set, or it would go on pulling the bar
// down. Clearing hpBarFadeAway lets UpdateHPBarLoop leave its wait.
void AvatarUIController::ShowHPBar()
{
    TweenKit::Tweens::Kill(hideHPBarTween);
    hideHPBarTween = nullptr;
    hpBarSlider->set_alpha(1);
    hpBarShowed = true;
    hpBarFadeAway = false;
}

void AvatarUIController::HideHPBar()
{
    TweenKit::Tweens::Kill(hideHPBarTween);
    hideHPBarTween = nullptr;
    hpBarSlider->set_alpha(0);
    // With this false the loop starts no fade until ShowHPBar runs again.
    hpBarShowed = false;
    hpBarFadeAway = false;
}

// The stay is the tween's delay, so the bar is gone 1.5 s after this call. Until then hpBarShowed
// remains true.
void AvatarUIController::FadeoutHPBar()
{
    TweenKit::Tweens::Kill(hideHPBarTween);
    hpBarFadeAway = true;
    hideHPBarTween = TweenKit::Tweens::Start(
        hpBar, kHPBarFadeSeconds,
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitAlpha), 0.0f)
            ->SetDelay(kHPBarStaySeconds)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&AvatarUIController::OnHPBarFaded>(this)));
}

// Clearing both flags ends the loop's wait and keeps it from fading a bar that is already gone.
void AvatarUIController::OnHPBarFaded(TweenKit::TweenEvent*)
{
    hideHPBarTween = nullptr;
    hpBarShowed = false;
    hpBarFadeAway = false;
}

void AvatarUIController::OnEnable()
{
    // An ID of 0 means that no loop is running; the check prevents a second one.
    if (updateHPBarLoopID == 0)
        updateHPBarLoopID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateHPBarLoop()));
}

void AvatarUIController::OnDisable()
{
    if (updateHPBarLoopID != 0)
        Zuv::StopFiber(updateHPBarLoopID);
    // Only the loop is stopped. The last applied setting is kept, so a new loop changes the bars'
    // visibility only if the setting has changed or a shown bar is due to fade.
    updateHPBarLoopID = 0;
}

Kelto::Enumerator AvatarUIController::UpdateHPBarLoop()
{
    while (!inited)
        co_yield nullptr;
    // The yield sits in the loop's step so that continue also waits a frame; a bare continue would
    // otherwise spin forever.
    for (;; co_yield nullptr)
    {
        if (!canShowHPBar)
            continue;
        BattleSetting* setting = BattleSetting::get_Current();
        // Without a current setting the bars behave as if auto-hiding were off.
        const bool autoHide = setting != nullptr && setting->get_IsAutoHideHPBar();
        // Acts on a change only, or on the first pass, when there is nothing to compare with.
        // Applying it every frame would undo a bar just shown by OnHPChanged.
        if (!hasLastAutoHideHPBar || lastAutoHideHPBar != autoHide)
        {
            hasLastAutoHideHPBar = true;
            lastAutoHideHPBar = autoHide;
            if (autoHide)
            {
                HideHPBar();
                HideMPBar();
            }
            else
            {
                ShowHPBar();
                ShowMPBar();
            }
        }
        if (hpBarShowed && lastAutoHideHPBar)
        {
            // A show during the fade ends it, and the next frame starts
            // another.
            FadeoutHPBar();
            // The setting is not read while waiting here, so a switch can go unnoticed for up to
            // the 1.5 s of stay and fade.
            while (hpBarFadeAway)
                co_yield nullptr;
        }
    }
}

void AvatarUIController::Bubble(BubbleType type, System::String* content)
{
    if (bubbleInfoMap == nullptr)
        bubbleInfoMap = Kelto::New<BubbleMap>();
    BubbleQueue* queue = nullptr;
    // A kind's queue stays in the map once emptied, which keeps the order of kinds stable.
    if (!bubbleInfoMap->TryGetValue(type, queue))
    {
        queue = Kelto::New<BubbleQueue>();
        bubbleInfoMap->set_Item(type, queue);
    }
    queue->Enqueue(BubbleInfo::Create(type, content));
}

bool AvatarUIController::BubbleShowed()
{
    if (bubbleInfoMap == nullptr)
        return false;
    // Emptied queues remain in the map, so its size says nothing; the counts must be looked at.
    for (auto entry : *bubbleInfoMap)
        if (entry.Value->get_Count() > 0)
            return true;
    return false;
}

void AvatarUIController::Update()
{
    // The counter advances only on frames with something waiting. Three INJURED and one CURED
    // queued together give one of each on frame 16, then an INJURED on frames 32 and 48.
    if (!BubbleShowed() || ++bubbleRate < kBubbleFrames)
        return;
    // Dequeue alters a queue, not the map being walked. ShowBubble must not queue a new kind from
    // in here, as that would change the map during the walk.
    for (auto entry : *bubbleInfoMap)
        if (entry.Value->get_Count() > 0)
            ShowBubble(entry.Value->Dequeue());
    bubbleRate = 0;
}

void AvatarUIController::ShowBubble(BubbleInfo* info)
{
    GameObject* panel = basal::ZuvLudraUtil::Clone(bubblePanel);
    basal::ZuvLudraUtil::AddChildAndReset(panel, get_gameObject());
    panel->get_transform()->set_localScale(Vector3(1, 1, 1));
    panel->SetActive(true);
    Kelto::NotNull(panel->GetComponent<BubblePanelController>())->Display(info);
}

void BubblePanelController::Display(BubbleInfo* info)
{
    wordIconList = Kelto::New<ObjectList>();
    const BubbleType type = Kelto::NotNull(info)->GetBubbleType();
    // The sprite name is the enum member's name in lower case, INJURED giving "injured", so
    // renaming a member also changes the sprite looked up.
    System::String* name = util::Enums::GetName(type)->ToLowerInvariant();
    GameObject* word = wordIcon;
    word->SetActive(true);
    vask::widgets::UISprite* sprite = SpriteOf(word);
    sprite->set_spriteName(name);
    sprite->MakePixelPerfect();
    wordIconList->Add(word);
    // The field only grows, so the row's height is right only on a panel that starts at 0.
    height = std::max(height, sprite->get_height());
    int32_t width = sprite->get_width();
    System::String* content = info->GetContent();
    if (!WordOnly(type) && content != nullptr)
    {
        const std::string prefix = name->ToUTF8() + kDigitSeparator;
        const std::string text = content->ToUTF8();
        // Goes byte by byte, so the content must be plain ASCII with a sprite for each character:
        // "125" on a CRIT gives crit_1, crit_2 and crit_5.
        for (const char ch : text)
        {
            GameObject* icon = basal::ZuvLudraUtil::Clone(word);
            wordIconList->Add(icon);
            basal::ZuvLudraUtil::AddChild(bubbleTable, icon);
            icon->get_transform()->set_localScale(Vector3(1, 1, 1));
            vask::widgets::UISprite* digit = SpriteOf(icon);
            digit->set_spriteName(Kelto::Str(prefix + ch));
            digit->MakePixelPerfect();
            width += digit->get_width();
            height = std::max(height, digit->get_height());
        }
    }
    GameObject* table = bubbleTable;
    // Runs after the icons have their sprites and sizes, on which the row's spacing depends.
    if (auto* layout = Kelto::NotNull(table)->GetComponent<vask::widgets::UITable>())
        layout->Reposition();
    // Shifts the row by half its size, in whole units: three icons of 20 by 30 make a width of 60
    // and put it at -30, 15.
    table->get_transform()->set_localPosition(Vector3(static_cast<float>(-(width / 2)), static_cast<float>(height / 2), 0));
    ShowAnime(type);
}

// Move and fade are two tweens running side by side on the panel. A critical hit keeps its place
// and tweens only its scale, so its motion's y goes unused.
void BubblePanelController::ShowAnime(BubbleType type)
{
    LudraEngine::Transform* at = get_transform();
    const Vector3 start = at->get_localPosition();
    at->set_localPosition(Vector3(start.x, kStartY, start.z));
    const BubbleMotion motion = MotionOf(type);
    GameObject* self = get_gameObject();
    set_AlphaValue(1);
    if (type == BubbleType::CRIT)
    {
        at->set_localScale(Vector3(kCritScale, kCritScale, kCritScale));
        TweenKit::Tweens::Start(self, motion.move, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), 1.0f));
    }
    else
        TweenKit::Tweens::Start(self, motion.move,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), Vector3(start.x, motion.y, start.z)));
    TweenKit::Tweens::Start(
        self, motion.fade,
        TweenKit::TweenArgs::Make(Kelto::Str(BubblePanelController::kAlphaProperty), 0.0f)
            ->SetDelay(motion.fadeDelay)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&BubblePanelController::OnComplete>(this)));
}

// The fade tween reaches this setter through the name in kAlphaProperty, so the two must stay in
// step. Before Display has built the icon list, only the value is stored.
void BubblePanelController::set_AlphaValue(float value)
{
    alphaValue = value;
    if (wordIconList == nullptr)
        return;
    for (int32_t i = 0, n = wordIconList->get_Count(); i < n; ++i)
        SpriteOf(wordIconList->get_Item(i))->set_alpha(value);
}

void BubblePanelController::OnComplete(TweenKit::TweenEvent*)
{
    GameObject* self = get_gameObject();
    self->SetActive(false);
    // The panel goes back to the storage if there is one; otherwise nothing would reclaim the
    // copy, so it is destroyed.
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(self);
    else
        LudraEngine::Object::Destroy(self);
}

void AvatarAudioController::TriggerAudio(System::String* name)
{
    // Without an audio manager the animation event passes silently.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(name, false);
}

KELTO_DEFINE_ENUM_MEMBERS(BubbleType, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "BubbleType",
                          Kelto::Member("REDUCEMP", BubbleType::REDUCEMP), Kelto::Member("ADDMP", BubbleType::ADDMP),
                          Kelto::Member("CRIT", BubbleType::CRIT), Kelto::Member("INJURED", BubbleType::INJURED),
                          Kelto::Member("CURED", BubbleType::CURED), Kelto::Member("AVOID", BubbleType::AVOID),
                          Kelto::Member("BLOCK", BubbleType::BLOCK), Kelto::Member("SHIELD", BubbleType::SHIELD),
                          Kelto::Member("IMMUNE", BubbleType::IMMUNE))
}  // namespace vask::zuv::battlestage

// The overhead display's classes are the scripts' global ones: the content
// names them without a namespace.
KELTO_DEFINE_IN(vask::zuv::battlestage::BubbleInfo, ::Kelto::kGameAssembly, "", "BubbleInfo")
KELTO_DEFINE_IN(vask::zuv::battlestage::AvatarUIController, ::Kelto::kGameAssembly, "", "AvatarUIController")
KELTO_DEFINE(vask::zuv::battlestage::BubblePanelController)
KELTO_DEFINE_IN(vask::zuv::battlestage::AvatarAudioController, ::Kelto::kGameAssembly, "", "AvatarAudioController")
