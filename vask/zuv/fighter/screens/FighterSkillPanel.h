// The skills tab of the generals' and totems' screens: the skill points held
// with their recovery countdown, and up to four skills of the fighter, each
// with its icon, name, level, coin cost and upgrade button, the bubbles of
// an upgrade floating up one every 16 frames, and the description tip that
// a touch of the icon opens. Upgrades go through the skill upgrade manager,
// which answers at once; the panel sends nothing itself.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/zuv/basal/shared/MainEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UISprite;
}
namespace vask::zuv::skill
{
class SimpleSkill;
}

namespace vask::zuv::fighter
{
class Fighter;

class SkillContainerController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;

    // The template and three copies, in the grid.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (Fighter * value));
    KELTO_METHOD_DECL(void, ResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, AddSkillPointBtnClickHandler, (LudraEngine::GameObject * button));
    // The points' label every frame (the countdown ticks), the items after
    // a change.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_MEMBER(LudraEngine::GameObject*, addBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, skillPointLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, skillGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, skillItem);
    KELTO_MEMBER(ObjectList*, SkillItemList, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Fighter*, fighter);
    KELTO_MEMBER(bool, changed);
    // The fighter whose surplus of shown skills was logged, so once.
    KELTO_MEMBER(int64_t, warnedFighter);

private:
    void DrawPoints();
    void DrawSkills();
};

class SkillItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using TextQueue = System::Collections::Generic::Queue<System::String*>;
    using GuideInfo = MainEvents::E<GuideOperateArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Another skill (by item id) also redraws the icon and name.
    KELTO_METHOD_DECL(void, UpdateByData, (skill::SimpleSkill * value));
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpgradeBtnClickHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, UpgradeCallback, ());
    KELTO_METHOD_DECL(void, IconContainerClickHandler, (LudraEngine::GameObject * clicked));
    KELTO_METHOD_DECL(void, LoadSkillTipsCallback, (LudraEngine::GameObject * loaded));
    // The guide's skill upgrade presses the button of the lord's first skill.
    KELTO_METHOD_DECL(void, GuideOperateHandler, (GuideInfo * info));
    KELTO_METHOD_DECL(void, ShowEffect, ());
    KELTO_METHOD_DECL(void, OnComplete, (LudraEngine::GameObject * bubble));
    KELTO_METHOD_DECL(skill::SimpleSkill*, get_Skill, ()) { return skill; }

    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, effect);
    KELTO_MEMBER(LudraEngine::GameObject*, bubbleLabel);
    KELTO_MEMBER(skill::SimpleSkill*, skill);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(TextQueue*, bubbleDescQueue, .Flags(Kelto::kFieldNotSerialized));
    KELTO_MEMBER(int32_t, bubbleTime);

private:
    void Redraw();
    void FloatBubble();
};

// The description tip of a skill: never lower than its default height.
class SkillTipsUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    void Ctor() { defaultHeight = 104; }
    KELTO_METHOD_DECL(void, UpdateByData, (skill::SimpleSkill * value));

    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(int32_t, defaultHeight);
};
}  // namespace vask::zuv::fighter
