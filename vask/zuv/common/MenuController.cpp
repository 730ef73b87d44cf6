/*
 * Builds a pop-up menu from a list of types and runs one-shot effects. CreateBtns clones the
 * template for missing rows, and UpdateType gives each entry its type and text; a press goes
 * through the listener to ClickMenuHandler, which raises the shared menu event. An effect keeps no
 * state of its own: Play shows the object and rewinds its animation, and Update hides it when the
 * animation stops.
 */
#include "vask/zuv/common/MenuController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::common
{
using LudraEngine::GameObject;

void MenuItemController::AddHandler()
{
    // Assigned, not added, so a second call does not make one press count twice.
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&MenuItemController::ClickMenuHandler>(this);
}

void MenuItemController::ClickMenuHandler(GameObject*)
{
    vask::zuv::MenuEventsEx::GetMenuEvents(nullptr)->OnClickMenu->Trigger(this, vask::zuv::MenuEventArgs::Create(menuType));
    // Without an audio manager the press is silent, but the event has already been raised.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(main::ZuvAudioName::COMMON_CLICK(), false);
}

void MenuItemController::UpdateType(vask::zuv::MenuType type)
{
    menuType = type;
    if (GameObject* text = label)
        basal::ZuvLudraUtil::SetLabelText(text, vask::zuv::MenuTypes::GetName(type), vask::widgets::UILabel::Effect::Shadow);
}

void MenuController::CreateBtns()
{
    GameObject* templ = Kelto::NotNull(menuIns.Get());
    const LudraEngine::Vector3 first = templ->get_transform()->get_localPosition();
    for (int32_t i = 0; TypeList != nullptr && i < TypeList->get_Count(); ++i)
    {
        // Each pass adds at most one entry, so this holds only when i equals the count, and
        // get_Item(i) below is always in range.
        if (menuItemList->get_Count() <= i)
        {
            GameObject* entry = basal::ZuvLudraUtil::Clone(templ);
            basal::ZuvLudraUtil::AddChild(get_gameObject(), entry);
            menuItemList->Add(entry);
        }
        GameObject* entry = menuItemList->get_Item(i);
        entry->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        entry->get_transform()->set_localPosition(
            LudraEngine::Vector3(first.x, first.y + static_cast<float>(i * menuVGap), 0));
        // Reused entries get their new type here too; the template must carry a
        // MenuItemController.
        Kelto::NotNull(entry->GetComponent<MenuItemController>())->UpdateType(TypeList->get_Item(i));
        entry->SetActive(true);
    }
}

void MenuController::ResetTypeList(MenuTypeList* list)
{
    TypeList = list;
    CreateBtns();
}

void UIEffectController::Awake()
{
    get_gameObject()->SetActive(false);
}

void UIEffectController::Show(bool forcePlay)
{
    vask::widgets::UISpriteAnimation* animation = get_gameObject()->GetComponent<vask::widgets::UISpriteAnimation>();
    // Only an animation that has frames and is playing is left alone.
    if (forcePlay || animation == nullptr || animation->get_frames() == 0 || !animation->get_isPlaying())
        Play();
}

void UIEffectController::Play()
{
    get_gameObject()->SetActive(true);
    // The first showing of an effect that never woke (a copy made while
    // hidden) wakes it, and waking hides it: show it again.
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
    if (auto* animation = get_gameObject()->GetComponent<vask::widgets::UISpriteAnimation>())
        animation->ResetToBeginning();
}

void UIEffectController::Update()
{
    auto* animation = get_gameObject()->GetComponent<vask::widgets::UISpriteAnimation>();
    // An effect without an animation is hidden at its first Update.
    get_gameObject()->SetActive(animation != nullptr && animation->get_isPlaying());
}

void UIEffectController::OnDisable()
{
    // However the disabling came about, the object's own flag is cleared, so it stays hidden until
    // played again.
    get_gameObject()->SetActive(false);
}
}  // namespace vask::zuv::common

KELTO_DEFINE(vask::zuv::common::MenuItemController)
KELTO_DEFINE(vask::zuv::common::MenuController)
KELTO_DEFINE(vask::zuv::common::UIEffectController)
