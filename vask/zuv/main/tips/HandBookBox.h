// The handbook's box for one fighter: its description, its skills (an owned
// fighter's current levels, another's unlock conditions and first-level
// effects) and where its recruitment item is obtained, each campaign level
// and other way a line that takes the player there.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISprite;
class UITable;
class UIWidget;
}  // namespace vask::widgets
namespace vask::zuv::campaign
{
class ZuvCampaignLevelsModel;
}
namespace vask::zuv::fighter
{
class FighterModel;
class FighterSkillInfo;
}  // namespace vask::zuv::fighter
namespace vask::zuv::package
{
class GainWay;
}
namespace vask::zuv::skill
{
class SimpleSkill;
}

namespace vask::zuv::main
{
class FighterHandBookBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The box the handbook screen hands it to.
    static constexpr int32_t kBoxID = 1;
    // Two way lines a row, each row this high, and the margin below them.
    static constexpr int32_t kPathRowHeight = 160;
    static constexpr int32_t kPathMargin = 20;

    void Ctor();
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::FighterModel * model));

    KELTO_MEMBER(vask::widgets::UIScrollView*, scrollView);
    KELTO_MEMBER(vask::widgets::UITable*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, introduceLabel);
    KELTO_MEMBER(vask::widgets::UIGrid*, skillGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, skillInfoItem);
    KELTO_MEMBER(vask::widgets::UIWidget*, pathContainer);
    KELTO_MEMBER(vask::widgets::UISprite*, pathBg);
    KELTO_MEMBER(vask::widgets::UIGrid*, pathGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, pathItem);
    KELTO_MEMBER(Objects*, skillInfoItemList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Objects*, pathItemList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(Objects*, gainWayItemList, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void ShowSkills(fighter::FighterModel* model);
    LudraEngine::GameObject* SkillLine(int32_t index, int32_t made);
    void ShowPaths(fighter::FighterModel* model);
    LudraEngine::GameObject* PathLine(Objects* lines, int32_t index);
};

class SkillInfoItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // An owned fighter's skill: its level, or its unlock condition below 1.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (skill::SimpleSkill * skill));
    // A skill entry of a fighter row: the unlock condition and the
    // first-level effect.
    KELTO_OVERLOAD_DECL(void, UpdateByData, (fighter::FighterSkillInfo * info));

    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, infoLabel);
};

class PathItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // How long a locked level's tip shows.
    static constexpr float kLockedTipSeconds = 1.5f;

    KELTO_OVERLOAD_DECL(void, UpdateByData, (campaign::ZuvCampaignLevelsModel * model));
    KELTO_OVERLOAD_DECL(void, UpdateByData, (package::GainWay * way));
    // A hidden way line does nothing on a click.
    KELTO_METHOD_DECL(void, OnDisable, ());
    // The way's screen, or the campaign at an open level, and the box
    // closes; a locked level only tips.
    KELTO_METHOD_DECL(void, OnClick, ());

    KELTO_MEMBER(vask::widgets::UISprite*, icon);
    KELTO_MEMBER(vask::widgets::UISprite*, icon1);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(package::GainWay*, way);
    KELTO_MEMBER(campaign::ZuvCampaignLevelsModel*, model);
};
}  // namespace vask::zuv::main
