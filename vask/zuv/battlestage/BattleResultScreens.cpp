/*
 * Plays the won-battle screen as a timed sequence and fills its fighter and award items.
 * UpdateByData only stores the result and marks a change; Update then passes on ShowSequence,
 * which brings in the headline, stars, banner, fighters and drops in turn. A fighter item defers
 * its filling to its own Update in the same way, while an award item fills at once. Fighter data
 * comes through ResultFighter's lookup, and the experience bar replays the gain from the old
 * level. OnDisable stops the sequence and hides its parts for the next showing.
 */
#include "vask/zuv/battlestage/BattleResultScreens.h"

#include <string>

#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/ScreenParts.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
namespace resultscreen
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using screenparts::IntoGrid;
using screenparts::Reposition;
using screenparts::Reused;
using screenparts::SetSprite;
using screenparts::SetText;
using screenparts::Show;

System::Object* Wait(float seconds)
{
    return Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}

void Sound(const char* name, bool stopTheSame)
{
    screenparts::Sound(Kelto::Str(name), stopTheSame);
}

// Picks which experience award belongs to a fighter; any type other than GENERAL and TOTEM counts
// as LORD.
basal::domain::ExpType ExpKindOf(basal::domain::FighterType type)
{
    using basal::domain::ExpType;
    using basal::domain::FighterType;
    return type == FighterType::GENERAL ? ExpType::GENERAL : type == FighterType::TOTEM ? ExpType::TOTEM : ExpType::LORD;
}
}  // namespace resultscreen
using namespace resultscreen;

// --- ResultFighter -----------------------------------------------------------

ResultFighter* ResultFighter::Find(int32_t itemID)
{
    // With no lookup set, every battler counts as not owned, so the win screen makes no fighter
    // items.
    Lookup* find = lookup;
    return find != nullptr ? find->Invoke(itemID) : nullptr;
}

int64_t ResultFighter::GetMaxExp(int32_t level)
{
    // A fighter without a model reports 0, so callers must test for a positive value before
    // dividing by it.
    fighter::FighterModel* model = Model;
    return model != nullptr ? model->GetMaxExp(level) : 0;
}

// --- BattleResultWinUIController ---------------------------------------------

void BattleResultWinUIController::Start()
{
    screenparts::StartSequence(this, L::kResultPopSecondsKey, L::kResultIntervalSecondsKey);
}

void BattleResultWinUIController::Update()
{
    // The sequence is passed as a function that makes it, so a new result can begin a fresh run
    // from the first step.
    screenparts::RunSequenceOnChange(this, [this] { return ShowSequence(); });
}

void BattleResultWinUIController::OnDisable()
{
    // The sequence stops before the parts are hidden; otherwise a later step could show one again.
    screenparts::StopSequence(this);
    for (GameObject* part : {effectContainer.Get(), winIcon.Get(), starIcon1.Get(), starIcon2.Get(), starIcon3.Get(),
                             lineIcon.Get(), battlerContainer.Get(), awardContainer.Get(), sureBtn.Get()})
        Show(part, false);
    if (vask::widgets::UISprite* banner = bg1; LudraEngine::Object::op_Implicit(banner))
        banner->get_gameObject()->SetActive(false);
    // The items are hidden but kept in their lists, where Reused can find them for the next
    // result. A list that has not been made yet is null and is skipped.
    for (ObjectList* items : {battlerItemList.Get(), awardItemList.Get()})
        for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i)
            Show(items->get_Item(i), false);
}

void BattleResultWinUIController::UpdateByData(battle::BattleResult* shown)
{
    result = Kelto::NotNull(shown);
    changed = true;
}

void BattleResultWinUIController::ChangeScale(GameObject* obj, Vector3 scale)
{
    screenparts::PopIn(obj, scale, runTime);
}

int32_t BattleResultWinUIController::Comparor(StageBattler* a, StageBattler* b)
{
    // Negative when the first battler's type has the lower value and zero for equal types.
    return static_cast<int32_t>(Kelto::NotNull(a)->get_FighterType()) -
           static_cast<int32_t>(Kelto::NotNull(b)->get_FighterType());
}

void BattleResultWinUIController::SureBtnClickHandler()
{
    screenparts::LeaveBattle();
}

Kelto::Enumerator BattleResultWinUIController::ShowSequence()
{
    // The sequence spans many frames, so it holds its own reference; a new UpdateByData cannot
    // swap the result halfway through.
    Kelto::Ref<battle::BattleResult> shown = Kelto::NotNull(result.Get());
    Vector3 s(0.1f, 0.1f, 0.1f);
    ChangeScale(effectContainer, s);
    // Waiting for the pop's own time plus the interval lets one part finish before the next
    // begins.
    co_yield Wait(intervalTime + runTime);
    ChangeScale(winIcon, s);
    co_yield Wait(intervalTime + runTime);

    // The stars of the grade, the middle one first.
    s = Vector3(3, 3, 3);
    const int32_t stars = basal::domain::BattleMarks::GetStarNum(shown->Mark);
    GameObject* order[3] = {nullptr, nullptr, nullptr};
    // One star uses starIcon1 alone. Two stars light starIcon2 and then starIcon1, and three add
    // starIcon3 at the end. For any other count the order stays empty and no star appears.
    if (stars == 1)
        order[0] = starIcon1;
    else if (stars == 2 || stars == 3)
    {
        order[0] = starIcon2;
        order[1] = starIcon1;
        order[2] = stars == 3 ? starIcon3.Get() : nullptr;
    }
    for (GameObject* star : order)
    {
        // An unused slot is skipped without sound or wait, so two stars take two waits and not
        // three.
        if (star == nullptr)
            continue;
        ChangeScale(star, s);
        Sound(L::kResultStarSound, false);
        co_yield Wait(runTime);
    }

    // The banner unrolls under the button.
    if (vask::widgets::UISprite* banner = bg1)
    {
        banner->get_gameObject()->SetActive(true);
        // The height is set first so that the tween grows the banner from 25 to 450, also when an
        // earlier showing left it at full height.
        banner->set_height(25);
        TweenKit::Tweens::Start(banner->get_gameObject(), runTime,
                                TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitHeight), 450.0f));
    }
    // No wait separates the banner from the button, so both move together; the wait below covers
    // them both.
    ChangeScale(sureBtn, s);
    co_yield Wait(intervalTime + runTime);

    // The player's fighters of the last wave, lord first; a battler the
    // player owns no fighter of (a story battle's) has no item.
    Show(battlerContainer, true);
    BattleStage* stage = BattleStage::GetCurrent();
    StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    // Without a stage, battlefield or formation the battler list stays empty, and the sequence
    // still goes on to the drops.
    StageFormation* formation = field != nullptr ? field->GetCurrFormation(battle::Camp::ATTACK) : nullptr;
    auto* battlers = Kelto::New<System::Collections::Generic::List<StageBattler*>>();
    if (formation != nullptr)
    {
        BattlerList* placed = formation->GetBattlerList(nullptr);
        // A stable insertion by fighter type keeps the formation's order within a type.
        for (int32_t i = 0; i < placed->get_Count(); ++i)
        {
            StageBattler* b = placed->get_Item(i);
            if (ResultFighter::Find(b->get_ItemID()) == nullptr)
                continue;
            int32_t at = battlers->get_Count();
            // Only a strictly greater type moves the new battler forward. Type values 2, 1, 2 give
            // the lists 2, then 1 2, then 1 2 2, with the newest 2 last.
            while (at > 0 && Comparor(battlers->get_Item(at - 1), b) > 0)
                --at;
            battlers->Insert(at, b);
        }
    }
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
    {
        // Items past this count are not touched here; OnDisable is what hides them.
        GameObject* item = Reused(battlerItemList, i, battlerItem);
        item->SetActive(true);
        IntoGrid(battlerGrid, item);
        // This only stores the battler and the result; the item fills itself in its own Update.
        Kelto::NotNull(item->GetComponent<BattlerItemController>())->UpdateByData(battlers->get_Item(i), shown);
    }
    Reposition(battlerGrid);
    Show(lineIcon, true);
    co_yield Wait(intervalTime);

    // The drops, one after another.
    Show(awardContainer, true);
    battle::BattleResult::Awards* awards = shown->get_OtherAwardList();
    s = Vector3(2, 2, 2);
    // The wait stands before each drop, the first included, so three drops take three waits. A
    // null list ends the sequence with no items.
    for (int32_t j = 0; awards != nullptr && j < awards->get_Count(); ++j)
    {
        co_yield Wait(runTime);
        GameObject* item = Reused(awardItemList, j, awardItem);
        IntoGrid(awardGrid, item);
        item->SetActive(true);
        Kelto::NotNull(item->GetComponent<BattleAwardItemController>())->UpdateByData(awards->get_Item(j));
        ChangeScale(item, s);
    }
    Reposition(awardGrid);
}

// --- BattlerItemController ---------------------------------------------------

void BattlerItemController::Update()
{
    if (!changed)
        return;
    // Cleared before the refresh, so a change made while refreshing would be picked up on the next
    // frame.
    changed = false;
    Refresh();
}

void BattlerItemController::UpdateByData(StageBattler* shown, battle::BattleResult* of)
{
    battler = Kelto::NotNull(shown);
    // The result may be null, in which case the item shows its fighter without an experience gain.
    result = of;
    changed = true;
}

void BattlerItemController::Refresh()
{
    ResultFighter* fighter = ResultFighter::Find(battler->get_ItemID());
    if (fighter == nullptr)
        return;
    // A graded quality (GREEN_1) shows its base colour and the grade's mark.
    System::String* name = util::Enums::GetName(fighter->Quality);
    // The invariant lower case keeps the sprite name the same under every system language: GREEN_1
    // becomes green_1.
    const std::string q = name != nullptr ? name->ToLowerInvariant()->ToUTF8() : "";
    // The quality's member names give a graded step after an underscore.
    const size_t cut = q.find('_');
    // For green_1 the cut is 5 and the background uses green. Without an underscore the cut is
    // npos, and substr then returns the whole name.
    SetSprite(bg, std::string(L::kFighterQualitySpritePrefix) + q.substr(0, cut));
    if (vask::widgets::UISprite* mark = qualityIcon)
    {
        mark->set_spriteName(Kelto::Str(std::string(L::kFighterQualitySpritePrefix) + q));
        // The mark's sprite is set either way, but it is visible only for a graded name.
        mark->get_gameObject()->SetActive(cut != std::string::npos);
    }
    if (main::IconManager* icons = Zuv::IconManager)
        if (icon != nullptr)
            icons->GetUIIcon(icon, battler->get_ItemID());
    SetText(levelLabel, std::to_string(fighter->Level));
    ShowStars(fighter->Star);
    // The bar first shows the current experience, which stays when nothing was gained;
    // FillExperience puts it back to the old value before filling. The casts keep the fraction, so
    // 30 of 120 gives 0.25 and not 0.
    if (vask::widgets::UIProgressBar* bar = expBar)
        bar->set_value(fighter->MaxExp > 0 ? float(fighter->Exp) / float(fighter->MaxExp) : 0.0f);
    battle::BattleResult* of = result;
    basal::domain::Award* award = of != nullptr ? of->GetExpAward(ExpKindOf(battler->get_FighterType())) : nullptr;
    if (award == nullptr || award->get_Num() <= 0)
    {
        Show(expLabel, false);
        return;
    }
    Sound(L::kResultExpSound, true);
    Show(expLabel, true);
    FillExperience(fighter, award);
}

void BattlerItemController::ShowStars(int32_t count)
{
    // The prefab's star becomes entry 0 on first use, so three stars are the prefab's own and two
    // copies.
    if (starList == nullptr)
    {
        starList = Kelto::New<ObjectList>();
        if (star != nullptr)
            starList->Add(star);
    }
    for (int32_t i = 0; i < count && star != nullptr; ++i)
    {
        GameObject* shown = Reused(starList, i, star);
        shown->SetActive(true);
        IntoGrid(starGrid, shown);
    }
    // Hides stars left from a higher count: with five in the list and a count of three, entries 3
    // and 4 go off.
    for (int32_t i = count; i < starList->get_Count(); ++i)
        starList->get_Item(i)->SetActive(false);
    Reposition(starGrid);
}

void BattlerItemController::FillExperience(ResultFighter* fighter, basal::domain::Award* award)
{
    const int32_t oldLevel = fighter->OldLevel;
    const int32_t topLevel = fighter->TopLevel;
    // A fighter that was already at the top level with a full bar gets the full text and no fill.
    if (oldLevel == topLevel && fighter->OldExp >= fighter->GetMaxExp(oldLevel))
    {
        SetText(expLabel, L::kResultFullExpText);
        return;
    }
    SetText(expLabel, std::string(L::kResultExpPrefix) + std::to_string(award->get_Num()));
    const int64_t first = fighter->GetMaxExp(oldLevel);
    if (vask::widgets::UIProgressBar* bar = expBar)
        bar->set_value(first > 0 ? float(fighter->OldExp) / float(first) : 0.0f);
    // The experience already held counts toward the first level, so each step subtracts a level's
    // whole need. With 80 held, 150 gained and needs of 100 and 120, 230 drops to 130 and then to
    // 10. That makes two full fills and a last one to 10 of MaxExp, provided the top level is not
    // reached sooner.
    int64_t remaining = fighter->OldExp + award->get_Num();
    // FillBar chooses its duration by the same rule; the two must agree or the fills would overlap
    // or drift apart.
    const float step = deltaTime > 0 ? deltaTime : kFillSeconds;
    int32_t i = 0;
    for (;; ++i)
    {
        const int64_t need = fighter->GetMaxExp(oldLevel + i);
        // A need exactly equal to what remains still counts as a level gained, and the top level
        // stops the loop whatever is left.
        if (need > remaining || oldLevel + i >= topLevel)
            break;
        remaining -= need;
        // All fills are queued at once with growing delays. The extra 0.1 leaves a gap in which
        // OnComplete can empty the bar before the next fill.
        FillBar(1.0f, (step + 0.1f) * float(i), true);
    }
    // At the top level the surplus is cut to MaxExp, so the last fill cannot pass 1.
    if (oldLevel + i == topLevel && remaining > fighter->MaxExp)
        remaining = fighter->MaxExp;
    // With nothing left over there is no last fill, and after a level-up the bar rests at the zero
    // that OnComplete sets.
    if (remaining > 0 && fighter->MaxExp > 0)
        FillBar(float(remaining) / float(fighter->MaxExp), (step + 0.1f) * float(i), false);
}

void BattlerItemController::FillBar(float to, float delay, bool levelUp)
{
    vask::widgets::UIProgressBar* bar = expBar;
    if (bar == nullptr)
        return;
    TweenKit::TweenArgs* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitValue), to)->SetDelay(delay);
    // Only a full fill ends in OnComplete; the last, partial one must stay where it stops.
    if (levelUp)
        args->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([this](TweenKit::TweenEvent*) { OnComplete(); }));
    TweenKit::Tweens::Start(bar->get_gameObject(), deltaTime > 0 ? deltaTime : kFillSeconds, args);
}

void BattlerItemController::OnComplete()
{
    if (vask::widgets::UIProgressBar* bar = expBar)
        bar->set_value(0);
    if (upgradeIcon == nullptr)
        return;
    // Each level-up clones its own mark, so one can still be rising when the next appears.
    GameObject* mark = basal::ZuvLudraUtil::Clone(upgradeIcon);
    basal::ZuvLudraUtil::AddChildAndReset(mark, get_gameObject());
    mark->SetActive(true);
    LudraEngine::Transform* t = mark->get_transform();
    Vector3 at = t->get_localPosition();
    // Only the height changes: the mark starts at 60 and rises to 90, keeping its sideways place.
    at.y = 60;
    t->set_localPosition(at);
    upgradeItem = mark;
    at.y = 90;
    // Captured by value, this ties the completion to its own mark while upgradeItem moves on with
    // later level-ups.
    Kelto::Ref<GameObject> risen = mark;
    TweenKit::Tweens::Start(
        mark, 0.5f,
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), at)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda([this, risen](TweenKit::TweenEvent*) {
                // Only the last level-up's mark stays.
                if (risen.Get() != upgradeItem.Get())
                    Kelto::NotNull(basal::AssetHost::storage.Get())->Back(risen.Get());
            })));
}

// --- BattleAwardItemController -----------------------------------------------

void BattleAwardItemController::UpdateByData(basal::domain::Award* shown)
{
    Sound(L::kResultDropSound, false);
    award = Kelto::NotNull(shown);
    // A resource gets the fixed background. Goods take theirs from the quality, and goods whose
    // model is not a GoodsModel leave the background and dot as they were.
    if (!shown->IsGoods())
        SetSprite(bg, L::kResultResourceBgSprite);
    else if (auto* model = dynamic_cast<package::GoodsModel*>(shown->GetModel()))
    {
        if (bg != nullptr)
            basal::ZuvLudraUtil::SetGoodsBg(bg->get_gameObject(), model->GetQuality());
        if (redPoint != nullptr)
        {
            // Only EQUIP and WARE can show the dot; other goods hide it, which also clears one
            // left on a reused item.
            const package::GoodsType type = model->GetGoodsType();
            if (type != package::GoodsType::EQUIP && type != package::GoodsType::WARE)
                redPoint->SetActive(false);
            else if (WearCheck* check = wearCheck)
            {
                // Above zero shows the dot and zero hides it, while a negative answer leaves it as
                // it is.
                const int32_t wearable = check->Invoke(shown);
                if (wearable >= 0)
                    redPoint->SetActive(wearable > 0);
            }
        }
    }
    // Items are reused, so the icon of the previous award goes back to storage before a new one is
    // made.
    if (icon != nullptr && basal::AssetHost::storage != nullptr)
        basal::AssetHost::storage->Back(icon);
    // Cleared even when no new icon follows, so the next update does not hand the same object back
    // twice.
    icon = nullptr;
    if (main::IconManager* icons = Zuv::IconManager)
        if (iconContainer != nullptr)
        {
            // The container's widget, if it has one, gives the icon its size and depth; otherwise
            // zeros are passed.
            auto* frame = iconContainer->GetComponent<vask::widgets::UIWidget>();
            GameObject* made = frame != nullptr ? icons->GetUIIcon(shown->get_ItemID(), frame->get_width(),
                                                                    frame->get_height(), frame->get_depth())
                                                : icons->GetUIIcon(shown->get_ItemID(), 0, 0, 0);
            if (made != nullptr)
            {
                basal::ZuvLudraUtil::AddChildAndReset(made, iconContainer);
                // Remembered so that the next update can return it to storage.
                icon = made;
            }
        }
    SetText(numLabel, std::to_string(shown->get_Num()));
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::ResultFighter)
KELTO_DEFINE(vask::zuv::battlestage::BattleResultWinUIController)
KELTO_DEFINE(vask::zuv::battlestage::BattlerItemController)
KELTO_DEFINE(vask::zuv::battlestage::BattleAwardItemController)
