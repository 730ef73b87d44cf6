/*
 * Drives the fighter screen's panels: levelling with pills, equipment and promotion, the ability
 * list, the floating gains, the equipment box and the entries of fighters not yet recruited. The
 * panels that show data share one pattern: UpdateByData stores the object and sets a flag, and
 * Update redraws once on a later frame. Clicks send requests or ask a manager, and results come
 * back as events, which the panels hear only while enabled. The equipment box travels through the
 * pop-box events: an equipment item loads and fills it, and FighterBoxController shows, replaces
 * and closes it under one box id.
 */
#include "vask/zuv/fighter/screens/FighterPanels.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Random.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Number.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/dto/EquipWearDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/text/WexoText.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/Callbacks.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/AvatarTriggers.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterAvatarManager.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterChipBox.h"
#include "vask/zuv/fighter/screens/FighterCompositePanel.h"
#include "vask/zuv/fighter/screens/ScreenParts.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/modules/package/Equip.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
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
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;
using screenparts::FillTemplateRow;
using screenparts::GiveBack;
using screenparts::LowerName;
using screenparts::Ratio;
using screenparts::Roster;
using screenparts::SetShadowed;
using common::SetSprite;
using screenparts::Tip;

// The time for one step of the experience bar. A gain of several levels takes one such step for
// each level and one for the rest.
constexpr float kBarSeconds = 0.2f;
// A bar target past the end of the bar: one level filled.
constexpr float kLevelMark = 1.1f;
// The id under which the closing of the star-up box is announced; PromoteContainerController waits
// for it before it shows the newest star.
constexpr int32_t kStarBox = 50;







// An object without an effect controller is passed over, so the effect is optional in a prefab.
void PlayEffect(GameObject* go, bool force)
{
    if (auto* controller = ComponentOf<common::UIEffectController>(go))
        controller->Show(force);
}
}  // namespace

// ----- ExpGoodsItemController

void ExpGoodsItemController::UpdateByData(package::Goods* value)
{
    Kelto::NotNull(value);
    // Compared by item id before the field is overwritten. A new object for the same goods keeps
    // the icon and still gets its count redrawn.
    const bool same = goods != nullptr && goods->get_ItemID() == value->get_ItemID();
    goods = value;
    if (!same)
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value->get_ItemID());
    changed = true;
}

void ExpGoodsItemController::Update()
{
    // The flag survives until there are goods to draw, and is cleared before the drawing so that
    // one update draws once.
    if (!changed || goods == nullptr)
        return;
    changed = false;
    const basal::domain::Quality quality = goods->GetGoodsQuality();
    // The frame's sprite name is a fixed prefix and the quality's enum name in lower case, so
    // renaming an enum value would lose the sprite.
    SetSprite(bg, L::kFighterItemFramePrefix + LowerName(util::Enums::GetName(quality)));
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, goods->GetModel()->get_Name(), basal::domain::Qualitys::GetZuvColor(quality),
                                   Effect::Shadow);
    if (numLabel != nullptr)
        ZuvLudraUtil::SetLabelText(numLabel, System::Int32::ToString(goods->Number), Effect::Shadow);
}

// The count shown here is not touched. The manager does the work, and the new number appears when
// the item gets its data again.
void ExpGoodsItemController::OnClick()
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    FighterUpgradeManager::GetInstance()->UseExpGoods(Kelto::NotNull(goods.Get()));
}

// ----- UpgradeContainerController

UpgradeContainerController::AbilityTypes* UpgradeContainerController::get_ABILITY_TYPE_LIST()
{
    // Built on first use and then shared. The order of the list is the order of the lines in the
    // panel.
    if (ABILITY_TYPE_LIST == nullptr)
    {
        auto* list = Kelto::New<AbilityTypes>();
        for (basal::domain::FightAbility type : {basal::domain::FightAbility::MAX_HP, basal::domain::FightAbility::ATTACK,
                                                 basal::domain::FightAbility::PHY_DEF, basal::domain::FightAbility::MAG_DEF})
            list->Add(type);
        ABILITY_TYPE_LIST = list;
    }
    return ABILITY_TYPE_LIST;
}

void UpgradeContainerController::Start()
{
    // The template is the first goods item; the others are its copies.
    expGoodsItemList = Kelto::New<ObjectList>();
    // The template takes the first place in the pool, so one kind of goods needs no copy.
    if (expItem != nullptr)
        expGoodsItemList->Add(expItem);
}

void UpgradeContainerController::OnEnable()
{
    // Zero means that nothing has been drawn yet: CountBarValue then sets the bar at once instead
    // of animating it from whatever it showed before the panel was hidden.
    level = 0;
    if (barValues == nullptr)
        barValues = Kelto::New<BarQueue>();
    barValues->Clear();
    // OnDisable binds the same two methods to the same object to remove them. A handler added here
    // needs its counterpart there, or a hidden panel would go on reacting.
    FighterEvents::get_INS()->onFighterAbilityChanged->Add(
        FighterEvents::E<FighterAbilityChangedArgs*>::Handler::Bind<&UpgradeContainerController::FighterAbilityChangedHandler>(this));
    FighterEvents::get_INS()->onFighterUpgrade->Add(
        FighterEvents::E<vask::core::EventArgs*>::Handler::Bind<&UpgradeContainerController::FighterUpgradeHandler>(this));
}

void UpgradeContainerController::OnDisable()
{
    FighterEvents::get_INS()->onFighterAbilityChanged->Remove(
        FighterEvents::E<FighterAbilityChangedArgs*>::Handler::Bind<&UpgradeContainerController::FighterAbilityChangedHandler>(this));
    FighterEvents::get_INS()->onFighterUpgrade->Remove(
        FighterEvents::E<vask::core::EventArgs*>::Handler::Bind<&UpgradeContainerController::FighterUpgradeHandler>(this));
}

void UpgradeContainerController::UpdateByData(Fighter* value)
{
    if (value == nullptr)
        return;
    // Another fighter starts over: with the level back at zero its bar jumps to its own value, and
    // targets still waiting for the former fighter are dropped. For the same fighter the old level
    // is kept, as the rise is measured from it.
    if (fighter != nullptr && fighter->get_ID() != value->get_ID())
    {
        level = 0;
        if (barValues != nullptr)
            barValues->Clear();
    }
    fighter = value;
    changed = true;
}

// Several updates within a frame end in one redraw with the latest fighter.
void UpgradeContainerController::Update()
{
    if (!changed || fighter == nullptr)
        return;
    changed = false;
    Redraw();
}

void UpgradeContainerController::Redraw()
{
    Fighter* shown = fighter;
    std::string text;
    AbilityTypes* types = get_ABILITY_TYPE_LIST();
    for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
    {
        const basal::domain::FightAbility type = types->get_Item(i);
        // An ability that the fighter lacks gets no line at all, rather than a line with zero.
        if (!shown->HasAbility(type))
            continue;
        text += Colored(basal::domain::FightAbilitys::GetDesc(type)->ToUTF8() + L::kFighterValueSeparator +
                            std::to_string(shown->GetAbilityValue(type)),
                        ZuvColor::WHITE) +
                L::kFighterLineEnd;
    }
    SetShadowed(abilityLabel, text);
    SetShadowed(levelLabel, L::kFighterLevelPrefix + std::to_string(shown->get_Level()));
    SetShadowed(expLabel, std::to_string(shown->get_Exp()) + L::kFighterCountSeparator + std::to_string(shown->get_MaxExp()));
    // The targets have to be in the queue before the animation looks for one.
    CountBarValue();
    // While a step is running nothing is started here: its completion takes the next target from
    // the queue by itself.
    if (!played)
        PlayAnime();
    DrawGoods();
}

// Shows the pills held for this kind of fighter, as totems have pills of their own. The items are
// a pool that grows to the largest number seen: with three kinds held and one item in the pool,
// two copies are made, and later drawings use them again.
void UpgradeContainerController::DrawGoods()
{
    const package::GoodsType kind =
        fighter->get_Type() == basal::domain::FighterType::TOTEM ? package::GoodsType::EXP_PILL_TOTEL : package::GoodsType::EXP_PILL;
    package::GoodsOwner* inventory = DomainUtil::GD<package::GoodsOwner>();
    package::GoodsOwner::GoodsList* held = inventory != nullptr ? inventory->GetGoodsListByGoodsType(kind) : nullptr;
    const int32_t count = held != nullptr ? held->get_Count() : 0;
    auto* grid = ComponentOf<vask::widgets::UIGrid>(expGrid);
    for (int32_t k = 0; k < count; ++k)
    {
        // A place beyond the end of the pool gives null, and the branch below then fills it with a
        // copy of the template.
        GameObject* item = k < expGoodsItemList->get_Count() ? expGoodsItemList->get_Item(k) : nullptr;
        if (item == nullptr)
        {
            item = ZuvLudraUtil::Clone(expItem);
            expGoodsItemList->Add(item);
        }
        // In the grid before it wakes, so that its widgets find the grid's panel.
        if (grid != nullptr)
            grid->AddChild(item->get_transform());
        // Set after the item has joined the grid, so that it has its natural size whatever the
        // change of parent did to its scale.
        item->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
        item->SetActive(true);
        Kelto::NotNull(item->GetComponent<ExpGoodsItemController>())->UpdateByData(held->get_Item(k));
    }
    // Items that are not needed are hidden and kept. With no pills held, this hides the template
    // too.
    for (int32_t k = count; k < expGoodsItemList->get_Count(); ++k)
        expGoodsItemList->get_Item(k)->SetActive(false);
    // Laid out last, once it is settled which items are visible.
    if (grid != nullptr)
        grid->Reposition();
}

// Turns a change of level and experience into targets for the bar. Say the panel last showed level
// 10 and the fighter is now level 12 with the bar at 0.3: the queue gets 1.1, 1.1 and 0.3, so the
// bar fills twice and then stops at 0.3.
void UpgradeContainerController::CountBarValue()
{
    auto* bar = Kelto::NotNull(ComponentOf<vask::widgets::UIProgressBar>(expBar));
    const float fraction = Ratio(fighter->get_Exp(), fighter->get_MaxExp());
    // The first drawing for a fighter has nothing to rise from, so the bar is set directly and the
    // queue stays as it is.
    if (level == 0)
        bar->set_value(fraction);
    else
    {
        for (int32_t gained = level; gained < fighter->get_Level(); ++gained)
            barValues->Enqueue(kLevelMark);
        // With 0.5 still waiting and no level gained, a new 0.6 pushes the 0.5 out by the loop
        // below. With 1.1 and 0.3 waiting, the 1.1 at the head stays, so nothing behind it is
        // dropped either.
        barValues->Enqueue(fraction);
        // Fractions left from earlier refreshes are stale; a level mark
        // stops the dropping and the newest target always stays.
        for (int32_t i = 0, n = barValues->get_Count() - 1; i < n; ++i)
            if (barValues->Peek() < 1.0f)
                barValues->Dequeue();
    }
    // Stored last, because the loop above needs the level of the drawing before.
    level = fighter->get_Level();
}

// Takes one target and starts one step. Complete calls this again, so the chain runs until the
// queue is empty. The played flag is true while a step is under way, and Redraw reads it so as not
// to start a second chain on the same bar.
void UpgradeContainerController::PlayAnime()
{
    if (barValues == nullptr || barValues->get_Count() == 0)
    {
        played = false;
        return;
    }
    auto* bar = Kelto::NotNull(ComponentOf<vask::widgets::UIProgressBar>(expBar));
    TweenKit::TweenArgs* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitValue), barValues->Dequeue());
    args->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([this](TweenKit::TweenEvent*) { Complete(); }));
    TweenKit::Tweens::Start(bar->get_gameObject(), kBarSeconds, args);
    played = true;
}

// Ends one step and begins the next. A full bar goes back to zero only if another target waits:
// after 1.1 comes 0.3, so the bar must start from empty. With no target left the bar stays where
// it is.
void UpgradeContainerController::Complete()
{
    auto* bar = ComponentOf<vask::widgets::UIProgressBar>(expBar);
    if (bar != nullptr && bar->get_value() >= 1.0f && barValues->get_Count() > 0)
        bar->set_value(0);
    PlayAnime();
}

// Writes the gains beside the abilities and has them vanish after a second. Only positive changes
// are listed, so an update without any leaves the label empty.
void UpgradeContainerController::FighterAbilityChangedHandler(AbilityInfo* info)
{
    FighterAbilityChangedArgs* args = info != nullptr ? info->Args : nullptr;
    if (args == nullptr || args->GetAbilityList() == nullptr)
        return;
    std::string text;
    FighterAbilityChangedArgs::Abilities* gains = args->GetAbilityList();
    for (int32_t i = 0, n = gains->get_Count(); i < n; ++i)
        if (basal::domain::Ability* gain = gains->get_Item(i); gain != nullptr && gain->GetValue() > 0)
            text += Colored(L::kFighterGainPrefix + std::to_string(gain->GetValue()), ZuvColor::GREEN) + L::kFighterLineEnd;
    SetShadowed(extraLabel, text);
    // An earlier countdown is stopped first. Otherwise it would run out during the new text's
    // second and wipe that text too soon.
    if (id != 0)
        Zuv::StopFiber(id);
    id = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Disappear()));
}

Kelto::Enumerator UpgradeContainerController::Disappear()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
    SetShadowed(extraLabel, "");
    // The fiber is at its end, so its id is forgotten and the next gain does not try to stop it.
    id = 0;
}

void UpgradeContainerController::FighterUpgradeHandler(PlainInfo*)
{
    PlayEffect(effect, false);
    PlaySound(main::ZuvAudioName::COMMON_RAISE());
}

// Left and right differ only in the sign of the scroll step.
void UpgradeContainerController::LeftBtnClickHandler(GameObject*)
{
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        scroll->Scroll(-2.0f);
}

void UpgradeContainerController::RightBtnClickHandler(GameObject*)
{
    if (auto* scroll = ComponentOf<vask::widgets::UIScrollView>(scrollView))
        scroll->Scroll(2.0f);
}

void UpgradeContainerController::UpgradeOneLevelHandler(GameObject*)
{
    FighterUpgradeManager::GetInstance()->UpgradeOneLevel();
}

void UpgradeContainerController::UpgradeFiveLevelHandler(GameObject*)
{
    FighterUpgradeManager::GetInstance()->UpgradeFiveLevel();
}

// ----- FighterEquipItemController

void FighterEquipItemController::UpdateByData(FighterEquip* value)
{
    Kelto::NotNull(value);
    // Two pieces count as the same when both have models with one item id. The icon then stays,
    // and only the state is drawn again.
    const bool same = equip != nullptr && equip->Model != nullptr && value->Model != nullptr &&
                      equip->Model->get_ItemID() == value->Model->get_ItemID();
    equip = value;
    if (!same && value->Model != nullptr)
    {
        // The old icon goes back to the storage before the field is reused, since this field is
        // the item's one hold on it. An icon that the engine has already destroyed is not handed
        // back.
        if (goodsIcon != nullptr && LudraEngine::Object::op_Implicit(goodsIcon.Get()))
            if (basal::AssetStorage* storage = Zuv::get_AS())
                storage->Back(goodsIcon);
        goodsIcon = nullptr;
        // The icon takes its size and depth from the container's widget, so it fits the slot.
        // Without a widget it is 80 by 80 at depth 0.
        auto* frame = ComponentOf<vask::widgets::UIWidget>(iconContainer);
        if (main::IconManager* icons = Zuv::IconManager; icons != nullptr && iconContainer != nullptr)
        {
            goodsIcon = icons->GetUIIcon(value->Model->RelateEquipID, frame != nullptr ? frame->get_width() : 80,
                                         frame != nullptr ? frame->get_height() : 80,
                                         frame != nullptr ? frame->get_depth() : 0);
            if (goodsIcon != nullptr)
                ZuvLudraUtil::AddChildAndReset(goodsIcon, iconContainer);
        }
    }
    changed = true;
}

void FighterEquipItemController::Update()
{
    // A piece without a model leaves the flag set, so the drawing is made up for once a model is
    // there.
    if (!changed || equip == nullptr || equip->Model == nullptr)
        return;
    changed = false;
    package::EquipModel* model = equip->Model;
    SetSprite(bg, L::kFighterEquipFramePrefix + LowerName(util::Enums::GetName(model->GetQuality())));
    main::IconManager* icons = Zuv::IconManager;
    // Worn pieces keep their colours. A piece not worn is tinted black, frame and icon alike, so
    // the slot shows what belongs there.
    const LudraEngine::Color shade = equip->get_Equiped() ? LudraEngine::Color(1, 1, 1, 1) : LudraEngine::Color(0, 0, 0, 1);
    if (auto* frame = ComponentOf<vask::widgets::UISprite>(bg))
        frame->set_color(shade);
    if (icons != nullptr && goodsIcon != nullptr)
        icons->ChangeIconColor(goodsIcon, shade);
    // A worn piece needs neither marker nor hint. The label is shown again further down once the
    // slot holds a piece that is not worn.
    if (equip->get_Equiped())
    {
        SetShown(infoIcon, false);
        SetShown(infoLabel, false);
        return;
    }
    // Four states follow, with owning ranked above compositing. Say one piece is held, it needs
    // level 20 and the selected fighter is at 18: the marker shows in black, and the label gives
    // the level hint in white. With none held but the materials at hand, the label offers the
    // composite in orange.
    const bool owned = equip->get_Number() >= 1;
    const bool compositable = equip->SatisfyComposited();
    // The level is that of the roster's selected fighter, as the item itself does not know whose
    // slot it is.
    Fighter* selected = Roster()->get_SelectedFighter();
    const bool levelReached = selected != nullptr && selected->get_Level() >= model->GetUseLevel();
    SetShown(infoIcon, owned || compositable);
    if (auto* marker = ComponentOf<vask::widgets::UISprite>(infoIcon))
        marker->set_color(levelReached ? LudraEngine::Color(1, 1, 1, 1) : LudraEngine::Color(0, 0, 0, 1));
    if (infoLabel == nullptr)
        return;
    SetShown(infoLabel, true);
    const char* text = owned ? (levelReached ? L::kFighterEquipWearable : L::kFighterEquipLevelShort)
                             : (compositable ? L::kFighterEquipCompositable : L::kFighterEquipMissing);
    const ZuvColor color = owned ? (levelReached ? ZuvColor::GREEN : ZuvColor::WHITE)
                                 : (compositable ? ZuvColor::ORANGE : ZuvColor::YELLOW);
    ZuvLudraUtil::SetLabelText(infoLabel, Kelto::Str(text), color, Effect::Shadow);
}

void FighterEquipItemController::ShowEffect()
{
    PlayEffect(effect, false);
}

// Listens to the guide only while enabled, so a hidden slot cannot be pressed by it.
void FighterEquipItemController::OnEnable()
{
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FighterEquipItemController::GuideOperateHandler>(this));
}

void FighterEquipItemController::OnDisable()
{
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&FighterEquipItemController::GuideOperateHandler>(this));
}

// Loading the box is asynchronous. What happens with it is in LoadBoxCallback, which checks the
// piece again because the slot may have changed by then.
void FighterEquipItemController::OnClick()
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    if (equip == nullptr)
        return;
    using Loaded = basal::CallbackNoState<GameObject*>;
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject>(FighterAssetBundleName::get_BASIC(), Kelto::Str(L::kFighterEquipBoxPrefab),
                           Kelto::New<Loaded>(Loaded::One::Bind<&FighterEquipItemController::LoadBoxCallback>(this)));
}

void FighterEquipItemController::LoadBoxCallback(GameObject* loaded)
{
    auto* box = loaded != nullptr ? loaded->GetComponent<EquipBoxController>() : nullptr;
    if (box == nullptr || equip == nullptr)
        return;
    // The box gets its piece before it is announced, so it has its data when it appears. The true
    // lets it offer to put the piece on.
    box->UpdateByData(equip, true);
    // The id has to equal kFighterBox, or FighterBoxController ignores the request and the loaded
    // box is not shown.
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(10000, loaded));
}

// The guide names a piece by item id in its first parameter. Each slot hears the event, and the
// one whose piece matches acts as if clicked. Text that is no number is ignored.
void FighterEquipItemController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* operation = info != nullptr ? info->Args : nullptr;
    GuideOperateArgs::ParamList* params = operation != nullptr ? operation->get_Param() : nullptr;
    if (operation == nullptr || operation->get_Type() != basal::ZuvOperationType::CHOOSE_EQUIP || params == nullptr ||
        params->get_Count() == 0 || equip == nullptr || equip->Model == nullptr)
        return;
    int32_t itemID = 0;
    if (System::Int32::TryParse(params->get_Item(0), itemID) && itemID == equip->Model->get_ItemID())
        OnClick();
}

// ----- PromoteContainerController

namespace
{
using battlestage::AvatarState;

// The avatar's place in the list of states: the celebration and the ready
// pose it returns to.
constexpr int32_t kCelebrate = 2;
constexpr int32_t kReady = 3;
// The avatar draws just above the panel, on the interface's layer.
constexpr int32_t kPromoteQueueAbovePanel = 1;
constexpr int32_t kPromoteLayer = 5;
// A factor on the prefab's own scale, which takes the figure from world size to the interface's
// units.
constexpr float kPromoteAvatarScale = 100;
// Frames to wait between the request for an animation and its trigger. A new request within that
// time starts the wait again.
constexpr int32_t kAnimeDelayFrames = 10;

// The animator may sit on a child of the figure. A figure without one just stands still.
void Trigger(GameObject* figure, AvatarState state)
{
    if (auto* animator = figure->GetComponentInChildren<LudraEngine::Animator>())
        animator->SetTrigger(battlestage::AvatarTriggers::GetTriggerName(state));
}
}  // namespace

// The order of the states is fixed by kCelebrate and kReady, which are positions in this list: the
// celebration must stay at 2 and the ready pose at 3.
void PromoteContainerController::Ctor()
{
    oldQuality = basal::domain::FighterQuality::WHITE;
    avatarStateList = Kelto::New<AvatarStates>();
    for (AvatarState state : {AvatarState::ATTACK_1, AvatarState::ATTACK_2, AvatarState::CELEBRATE, AvatarState::READY})
        avatarStateList->Add(state);
    curIndex = kReady;
}

void PromoteContainerController::Start()
{
    using Click = vask::widgets::UIEventListener::VoidDelegate;
    if (avatarContainer != nullptr)
        vask::widgets::UIEventListener::Get(avatarContainer)->onClick =
            Click::Bind<&PromoteContainerController::AvatarClickHandler>(this);
    // The rows are built once, with five stars and four slots. Update waits for the star list
    // before it draws, so data that arrives before Start is not lost.
    starItemList = Kelto::New<ObjectList>();
    FillTemplateRow(starItemList, starItem, starGrid, 5);
    equipItemList = Kelto::New<ObjectList>();
    FillTemplateRow(equipItemList, equipItem, equipGrid, 4);
}

// Keeps adding and removing side by side over the same four handlers, so that a handler cannot
// easily be put into one and forgotten in the other.
void PromoteContainerController::Listen(bool on)
{
    auto* equiped = FighterEvents::E<FighterEquipedArgs*>::Handler::Bind<&PromoteContainerController::EquipedHandler>(this);
    auto* raised =
        FighterEvents::E<FighterAbilityChangedArgs*>::Handler::Bind<&PromoteContainerController::FighterAbilityChangedHandler>(this);
    auto* closed = MainEvents::E<RequestPopBoxCloseArgs*>::Handler::Bind<&PromoteContainerController::RequestPopBoxCloseHandler>(this);
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&PromoteContainerController::GuideOperateHandler>(this);
    if (on)
    {
        FighterEvents::get_INS()->onFighterEquiped->Add(equiped);
        FighterEvents::get_INS()->onFighterAbilityChanged->Add(raised);
        MainEvents::get_INS()->onRequestPopBoxClose->Add(closed);
        MainEvents::get_INS()->onGuideOperate->Add(guide);
        return;
    }
    FighterEvents::get_INS()->onFighterEquiped->Remove(equiped);
    FighterEvents::get_INS()->onFighterAbilityChanged->Remove(raised);
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(closed);
    MainEvents::get_INS()->onGuideOperate->Remove(guide);
}

void PromoteContainerController::OnEnable()
{
    Listen(true);
}

// Leaves nothing behind that belongs to the figure. The fiber is stopped first, since DoAnime
// waits for an avatar and would go on waiting once it is gone.
void PromoteContainerController::OnDisable()
{
    Listen(false);
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = 0;
    curIndex = kReady;
    LetTheAvatarGo();
    avatar = nullptr;
    avatarID = Kelto::Str("");
}

// Gives up the figure registered under the promote key, the same key that LoadShadowCallback
// registers it under. With no asset storage nothing is done.
void PromoteContainerController::LetTheAvatarGo()
{
    if (Zuv::get_AS() != nullptr)
        FighterAvatarManager::GetIns()->DisposeAvatar(Kelto::Str(L::kFighterPromoteAvatarKey));
}

void PromoteContainerController::UpdateByData(Fighter* value)
{
    if (value == nullptr)
        return;
    System::String* wanted = value->get_AvatarID();
    // Compared before avatarID takes the new value. The same figure is not loaded again, even if
    // another fighter uses it.
    needLoad = fighter == nullptr || !System::String::Equals(avatarID, wanted);
    // Another fighter's quality is no rise: no effect on switching.
    if (fighter == nullptr || fighter->get_ID() != value->get_ID())
        oldQuality = value->get_Quality();
    avatarID = wanted;
    fighter = value;
    changed = true;
}

// Three independent steps, each with its own flag: ask for the figure, redraw the panel, hide the
// newest star. A flag stays set until its step can run.
void PromoteContainerController::Update()
{
    if (needLoad && fighter != nullptr)
    {
        needLoad = false;
        System::String* id = avatarID;
        if (basal::AssetStorage* storage = Zuv::get_AS(); storage != nullptr && id != nullptr && id->get_Length() > 0)
        {
            using Loaded = basal::CallbackNoState<GameObject*>;
            // The bundle's name is the prefix and the avatar's id, and the asset inside goes by
            // the id alone.
            storage->Load<GameObject>(Kelto::Str(L::kStageAvatarBundlePrefix + id->ToUTF8()), id,
                                      Kelto::New<Loaded>(Loaded::One::Bind<&PromoteContainerController::LoadAvatarCallback>(this)));
        }
    }
    if (changed && fighter != nullptr && starItemList != nullptr)
    {
        changed = false;
        Redraw();
    }
    // Has to come after the redraw, which shows as many stars as the fighter has and would bring
    // the star straight back. At 3 stars the one at index 2 is hidden until the star-up box
    // closes.
    if (hideLastStar && fighter != nullptr && starItemList != nullptr)
    {
        hideLastStar = false;
        const int32_t newest = fighter->get_Star() - 1;
        if (newest >= 0 && newest < starItemList->get_Count())
            starItemList->get_Item(newest)->SetActive(false);
    }
}

// Draws everything but the figure. It also decides what the large button does, as its click
// handler goes by the caption set here.
void PromoteContainerController::Redraw()
{
    Fighter* shown = fighter;
    for (int32_t j = 0, n = starItemList->get_Count(); j < n; ++j)
        starItemList->get_Item(j)->SetActive(j < shown->get_Star());
    SetSprite(adeptIcon, LowerName(util::Enums::GetName(shown->get_Adept())));
    // The name may hold the player's own text, so its markup is escaped. The grade behind it comes
    // from the quality table and is added as it is.
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel,
                                   Kelto::Str(vask::widgets::WexoText::EscapeSymbols(shown->get_Name())->ToUTF8() +
                                              basal::domain::FighterQualitys::GetFighterQualityNumDesc(shown->get_Quality())->ToUTF8()),
                                   basal::domain::FighterQualitys::GetZuvColor(shown->get_Quality()), Effect::Shadow);
    SetShadowed(levelLabel, std::to_string(shown->get_Level()));
    SetShadowed(powerLabel, std::to_string(shown->get_Power()));
    SetShadowed(expLabel, std::to_string(shown->get_Exp()) + L::kFighterCountSeparator + std::to_string(shown->get_MaxExp()));
    // UpdateByData sets oldQuality for a newly shown fighter, so a difference here means that the
    // same fighter has risen while on show.
    if (shown->get_Quality() != oldQuality)
        ShowEffect();
    oldQuality = shown->get_Quality();
    Fighter::Equips* pieces = shown->get_EquipList();
    const int32_t slots = equipItemList->get_Count();
    const int32_t count = pieces != nullptr ? pieces->get_Count() : 0;
    // Bounded by both counts: a short set leaves the remaining slots as they were, and a long one
    // stops at the last slot.
    for (int32_t i = 0; i < count && i < slots; ++i)
        Kelto::NotNull(equipItemList->get_Item(i)->GetComponent<FighterEquipItemController>())->UpdateByData(pieces->get_Item(i));
    // A set longer than the row has no slot for the rest: said once a fighter.
    if (count > slots && warnedFighter != shown->get_ID())
    {
        warnedFighter = shown->get_ID();
        LudraEngine::Debug::LogWarning(Kelto::Str("fighter screens: fighter " + std::to_string(shown->get_ItemID()) + " has " +
                                                  std::to_string(count) + " pieces of equipment; the panel shows " +
                                                  std::to_string(slots)));
    }
    // With every piece worn the button offers the next quality and always carries the red point.
    // Otherwise it offers to put everything on, and the point appears only if at least one piece
    // could be worn now.
    if (CanUpgradeQuality())
    {
        SetShown(upgradeRedPoint, true);
        SetShadowed(upgradeBtnLabel, L::kFighterUpgradeQualityCaption);
    }
    else
    {
        SetShown(upgradeRedPoint, CanOneKeyPutOn());
        SetShadowed(upgradeBtnLabel, L::kFighterOneKeyEquipCaption);
    }
    screenparts::DrawChips(chipLabel, chipBar, shown);
    SetShown(riseRedPoint, CanRise());
}

// True unless some piece is not worn. An empty or absent list therefore counts as complete.
bool PromoteContainerController::CanUpgradeQuality()
{
    Fighter::Equips* pieces = fighter != nullptr ? fighter->get_EquipList() : nullptr;
    for (int32_t i = 0, n = pieces != nullptr ? pieces->get_Count() : 0; i < n; ++i)
        if (!pieces->get_Item(i)->get_Equiped())
            return false;
    return true;
}

// A piece can be put on if it is not worn yet, at least one is held and the selected fighter has
// reached its level. Without a selection nothing is wearable. The red point and the request share
// this test, so they cannot disagree.
bool PromoteContainerController::Wearable(FighterEquip* piece)
{
    Fighter* selected = Roster()->get_SelectedFighter();
    return !piece->get_Equiped() && piece->get_Number() >= 1 && piece->Model != nullptr && selected != nullptr &&
           selected->get_Level() >= piece->Model->GetUseLevel();
}

bool PromoteContainerController::CanOneKeyPutOn()
{
    Fighter::Equips* pieces = fighter != nullptr ? fighter->get_EquipList() : nullptr;
    for (int32_t i = 0, n = pieces != nullptr ? pieces->get_Count() : 0; i < n; ++i)
        if (Wearable(pieces->get_Item(i)))
            return true;
    return false;
}

bool PromoteContainerController::CanRise()
{
    return screenparts::CanRiseStar(fighter);
}

void PromoteContainerController::ShowEffect()
{
    PlayEffect(effect, true);
}

// The caption is the button's state. It is compared with the same literal that Redraw writes, so
// both places must keep using that one constant. Without a label the button acts as the quality
// upgrade.
bool PromoteContainerController::ShowsOneKeyCaption()
{
    System::String* caption = upgradeBtnLabel != nullptr ? ZuvLudraUtil::GetLabelText(upgradeBtnLabel) : nullptr;
    return caption != nullptr && caption->ToUTF8() == L::kFighterOneKeyEquipCaption;
}

// One button with two jobs, chosen by its caption: put on all that fits, or raise the quality once
// everything is worn.
void PromoteContainerController::UpgradeBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Fighter* shown = fighter;
    if (shown == nullptr)
        return;
    if (ShowsOneKeyCaption())
    {
        auto* message = Kelto::New<dto::EquipWearDTO>();
        message->set_indexList(Kelto::New<System::Collections::Generic::List<int32_t>>());
        Fighter::Equips* pieces = shown->get_EquipList();
        for (int32_t i = 0, n = pieces != nullptr ? pieces->get_Count() : 0; i < n; ++i)
        {
            FighterEquip* piece = pieces->get_Item(i);
            if (!Wearable(piece))
                continue;
            // The server is told the pieces' own indexes, and the same index finds the slot to
            // light up. The effect plays with the click and does not wait for the reply.
            message->get_indexList()->Add(piece->Index);
            if (piece->Index >= 0 && piece->Index < equipItemList->get_Count())
                if (auto* slot = equipItemList->get_Item(piece->Index)->GetComponent<FighterEquipItemController>())
                    slot->ShowEffect();
        }
        // Nothing fits, so the player gets a tip and no empty request goes out.
        if (message->get_indexList()->get_Count() == 0)
            return Tip(this, L::kFighterNothingToWearTip);
        Kelto::NotNull(Zuv::GetService<server::EquipService>())
            ->PutOn(shown->get_ID(), message,
                    server::ResponseCallback::Bind<&PromoteContainerController::OneKeyPutOnCallback>(this));
        return;
    }
    // The limit is checked before the pieces, so a fighter at the top quality gets the tip
    // whatever it wears.
    if (shown->get_Quality() >= Roster()->get_MaxQuality())
        return Tip(this, L::kFighterQualityMaxTip);
    if (!CanUpgradeQuality())
        return;
    // The quality shown does not change here. It follows when the panel gets the fighter's new
    // data, and the reply itself only plays a sound.
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->UpgradeQuality(shown->get_ID(),
                         server::ResponseCallback::Bind<&PromoteContainerController::UpgradeQualityResponseCallback>(this));
    // The pieces fly into the fighter.
    if (auto* anime = ComponentOf<FighterAnimeConroller>(animeContainer))
        for (int32_t i = 0, n = equipItemList->get_Count(); i < n; ++i)
            anime->AddIcon(equipItemList->get_Item(i));
}

void PromoteContainerController::RiseBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // Nothing is sent yet. The request is in sureHandler, which is handed over as the action for
    // the player's consent.
    screenparts::ConfirmStarRise(this, fighter, Kelto::Delegate<void()>::Bind<&PromoteContainerController::sureHandler>(this));
}

void PromoteContainerController::AddBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    // Passes the cost of the next star and the present star count to the chip box; without a
    // fighter the click only makes its sound.
    if (Fighter* shown = fighter)
        OpenChipBox(this, shown->GetFirstUpStarGoodsCost(), shown->get_Star());
}

void PromoteContainerController::sureHandler()
{
    Fighter* shown = Kelto::NotNull(fighter.Get());
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->UpgradeStar(shown->get_ID(), server::ResponseCallback::Bind<&PromoteContainerController::ResponseCallback>(this));
}

void PromoteContainerController::OneKeyPutOnCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        PlaySound(main::ZuvAudioName::COMMON_WEAR());
}

void PromoteContainerController::UpgradeQualityResponseCallback(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        PlaySound(main::ZuvAudioName::COMMON_EVOLVE());
}

// Only a successful rise asks for the newest star to be hidden. Update does it on a later frame,
// and RequestPopBoxCloseHandler brings the star back.
void PromoteContainerController::ResponseCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::COMMON_EVOLVE());
    hideLastStar = true;
}

// First half of a chain of two loads: the figure has arrived, and now its shadow is fetched with
// the figure passed along. The figure is not placed before the shadow's load has answered.
void PromoteContainerController::LoadAvatarCallback(GameObject* loaded)
{
    if (loaded == nullptr)
        return;
    // A figure that arrives after the panel has gone is not shown.
    if (!get_isActiveAndEnabled())
        return GiveBack(loaded);
    using WithAvatar = Kelto::Delegate<void(GameObject*, GameObject*)>;
    // One name serves as both the bundle and the asset.
    System::String* shadow = Kelto::Str(L::kBattleStageBundleNames[3]);
    Kelto::NotNull(Zuv::get_AS())
        ->Load<GameObject, GameObject*>(shadow, shadow, WithAvatar::Bind<&PromoteContainerController::LoadShadowCallback>(this),
                                        loaded);
}

void PromoteContainerController::LoadShadowCallback(GameObject* shadow, GameObject* loaded)
{
    // The figure may have been destroyed while the shadow was loading. Then the shadow has nothing
    // to lie under and goes back.
    if (loaded == nullptr || !LudraEngine::Object::op_Implicit(loaded))
        return GiveBack(shadow);
    // The panel may have closed during the second load as well. Both objects are still in this
    // method's hands, so both have to be returned.
    if (!get_isActiveAndEnabled())
    {
        GiveBack(shadow);
        return GiveBack(loaded);
    }
    // The figure shown so far goes first, as the new one is registered under the same key at the
    // end.
    LetTheAvatarGo();
    avatar = loaded;
    LudraEngine::Transform* placed = loaded->get_transform();
    // At the figure's feet, wherever the figure stands in its prefab.
    if (shadow != nullptr)
        ZuvLudraUtil::AddChild(loaded, shadow, LudraEngine::Vector3(0, -placed->get_localPosition().y, 1.0f));
    // Read before the figure moves under the container, because the change of parent may alter the
    // scale. A prefab scale of 1.2 ends up as 120.
    const LudraEngine::Vector3 prefabScale = placed->get_localScale();
    if (avatarContainer != nullptr)
        ZuvLudraUtil::AddChild(avatarContainer, loaded, LudraEngine::Vector3(0, 0, 0));
    placed->set_localScale(prefabScale * kPromoteAvatarScale);
    auto* panel = GetComponentInParent<vask::widgets::UIPanel>();
    // If the panel starts at queue 3000, the figure draws at 3001. Without a panel above, the base
    // is 0.
    const int32_t queue = (panel != nullptr ? panel->startingRenderQueue : 0) + kPromoteQueueAbovePanel;
    // The true takes in inactive children, so a part that is switched on later has the right queue
    // and layer already.
    Kelto::Array<LudraEngine::Renderer*>* renderers = loaded->GetComponentsInChildren<LudraEngine::Renderer>(true);
    for (int32_t i = 0; i < renderers->get_Length(); ++i)
    {
        LudraEngine::Renderer* renderer = (*renderers)[i];
        if (LudraEngine::Material* material = renderer->get_sharedMaterial())
            material->set_renderQueue(queue);
        renderer->get_gameObject()->set_layer(kPromoteLayer);
    }
    // From here on LetTheAvatarGo can find the figure and dispose of it.
    FighterAvatarManager::GetIns()->AddAvatar(Kelto::Str(L::kFighterPromoteAvatarKey), loaded);
}

// A click plays one of the listed states at random, and does nothing while no figure is there.
void PromoteContainerController::AvatarClickHandler(GameObject*)
{
    if (avatar != nullptr)
        ShowAnime(LudraEngine::Random::Range(0, avatarStateList->get_Count() - 1));
}

void PromoteContainerController::ShowAnime(int32_t index)
{
    // A celebration cut short goes back to the ready pose first.
    if (curIndex == kCelebrate)
    {
        curIndex = kReady;
        if (GameObject* figure = avatar)
            Trigger(figure, avatarStateList->get_Item(kReady));
    }
    // DoAnime reads the index when it fires, so it has to be set before the fiber starts.
    curIndex = index;
    // At most one fiber plays at a time. The earlier one is stopped even if it has not triggered
    // anything yet.
    if (animeID != 0)
        Zuv::StopFiber(animeID);
    animeID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoAnime()));
}

// Waits a few frames, then for a figure if there is none, and triggers the chosen state. A
// celebration is followed after one second by the ready pose; the other states get no second
// trigger here.
Kelto::Enumerator PromoteContainerController::DoAnime()
{
    // Keeps the controller reachable for as long as the fiber is suspended.
    Kelto::Ref<PromoteContainerController> self = this;
    for (int32_t i = 0; i < kAnimeDelayFrames; ++i)
        co_yield nullptr;
    while (self->avatar == nullptr)
        co_yield nullptr;
    Trigger(self->avatar, self->avatarStateList->get_Item(self->curIndex));
    if (self->curIndex == kCelebrate)
    {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        // The figure may have been exchanged or taken away during that second, so it is looked for
        // again.
        while (self->avatar == nullptr)
            co_yield nullptr;
        // With the index back at ready, the next ShowAnime does not take the celebration for one
        // that was cut short.
        self->curIndex = kReady;
        Trigger(self->avatar, self->avatarStateList->get_Item(kReady));
    }
    self->animeID = 0;
}

// A gain in abilities makes the figure celebrate and sends the gains floating up. Either part
// works without the other.
void PromoteContainerController::FighterAbilityChangedHandler(AbilityInfo* info)
{
    FighterAbilityChangedArgs* args = info != nullptr ? info->Args : nullptr;
    if (args != nullptr && avatar != nullptr)
        ShowAnime(kCelebrate);
    auto* anime = ComponentOf<FighterAnimeConroller>(animeContainer);
    if (args == nullptr || anime == nullptr)
        return;
    // Switched on before the texts are handed over, as the queue is worked off in the container's
    // own Update.
    animeContainer->SetActive(true);
    // The texts start at (-130, 60) and rise to a height of 200.
    anime->ShowAnime(args->GetAbilityList(), -130, 60, 200);
}

// Lights up the slots of the pieces just put on, for instance through the equipment box. A piece's
// index is its slot, and one outside the row is skipped.
void PromoteContainerController::EquipedHandler(EquipedInfo* info)
{
    FighterEquipedArgs* args = info != nullptr ? info->Args : nullptr;
    FighterEquipedArgs::Equips* pieces = args != nullptr ? args->get_EquipList() : nullptr;
    for (int32_t i = 0, n = pieces != nullptr ? pieces->get_Count() : 0; i < n; ++i)
    {
        FighterEquip* piece = pieces->get_Item(i);
        if (piece != nullptr && piece->Index >= 0 && piece->Index < equipItemList->get_Count())
            if (auto* slot = equipItemList->get_Item(piece->Index)->GetComponent<FighterEquipItemController>())
                slot->ShowEffect();
    }
}

void PromoteContainerController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* operation = info != nullptr ? info->Args : nullptr;
    // The guide presses the button as a player would, so the caption at that moment still decides
    // what happens.
    if (operation != nullptr && operation->get_Type() == basal::ZuvOperationType::ONE_KEY_PUT_ON_EQUIP)
        UpgradeBtnClickHandler(nullptr);
}

// The newest star was held back after the rise and appears when the star-up box has closed. Other
// boxes closing are ignored.
void PromoteContainerController::RequestPopBoxCloseHandler(PopBoxCloseInfo* info)
{
    RequestPopBoxCloseArgs* args = info != nullptr ? info->Args : nullptr;
    if (args != nullptr && args->get_ID() == kStarBox)
        screenparts::RevealNewestStar(starItemList, fighter);
}

// ----- AbilityContainerController

namespace
{
using screenparts::AbilityValue;

// The growth values lead the upgrade manager's list.
constexpr int32_t kGrowthValues = 4;
}  // namespace

// The list opens at its top, however far it was scrolled before.
void AbilityContainerController::OnEnable()
{
    if (vask::widgets::UIScrollView* scroll = scrollView)
        scroll->ResetPosition();
}

void AbilityContainerController::UpdateByData(Fighter* value)
{
    if (value == nullptr)
        return;
    fighter = value;
    changed = true;
}

// Writes the description and one line for each ability the fighter has, then fits the background
// to the resulting text.
void AbilityContainerController::Update()
{
    if (!changed || fighter == nullptr)
        return;
    changed = false;
    Fighter* shown = fighter;
    if (DescLabel != nullptr)
        ZuvLudraUtil::SetLabelText(DescLabel, shown->get_Model()->get_Desc(), Effect::Shadow);
    std::string text;
    FighterUpgradeManager::AbilityTypes* types = FighterUpgradeManager::get_ABILITY_TYPE_LIST();
    for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
    {
        const basal::domain::FightAbility type = types->get_Item(i);
        if (!shown->HasAbility(type))
            continue;
        // The colour follows the place in the manager's list and not the place on the screen, so a
        // skipped ability does not shift the colours of the lines after it.
        text += Colored(basal::domain::FightAbilitys::GetDesc(type)->ToUTF8() + L::kFighterValueSeparator,
                        i < kGrowthValues ? ZuvColor::GREEN : ZuvColor::YELLOW) +
                Colored(AbilityValue(type, shown->GetAbilityValue(type)), ZuvColor::WHITE) + L::kFighterLineEnd;
    }
    if (abilityLabel == nullptr)
        return;
    SetShadowed(abilityLabel, text);
    // The layout and the height below depend on the text, so they come after it is set.
    if (vask::widgets::UITable* layout = table)
        layout->Reposition();
    auto* label = abilityLabel->GetComponent<vask::widgets::UILabel>();
    if (vask::widgets::UIWidget* holder = abilityContainer; holder != nullptr && label != nullptr)
    {
        // A label 200 high gives a holder of 240, and the background takes the same height.
        holder->set_height(label->get_height() + 40);
        if (vask::widgets::UISprite* back = bg)
            back->set_height(holder->get_height());
    }
}

// ----- FighterAnimeConroller

namespace
{
constexpr int32_t kBubbleFrames = 15;
constexpr float kBubbleSeconds = 2.0f;
constexpr float kIconSeconds = 0.5f;

}  // namespace

// Four starting points in two columns and two rows. AddIcon goes through them in turn, so four
// pieces each start from a corner of their own.
FighterAnimeConroller::Positions* FighterAnimeConroller::get_positionList()
{
    if (positionList == nullptr)
    {
        auto* list = Kelto::New<Positions>();
        for (LudraEngine::Vector3 at : {LudraEngine::Vector3(70, 195, 0), LudraEngine::Vector3(200, 195, 0),
                                        LudraEngine::Vector3(70, 65, 0), LudraEngine::Vector3(200, 65, 0)})
            list->Add(at);
        positionList = list;
    }
    return positionList;
}

// Called from each method that needs the queues, because ShowAnime and AddIcon can come before
// Start has run. Queues that exist are kept with what they hold.
void FighterAnimeConroller::Queues()
{
    if (iconQueue == nullptr)
        iconQueue = Kelto::New<IconQueue>();
    if (bubbleInfoQueue == nullptr)
        bubbleInfoQueue = Kelto::New<TextQueue>();
}

void FighterAnimeConroller::Start()
{
    Queues();
}

// Texts still waiting are dropped, so old gains do not float up when the object is enabled again.
void FighterAnimeConroller::OnDisable()
{
    if (bubbleInfoQueue != nullptr)
        bubbleInfoQueue->Clear();
}

// Adds the gains to whatever still waits. The positions are shared by the whole queue, so a new
// call also moves the start and end of texts left from an earlier one. A null list adds nothing.
void FighterAnimeConroller::ShowAnime(Abilities* abilityList, float initPosX, float initPosY, float movePosY)
{
    Queues();
    InitPosX = initPosX;
    InitPosY = initPosY;
    MovePosY = movePosY;
    for (int32_t i = 0, n = abilityList != nullptr ? abilityList->get_Count() : 0; i < n; ++i)
    {
        basal::domain::Ability* gain = abilityList->get_Item(i);
        if (gain == nullptr)
            continue;
        bubbleInfoQueue->Enqueue(Kelto::Str(screenparts::GainText(gain)));
    }
    showed = true;
}

// Works on a copy, so the slot keeps its own icon while the copy flies off.
void FighterAnimeConroller::AddIcon(GameObject* icon)
{
    Queues();
    GameObject* copy = ZuvLudraUtil::Clone(Kelto::NotNull(icon));
    iconQueue->Enqueue(copy);
    copy->get_transform()->set_parent(get_transform());
    copy->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    // The fifth icon starts where the first did. The scale and position are set after the parent,
    // so both are in this object's own space.
    copy->get_transform()->set_localPosition(get_positionList()->get_Item(iconCount % 4));
    ++iconCount;
    // The icons fly at once: left waiting for the reply's gains, they would
    // sit in their slots for good whenever the request fails.
    showed = true;
}

void FighterAnimeConroller::Update()
{
    if (!showed)
        return;
    Queues();
    // The counter runs only while a text waits, and the next text leaves when it passes 15, so
    // texts of one batch are 16 frames apart and do not cover each other.
    if (bubbleInfoQueue->get_Count() > 0 && ++bubbleTime > kBubbleFrames && numLabel != nullptr)
    {
        bubbleTime = 0;
        // The bubble rises straight: both ends share the same x, and only the height changes.
        screenparts::FloatBubble(numLabel, get_gameObject(), bubbleInfoQueue->Dequeue(), LudraEngine::Vector3(InitPosX, InitPosY, 0),
                                 LudraEngine::Vector3(InitPosX, MovePosY, 0), kBubbleSeconds);
    }
    // One icon sets off per frame, so four pieces leave in four successive frames.
    if (iconQueue->get_Count() > 0)
    {
        GameObject* icon = iconQueue->Dequeue();
        // The callback runs half a second later, so it holds the copy through a handle. The copy
        // is handed back there, at the end of its flight.
        Kelto::Handle<GameObject> flown(icon);
        TweenKit::TweenArgs* fly = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), LudraEngine::Vector3(-125, 125, 0));
        fly->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([flown](TweenKit::TweenEvent*) { GiveBack(flown.Get()); }));
        TweenKit::Tweens::Start(icon, kIconSeconds, fly);
        TweenKit::Tweens::Start(icon, kIconSeconds,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(0.3f, 0.3f, 0.3f)));
    }
    // With both queues empty, Update has nothing to do until ShowAnime or AddIcon sets the flag
    // again.
    if (bubbleInfoQueue->get_Count() == 0 && iconQueue->get_Count() == 0)
        showed = false;
}

// ----- EquipBoxController

namespace
{
// The id that the equipment box is opened and closed under. LoadBoxCallback writes the same number
// when it asks for the box, so the two have to change together.
constexpr int32_t kFighterBox = 10000;
constexpr float kPartSeconds = 0.2f;

void CloseFighterBox(System::Object* sender)
{
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(sender, RequestPopBoxCloseArgs::Create(kFighterBox));
}

void TweenTo(GameObject* go, LudraEngine::Vector3 to)
{
    TweenKit::Tweens::Start(go, kPartSeconds, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), to));
}

// Without a selected fighter the level is 0, so any piece that needs a higher one counts as out of
// reach.
int32_t SelectedLevel()
{
    Fighter* selected = Roster()->get_SelectedFighter();
    return selected != nullptr ? selected->get_Level() : 0;
}
}  // namespace

// Besides the guide the box listens for changes in the goods held, since its count, captions and
// recipe depend on them.
void EquipBoxController::Listen(bool on)
{
    auto* guide = MainEvents::E<GuideOperateArgs*>::Handler::Bind<&EquipBoxController::GuideOperateHandler>(this);
    auto* goods = package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&EquipBoxController::GoodsChangeHandler>(this);
    if (on)
    {
        MainEvents::get_INS()->onGuideOperate->Add(guide);
        package::PackageEvents::get_INS()->onGoodsChanged->Add(goods);
        return;
    }
    MainEvents::get_INS()->onGuideOperate->Remove(guide);
    package::PackageEvents::get_INS()->onGoodsChanged->Remove(goods);
}

void EquipBoxController::OnEnable()
{
    Listen(true);
}

void EquipBoxController::OnDisable()
{
    Listen(false);
}

// With operate false the box only informs: it does not offer to put the piece on or mark its level
// as too high.
void EquipBoxController::UpdateByData(FighterEquip* value, bool operate)
{
    equip = Kelto::NotNull(value);
    canOperate = operate;
    changed = true;
}

void EquipBoxController::Update()
{
    if (!changed || equip == nullptr || equip->Model == nullptr)
        return;
    changed = false;
    package::EquipModel* model = equip->Model;
    const basal::domain::Quality quality = model->GetQuality();
    SetSprite(iconBg, L::kFighterEquipFramePrefix + LowerName(util::Enums::GetName(quality)));
    if (main::IconManager* icons = Zuv::IconManager)
        if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
            icons->GetUIIcon(sprite, model->RelateEquipID);
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, model->get_Name(), basal::domain::Qualitys::GetZuvColor(quality), Effect::Shadow);
    SetShadowed(numLabel, std::string(L::kFighterEquipHeldPrefix) + Colored(std::to_string(equip->get_Number()), ZuvColor::GREEN) +
                          L::kFighterEquipHeldSuffix);
    if (abilityLabel != nullptr)
        ZuvLudraUtil::SetLabelText(abilityLabel, model->get_Desc(), Effect::Shadow);
    if (descLabel != nullptr)
        ZuvLudraUtil::SetLabelText(descLabel, model->get_UsedDesc(), Effect::Shadow);
    const int32_t useLevel = model->GetUseLevel();
    // Turns the level red and, for a piece that is held but not worn, locks the button.
    const bool levelShort = canOperate && SelectedLevel() < useLevel;
    SetShadowed(levelLabel, std::string(L::kFighterEquipLevelPrefix) +
                            Colored(std::to_string(useLevel), levelShort ? ZuvColor::RED : ZuvColor::WHITE));
    // The right half is given the piece on every redraw, so it is current before the player opens
    // it.
    if (auto* right = ComponentOf<EquipBoxRightController>(rightContainer))
        right->updateByData(equip);
    // The caption is chosen in steps. A worn piece offers to close, a held one to be put on, and
    // otherwise the box leads to the recipe or to where the piece is found. With operate false the
    // last two are the choices left. A held piece for level 20 and a fighter at 18 shows the
    // put-on caption on a disabled button.
    const char* caption = equip->CanBeComposited() ? L::kFighterEquipCompositeCaption : L::kFighterEquipWhereCaption;
    bool enabled = true;
    if (canOperate && equip->get_Equiped())
        caption = L::kFighterEquipCloseCaption;
    else if (canOperate && equip->get_Number() >= 1)
    {
        caption = L::kFighterEquipPutOnCaption;
        enabled = !levelShort;
    }
    SetShadowed(leftBtnLabel, caption);
    if (auto* button = ComponentOf<vask::widgets::UIButton>(letfBtn))
        button->set_isEnabled(enabled);
}

std::string EquipBoxController::Caption()
{
    System::String* caption = leftBtnLabel != nullptr ? ZuvLudraUtil::GetLabelText(leftBtnLabel) : nullptr;
    return caption != nullptr ? caption->ToUTF8() : std::string();
}

// What the button does is read from its caption, which Update has written with the same literals.
// Any caption other than close and put on opens the right half, and so does a missing label.
void EquipBoxController::LeftOperationBtnClickHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    const std::string caption = Caption();
    if (caption == L::kFighterEquipCloseCaption)
        return CloseFighterBox(this);
    if (caption != L::kFighterEquipPutOnCaption)
        return OpenRightPanel();
    Fighter* selected = Roster()->get_SelectedFighter();
    if (selected == nullptr || equip == nullptr)
        return;
    auto* message = Kelto::New<dto::EquipWearDTO>();
    message->set_indexList(Kelto::New<System::Collections::Generic::List<int32_t>>());
    // A request for one piece uses the same message as the one-key button, with a single index in
    // its list.
    message->get_indexList()->Add(equip->Index);
    Kelto::NotNull(Zuv::GetService<server::EquipService>())
        ->PutOn(selected->get_ID(), message, server::ResponseCallback::Bind<&EquipBoxController::PutOnCallback>(this));
}

// A refused request leaves the box open, so the player can try again. On success the box is asked
// to close and the piece is announced, which lets the promotion panel light up its slot.
void EquipBoxController::PutOnCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    PlaySound(main::ZuvAudioName::COMMON_WEAR());
    CloseFighterBox(this);
    auto* pieces = Kelto::New<FighterEquipedArgs::Equips>();
    pieces->Add(equip);
    FighterEvents::get_INS()->onFighterEquiped->Trigger(this, FighterEquipedArgs::Create(pieces));
}

// Moves the halves apart, the left to x -230 and the right to x 230, each keeping its own height
// and depth. The right half is switched on before it slides.
void EquipBoxController::OpenRightPanel()
{
    if (leftContainer != nullptr)
    {
        const LudraEngine::Vector3 at = leftContainer->get_transform()->get_localPosition();
        TweenTo(leftContainer, LudraEngine::Vector3(-230, at.y, at.z));
    }
    if (rightContainer != nullptr)
    {
        rightContainer->SetActive(true);
        const LudraEngine::Vector3 at = rightContainer->get_transform()->get_localPosition();
        TweenTo(rightContainer, LudraEngine::Vector3(230, at.y, at.z));
    }
}

// Brings the left half back to the middle. The right half vanishes at once and is put back to the
// middle too, so the next opening slides it out from there again.
void EquipBoxController::RightOperationBtnClickHandler(GameObject*)
{
    if (leftContainer != nullptr)
        TweenTo(leftContainer, LudraEngine::Vector3(0, 0, 0));
    if (rightContainer != nullptr)
    {
        rightContainer->SetActive(false);
        rightContainer->get_transform()->set_localPosition(LudraEngine::Vector3(0, 0, 0));
    }
}

void EquipBoxController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* operation = info != nullptr ? info->Args : nullptr;
    GuideOperateArgs::ParamList* params = operation != nullptr ? operation->get_Param() : nullptr;
    if (operation == nullptr || operation->get_Type() != basal::ZuvOperationType::PUT_ON_EQUIP || params == nullptr ||
        params->get_Count() == 0 || equip == nullptr || equip->Model == nullptr)
        return;
    int32_t itemID = 0;
    // Goes through the button's own handler, so the guide gets whatever the caption offers at that
    // moment.
    if (System::Int32::TryParse(params->get_Item(0), itemID) && itemID == equip->Model->get_ItemID())
        LeftOperationBtnClickHandler(letfBtn);
}

void EquipBoxController::GoodsChangeHandler(PlainInfo*)
{
    // Only marks the box: several changes of goods within a frame cost one redraw, and the piece
    // stays the same.
    changed = true;
}

// ----- FighterBoxController

void FighterBoxController::Listen(bool on)
{
    auto* open = MainEvents::E<RequestPopBoxOpenArgs*>::Handler::Bind<&FighterBoxController::RequestPopBoxOpenHandler>(this);
    auto* close = MainEvents::E<RequestPopBoxCloseArgs*>::Handler::Bind<&FighterBoxController::RequestPopBoxCloseHandler>(this);
    if (on)
    {
        MainEvents::get_INS()->onRequestPopBoxOpen->Add(open);
        MainEvents::get_INS()->onRequestPopBoxClose->Add(close);
        return;
    }
    MainEvents::get_INS()->onRequestPopBoxOpen->Remove(open);
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(close);
}

void FighterBoxController::OnEnable()
{
    Listen(true);
}

void FighterBoxController::OnDisable()
{
    Listen(false);
}

void FighterBoxController::RequestPopBoxOpenHandler(OpenInfo* info)
{
    RequestPopBoxOpenArgs* args = info != nullptr ? info->Args : nullptr;
    // Other pop boxes use the same event, so the id is checked first.
    if (args == nullptr || args->get_ID() != kFighterBox || args->get_Box() == nullptr)
        return;
    // A box still shown goes at once, without the closing animation.
    if (GameObject* shown = box; shown != nullptr && shown != args->get_Box())
        GiveBack(shown);
    GameObject* opened = args->get_Box();
    // A closing still under way acts on this same container and would shrink the new box with it,
    // so it is killed before the scale is set.
    if (TweenKit::KitTween* shrinking = closingTween)
        TweenKit::Tweens::Kill(shrinking);
    closingTween = nullptr;
    box = opened;
    SetShown(bg, true);
    // An earlier closing may have left the container at scale zero, where nothing inside it would
    // be visible.
    get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
    ZuvLudraUtil::AddChild(get_gameObject(), opened, LudraEngine::Vector3(0, 0, 0));
    // The box itself grows from a tenth to full size, whereas closing shrinks the container around
    // it.
    opened->get_transform()->set_localScale(LudraEngine::Vector3(0.1f, 0.1f, 0.1f));
    TweenKit::Tweens::Start(opened, animeTime, TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(1, 1, 1)));
    if (bg != nullptr)
        bg->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
}

// The background goes at once, while the box is still shrinking.
void FighterBoxController::RequestPopBoxCloseHandler(CloseInfo* info)
{
    RequestPopBoxCloseArgs* args = info != nullptr ? info->Args : nullptr;
    if (args == nullptr || args->get_ID() != kFighterBox)
        return;
    SetShown(bg, false);
    CloseContainer();
}

void FighterBoxController::OnClick()
{
    SetShown(bg, false);
    CloseContainer();
}

// A drag counts as a click beside the box and closes it, whatever its direction.
void FighterBoxController::OnDrag(LudraEngine::Vector2)
{
    SetShown(bg, false);
    CloseContainer();
}

void FighterBoxController::CloseContainer()
{
    // A box opened while the container shrinks stays: only the one closed goes.
    Kelto::Handle<GameObject> closing(box);
    // The box is given back only at the end of the shrinking, so it stays visible until then.
    TweenKit::TweenArgs* shrink = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), LudraEngine::Vector3(0, 0, 0));
    shrink->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([this, closing](TweenKit::TweenEvent*) {
        if (box == closing.Get())
            OnCloseComplete();
    }));
    // Kept so that an opening in the meantime can kill it.
    closingTween = TweenKit::Tweens::Start(get_gameObject(), animeTime, shrink);
}

// Returns the box and forgets it, so the next opening finds nothing left to give back.
void FighterBoxController::OnCloseComplete()
{
    if (GameObject* shown = box)
        GiveBack(shown);
    box = nullptr;
}

// ----- UnCallFighterItemController

void UnCallFighterItemController::Start()
{
    // Update calls this as well, so the list is made once by whichever comes first. The template
    // is its first star.
    if (starList == nullptr)
    {
        starList = Kelto::New<ObjectList>();
        if (star != nullptr)
            starList->Add(star);
    }
}

void UnCallFighterItemController::UpdateByData(FighterModel* value)
{
    Kelto::NotNull(value);
    // The portrait is fetched only for another model, but the rest is redrawn each time, since the
    // chips held may have changed.
    const bool same = model != nullptr && model->get_ItemID() == value->get_ItemID();
    model = value;
    if (!same)
        if (main::IconManager* icons = Zuv::IconManager)
            if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
                icons->GetUIIcon(sprite, value);
    changed = true;
}

void UnCallFighterItemController::Update()
{
    if (!changed || model == nullptr)
        return;
    changed = false;
    basal::domain::DemandResult* cost = model->GetFirstRecruitGoodsCost();
    // Without a recruit cost there is nothing to count towards, and the entry keeps its looks.
    if (cost == nullptr)
        return;
    Start();
    const bool satisfied = cost->IsSatisfy();
    // Tints the stars that exist now, the template among them, before the loop below copies it for
    // any further star.
    ChangeGrey(satisfied);
    if (numLabel != nullptr)
    {
        // With enough chips the label invites to recruit. Otherwise it shows progress, for
        // instance 12 held and 30 needed with the separator between them.
        if (satisfied)
            ZuvLudraUtil::SetLabelText(numLabel, Kelto::Str(L::kFighterRecruitCaption), ZuvColor::GOLD, Effect::Shadow);
        else
            ZuvLudraUtil::SetLabelText(numLabel,
                                       Kelto::Str(std::to_string(cost->GetCurrentValue()) + L::kFighterCountSeparator +
                                                  std::to_string(cost->GetExpectValue())),
                                       ZuvColor::WHITE, Effect::Shadow);
    }
    if (star != nullptr && starContainer != nullptr)
    {
        auto* grid = starContainer->GetComponent<vask::widgets::UIGrid>();
        const int32_t stars = model->get_InitStar();
        // The stars are a pool as well: places beyond its end are filled with copies, and the loop
        // after this one hides what is left over.
        for (int32_t i = 0; i < stars; ++i)
        {
            GameObject* one = i < starList->get_Count() ? starList->get_Item(i) : nullptr;
            if (one == nullptr)
            {
                one = ZuvLudraUtil::Clone(star);
                starList->Add(one);
            }
            if (grid != nullptr)
                grid->AddChild(one->get_transform());
            one->get_transform()->set_localScale(LudraEngine::Vector3(1, 1, 1));
            one->SetActive(true);
        }
        for (int32_t i = stars; i < starList->get_Count(); ++i)
            starList->get_Item(i)->SetActive(false);
        if (grid != nullptr)
            grid->Reposition();
    }
    SetShown(redPoint, satisfied);
    SetSprite(fightAdept, LowerName(util::Enums::GetName(model->get_Adept())));
    if (nameLabel != nullptr)
        ZuvLudraUtil::SetLabelText(nameLabel, model->get_Name(), basal::domain::FighterQualitys::GetZuvColor(model->GetQuality()),
                                   Effect::Shadow);
}

// Two shades for the same parts: mid grey when the fighter can be recruited, black when it cannot.
// Frame, portrait and stars are tinted alike.
void UnCallFighterItemController::ChangeGrey(bool satisfied)
{
    const LudraEngine::Color tint = satisfied ? LudraEngine::Color(0.5f, 0.5f, 0.5f, 1) : LudraEngine::Color(0, 0, 0, 1);
    if (auto* sprite = ComponentOf<vask::widgets::UISprite>(bg))
        sprite->set_color(tint);
    for (int32_t i = 0, n = starList != nullptr ? starList->get_Count() : 0; i < n; ++i)
        if (auto* sprite = ComponentOf<vask::widgets::UISprite>(starList->get_Item(i)))
            sprite->set_color(tint);
    if (auto* sprite = ComponentOf<vask::widgets::UISprite>(icon))
        sprite->set_color(tint);
}

// The cost is asked again at the click, so goods gained since the last drawing already count. If
// it is met the fighter is recruited, otherwise the chip box opens with a star count of 0.
void UnCallFighterItemController::OnClick()
{
    FighterModel* shown = Kelto::NotNull(model.Get());
    basal::domain::DemandResult* cost = shown->GetFirstRecruitGoodsCost();
    if (cost != nullptr && cost->IsSatisfy())
        Kelto::NotNull(Zuv::GetService<server::FighterService>())->Recruit(shown->get_ItemID(), nullptr);
    else
        OpenChipBox(this, cost, 0);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::ExpGoodsItemController)
KELTO_DEFINE(vask::zuv::fighter::UpgradeContainerController)
KELTO_DEFINE(vask::zuv::fighter::FighterEquipItemController)
KELTO_DEFINE(vask::zuv::fighter::PromoteContainerController)
KELTO_DEFINE(vask::zuv::fighter::AbilityContainerController)
KELTO_DEFINE(vask::zuv::fighter::FighterAnimeConroller)
KELTO_DEFINE(vask::zuv::fighter::EquipBoxController)
KELTO_DEFINE(vask::zuv::fighter::FighterBoxController)
KELTO_DEFINE(vask::zuv::fighter::UnCallFighterItemController)
