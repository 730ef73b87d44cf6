/*
 * Fills the box for one fighter and answers the clicks on its way lines. The box clones line
 * templates into lists it keeps, hands each line its data and lets the line draw itself; clones
 * are not destroyed here, and later fills take them up again. A way line remembers the level or
 * way it shows, so that a click can act on it, and the box is closed by raising an event, not by a
 * direct call. A skill or level that the registry lacks costs a warning and its line, while the
 * rest of the fill goes on.
 */
#include "vask/zuv/main/tips/HandBookBox.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/FighterSkillInfo.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/main/tips/TipLabels.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::main
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using tiplabels::Alive;
using tiplabels::Show;
using tiplabels::Write;


// A null text becomes an empty one, so the names and conditions below can be joined without a
// check at each place.
std::string Text(System::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The sprite name is the prefix plus the enumerator's name in lower case, so renaming a quality
// also changes the picture that is looked for.
void SetFrame(vask::widgets::UISprite* bg, basal::domain::FighterQuality quality)
{
    if (bg != nullptr)
        bg->set_spriteName(
            Kelto::Str(L::kSkillQualityFramePrefix + util::Enums::GetName(quality)->ToLowerInvariant()->ToUTF8()));
}

// The sprite the icon manager answers with, which the line keeps from then on.
vask::widgets::UISprite* IconOf(vask::widgets::UISprite* sprite, int32_t itemID)
{
    // Without a manager or a sprite the argument comes back unchanged, so a caller can assign the
    // result to its field in either case.
    if (IconManager* icons = Zuv::IconManager; icons != nullptr && sprite != nullptr)
        return icons->GetUIIcon(sprite, itemID);
    return sprite;
}

// A row named by the box that the registry lacks: one warning, no line.
skill::ZuvSkillModel* SkillRowOf(fighter::FighterSkillInfo* info)
{
    // Stays null unless the lookup succeeds. A missing registry, a null alias, an unknown alias
    // and a row of another class all end in the same warning and a null result.
    basal::domain::ItemModel* row = nullptr;
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    if (registry != nullptr && info->Alias != nullptr && registry->TryGetModel(info->Alias, row))
        if (auto* skill = dynamic_cast<skill::ZuvSkillModel*>(row))
            return skill;
    LudraEngine::Debug::LogWarning(Kelto::Str("handbook box: no skill row " + Text(info->Alias)));
    return nullptr;
}

// The sender supplies the event hub and is named as the source, but the box to close is chosen by
// kBoxID alone.
void CloseBox(System::Object* sender)
{
    MainEventsEx::GetMainEvents(sender)->onRequestPopBoxClose->Trigger(
        sender, RequestPopBoxCloseArgs::Create(FighterHandBookBoxController::kBoxID));
}
}  // namespace

// The lists are not serialized, so they have to be made here; ShowSkills and ShowPaths read their
// counts without a null check.
void FighterHandBookBoxController::Ctor()
{
    KeltoBehaviour::Ctor();
    skillInfoItemList = Kelto::New<Objects>();
    pathItemList = Kelto::New<Objects>();
    gainWayItemList = Kelto::New<Objects>();
}

// Each time the box is enabled its scroll position is reset, so it does not reopen where the last
// reader left it.
void FighterHandBookBoxController::OnEnable()
{
    if (vask::widgets::UIScrollView* content = scrollView)
        content->ResetPosition();
}

void FighterHandBookBoxController::UpdateByData(fighter::FighterModel* model)
{
    // Checked before anything is written, so a null model leaves the box as it was.
    Kelto::NotNull(model);
    Write(introduceLabel, model->get_Desc());
    ShowSkills(model);
    ShowPaths(model);
}

GameObject* FighterHandBookBoxController::SkillLine(int32_t index, int32_t made)
{
    if (index < made)
        return skillInfoItemList->get_Item(index);
    GameObject* line = ZuvLudraUtil::Clone(skillInfoItem);
    skillInfoItemList->Add(line);
    Kelto::NotNull(skillGrid.Get())->AddChild(line->get_transform());
    // Set after AddChild, so that whatever scale the change of parent leaves is replaced by 1.
    line->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    return line;
}

// The source is chosen once for the whole fill: a fighter in the roster shows its own skills, any
// other the entries of its row. An owned fighter without a skill list does not fall back to the
// row.
void FighterHandBookBoxController::ShowSkills(fighter::FighterModel* model)
{
    const int32_t made = skillInfoItemList->get_Count();
    auto* roster = basal::domain::DomainUtil::GD<fighter::FighterOwner>();
    if (roster != nullptr && roster->HasFighter(model->get_ItemID()))
    {
        fighter::Fighter::Skills* skills = roster->GetFighter(model->get_ItemID())->get_SkillList();
        for (int32_t i = 0; skills != nullptr && i < skills->get_Count(); ++i)
        {
            skill::SimpleSkill* skill = skills->get_Item(i);
            if (skill == nullptr || !skill->get_Showed())
                continue;
            GameObject* line = SkillLine(i, made);
            line->SetActive(true);
            Kelto::NotNull(line->GetComponent<SkillInfoItemController>())->UpdateByData(skill);
        }
    }
    else if (fighter::FighterModel::SkillInfos* infos = model->GetSkillInfoList())
    {
        for (int32_t i = 0; i < infos->get_Count(); ++i)
        {
            fighter::FighterSkillInfo* info = infos->get_Item(i);
            skill::ZuvSkillModel* row = info != nullptr ? SkillRowOf(info) : nullptr;
            // Rows of another category, such as a normal attack, get no line. The row is known to
            // exist from here on, so the line's own lookup of the same alias finds it too.
            if (row == nullptr || row->GetCategory() != skill::SkillCategory::SKILL)
                continue;
            GameObject* line = SkillLine(i, made);
            line->SetActive(true);
            Kelto::NotNull(line->GetComponent<SkillInfoItemController>())->UpdateByData(info);
        }
    }
    if (vask::widgets::UIGrid* grid = skillGrid)
        grid->Reposition();
}

// The index may be at most the list's count: with three lines made, 0 to 2 reuse one and 3 clones
// a fourth. ShowPaths keeps to this by counting up from 0 without gaps.
GameObject* FighterHandBookBoxController::PathLine(Objects* lines, int32_t index)
{
    GameObject* line = nullptr;
    if (index < lines->get_Count())
        line = lines->get_Item(index);
    else
    {
        line = ZuvLudraUtil::Clone(pathItem);
        lines->Add(line);
    }
    line->SetActive(true);
    // Needed for reused lines too, as ShowPaths takes each one out of the grid first. The order of
    // these calls puts the levels ahead of the other ways.
    Kelto::NotNull(pathGrid.Get())->AddChild(line->get_transform());
    line->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    return line;
}

// Works in three steps: clear the grid of old lines, fill it from the recruitment goods, then size
// the frame and place the grid. The last step runs even when there are no goods.
void FighterHandBookBoxController::ShowPaths(fighter::FighterModel* model)
{
    vask::widgets::UIGrid* grid = Kelto::NotNull(pathGrid.Get());
    for (Objects* lines : {pathItemList.Get(), gainWayItemList.Get()})
        for (int32_t i = 0; i < lines->get_Count(); ++i)
        {
            // Hiding comes before filling because it sets off OnDisable, which drops the line's
            // way; done afterwards, it would wipe what UpdateByData had just stored.
            lines->get_Item(i)->SetActive(false);
            grid->RemoveChild(lines->get_Item(i)->get_transform());
        }
    // A row without a recruitment goods shows no way lines.
    basal::domain::DemandResult* demand = model->GetFirstRecruitGoodsCost();
    basal::domain::ItemModel* item = nullptr;
    auto* registry = basal::domain::DomainUtil::get_ItemModelOwner();
    if (demand != nullptr && registry != nullptr && !registry->TryGetModel(demand->GetItemID(), item))
        LudraEngine::Debug::LogWarning(
            Kelto::Str("handbook box: no row for recruitment item " + std::to_string(demand->GetItemID())));
    // A null item fails this cast as well. Goods can only have come from the registry, so the
    // registry is used below without another null check.
    if (auto* goods = dynamic_cast<package::GoodsModel*>(item))
    {
        int32_t shown = 0;
        package::GoodsModel::Numbers* levels = goods->OutputCampaignID;
        for (int32_t i = 0; levels != nullptr && i < levels->get_Count(); ++i)
        {
            campaign::ZuvCampaignLevelsModel* level = nullptr;
            if (!registry->TryGetModel(levels->get_Item(i), level) || level == nullptr)
            {
                LudraEngine::Debug::LogWarning(
                    Kelto::Str("handbook box: no campaign level " + std::to_string(levels->get_Item(i))));
                continue;
            }
            Kelto::NotNull(PathLine(pathItemList, shown++)->GetComponent<PathItemController>())->UpdateByData(level);
        }
        package::GoodsModel::Ways* ways = goods->GainWayList;
        // No way is skipped, so the loop's index can serve as the line's index.
        for (int32_t i = 0; ways != nullptr && i < ways->get_Count(); ++i)
            Kelto::NotNull(PathLine(gainWayItemList, i)->GetComponent<PathItemController>())
                ->UpdateByData(ways->get_Item(i));
    }
    grid->Reposition();
    // Every line ever made for the box counts, shown or not.
    const int32_t lines = pathItemList->get_Count() + gainWayItemList->get_Count();
    // Adding 1 before the integer division rounds up to whole rows: five lines make 3 rows and 3 *
    // 160 + 20 = 500, three lines make 340, and none leaves the margin of 20.
    const int32_t height = (lines + 1) / 2 * kPathRowHeight + kPathMargin;
    if (vask::widgets::UIWidget* frame = pathContainer)
        frame->set_height(height);
    if (vask::widgets::UISprite* back = pathBg)
        back->set_height(height);
    LudraEngine::Transform* at = grid->get_transform();
    const LudraEngine::Vector3 was = at->get_localPosition();
    // The y is worked out afresh from the height and not added to the old one, so repeated fills
    // don't drift. With a height of 500 and cells of 160 it is (500 - 160) * 0.5 = 170; x and z
    // stay.
    at->set_localPosition(LudraEngine::Vector3(was.x, (static_cast<float>(height) - grid->cellHeight) * 0.5f, was.z));
}

void SkillInfoItemController::UpdateByData(skill::SimpleSkill* skill)
{
    Kelto::NotNull(skill);
    SetFrame(bg, skill->Quality);
    icon = IconOf(icon, skill->ItemID);
    const std::string name = Text(skill->get_Name());
    // Level 0 shows the name with the unlock condition between the two literals, level 3 the name,
    // the level prefix and "3".
    const std::string text = skill->Level < 1
                                 ? name + L::kHandBookUnlockOpen + Text(skill->get_UnlockDesc()) + L::kHandBookUnlockClose
                                 : name + L::kHandBookLevelPrefix + std::to_string(skill->Level);
    Write(nameLabel, Kelto::Str(text), basal::domain::FighterQualitys::GetZuvColor(skill->Quality));
    Write(infoLabel, skill->get_Desc());
}

// The quality comes from the fighter's entry, while name, icon, condition and effect come from the
// skill row. If the row can't be found, the line keeps its earlier content.
void SkillInfoItemController::UpdateByData(fighter::FighterSkillInfo* info)
{
    skill::ZuvSkillModel* row = SkillRowOf(Kelto::NotNull(info));
    if (row == nullptr)
        return;
    const basal::domain::FighterQuality quality = info->get_Quality();
    SetFrame(bg, quality);
    icon = IconOf(icon, row->get_ItemID());
    Write(nameLabel,
          Kelto::Str(Text(row->get_Name()) + L::kHandBookUnlockOpen + Text(row->UnlockDesc) + L::kHandBookUnlockClose),
          basal::domain::FighterQualitys::GetZuvColor(quality));
    Write(infoLabel, row->GetEffectDesc(1));
}

// The two sprites take turns: a level is drawn in icon with icon1 hidden, a way the other round.
void PathItemController::UpdateByData(campaign::ZuvCampaignLevelsModel* value)
{
    Kelto::NotNull(value);
    if (icon1 != nullptr)
        Show(icon1->get_gameObject(), false);
    if (vask::widgets::UISprite* sprite = icon)
    {
        Show(sprite->get_gameObject(), true);
        if (IconManager* icons = Zuv::IconManager)
            icons->GetUIIcon(sprite, value);
    }
    Write(descLabel, value->get_ChapterName());
    Write(nameLabel, value->get_Name());
    // Kept for OnClick, which looks at way first. Level lines and way lines come from separate
    // lists, so a level line holds no way that could hide its level.
    model = value;
}

void PathItemController::UpdateByData(package::GainWay* value)
{
    Kelto::NotNull(value);
    if (icon != nullptr)
        Show(icon->get_gameObject(), false);
    if (vask::widgets::UISprite* sprite = icon1)
    {
        Show(sprite->get_gameObject(), true);
        sprite->set_spriteName(value->get_IconName());
    }
    // The labels are used crosswise: the way's name goes into descLabel and its description into
    // nameLabel, so "Shop" stands where a level shows its chapter.
    Write(descLabel, value->get_Name());
    Write(nameLabel, value->get_Desc());
    way = value;
}

void PathItemController::OnDisable()
{
    // Only the way is dropped. A way line was never given a model, so OnClick then finds neither
    // and returns.
    way = nullptr;
}

void PathItemController::OnClick()
{
    if (package::GainWay* shown = way)
    {
        // The way runs before the close request goes out, while the box has not yet been asked to
        // close.
        shown->DoOperation();
        CloseBox(this);
        return;
    }
    campaign::ZuvCampaignLevelsModel* level = model;
    if (level == nullptr)
        return;
    auto* owner = basal::domain::DomainUtil::GD<campaign::CampaignOwner>();
    // With no campaign owner the level counts as locked and the click ends in the tip below.
    if (owner != nullptr && owner->IsOpenCampaignLevel(level))
    {
        campaign::CampaignEventsEx::GetCampaignEvents(this)->onOpenCampaignByShortcut->Trigger(
            this, campaign::ShortcutOpenCampaignArgs::Create(level));
        CloseBox(this);
        return;
    }
    // No close request follows the tip, so the box stays open for another choice.
    MainEventsEx::GetMainEvents(this)->onRequestTipBoxOpen->Trigger(
        this, TipBoxArgs::Create(Kelto::Str(L::kHandBookLevelLockedTip), kLockedTipSeconds));
}
}  // namespace vask::zuv::main

// These stand outside the namespace, hence the full names; there is one for each script class that
// the header declares.
KELTO_DEFINE(vask::zuv::main::FighterHandBookBoxController)
KELTO_DEFINE(vask::zuv::main::SkillInfoItemController)
KELTO_DEFINE(vask::zuv::main::PathItemController)
