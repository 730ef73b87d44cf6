// The victory screen over a staged battlefield in the screen harness, built
// part by part in code: the stars of each grade in their order, the banner
// and the button after them, the player's fighters lord first whatever the
// formation's order (a battler the player owns no fighter of has no item),
// the experience bar's fills for two level-ups and the rest with the
// level-up marks, a fighter at its top level, the drops one by one, and a
// re-shown screen starting hidden with its items reused; goods of no row
// still show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace resulttest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
namespace L = LudraLiterals;
using stagescreen::NewObject;
using stagescreen::NewPart;

// Handed to stagescreen::Launch as a callback. It covers the component types that NewFighterItem
// and NewScreen attach, plus the fiber root, so a part of a new component type needs its line here
// too.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<BattleResultWinUIController>();
    Kelto::ClassOf<BattlerItemController>();
    Kelto::ClassOf<BattleAwardItemController>();
}

ScreenHarness& Launch()
{
    return stagescreen::Launch(&DeclareClasses);
}


// A fighter item's template: quality, icon, level, one star, the bar and
// the level-up mark.
GameObject* NewFighterItem(GameObject* parent)
{
    GameObject* item = NewObject("Fighter", parent);
    // The template is switched off before its controller is added, so it never counts as a shown
    // fighter itself.
    item->SetActive(false);
    auto* c = item->AddComponent<BattlerItemController>();
    c->bg = NewPart<vask::widgets::UISprite>("Bg", item);
    c->icon = NewPart<vask::widgets::UISprite>("Icon", item);
    c->qualityIcon = NewPart<vask::widgets::UISprite>("Quality", item);
    // The controller keeps the label's object, not the label, so checks on its text go through
    // GetComponent or GetLabelText.
    c->levelLabel = NewPart<vask::widgets::UILabel>("Level", item)->get_gameObject();
    c->starGrid = NewPart<vask::widgets::UIGrid>("Stars", item);
    c->star = NewPart<vask::widgets::UISprite>("Star", c->starGrid->get_gameObject())->get_gameObject();
    auto* bar = NewPart<vask::widgets::UISlider>("Exp", item);
    // The slider sits on its own object, "Exp", with the fill sprite below it. Fills looks for
    // tweens on that object, so it has to stay the one expBar belongs to.
    bar->set_foregroundWidget(NewPart<vask::widgets::UISprite>("Fill", bar->get_gameObject()));
    c->expBar = bar;
    c->expLabel = NewPart<vask::widgets::UILabel>("ExpText", item)->get_gameObject();
    c->upgradeIcon = NewObject("LevelUp", item);
    // Starts inactive like the item, because it is the pattern for the marks: a risen mark is
    // found later in upgradeItem, not here.
    c->upgradeIcon->SetActive(false);
    return item;
}

BattleResultWinUIController* NewScreen()
{
    GameObject* host = NewObject("Win", nullptr);
    // Held inactive until the last part is assigned, so the controller does not come alive with
    // half of its members unset.
    host->SetActive(false);
    auto* ui = host->AddComponent<BattleResultWinUIController>();
    ui->effectContainer = NewObject("Effect", host);
    ui->winIcon = NewObject("Word", host);
    // The names of the three stars and of "Sure" are keys: FirstTween finds their tweens in the
    // log by these names. Renaming one here without its text in RunVictory makes the star or the
    // button look as if it had not popped up.
    ui->starIcon1 = NewObject("Star1", host);
    ui->starIcon2 = NewObject("Star2", host);
    ui->starIcon3 = NewObject("Star3", host);
    ui->bg1 = NewPart<vask::widgets::UISprite>("Banner", host);
    ui->lineIcon = NewObject("Line", host);
    ui->battlerContainer = NewObject("Fighters", host);
    ui->battlerGrid = NewPart<vask::widgets::UIGrid>("Grid", ui->battlerContainer);
    ui->battlerItem = NewFighterItem(host);
    ui->awardContainer = NewObject("Drops", host);
    ui->awardGrid = NewPart<vask::widgets::UIGrid>("Grid", ui->awardContainer);
    ui->awardItem = NewObject("Drop", host);
    ui->awardItem->SetActive(false);
    // Only the background and the amount are wired. The icon container and the red point are left
    // unset, so the drops are shown without them.
    auto* drop = ui->awardItem->AddComponent<BattleAwardItemController>();
    drop->bg = NewPart<vask::widgets::UISprite>("Bg", ui->awardItem);
    drop->numLabel = NewPart<vask::widgets::UILabel>("Num", ui->awardItem)->get_gameObject();
    ui->sureBtn = NewObject("Sure", host);
    host->SetActive(true);
    return ui;
}

// Each id is used twice, as the item of an EXP award in Result and as the row added by AddExpRow.
// The two uses must agree for the award to find the row that says whose experience it is.
constexpr int32_t kLordExp = 9001;
constexpr int32_t kGeneralExp = 9002;

// A result of the grade with the lord's and the general's experience and
// two drops, the second goods of no row.
battle::BattleResult* Result(int32_t mark, int32_t lordExp, int32_t generalExp)
{
    auto* d = Kelto::New<dto::BattleResultDTO>();
    d->set_mark(mark);
    d->set_winCamp(1);
    auto* awards = Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>();
    auto award = [&](int32_t id, basal::domain::ZuvItemType type, int32_t number) {
        auto* a = Kelto::New<dto::AwardDTO>();
        a->set_itemID(id);
        a->set_itemType(static_cast<int32_t>(type));
        a->set_number(number);
        awards->Add(a);
    };
    // Four awards make two drops: the EXP ones belong to the fighters, and the resources and the
    // goods fill awardItemList. Their order matters, as RunVictory expects the goods' 7 at index
    // 1.
    award(kLordExp, basal::domain::ZuvItemType::EXP, lordExp);
    award(kGeneralExp, basal::domain::ZuvItemType::EXP, generalExp);
    award(1, basal::domain::ZuvItemType::RESOURCES, 50);
    award(1037999999, basal::domain::ZuvItemType::GOODS, 7);
    d->set_awardList(awards);
    return battle::BattleResult::Create(d);
}

void AddExpRow(int32_t id, const char* kind)
{
    auto* row = Kelto::New<basal::domain::ExpModel>();
    row->set_ItemID(id);
    // For "LORD" the alias becomes exp_LORD, while the type stays the bare LORD. The row goes to
    // the shared model owner, so RunVictory adds it after the domain host and the stage config are
    // set up.
    row->set_Alias(Kelto::Str(std::string("exp_") + kind));
    row->set_ExpType(Kelto::Str(kind));
    basal::domain::DomainUtil::get_ItemModelOwner()->AddModel(row);
}

// The frame each object's first scale tween was logged in, by its name.
int FirstTween(const std::string& name, int from)
{
    // Starting at the given index leaves out the tweens of earlier showings, which stay in the
    // same log. The result is -1 if the object had no scale tween, which callers read as "did not
    // pop up".
    for (int i = from; i < Tweens().Count(); ++i)
    {
        const std::string text = Tweens().Text(i);
        // The name must be a whole path part: "Win/Star1 scale" matches through the slash and
        // "Star1 scale" at the very start, but "BigStar1 scale" matches neither way.
        if (text.find("/" + name + " scale") != std::string::npos || text.rfind(name + " scale", 0) == 0)
            return Tweens().Frame(i);
    }
    return -1;
}

// The tweens running on the object, with their delays and ends.
std::vector<std::pair<float, float>> Fills(GameObject* bar)
{
    std::vector<std::pair<float, float>> fills;
    // The list may be null, in which case the result is empty. The order of the running list is
    // kept, and RunVictory relies on it when it reads the fills by index.
    TweenKit::Tweens::TweenList* running = TweenKit::Tweens::running;
    for (int32_t i = 0; running != nullptr && i < running->get_Count(); ++i)
    {
        TweenKit::KitTween* t = running->get_Item(i);
        // Compared by object, not by name, since the bars of all fighter items come from one
        // template.
        if (t->target == bar)
            fills.push_back({t->args->delay, t->args->to.x});
    }
    return fills;
}

bool Near(float a, float b)
{
    // Leaves room for float rounding in values such as 0.6. A NaN fails both comparisons, so it
    // never counts as near.
    return a - b < 1e-4f && b - a < 1e-4f;
}

// Runs one screen through the three grades, then shows it a fourth time to catch the lord's bar
// while it is filling. The return value becomes the exit code of the test's child process.
int RunVictory()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    // Both times are in seconds but stored as text. Longer ones would stretch every showing that
    // is waited for below.
    Zuv::GetPValue()->SetText(Kelto::Str(L::kResultPopSecondsKey), Kelto::Str("0.1"));
    Zuv::GetPValue()->SetText(Kelto::Str(L::kResultIntervalSecondsKey), Kelto::Str("0.05"));
    AddExpRow(kLordExp, "LORD");
    AddExpRow(kGeneralExp, "GENERAL");

    // The general first, the lord last and a totem in the formation; the
    // imp is no fighter of the player's.
    using namespace stagetest;
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    // This order differs from the one expected on the screen, so items left in formation order
    // would fail the check for lord, generals, totems.
    stage->CreateBattle(Field(1, {Team(1, {Formation({Battler(kGeneral, 2, 0, 800), Battler(kImp, 4, 1, 500),
                                                      Battler(kLord, 1, 2, 1000)},
                                                     Battler(kTotem, 3, 4, 100))}),
                                  Team(0, {Formation({Battler(kBoss, 4, 0, 3000)})})}));
    StageBattlefield* field = stage->get_Battlefield();
    // The wave and then the formation are advanced before the lord is asked for on the next line.
    field->NextWave();
    field->NextFormation(battle::Camp::ATTACK);
    fighter::FighterModel* lordModel = field->get_SelfLord()->get_Model();
    const int64_t need1 = lordModel->GetMaxExp(1), need2 = lordModel->GetMaxExp(2), need3 = lordModel->GetMaxExp(3);
    // Zero is what a level without a row would give. The needs must be positive because need3 is a
    // divisor below and all three make up the lord's gain.
    harness.Check(need1 > 0 && need2 > 0 && need3 > 0, "the lord's row has experience by level");

    // The lord gains two levels and half of the third's; the general sits
    // at its top level with full experience; the totem has no award.
    auto fighterOf = [&](int32_t itemID) -> ResultFighter* {
        // Null stands for "not the player's fighter", which is why the imp gets no item although
        // it fights in the same formation.
        if (itemID == kImp || itemID == kBoss)
            return nullptr;
        auto* f = Kelto::New<ResultFighter>();
        f->Model = lordModel;
        f->Quality = itemID == kLord ? basal::domain::FighterQuality::GREEN_1 : basal::domain::FighterQuality::BLUE;
        f->Star = itemID == kLord ? 2 : 3;
        // The totem shares the lord's branch and also goes from level 1 to 3, so its hidden
        // experience text later comes from its missing award and not from its levels.
        f->OldLevel = itemID == kGeneral ? 5 : 1;
        f->Level = itemID == kGeneral ? 5 : 3;
        f->TopLevel = itemID == kGeneral ? 5 : 10;
        f->OldExp = itemID == kGeneral ? lordModel->GetMaxExp(5) : 10;
        f->MaxExp = itemID == kGeneral ? lordModel->GetMaxExp(5) : need3;
        f->Exp = itemID == kGeneral ? f->OldExp : need3 / 2;
        return f;
    };
    // The lambda holds lordModel and need3 by reference, and the lookup is static. It therefore
    // has to be cleared before this function returns.
    ResultFighter::lookup = ResultFighter::Lookup::FromLambda(fighterOf);
    // The lord starts with 10 points in level 1. With needs of 100, 200 and 300 the gain would be
    // 90 to reach level 2, 200 to reach level 3 and 150 within it, 440 in all.
    const int32_t lordGain = static_cast<int32_t>(need1 + need2 - 10 + need3 / 2);

    struct Grade
    {
        int32_t mark;
        std::vector<std::string> stars;  // in the order they pop up
    };
    // The mark is one more than the number of stars. From two stars on, Star2 comes first, and
    // Star1 is second.
    const Grade grades[] = {{2, {"Star1"}}, {3, {"Star2", "Star1"}}, {4, {"Star2", "Star1", "Star3"}}};
    // A single screen serves all the showings; the checks on reused items depend on that.
    Kelto::Handle<BattleResultWinUIController> ui(NewScreen());
    for (const Grade& g : grades)
    {
        // Each showing starts hidden.
        ui->get_gameObject()->SetActive(false);
        // Switching off and on runs OnDisable, which does the hiding. The check follows before
        // UpdateByData, as the next update after that call would begin the sequence.
        ui->get_gameObject()->SetActive(true);
        harness.Check(!ui->starIcon1->get_activeSelf() && !ui->sureBtn->get_activeSelf() &&
                          !ui->battlerContainer->get_activeSelf(),
                      "a shown screen starts hidden");
        // Marks where this showing begins in the tween log.
        const int from = Tweens().Count();
        ui->UpdateByData(Result(g.mark, lordGain, 40));
        // The id must be non-zero first: before the sequence has started no fiber runs, and "not
        // running" alone would end the wait at once.
        harness.RunUntil([&] { return ui->animeID != 0 && !Zuv::get_FiberManager()->IsFiberRunning(ui->animeID); },
                         "the sequence ends", 600);
        std::vector<std::pair<int, std::string>> popped;
        for (const char* star : {"Star1", "Star2", "Star3"})
            if (FirstTween(star, from) >= 0)
                popped.push_back({FirstTween(star, from), star});
        // Sorts by frame, then by name. If Star1 and Star2 popped in the same frame, Star1 would
        // come first and marks 3 and 4 would fail, so Star2 has to be strictly earlier.
        std::sort(popped.begin(), popped.end());
        std::vector<std::string> order;
        for (auto& p : popped)
            order.push_back(p.second);
        // Comparing whole lists also catches a star too many: for mark 2, a tween on Star2 would
        // make the list two long.
        harness.Check(order == g.stars, ("the stars of mark " + std::to_string(g.mark)).c_str());
        const int lastStar = popped.empty() ? 0 : popped.back().first;
        // The button needs a later frame than the last star. If it never popped, its -1 fails here
        // as well.
        harness.Check(FirstTween("Sure", from) > lastStar && ui->bg1->get_gameObject()->get_activeSelf(),
                      "the banner and the button follow the stars");
        harness.Check(ui->bg1->get_height() == 450,
                      ("the banner unrolled to its full height: " + std::to_string(ui->bg1->get_height())).c_str());
    }

    // Lord, general, totem; the imp has no item.
    std::vector<int32_t> shown;
    // The list keeps its items between showings, so only the active ones count as shown.
    for (int32_t i = 0; i < ui->battlerItemList->get_Count(); ++i)
    {
        GameObject* item = ui->battlerItemList->get_Item(i);
        if (item->get_activeSelf())
            shown.push_back(item->GetComponent<BattlerItemController>()->battler->get_ItemID());
    }
    harness.Check(shown == std::vector<int32_t>({kLord, kGeneral, kTotem}), "lord, generals, totems");
    // Three fighters over three showings would have left nine items if each showing made its own.
    harness.Check(ui->battlerItemList->get_Count() == 3, "the items of earlier showings are reused");
    harness.Check(ui->awardItemList->get_Count() == 2 && ui->awardItemList->get_Item(1)->get_activeSelf(),
                  "the drops, one item each");
    harness.Check(basal::ZuvLudraUtil::GetLabelText(
                      ui->awardItemList->get_Item(1)->GetComponent<BattleAwardItemController>()->numLabel)
                          ->ToUTF8() == "7",
                  "goods of no row still show their amount");

    // The lord's bar fills twice (at 0 and 0.3 s), then to the rest at 0.6 s;
    // a mark rises after each fill and only the last stays.
    auto* lordItem = ui->battlerItemList->get_Item(0)->GetComponent<BattlerItemController>();
    // The indices follow the sorted order: lord 0, general 1, totem 2. These pointers stay useful
    // in the next showing because it reuses the same items.
    auto* generalItem = ui->battlerItemList->get_Item(1)->GetComponent<BattlerItemController>();
    auto* totemItem = ui->battlerItemList->get_Item(2)->GetComponent<BattlerItemController>();
    // The bars of the last showing are full by now.
    harness.RunFrames(60);
    ui->get_gameObject()->SetActive(false);
    ui->get_gameObject()->SetActive(true);
    // The same gain as before, so lordGain and the fighters from the lookup still give the
    // expected values.
    ui->UpdateByData(Result(4, lordGain, 40));
    GameObject* lordBar = lordItem->expBar->get_gameObject();
    // Stops as soon as the bar has tweens, while all three are still listed. This needs the bars
    // of the previous showing to be finished, or their tweens would end the wait too early.
    harness.RunUntil([&] { return !Fills(lordBar).empty(); }, "the lord's bar fills", 600);
    const auto fills = Fills(lordBar);
    // Halved as an integer, just like the fighter's Exp: a need of 301 gives 150 / 301, not
    // exactly one half.
    const float rest = float(need3 / 2) / float(need3);
    // Lists each fill as delay>end, such as 0.300000>1.000000, so that a failed check shows what
    // was found.
    std::string seen;
    for (auto& f : fills)
        seen += " " + std::to_string(f.first) + ">" + std::to_string(f.second);
    // The count is tested first, which keeps the indexing within the list when there are fewer
    // fills.
    harness.Check(fills.size() == 3 && Near(fills[0].first, 0) && Near(fills[0].second, 1) && Near(fills[1].first, 0.3f) &&
                      Near(fills[1].second, 1) && Near(fills[2].first, 0.6f) && Near(fills[2].second, rest),
                  ("two level-ups fill at 0 and 0.3 s, the rest at 0.6 s:" + seen).c_str());
    harness.Check(lordItem->expLabel->get_activeSelf() &&
                      lordItem->expLabel->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8() ==
                          L::kResultExpPrefix + std::to_string(lordGain),
                  "the gain is shown");
    // GREEN_1 is split in two: the background takes the colour alone, "green", and the quality
    // icon the colour with its step, "green_1".
    harness.Check(lordItem->bg->get_spriteName()->ToUTF8() == std::string(L::kFighterQualitySpritePrefix) + "green" &&
                      lordItem->qualityIcon->get_gameObject()->get_activeSelf() &&
                      lordItem->qualityIcon->get_spriteName()->ToUTF8() ==
                          std::string(L::kFighterQualitySpritePrefix) + "green_1",
                  "a graded quality shows its colour and its step");
    harness.Check(!generalItem->qualityIcon->get_gameObject()->get_activeSelf(), "a plain quality shows no step");
    // Gives the third fill, which only starts at 0.6 s, and the rising marks time to end.
    harness.RunFrames(90);
    // Counts the children that are upgradeItem itself: 1 if the last mark still hangs on the item,
    // 0 if it is gone or was never made.
    int marks = 0;
    for (int32_t i = 0; i < lordItem->get_transform()->get_childCount(); ++i)
        marks += lordItem->get_transform()->GetChild(i)->get_gameObject() == lordItem->upgradeItem ? 1 : 0;
    // The null test comes first because the last condition reads the mark's position; 90 is its
    // height above the item's origin after rising.
    harness.Check(lordItem->upgradeItem != nullptr && marks == 1 &&
                      Near(lordItem->upgradeItem->get_transform()->get_localPosition().y, 90),
                  "the last level-up mark stays, risen");
    // The general does have an award, of 40, yet the label must hold the full-experience text
    // instead of the prefix and the gain.
    harness.Check(generalItem->expLabel->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8() ==
                          L::kResultFullExpText &&
                      Fills(generalItem->expBar->get_gameObject()).empty(),
                  "a fighter at its top level with full experience says so and fills nothing");
    harness.Check(!totemItem->expLabel->get_activeSelf(), "no award, no experience text");
    // A part destroyed before its screen, as a tear-down may destroy it, is
    // passed over when the screen hides.
    LudraEngine::Object::DestroyImmediate(ui->winIcon);
    // The word is not built again, so this has to stay behind the last showing.
    ui->get_gameObject()->SetActive(false);
    harness.Check(!ui->get_gameObject()->get_activeSelf(), "a screen hides past a part already destroyed");
    // Drops the delegate while the locals it refers to still exist.
    ResultFighter::lookup = nullptr;
    // The battle is closed before the config it was built from is unloaded.
    stage->CloseBattle();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(VictoryScreen, StarsByGradeFightersLordFirstLevelUpFillsAndDropsOnAScreenThatStartsHidden)
{
    // In this style the child process runs the test binary afresh, so the engine and the static
    // lookup start out clean and nothing of them stays behind in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's checks reach the parent only through the exit code: zero from RunVictory passes,
    // and a crash or another code fails.
    EXPECT_EXIT(std::exit(RunVictory()), ::testing::ExitedWithCode(0), "");
}
}  // namespace resulttest
