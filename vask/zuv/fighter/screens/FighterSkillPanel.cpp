/*
 * Fills the skill tab for one fighter: the skill-point line, a fixed set of skill rows and the tip
 * box behind each row's icon. Data moves by flags: the container keeps the fighter it is given,
 * and its next Update hands the skills to the rows, which keep theirs and redraw in their own
 * Update. A resource change sets the container's flag again, so the rows get the same skills once
 * more and refresh their costs. An upgrade leaves a row through UpgradeSkillManager and comes back
 * as a callback that plays an effect and queues texts, which Update then floats one by one.
 */
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetShown;
using common::SetSprite;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::LowerName;
using screenparts::Roster;

// Rows in the panel, the prefab's own item included, so Start makes three clones.
constexpr int32_t kSkillItems = 4;
// Counted in Update calls, not in seconds, so the pace follows the frame rate: at 60 frames a
// second, 16 frames are about 0.27 s.
constexpr int32_t kSkillBubbleFrames = 16;
constexpr float kSkillBubbleSeconds = 1.0f;
constexpr int32_t kTipPadding = 35;
}  // namespace

// ----- SkillContainerController

void SkillContainerController::Start()
{
    // A non-null list is what Update takes as the sign that there are rows to fill.
    SkillItemList = Kelto::New<ObjectList>();
    GameObject* first = Kelto::NotNull(skillItem.Get());
    auto* grid = ComponentOf<vask::widgets::UIGrid>(skillGrid);
    // The template is itself row 0; the loop therefore starts at 1.
    SkillItemList->Add(first);
    for (int32_t i = 1; i < kSkillItems; ++i)
    {
        GameObject* copy = ZuvLudraUtil::Clone(first);
        if (grid != nullptr)
            grid->AddChild(copy->get_transform());
        // Set after the copy has its new parent, so that it ends at scale 1 whatever the parenting
        // did to it.
        copy->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        SkillItemList->Add(copy);
    }
    // Laid out once, after the last row has been added, rather than once per clone.
    if (grid != nullptr)
        grid->Reposition();
}

void SkillContainerController::OnEnable()
{
    MainEvents::get_INS()->onResourceChanged->Add(
        MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&SkillContainerController::ResourceChangedHandler>(this));
}

void SkillContainerController::OnDisable()
{
    // The handler is built anew here, so it must name the same method and target as in OnEnable
    // for the two to match.
    MainEvents::get_INS()->onResourceChanged->Remove(
        MainEvents::E<ResourceChangedArgs*>::Handler::Bind<&SkillContainerController::ResourceChangedHandler>(this));
}

void SkillContainerController::UpdateByData(Fighter* value)
{
    // A null fighter is ignored, and the one shown before stays. For others the drawing waits for
    // Update, so several calls within a frame cost one redraw, with the last fighter winning.
    if (value == nullptr)
        return;
    fighter = value;
    changed = true;
}

void SkillContainerController::ResourceChangedHandler(ResourceInfo*)
{
    // The kind of resource is not looked at: a change in coins matters as much as one in skill
    // points, because it can turn a row's cost from orange to red.
    changed = true;
}

void SkillContainerController::AddSkillPointBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // The box gets a single boxed parameter, the resource to buy.
    auto* params = main::ConfirmBoxManager::Params::New(1);
    (*params)[0] = Kelto::Box(basal::domain::ResourcesType::SKILL_POINT);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, params);
}

void SkillContainerController::Update()
{
    if (fighter == nullptr)
        return;
    // Drawn in each frame, ahead of the flag test, because the recovery time runs down without any
    // event to announce it.
    DrawPoints();
    // Without rows the flag stays set, so the drawing is put off and not lost.
    if (!changed || SkillItemList == nullptr)
        return;
    changed = false;
    DrawSkills();
}

void SkillContainerController::DrawPoints()
{
    basal::domain::ResourceOwner* resources = DomainUtil::get_ResourceOwner();
    basal::domain::Resource* points =
        resources != nullptr ? resources->GetResourceByType(basal::domain::ResourcesType::SKILL_POINT) : nullptr;
    if (points == nullptr)
        return;
    std::string text = Colored(L::kFighterSkillPointPrefix + std::to_string(points->get_Number()) + L::kFighterCountSeparator +
                                   std::to_string(points->get_MaxNumber()),
                               ZuvColor::GREEN);
    // The countdown appears only below the maximum: 7 of 10 points show it, 10 of 10 do not. It is
    // appended after the coloured part, so the green covers just the counts.
    if (points->get_Number() < points->get_MaxNumber())
        text += L::kFighterSkillRecoverPrefix + basal::CommonUtil::GetTimeTextByFormat_2(points->GetRecoverTime())->ToUTF8() +
                L::kFighterSkillRecoverSuffix;
    if (skillPointLabel != nullptr)
        ZuvLudraUtil::SetLabelText(skillPointLabel, Kelto::Str(text), Effect::Shadow);
    // The button for buying points shows at 0 and goes again from 1 point on.
    SetShown(addBtn, points->get_Number() < 1);
}

void SkillContainerController::DrawSkills()
{
    Fighter::Skills* skills = fighter->get_SkillList();
    int32_t shown = 0;
    // Two indexes run here: i over the fighter's skills, shown over the rows. A skipped skill
    // leaves no gap, so with the second of three hidden, the first and third land in rows 0 and 1.
    for (int32_t i = 0, n = skills != nullptr ? skills->get_Count() : 0; i < n; ++i)
    {
        skill::SimpleSkill* one = skills->get_Item(i);
        if (one == nullptr || !one->get_Showed())
            continue;
        if (shown < SkillItemList->get_Count())
            Kelto::NotNull(SkillItemList->get_Item(shown)->GetComponent<SkillItemController>())->UpdateByData(one);
        // Counted even when no row is left, so that the warning below can give the full number,
        // say 6 skills for 4 rows.
        ++shown;
    }
    // The rows are meant to show four at most; the rest has no item.
    if (shown > SkillItemList->get_Count() && warnedFighter != fighter->get_ID())
    {
        // This method runs again after every resource change; remembering the fighter's ID keeps
        // the same warning from filling the log while that fighter stays selected.
        warnedFighter = fighter->get_ID();
        LudraEngine::Debug::LogWarning(Kelto::Str("fighter screens: fighter " + std::to_string(fighter->get_ItemID()) +
                                                  " shows " + std::to_string(shown) + " skills; the panel holds " +
                                                  std::to_string(SkillItemList->get_Count())));
    }
}

// ----- SkillItemController

void SkillItemController::Start()
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    if (iconContainer != nullptr)
        vask::widgets::UIEventListener::Get(iconContainer)->onClick =
            Click::Bind<&SkillItemController::IconContainerClickHandler>(this);
}

void SkillItemController::OnEnable()
{
    // A new queue at each enabling drops the texts that had not floated when the row was last
    // disabled.
    bubbleDescQueue = Kelto::New<TextQueue>();
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&SkillItemController::GuideOperateHandler>(this));
}

void SkillItemController::OnDisable()
{
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&SkillItemController::GuideOperateHandler>(this));
}

void SkillItemController::UpdateByData(skill::SimpleSkill* value)
{
    // Unlike the container's method of this name, this one does not accept null.
    Kelto::NotNull(value);
    // Frame, icon and name are set again only for a different ItemID. The same skill at a new
    // level just needs Redraw, which the flag below brings about in either case.
    if (skill == nullptr || skill->ItemID != value->ItemID)
    {
        SetSprite(iconBg, L::kFighterSkillFramePrefix + LowerName(util::Enums::GetName(value->Quality)));
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value->ItemID);
        if (nameLabel != nullptr)
            ZuvLudraUtil::SetLabelText(nameLabel, value->get_Name(), basal::domain::FighterQualitys::GetZuvColor(value->Quality),
                                       Effect::Shadow);
    }
    // Stored after the comparison above, which needs the previous skill.
    skill = value;
    changed = true;
}

void SkillItemController::Update()
{
    if (changed && skill != nullptr)
    {
        changed = false;
        Redraw();
    }
    // The count advances only while texts wait, because the queue is tested before the increment.
    // From a count of 0, three texts queued together float on the 16th, 32nd and 48th frame.
    if (bubbleDescQueue != nullptr && bubbleDescQueue->get_Count() > 0 && ++bubbleTime >= kSkillBubbleFrames)
    {
        bubbleTime = 0;
        FloatBubble();
    }
}

void SkillItemController::Redraw()
{
    skill::SimpleSkill* shown = skill;
    // Below level 1 the skill is still locked: the row shows how to unlock it, in red, and hides
    // level, button and cost.
    if (shown->Level < 1)
    {
        if (infoLabel != nullptr)
            ZuvLudraUtil::SetLabelText(infoLabel, shown->get_UnlockDesc(), ZuvColor::RED, Effect::Shadow);
        SetShown(upgradeBtn, false);
        SetShown(costContainer, false);
        SetShown(levelLabel, false);
        return;
    }
    if (levelLabel != nullptr)
        ZuvLudraUtil::SetLabelText(
            levelLabel, Kelto::Str(Colored(L::kFighterLevelPrefix, ZuvColor::YELLOW) + std::to_string(shown->Level)),
            ZuvColor::WHITE, Effect::Shadow);
    // Shown explicitly, since the row may have been drawn as locked before.
    SetShown(levelLabel, true);
    SetShown(upgradeBtn, true);
    if (basal::domain::DemandResult* cost = shown->get_UpgradeCoinCost(); cost != nullptr && costLabel != nullptr)
        ZuvLudraUtil::SetLabelText(costLabel, Kelto::Str(std::to_string(cost->GetExpectValue())),
                                   cost->IsSatisfy() ? ZuvColor::ORANGE : ZuvColor::RED, Effect::Shadow);
    Fighter* selected = Roster()->get_SelectedFighter();
    const int32_t needed = shown->GetSatisfyLevel();
    auto* button = ComponentOf<vask::widgets::UIButton>(upgradeBtn);
    // With a needed level of 20, a fighter at 19 stops here with a disabled button and the
    // requirement in place of the cost; one at 20 goes on.
    if (selected != nullptr && selected->get_Level() < needed)
    {
        if (button != nullptr)
            button->set_isEnabled(false);
        const basal::domain::FighterType type = selected->get_Type();
        const char* prefix = type == basal::domain::FighterType::TOTEM  ? L::kFighterSkillTotemNeedPrefix
                             : type == basal::domain::FighterType::LORD ? L::kFighterSkillLordNeedPrefix
                                                                         : L::kFighterSkillOtherNeedPrefix;
        if (infoLabel != nullptr)
            ZuvLudraUtil::SetLabelText(
                infoLabel,
                Kelto::Str(prefix + Colored(std::to_string(needed), ZuvColor::RED) + L::kFighterSkillNeedSuffix),
                ZuvColor::WHITE, Effect::Shadow);
        SetShown(costContainer, false);
        return;
    }
    // Undoes the disabling of an earlier draw. An unmet cost does not disable the button; it only
    // colours the cost red.
    if (button != nullptr)
        button->set_isEnabled(true);
    if (infoLabel != nullptr)
        ZuvLudraUtil::SetLabelText(infoLabel, Kelto::Str(L::kFighterSkillUpgradeHint), ZuvColor::WHITE, Effect::Shadow);
    SetShown(costContainer, true);
}

void SkillItemController::FloatBubble()
{
    if (bubbleLabel == nullptr)
    {
        // The text is taken out even with no label to show it, otherwise the queue would never
        // empty.
        bubbleDescQueue->Dequeue();
        return;
    }
    screenparts::FloatBubble(bubbleLabel, get_gameObject(), bubbleDescQueue->Dequeue(), LudraEngine::Vector3(0, -20, 0),
                             LudraEngine::Vector3(0, 50, 0), kSkillBubbleSeconds);
}

void SkillItemController::OnComplete(GameObject* bubble)
{
    screenparts::GiveBack(bubble);
}

void SkillItemController::UpgradeBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // The row must hold a skill by now. Effect and bubbles wait for the manager's callback and are
    // not started by the click.
    UpgradeSkillManager::GetInstance()->UpgradeSkill(Kelto::NotNull(skill.Get()),
                                                     UpgradeSkillManager::Action::Bind<&SkillItemController::UpgradeCallback>(this));
}

void SkillItemController::UpgradeCallback()
{
    ShowEffect();
    if (bubbleDescQueue == nullptr)
        bubbleDescQueue = Kelto::New<TextQueue>();
    // The texts are only queued here; Update spaces them out so that they do not all rise at once.
    skill::SimpleSkill::Texts* texts = skill != nullptr ? skill->get_BubbleDesc() : nullptr;
    for (int32_t i = 0, n = texts != nullptr ? texts->get_Count() : 0; i < n; ++i)
        bubbleDescQueue->Enqueue(texts->get_Item(i));
}

void SkillItemController::ShowEffect()
{
    if (auto* controller = ComponentOf<common::UIEffectController>(effect))
        controller->Show(false);
}

void SkillItemController::IconContainerClickHandler(GameObject*)
{
    using Loaded = basal::CallbackNoState<GameObject*>;
    // The tip box is filled and placed in the callback, once its prefab is there.
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterSkillTipsPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&SkillItemController::LoadSkillTipsCallback>(this)));
}

void SkillItemController::LoadSkillTipsCallback(GameObject* loaded)
{
    auto* tips = loaded != nullptr ? loaded->GetComponent<SkillTipsUIController>() : nullptr;
    // A failed load, or a prefab without the tips component, opens no box.
    if (tips == nullptr)
        return;
    tips->UpdateByData(skill);
    LudraEngine::Vector3 at(0, 0, 0);
    if (iconContainer != nullptr)
        at = vask::widgets::WexoMath::CalculateAbsoluteWidgetBounds(iconContainer->get_transform()).get_center();
    // Moves the box to the right of the icon's centre, so that it does not open on top of the
    // icon.
    at.x += 0.75f;
    MainEvents::get_INS()->onRequestMessageBoxOpen->Trigger(this, RequestMessageBoxOpenEventArgs::Create(loaded, at, false));
}

void SkillItemController::GuideOperateHandler(GuideInfo* info)
{
    // The guide's skill-upgrade operation: PUT_ON_EQUIP is the equipment
    // box's, and a step putting a piece on must not raise a skill as well.
    GuideOperateArgs* operation = info != nullptr ? info->Args : nullptr;
    if (operation == nullptr || operation->get_Type() != basal::ZuvOperationType::UPGRADE_SKILL || skill == nullptr)
        return;
    // Every enabled row hears this event. The row that acts is the one holding the first skill of
    // the player's lord, whichever fighter is selected; the others fall through the ItemID test.
    auto* self = DomainUtil::GD<player::Player>();
    Fighter* lord = self != nullptr ? self->GetLord() : nullptr;
    Fighter::Skills* skills = lord != nullptr ? lord->get_SkillList() : nullptr;
    if (skills != nullptr && skills->get_Count() > 0 && skills->get_Item(0) != nullptr &&
        skills->get_Item(0)->ItemID == skill->ItemID)
        UpgradeBtnClickHandler(upgradeBtn);
}

// ----- SkillTipsUIController

void SkillTipsUIController::UpdateByData(skill::SimpleSkill* value)
{
    if (value == nullptr || infoLabel == nullptr)
        return;
    ZuvLudraUtil::SetLabelText(infoLabel, value->get_Desc(), Effect::Shadow);
    // The height is read after the text has been set, since it depends on that text.
    auto* label = infoLabel->GetComponent<vask::widgets::UILabel>();
    if (vask::widgets::UISprite* back = bg; back != nullptr && label != nullptr)
    {
        // The background grows with the text but never drops below defaultHeight. If that were
        // 120, a label 60 high would need 95 and get 120, while one 100 high would get 135.
        const int32_t height = label->get_height() + kTipPadding;
        back->set_height(height > defaultHeight ? height : defaultHeight);
    }
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::SkillContainerController)
KELTO_DEFINE(vask::zuv::fighter::SkillItemController)
KELTO_DEFINE(vask::zuv::fighter::SkillTipsUIController)
