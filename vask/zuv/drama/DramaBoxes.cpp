/*
 * Shows dialogue lines in the box one at a time, and plays a single effect on a holder object.
 * UpdateContent lays a line out and asks for its portrait, which may arrive later through
 * LoadCallback; the current line decides whether it is still wanted. A tap marks that line read
 * and closes the view after the last one. Disabling the box returns the cached portraits to the
 * asset storage and forgets the line. The effect controller shares none of this: its coroutine
 * loads an effect, waits for it to play and gives it back.
 */
#include "vask/zuv/drama/DramaBoxes.h"

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaActions.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/player/module/Player.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using Effect = ZuvLudraUtil::Effect;

namespace
{
LudraEngine::Transform* Of(GameObject* obj)
{
    return Kelto::NotNull(Kelto::NotNull(obj)->get_transform());
}

// The y and z scale come from the given vector, not from the object itself.
void SetScaleX(GameObject* obj, float x, Vector3 like)
{
    Of(obj)->set_localScale(Vector3(x, like.y, like.z));
}

// Keeps y and z, so the heights set by the layout survive a change of side.
void SetX(GameObject* obj, float x)
{
    const Vector3 at = Of(obj)->get_localPosition();
    Of(obj)->set_localPosition(Vector3(x, at.y, at.z));
}
}  // namespace

// --- dialogue box

DialogBoxController::IconMap* DialogBoxController::Icons()
{
    // Made on first use, so a line can be shown whether or not Start() has run.
    if (iconMap == nullptr)
        iconMap = Kelto::New<IconMap>();
    return iconMap;
}

void DialogBoxController::Start()
{
    Icons();
    vask::widgets::UIEventListener::Get(Kelto::NotNull(boxBg.Get()))->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&DialogBoxController::NextBtnClickHandler>(this);
    // Done in Start(), which runs once per component, so opening the box again does not lower it a
    // second time.
    if (Zuv::ScreenRatioType == basal::ZuvScreenRatioType::R1610)
    {
        const Vector3 at = Of(container)->get_localPosition();
        Of(container)->set_localPosition(Vector3(at.x, at.y - kTallScreenDrop, at.z));
    }
}

System::String* DialogBoxController::WithPlayerName(System::String* text)
{
    if (text == nullptr)
        return System::String::Empty();
    auto* player = basal::domain::DomainUtil::GD<player::Player>();
    // Without a player the placeholder is replaced by nothing. The name is escaped because the
    // label would otherwise read symbols in it as markup.
    System::String* name = player != nullptr ? player->get_Name() : System::String::Empty();
    return text->Replace(Kelto::Str(L::kDramaPlayerNamePlaceholder), vask::widgets::WexoText::EscapeSymbols(name));
}

void DialogBoxController::UpdateContent(DialogContent* line)
{
    Kelto::NotNull(line);
    // Hidden first, so the previous speaker's portrait does not stay beside the new line while its
    // own is loading or if it fails to load.
    avatarContainer->SetActive(false);
    arrow->SetActive(false);
    const Vector3 scale = Of(avatarContainer)->get_localScale();
    const bool left = line->get_Side() == 0;
    const float x = left ? leftX : rightX;
    const float flip = left ? 1.0f : -1.0f;
    SetScaleX(avatarContainer, flip, scale);
    // The icon sits inside the avatar container, so its own flip cancels the parent's: -1 × -1 =
    // 1, and the picture itself is not mirrored.
    SetScaleX(icon, flip, scale);
    SetScaleX(nameLabel, flip, scale);
    SetX(avatarContainer, x);
    SetX(arrow, left ? arrowX : -arrowX);
    arrow->SetActive(true);
    ZuvLudraUtil::SetLabelText(nameLabel, WithPlayerName(line->get_BustName()), Effect::Shadow);
    LudraEngine::Sprite* cached = nullptr;
    // The bust id serves as asset name, as cache key and as the value handed back to LoadCallback;
    // a null id leaves the portrait hidden.
    System::String* bust = line->get_BustID();
    if (bust != nullptr && Icons()->TryGetValue(bust, cached))
        ShowPortrait(cached, false);
    else if (bust != nullptr)
        Kelto::NotNull(Zuv::get_AS())
            ->Load<LudraEngine::Sprite, System::String*>(
                System::String::Concat(Kelto::Str(L::kDramaBustBundlePrefix), bust), bust,
                Kelto::Delegate<void(LudraEngine::Sprite*, System::String*)>::Bind<&DialogBoxController::LoadCallback>(this), bust);
    ZuvLudraUtil::SetLabelText(infoLabel, WithPlayerName(line->get_Content()), Effect::Shadow);
    // From here on a tap counts for this line.
    content = line;
}

void DialogBoxController::ShowPortrait(LudraEngine::Sprite* sprite, bool place)
{
    auto* widget = Kelto::NotNull(icon->GetComponent<vask::widgets::UI2DSprite>());
    widget->set_sprite2D(sprite);
    // Must come before the height is read below, since it resizes the widget to the new sprite.
    widget->MakePixelPerfect();
    if (place)
    {
        const Vector3 at = Of(icon)->get_localPosition();
        // Raises the icon by half of what the portrait has above the base height: 60 more gives y
        // = 30, exactly the base gives 0.
        Of(icon)->set_localPosition(Vector3(at.x, static_cast<float>((widget->get_height() - kPortraitBase) / 2), at.z));
    }
    avatarContainer->SetActive(true);
}

void DialogBoxController::LoadCallback(LudraEngine::Sprite* sprite, System::String* bustID)
{
    // A portrait that does not load leaves the portrait area hidden.
    if (sprite == nullptr || bustID == nullptr)
        return;
    // Cached even if the dialogue has moved on, so the speaker's next line finds it and OnDisable
    // can return it.
    Icons()->set_Item(bustID, sprite);
    // A portrait that arrives after the speaker has changed must not appear beside the new line.
    if (content != nullptr && bustID->Equals(content->get_BustID()))
        ShowPortrait(sprite, true);
}

void DialogBoxController::NextBtnClickHandler(GameObject*)
{
    if (content == nullptr)
        return;
    // Over() returns false for the dialogue's last line; otherwise the box stays open for the
    // next.
    if (!content->Over())
        Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::DIALOG_BOX));
}

void DialogBoxController::OnDisable()
{
    if (iconMap != nullptr)
    {
        // Each cached sprite goes back once; the Clear() below keeps a later disable from
        // returning it again.
        if (basal::AssetStorage* storage = Zuv::get_AS())
            iconMap->ForEach([storage](System::String*, LudraEngine::Sprite* sprite) { storage->Back(sprite); });
        iconMap->Clear();
    }
    // The box's objects may be gone already when the whole scene is torn down.
    for (GameObject* part : {avatarContainer.Get(), arrow.Get()})
        if (LudraEngine::Object::op_Implicit(part))
            part->SetActive(false);
    if (LudraEngine::Object::op_Implicit(infoLabel))
        ZuvLudraUtil::SetLabelText(infoLabel, System::String::Empty(), Effect::Shadow);
    // Makes taps do nothing until the next dialogue hands over a line.
    content = nullptr;
}

// --- scene effect

Kelto::Enumerator DramaSceneEffectController::ShowEffect(SceneEffectParam* effectParam)
{
    // The coroutine outlives this call, so it holds its own references to the controller and the
    // record across the yields.
    Kelto::Ref<DramaSceneEffectController> self = this;
    Kelto::Ref<SceneEffectParam> record = Kelto::NotNull(effectParam);
    co_yield nullptr;
    auto* area = self->get_gameObject()->AddComponent<LudraEngine::BoxCollider>();
    area->set_size(Vector3(12.8f, 8.0f, 0.0f));
    self->param = record.Get();
    Kelto::Ref<basal::SimpleCResultOf<GameObject*>> load = Kelto::NotNull(Zuv::get_AS())->Load<GameObject>(
        System::String::Concat(Kelto::Str(L::kDramaEffectBundlePrefix), record->EffectName), record->EffectName);
    // Yielding the load waits for it to finish; its result is read after that.
    co_yield static_cast<basal::CResult*>(load.Get());
    self->effect = load->get_Result();
    // An effect that does not load shows nothing; the scene goes on.
    if (self->effect == nullptr)
        co_return;
    ZuvLudraUtil::AddChild(self->get_gameObject(), self->effect, Vector3(record->X, record->Y, 0));
    Kelto::Ref<LudraEngine::Animator> animator = self->effect->GetComponent<LudraEngine::Animator>();
    // Normalized time counts play-throughs of the state: 0.5 is halfway, 1.0 is once through, and
    // a looping state goes on past 1.
    auto played = [&] { return animator->GetCurrentAnimatorStateInfo(0).get_normalizedTime() >= 1.0f; };
    // Without an animator there is nothing to play: the effect ends a frame later.
    if (animator == nullptr)
        ;
    else if (record->AutoVanish)
        while (!played())
            co_yield nullptr;
    else
        for (;;)
        {
            // A tap during the first play-through is cleared and does not count later; the effect
            // ends on a tap made once it has played.
            if (self->mouseUp)
            {
                if (played())
                    break;
                self->mouseUp = false;
            }
            co_yield nullptr;
        }
    // The effect goes back to the storage it was loaded from, and the field is cleared so that
    // nothing uses it afterwards.
    Kelto::NotNull(Zuv::get_AS())->Back(self->effect);
    self->effect = nullptr;
    co_yield nullptr;
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::DialogBoxController)
KELTO_DEFINE(vask::zuv::drama::DramaSceneEffectController)
