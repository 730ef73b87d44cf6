// The banner of a skill that a fighter's new quality unlocked: the root
// script of the skill-unlock view, filled with the skill each time the view
// opens. It slides up into view in 0.2 s, stays, slides back from 3.0 s on
// and closes the view when that ends, or at the first tap.
#pragma once

#include "LudraEngine/Component.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class TweenEvent;
}
namespace vask::zuv::skill
{
class SimpleSkill;
}

namespace vask::zuv::main
{
class SkillUnlockTipsBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    void Ctor()
    {
        startY = -450;
        endY = -220;
        changed = true;
    }
    // The quality frame's sprite of a skill of that quality.
    KELTO_METHOD_DECL(static System::String*, FrameSprite, (skill::SimpleSkill * skill));
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, UpdateData, (skill::SimpleSkill * skill));
    KELTO_METHOD_DECL(void, clickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, Complete, (TweenKit::TweenEvent * e));

    KELTO_MEMBER(LudraEngine::GameObject*, boxContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, iconBg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
    KELTO_MEMBER(float, startY);
    KELTO_MEMBER(float, endY);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(skill::SimpleSkill*, skill);

private:
    void Fill(skill::SimpleSkill* shown);
};
}  // namespace vask::zuv::main
