/*
 * Shows one unlocked skill on a banner that slides in, waits and slides out. UpdateData only
 * stores the skill and raises a flag; the next Update clears the flag, fills the widgets and
 * starts both tweens at once, the second with a delay. The end of the second tween and a tap both
 * go through Complete, which asks the view manager to close the view.
 */
#include "vask/zuv/main/boxes/SkillUnlockTipsBox.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Gives null for an object that is unset, so Fill can skip a missing icon or frame instead of
// failing on it.
vask::widgets::UISprite* SpriteOf(GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj) ? obj->GetComponent<vask::widgets::UISprite>() : nullptr;
}

// Replaces the height alone; x and z stay as the object has them at the time of the call.
LudraEngine::Vector3 AtHeight(GameObject* obj, float y)
{
    LudraEngine::Vector3 at = obj->get_transform()->get_localPosition();
    at.y = y;
    return at;
}
}  // namespace

// Lowers the ASCII letters of the quality's enum name and puts the prefix before it, so the enum's
// names are part of the sprite naming: renaming a quality value changes the sprite looked up. A
// null skill is refused by NotNull.
System::String* SkillUnlockTipsBoxController::FrameSprite(skill::SimpleSkill* shown)
{
    std::string name = util::Enums::GetName(Kelto::NotNull(shown)->Quality)->ToUTF8();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return Kelto::Str(L::kSkillQualityFramePrefix + name);
}

void SkillUnlockTipsBoxController::Start()
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    vask::widgets::UIEventListener::Get(get_gameObject())->onClick =
        Click::Bind<&SkillUnlockTipsBoxController::clickHandler>(this);
}

void SkillUnlockTipsBoxController::UpdateData(skill::SimpleSkill* unlocked)
{
    // The widgets are left alone here; Update does the work, so two calls before the next Update
    // show the later skill only.
    changed = true;
    skill = unlocked;
}

void SkillUnlockTipsBoxController::Fill(skill::SimpleSkill* shown)
{
    if (auto* frame = SpriteOf(iconBg))
        frame->set_spriteName(FrameSprite(shown));
    if (auto* picture = SpriteOf(icon))
    {
        if (IconManager* icons = Zuv::IconManager)
            icons->GetUIIcon(picture, shown->ItemID);
    }
    ZuvLudraUtil::SetLabelText(
        nameLabel,
        ZuvLudraUtil::GetAndSetColorStr(shown->get_Name(), basal::domain::FighterQualitys::GetZuvColor(shown->Quality)),
        vask::widgets::UILabel::Effect::Shadow);
    ZuvLudraUtil::SetLabelText(infoLabel, shown->get_Desc(), vask::widgets::UILabel::Effect::Shadow);
}

void SkillUnlockTipsBoxController::Update()
{
    if (!changed)
        return;
    changed = false;
    // The flag starts out true, so the first Update can come without a skill; the banner then
    // slides with its widgets unfilled.
    if (skill::SimpleSkill* shown = skill)
        Fill(shown);
    GameObject* banner = Kelto::NotNull(static_cast<GameObject*>(boxContainer));
    // Puts the banner at the start height first, so a reopened view slides in from below again.
    // With the constructor's values it rises from -450 to -220.
    banner->get_transform()->set_localPosition(AtHeight(banner, startY));
    // The slide back starts 3.0 s after the slide in, so the view closes at 3.2 s.
    TweenKit::Tweens::Start(banner, 0.2f, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), AtHeight(banner, endY)));
    TweenKit::Tweens::Start(
        banner, 0.2f,
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), AtHeight(banner, startY))
            ->SetDelay(3.0f)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&SkillUnlockTipsBoxController::Complete>(this)));
}

void SkillUnlockTipsBoxController::clickHandler(GameObject*)
{
    // Complete does not read its event, so a tap can pass null.
    Complete(nullptr);
}

void SkillUnlockTipsBoxController::Complete(TweenKit::TweenEvent*)
{
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(basal::ViewKeys::UNLOCK_SKILL_TIPS_VIEW));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::SkillUnlockTipsBoxController)
