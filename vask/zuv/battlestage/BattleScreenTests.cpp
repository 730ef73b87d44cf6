// The battle screen over a staged battlefield in the screen harness, built
// part by part in code: which parts each battle type and the player's level
// show (a story battle's skill buttons take no taps; a wider screen's
// places), the counters, the lord's energy, the waiting time's digit
// sprites, the setting buttons' looks and what pressing them (or the guide)
// does, and the boss's head, level, name and stacked bars (their colours
// and order, emptying, refilling when healed, the counter of bars left
// hiding on an empty last bar), with the totem challenge's title; the pause
// screen's sound switch; and the colour rule on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageSkillBar.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/LocalData.h"

namespace screentest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Icons as the item's id in the sprite's name.
class NamedIcons : public System::Object, public vask::zuv::main::IconManager
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::IconManager>()))
public:
    LudraEngine::GameObject* GetIcon(int32_t) override { return nullptr; }
    LudraEngine::GameObject* GetIcon(vask::zuv::basal::domain::ItemModel*) override { return nullptr; }
    vask::widgets::UISprite* GetStageSkillIcon(vask::widgets::UISprite* sprite, int32_t) override { return sprite; }
    // Writes the id into the sprite's name, so item 1203 gives "icon1203", and hands the same
    // sprite back. RunBossBars compares the boss's head with this name, which ties the picture to
    // the target's item id without real icons.
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, int32_t itemID) override
    {
        sprite->set_spriteName(Kelto::Str("icon" + std::to_string(itemID)));
        return sprite;
    }
    // Leaves the name as it was. A head drawn through this overload would therefore not carry the
    // "icon" name that RunBossBars expects.
    vask::widgets::UISprite* GetUIIcon(vask::widgets::UISprite* sprite, vask::zuv::basal::domain::ItemModel*) override
    {
        return sprite;
    }
    LudraEngine::GameObject* GetUIIcon(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    LudraEngine::GameObject* GetUIIcon(vask::zuv::basal::domain::ItemModel*, int32_t, int32_t, int32_t) override
    {
        return nullptr;
    }
    void ChangeIconColor(LudraEngine::GameObject*, LudraEngine::Color) override {}
};
}  // namespace screentest
KELTO_DEFINE_NAMED(screentest::NamedIcons, "Tests", "BattleScreenIcons")

namespace screentest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
namespace L = LudraLiterals;
using stagescreen::NewObject;
using stagescreen::NewPart;

// The returned classes are dropped; the calls are made only for asking. A component type that
// NewScreen or a test starts to add belongs in this list too.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<StageSkillItemController>();
    Kelto::ClassOf<BattleWidgetUIController>();
    Kelto::ClassOf<BattleStopUIController>();
}

// Each Run function starts here and ends by returning the harness's Finish(), which becomes the
// exit code of its process.
ScreenHarness& Launch()
{
    return stagescreen::Launch(&DeclareClasses);
}


// The fill must be a UISprite, because RunBossBars casts the foreground widget to that type to
// read its colour and depth. The bar starts full, so a later reading of 0, as for the lord's
// energy, can only come from the screen having written it.
vask::widgets::UISlider* NewBar(const char* name, GameObject* parent)
{
    auto* slider = NewPart<vask::widgets::UISlider>(name, parent);
    slider->set_foregroundWidget(NewPart<vask::widgets::UISprite>("Fill", slider->get_gameObject()));
    slider->set_value(1);
    return slider;
}

// Every part the screen's prefab has, the screen held inactive until its
// references are set.
BattleWidgetUIController* NewScreen()
{
    // The caller activates the returned screen and then passes it a battlefield through InitData.
    // The layout check in RunParts stops after the activation.
    auto* host = Kelto::New<GameObject>(Kelto::Str("Widget"));
    host->SetActive(false);
    auto* ui = host->AddComponent<BattleWidgetUIController>();
    ui->topContainer = NewObject("Top", host);
    ui->pauseBtn = NewObject("Pause", host);
    ui->switchSpeedBtn = NewPart<vask::widgets::UIButton>("Speed", host);
    ui->autoBtn = NewPart<vask::widgets::UIButton>("Auto", host);
    ui->autoHideHPBarBtn = NewPart<vask::widgets::UIButton>("HideBars", host);
    // Several fields hold the game object and not the component on it, as here. Checks on them go
    // through Text() or GetComponent, while fields such as energyLabel and icon1 are read
    // directly.
    ui->roundLabel = NewPart<vask::widgets::UILabel>("Round", host)->get_gameObject();
    ui->progressLabel = NewPart<vask::widgets::UILabel>("Wave", host)->get_gameObject();
    ui->coinLabel = NewPart<vask::widgets::UILabel>("Coins", host)->get_gameObject();
    ui->boxLabel = NewPart<vask::widgets::UILabel>("Boxes", host)->get_gameObject();
    ui->operationContainer = NewObject("Operation", host);
    ui->skillContainer = NewObject("Skills", ui->operationContainer);
    ui->energyContainer = NewObject("Energy", ui->operationContainer);
    ui->energyBar = NewBar("EnergyBar", ui->energyContainer)->get_gameObject();
    ui->energyLabel = NewPart<vask::widgets::UILabel>("EnergyText", ui->energyContainer);
    // The skill button's prototype, whose collider takes the taps.
    ui->skillItem = NewObject("SkillItem", host);
    ui->skillItem->AddComponent<vask::widgets::UISprite>();
    ui->skillItem->AddComponent<LudraEngine::BoxCollider>();
    auto* skill = ui->skillItem->AddComponent<StageSkillItemController>();
    skill->bg = NewPart<vask::widgets::UISprite>("Bg", ui->skillItem);
    skill->icon = NewPart<vask::widgets::UISprite>("Icon", ui->skillItem);
    skill->stateMark = NewPart<vask::widgets::UISprite>("Mark", ui->skillItem);
    skill->costLabel = NewPart<vask::widgets::UILabel>("Cost", ui->skillItem);
    // The prototype itself stays hidden. The checks look at the buttons in skillItemList, not at
    // this object.
    ui->skillItem->SetActive(false);
    ui->boxContainer = NewObject("BoxArea", host);
    ui->coinContainer = NewObject("CoinArea", host);
    ui->progressContainer = NewObject("WaveArea", host);
    ui->bloodsContainer = NewObject("Boss", host);
    ui->head = NewPart<vask::widgets::UISprite>("Head", ui->bloodsContainer)->get_gameObject();
    ui->levelLabel = NewPart<vask::widgets::UILabel>("Level", ui->bloodsContainer)->get_gameObject();
    ui->nameLabel = NewPart<vask::widgets::UILabel>("Name", ui->bloodsContainer)->get_gameObject();
    ui->bloodNumContainer = NewObject("BarsLeft", ui->bloodsContainer);
    ui->bloodNumGrid = NewPart<vask::widgets::UIGrid>("Grid", ui->bloodNumContainer)->get_gameObject();
    // One digit sprite is enough here: Counter() reads the digits from the screen's own
    // bloodsNumItemList.
    ui->num = NewPart<vask::widgets::UISprite>("Digit", ui->bloodNumGrid)->get_gameObject();
    ui->bloodsProgressCon = NewObject("Bars", ui->bloodsContainer);
    ui->progressBar = NewBar("Bar", ui->bloodsProgressCon)->get_gameObject();
    // A place other than the origin, so that RunBossBars can tell bars put at the prototype's
    // place from bars left at a default of zero.
    ui->progressBar->get_transform()->set_localPosition(LudraEngine::Vector3(4, 5, 0));
    ui->coldDownContainer = NewObject("Waiting", host);
    ui->icon1 = NewPart<vask::widgets::UISprite>("Tens", ui->coldDownContainer);
    ui->icon2 = NewPart<vask::widgets::UISprite>("Ones", ui->coldDownContainer);
    return ui;
}

// Takes the game object that carries the label, the form in which the screen keeps most of its
// labels.
std::string Text(GameObject* label)
{
    return basal::ZuvLudraUtil::GetLabelText(label)->ToUTF8();
}

// Needs a sprite that has a name. For a button whose name may be missing, NormalSprite gives an
// empty string instead.
std::string SpriteOf(vask::widgets::UISprite* sprite)
{
    return sprite->get_spriteName()->ToUTF8();
}

// The lambda keeps its own copy of the level and replaces the one set before, so a test can raise
// the level under a screen that is already running. The provider is static and stays until
// SetPlayerLevel(nullptr) removes it.
void SetLevel(int32_t level)
{
    using Level = basal::domain::DomainHost::PlayerLevel;
    basal::domain::DomainHost::SetPlayerLevel(Level::FromLambda([level] { return level; }));
}

// Waits by the engine's clock and not by a number of frames, so a wait measured against a refresh
// interval holds whatever length a frame has. The harness bounds the wait, so a clock that stands
// still cannot hang the test.
void Wait(ScreenHarness& harness, float seconds)
{
    const float until = LudraEngine::Time::get_time() + seconds;
    harness.RunUntil([until] { return LudraEngine::Time::get_time() >= until; }, "time passes", 600);
}

// The standard battle of a type with its boss split into bars at 1000,
// 2000 and 3000, on its first wave, ready.
StageBattlefield* ReadyField(int32_t type)
{
    dto::BattlefieldDTO* d = stagetest::StandardField(1, type);
    // The boss is the first battler in the first formation of the second team. RunBossBars reaches
    // the same battler through GetBloodTarget, so both have to keep meaning the same one.
    dto::BattlerDTO* boss = d->get_battleTeamList()->get_Item(1)->get_formationList()->get_Item(0)->get_battlerList()->get_Item(0);
    auto* bloods = Kelto::New<System::Collections::Generic::List<int32_t>>();
    // The values are the upper ends of the bars, lowest first. At health 1500 the bar up to 1000
    // is full, the one up to 2000 is half full and the one up to 3000 is empty, which is what
    // RunBossBars expects.
    for (int32_t v : {1000, 2000, 3000})
        bloods->Add(v);
    boss->set_bloods(bloods);
    StageBattlefield* field = StageBattlefield::Create(d);
    // The order matters: the wave is opened first, then each camp gets its formation, and only
    // then is the wave declared ready. The wave counter of "1/2" in RunParts rests on this single
    // call.
    field->NextWave();
    field->NextFormation(battle::Camp::ATTACK);
    field->NextFormation(battle::Camp::DEFEND);
    field->SetWaveReady();
    return field;
}

int RunParts()
{
    // Every case gets its own battlefield and screen, while the harness, the domain host and the
    // stage configuration are shared by the whole run.
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    struct Case
    {
        // The settings flag is the expectation for the top bar, the three setting buttons and the
        // skill buttons' colliders together. Pause is separate, because a story battle hides the
        // former and still shows the pause button.
        int32_t type, level;
        bool settings, pause;
    };
    const Case cases[] = {
        {1, 5, true, true},     // a campaign battle from level 5 on
        {1, 4, true, false},    // below it no pause
        {20, 9, false, true},   // a story battle hides the top bar and the setting buttons
        {4, 9, true, false},    // the arena and the guild war never pause
        {10, 9, true, false},
    };
    for (const Case& c : cases)
    {
        // Set before the screen exists, since the pause button's expected state depends on the
        // level: the first two cases differ only in 5 against 4 and so pin the limit from both
        // sides.
        SetLevel(c.level);
        Kelto::Handle<StageBattlefield> field(ReadyField(c.type));
        Kelto::Handle<BattleWidgetUIController> ui(NewScreen());
        ui->get_gameObject()->SetActive(true);
        // Checked between the activation and InitData, so it fails if the top bar shows before the
        // screen has a battlefield.
        harness.Check(!ui->topContainer->get_activeSelf(), "the top bar waits for the battlefield");
        ui->InitData(field.Get());
        harness.RunFrames(2);
        // Names the case in every message, since all cases run through the same checks.
        const std::string what = " (type " + std::to_string(c.type) + ", level " + std::to_string(c.level) + ")";
        harness.Check(ui->topContainer->get_activeSelf() == c.settings &&
                          ui->switchSpeedBtn->get_gameObject()->get_activeSelf() == c.settings &&
                          ui->autoBtn->get_gameObject()->get_activeSelf() == c.settings &&
                          ui->autoHideHPBarBtn->get_gameObject()->get_activeSelf() == c.settings,
                      ("the top bar and the setting buttons" + what).c_str());
        harness.Check(ui->pauseBtn->get_activeSelf() == c.pause, ("the pause button" + what).c_str());
        harness.Check(ui->operationContainer->get_activeSelf(), ("the lord's operation area" + what).c_str());
        // Starts as false when the list is missing or empty. Otherwise the loop would run zero
        // times and the check would pass with no button looked at.
        bool taps = ui->skillItemList != nullptr && ui->skillItemList->get_Count() > 0;
        // Stops at the first button whose collider differs from the expectation. For type 20 the
        // expected value is false, so there every collider has to be disabled.
        for (int32_t i = 0; taps && i < ui->skillItemList->get_Count(); ++i)
            taps = ui->skillItemList->get_Item(i)->GetComponent<LudraEngine::BoxCollider>()->get_enabled() == c.settings;
        harness.Check(taps, ("the skill buttons take taps unless in a story" + what).c_str());
        // Only one screen is active at a time; the object is hidden here, not destroyed.
        ui->get_gameObject()->SetActive(false);
    }

    // A screen of ratio type 1 (16:10, 4:3) lays its top bar, operation area
    // and boss display out at their own places.
    Zuv::ScreenRatioType = basal::ZuvScreenRatioType::R1610;
    {
        // Built and activated while the ratio is already changed, and never given a battlefield:
        // the places have to be right from the activation alone.
        Kelto::Handle<BattleWidgetUIController> wide(NewScreen());
        wide->get_gameObject()->SetActive(true);
        harness.Check(wide->topContainer->get_transform()->get_localPosition() == LudraEngine::Vector3(0, 351, 0) &&
                          wide->operationContainer->get_transform()->get_localPosition() ==
                              LudraEngine::Vector3(355, -323, 0) &&
                          wide->bloodsContainer->get_transform()->get_localPosition() == LudraEngine::Vector3(275, 295, 0),
                      "the wider screen's places");
        wide->get_gameObject()->SetActive(false);
    }
    // The ratio is static, so it is set back before the next screen is built; otherwise that
    // screen would be laid out for the wider shape.
    Zuv::ScreenRatioType = basal::ZuvScreenRatioType::R1609;

    // The counters, the lord's energy and the waiting time.
    Kelto::Handle<StageBattlefield> field(ReadyField(1));
    Kelto::Handle<BattleWidgetUIController> ui(NewScreen());
    ui->get_gameObject()->SetActive(true);
    ui->InitData(field.Get());
    Wait(harness, 0.1f);
    harness.Check(Text(ui->coinLabel) == "0" && Text(ui->boxLabel) == "0", "the drop counters start at 0");
    // The current round is read from the battlefield, while the totals of thirty rounds and two
    // waves are fixed. In round 1 the text is the prefix followed by "1/30 | 1/2".
    const std::string counters = Text(ui->roundLabel) + " | " + Text(ui->progressLabel);
    harness.Check(counters == L::kRoundCounterPrefix + std::to_string(field->get_CurrRound()) + "/30 | 1/2",
                  ("the round of thirty and the wave of two: " + counters).c_str());
    auto* energy = ui->energyBar->GetComponent<vask::widgets::UISlider>();
    // NewBar left the slider at 1, so the 0 shows that the screen filled in the lord's energy
    // itself.
    harness.Check(energy->get_value() == 0.0f && ui->energyLabel->get_text()->ToUTF8() == "0/100", "the lord's energy");
    ui->UpdateMP(30, 120);
    // 30 of 120 is 0.25, a value a float holds exactly, which is why plain equality is enough.
    harness.Check(energy->get_value() == 0.25f && ui->energyLabel->get_text()->ToUTF8() == "30/120", "energy refreshed");
    ui->UpdateMP(50, 0);
    // A maximum of 0 would mean dividing by zero. The slider has to keep the 0.25 of the call
    // before; the label is not checked here.
    harness.Check(energy->get_value() == 0.25f, "without a maximum nothing changes");
    const std::string digit = L::kWaitingDigitPrefix;
    struct Waiting
    {
        int32_t seconds;
        std::string tens, ones;
    };
    // One digit uses a special sprite for the tens, so 7 does not show as 07. There are only two
    // digit places, so 120 shows its first two digits, 1 and 2, and looks the same as 12.
    for (const Waiting& w : {Waiting{7, L::kWaitingTensSprite, digit + "7"}, Waiting{12, digit + "1", digit + "2"},
                             Waiting{120, digit + "1", digit + "2"}})
    {
        ui->UpdateWaitingTime(w.seconds);
        harness.Check(SpriteOf(ui->icon1) == w.tens && SpriteOf(ui->icon2) == w.ones,
                      ("the waiting time " + std::to_string(w.seconds)).c_str());
    }
    ui->get_gameObject()->SetActive(false);

    // The level provider is static and outlives the screens, so it is taken away once the last
    // screen is hidden.
    basal::domain::DomainHost::SetPlayerLevel(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// In the order of progressItemList, which begins with the bar on top, the first to empty. Health
// 1500 therefore reads 0, 0.5, 1, the reverse of the order in which ReadyField lists the
// thresholds.
std::vector<float> Values(BattleWidgetUIController* ui)
{
    std::vector<float> values;
    for (int32_t i = 0; i < ui->progressItemList->get_Count(); ++i)
        values.push_back(ui->progressItemList->get_Item(i)->GetComponent<vask::widgets::UISlider>()->get_value());
    return values;
}

// Joins the sprite names of the active digits in list order and skips inactive ones. A hidden
// container reads as "hidden" even if digits inside it are still active on their own.
std::string Counter(BattleWidgetUIController* ui)
{
    std::string shown;
    for (int32_t i = 0; i < ui->bloodsNumItemList->get_Count(); ++i)
        if (GameObject* d = ui->bloodsNumItemList->get_Item(i); d->get_activeSelf())
            shown += SpriteOf(d->GetComponent<vask::widgets::UISprite>());
    return ui->bloodNumContainer->get_activeSelf() ? shown : "hidden";
}

int RunBossBars()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    // The number of colours and the icon manager have to be in place before a screen is
    // initialised, since both decide how its boss display is drawn.
    Zuv::GetPValue()->SetText(Kelto::Str(L::kBloodsColorNumKey), Kelto::Str("2"));
    Zuv::IconManager = Kelto::New<NamedIcons>();
    for (int32_t type : {1, 7})
    {
        Kelto::Handle<StageBattlefield> field(ReadyField(type));
        Kelto::Handle<BattleWidgetUIController> ui(NewScreen());
        ui->get_gameObject()->SetActive(true);
        ui->InitData(field.Get());
        // The boss display is not taken to show at once after InitData; the bars and labels are
        // read only when it is active.
        harness.RunUntil([&] { return ui->bloodsContainer->get_activeSelf(); }, "the boss display shows", 600);
        std::vector<std::string> colours;
        std::vector<int32_t> depths;
        bool stacked = true;
        for (int32_t i = 0; i < ui->progressItemList->get_Count(); ++i)
        {
            GameObject* bar = ui->progressItemList->get_Item(i);
            // The cast relies on NewBar, which gives the prototype a UISprite as its foreground
            // widget.
            auto* fill = static_cast<vask::widgets::UISprite*>(bar->GetComponent<vask::widgets::UISlider>()->get_foregroundWidget());
            colours.push_back(SpriteOf(fill));
            depths.push_back(fill->get_depth());
            stacked = stacked && bar->get_transform()->get_localPosition() == LudraEngine::Vector3(4, 5, 0);
        }
        // With two colours the third bar starts over at yellow. The depths count down from the
        // number of bars, 3, 2, 1, so the first bar covers the second and the second covers the
        // third.
        harness.Check(colours == std::vector<std::string>{"yellow", "blue", "yellow"} &&
                          depths == std::vector<int32_t>{3, 2, 1} && stacked,
                      "three bars of two colours, the top one drawn over the rest, on one another");
        harness.Check(Values(ui.Get()) == std::vector<float>{1, 1, 1} && Counter(ui.Get()) == "3", "at full health");
        // The expected head, level and name all come from the battler the field names as its
        // target, so they follow the battle data. The level is the one in the boss's row, not the
        // player's.
        StageBattler* target = field->GetBloodTarget();
        fighter::FighterModel* row = target->get_Model();
        harness.Check(SpriteOf(ui->head->GetComponent<vask::widgets::UISprite>()) ==
                              "icon" + std::to_string(target->get_ItemID()) &&
                          Text(ui->levelLabel) == std::to_string(row->get_Level()) &&
                          Text(ui->nameLabel) == row->get_Name()->ToUTF8(),
                      "the boss's head, its row's level and name");
        const bool title = type == 7;
        // Each counter has to be active exactly when this is not the totem challenge, so one
        // expression covers both passes of the loop.
        harness.Check(ui->coinContainer->get_activeSelf() != title && ui->boxContainer->get_activeSelf() != title &&
                          ui->progressContainer->get_activeSelf() != title,
                      "the totem challenge's boss takes the drop and wave counters' place");

        StageBattler* boss = field->GetBloodTarget();
        struct Step
        {
            int32_t hp;
            std::vector<float> values;
            std::string counter;
        };
        // The steps build on each other on one boss: the third raises health from 500 to 1500 and
        // so tests refilling. Each bar spans 1000, so 500 leaves half of the last one, and a bar
        // that is only partly full still counts as left.
        const Step steps[] = {
            {1500, {0, 0.5f, 1}, "2"},    // into the second bar: the first empties
            {500, {0, 0, 0.5f}, "1"},     // the last bar
            {1500, {0, 0.5f, 1}, "2"},    // healed back: the last bar is full again
            {500, {0, 0, 0.5f}, "1"},
            {0, {0, 0, 0}, "hidden"},     // the last bar empty: no counter
        };
        for (const Step& s : steps)
        {
            // Health is written straight into the field, with no hit or healing played, so the
            // bars can follow only through the screen's own refresh.
            boss->hp = s.hp;
            // One whole refresh interval plus a small margin, so that at least one refresh falls
            // between the change and the check.
            Wait(harness, BattleWidgetUIController::kRefreshSeconds + 0.05f);
            harness.Check(Values(ui.Get()) == s.values && Counter(ui.Get()) == s.counter,
                          ("the bars at health " + std::to_string(s.hp)).c_str());
        }
        // Hiding the screen is the only trigger here. In the totem challenge this has to bring
        // back all three counters, which InitData's boss display had replaced.
        ui->get_gameObject()->SetActive(false);
        harness.Check(!ui->bloodsContainer->get_activeSelf() && ui->coinContainer->get_activeSelf() &&
                          ui->boxContainer->get_activeSelf() && ui->progressContainer->get_activeSelf(),
                      "hidden, the screen gives the counters back");
    }
    Zuv::IconManager = nullptr;
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// A button without a normal sprite reads as an empty string, so it fails a comparison instead of
// breaking the run.
std::string NormalSprite(vask::widgets::UIButton* button)
{
    System::String* name = button->get_normalSprite();
    return name != nullptr ? name->ToUTF8() : "";
}

// The speed, automatic battle and bar hiding buttons' looks after each
// press, with the tips a refused press shows, pressed by hand and by the
// guide.
int RunSettingButtons()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    // Speed 2 from level 10; automatic battle from level 20.
    Zuv::GetPValue()->SetText(Kelto::Str(L::kStageSpeedTableKey), Kelto::Str(R"({"Levels": [
        {"PLevel": 0, "VIPLevel": 0, "Speed": 1.0, "Tips": "", "Index": 0},
        {"PLevel": 10, "VIPLevel": 99, "Speed": 2.0, "Tips": "from level 10", "Index": 1}]})"));
    Zuv::GetPValue()->SetText(Kelto::Str(L::kAutoBattleLevelKey), Kelto::Str("20"));
    Zuv::GetPValue()->SetText(Kelto::Str(L::kAutoBattleVIPLevelKey), Kelto::Str("99"));
    Zuv::GetPValue()->SetText(Kelto::Str(L::kAutoBattleLockedTipKey), Kelto::Str("automatic from level 20"));
    // Put in place before the battle setting is created, together with a fresh store, so the run
    // begins with no choices from elsewhere.
    Zuv::LocalData = Kelto::New<util::LocalData>(Kelto::Str("p1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    BattleSetting::set_Current(BattleSetting::Create());
    // Both features ask for VIP level 99, and 0 is far below it, so only the player's level can
    // open them in this test.
    basal::domain::DomainHost::SetVipLevel(basal::domain::DomainHost::VipLevel::FromLambda([] { return 0; }));
    // Below both limits, 10 for the speed and 20 for automatic battle, so the first press of each
    // is refused.
    SetLevel(5);
    std::vector<std::string> tips;
    // Collects every requested tip in order. The handler holds the list by reference and is not
    // removed, so the list has to live as long as tips can be requested.
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&tips](MainEvents::E<TipBoxArgs*>::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    // Sends the operation through the shared event and never touches a screen, so only a screen
    // that is listening can react.
    auto guide = [](basal::ZuvOperationType type) {
        MainEvents::get_INS()->onGuideOperate->Trigger(nullptr, GuideOperateArgs::Create(type, nullptr));
    };

    Kelto::Handle<StageBattlefield> field(ReadyField(1));
    Kelto::Handle<BattleWidgetUIController> ui(NewScreen());
    ui->get_gameObject()->SetActive(true);
    ui->InitData(field.Get());
    harness.RunFrames(2);
    const std::string speed = L::kSpeedButtonSpritePrefix;
    // Joins the looks in the order speed, automatic battle, bar hiding, so that one comparison
    // covers all three and a failure prints them.
    auto looks = [&] {
        return NormalSprite(ui->switchSpeedBtn) + " " + NormalSprite(ui->autoBtn) + " " + NormalSprite(ui->autoHideHPBarBtn);
    };
    // The number at the end of the speed sprite is the table's Index, 0 for speed 1 and 1 for
    // speed 2. Bar hiding is the only one of the two switches that starts on.
    harness.Check(looks() == speed + "0 " + L::kAutoButtonOffSprite + " " + L::kHideBarsButtonOnSprite,
                  ("the first looks: " + looks()).c_str());

    ui->OnSwitchSpeedBtnClick();
    harness.Check(NormalSprite(ui->switchSpeedBtn) == speed + "0" && tips == std::vector<std::string>{"from level 10"},
                  "a locked speed stays at the first and says why");
    // The same screen stays open, so the new level has to be read at the press. Exactly 10 is
    // enough, and the single tip still in the list is the earlier refusal.
    SetLevel(10);
    guide(basal::ZuvOperationType::SWITCH_BATTLE_SPEED);
    harness.Check(NormalSprite(ui->switchSpeedBtn) == speed + "1" && tips.size() == 1, "the guide's press goes to speed 2");
    ui->OnSwitchSpeedBtnClick();
    // The table has two rows, so the press after index 1 returns to index 0.
    harness.Check(NormalSprite(ui->switchSpeedBtn) == speed + "0", "and the next press wraps to the first");

    tips.clear();
    ui->OnAutoBtnClick();
    harness.Check(NormalSprite(ui->autoBtn) == L::kAutoButtonOffSprite &&
                      tips == std::vector<std::string>{"automatic from level 20"},
                  "a locked automatic battle says how it opens");
    // Exactly the configured level already unlocks. The list is emptied first, so that the check
    // can prove that switching on shows no tip.
    SetLevel(20);
    tips.clear();
    guide(basal::ZuvOperationType::AUTO_FIGHT);
    harness.Check(NormalSprite(ui->autoBtn) == L::kAutoButtonOnSprite && tips.empty(), "switched on without a word");
    ui->OnAutoBtnClick();
    harness.Check(NormalSprite(ui->autoBtn) == L::kAutoButtonOffSprite &&
                      tips == std::vector<std::string>{L::kAutoBattleOffTip},
                  "switched off with its word");
    guide(basal::ZuvOperationType::USE_SKILL);
    // The one tip is still that of switching off. Had this operation pressed the button, it would
    // be on again.
    harness.Check(NormalSprite(ui->autoBtn) == L::kAutoButtonOffSprite && tips.size() == 1, "other guide operations press nothing");

    // The button began in its on look, so one press has to turn off both the look and the stored
    // choice.
    ui->OnShowHPBtnClick();
    harness.Check(NormalSprite(ui->autoHideHPBarBtn) == L::kHideBarsButtonOffSprite &&
                      !BattleSetting::get_Current()->get_IsAutoHideHPBar(),
                  "the bars stay shown");
    // Automatic battle is off and unlocked at this point, so a screen that still heard the guide
    // would switch it on. The unchanged look therefore proves that hiding ends the listening.
    ui->get_gameObject()->SetActive(false);
    guide(basal::ZuvOperationType::AUTO_FIGHT);
    harness.Check(NormalSprite(ui->autoBtn) == L::kAutoButtonOffSprite, "a hidden screen no longer hears the guide");

    // The arena and the guild war fight by themselves: the button only says so.
    for (int32_t type : {4, 10})
    {
        tips.clear();
        Kelto::Handle<StageBattlefield> always(ReadyField(type));
        Kelto::Handle<BattleWidgetUIController> shown(NewScreen());
        shown->get_gameObject()->SetActive(true);
        shown->InitData(always.Get());
        harness.RunFrames(2);
        shown->OnAutoBtnClick();
        // The stored choice is still off from the presses above, yet the button has to show on: in
        // these types the look follows the battle and not the choice. The press may change
        // neither, and the only tip is the one for the type.
        harness.Check(!BattleSetting::get_Current()->autoBattle && NormalSprite(shown->autoBtn) == L::kAutoButtonOnSprite &&
                          tips == std::vector<std::string>{type == 4 ? L::kSkillTapArenaTip : L::kSkillTapGuildWarTip},
                      ("type " + std::to_string(type) + " keeps the choice and says why").c_str());
        shown->get_gameObject()->SetActive(false);
    }
    // Time scale, battle setting, local data and both level providers are shared state, so they
    // are put back before the run ends.
    Zuv::ResetTimeScale();
    BattleSetting::set_Current(nullptr);
    Zuv::LocalData = nullptr;
    basal::domain::DomainHost::SetPlayerLevel(nullptr);
    basal::domain::DomainHost::SetVipLevel(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The pause screen's sound switch: on unless music and sound effects are
// both muted; the on look mutes both, the off look unmutes both.
int RunPauseSound()
{
    ScreenHarness& harness = Launch();
    using stagescene::HeardAudio;
    Zuv::AudioManager = Kelto::New<HeardAudio>();
    auto* host = Kelto::New<GameObject>(Kelto::Str("Pause"));
    host->SetActive(false);
    auto* pause = host->AddComponent<BattleStopUIController>();
    pause->openMusicContainer = NewObject("On", host);
    pause->closeMusicContainer = NewObject("Off", host);
    // Set before the activation, because the first look has to be right as soon as the screen
    // appears. Only one of the two is muted, which must still count as sound on.
    HeardAudio::mutedMusic = true;
    HeardAudio::mutedAudio = false;
    host->SetActive(true);
    // Reports both containers at once: "onoff" if both show and an empty text if neither does, so
    // each comparison also checks that the other look is hidden.
    auto shown = [&] {
        return std::string(pause->openMusicContainer->get_activeSelf() ? "on" : "") +
               (pause->closeMusicContainer->get_activeSelf() ? "off" : "");
    };
    harness.Check(shown() == "on", "music muted alone still shows sound on");
    pause->OpenMusicHandler();
    // Music was muted already and has to stay so. A handler that flipped each switch would have
    // unmuted it here.
    harness.Check(HeardAudio::mutedMusic && HeardAudio::mutedAudio && shown() == "off", "the on look mutes both");
    pause->CloseMusicHandler();
    harness.Check(!HeardAudio::mutedMusic && !HeardAudio::mutedAudio && shown() == "on", "the off look unmutes both");
    Zuv::AudioManager = nullptr;
    return harness.Finish();
}
}  // namespace screentest

TEST(BattleScreen, PartsShowByBattleTypeAndLevelWithCountersEnergyAndWaitingDigits)
{
    // Each run takes place in a child process that ends with the run's result as its exit code, so
    // the statics it changes do not reach other tests. In the threadsafe style the child starts
    // the test program anew instead of going on from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentest::RunParts()), ::testing::ExitedWithCode(0), "");
}

TEST(BattleScreen, SettingButtonsShowTheirChoicesAndPressesOfHandOrGuideSwitchThemOrSayWhyNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentest::RunSettingButtons()), ::testing::ExitedWithCode(0), "");
}

TEST(PauseScreen, TheSoundSwitchMutesAndUnmutesMusicAndSoundEffectsTogether)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentest::RunPauseSound()), ::testing::ExitedWithCode(0), "");
}

TEST(BattleScreen, ABossesHeadAndBarsStackByColourEmptyRefillWhenHealedAndCountWhatIsLeft)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(screentest::RunBossBars()), ::testing::ExitedWithCode(0), "");
}

// Runs directly in the test process: the two functions are static and need neither a screen nor
// the harness.
TEST(BattleScreen, BarColoursRepeatAfterTheirCountWhichReadsWithinOneToFive)
{
    using vask::zuv::battlestage::BattleWidgetUIController;
    using vask::zuv::battlestage::ZuvBloodsType;
    struct Case
    {
        int32_t colours;
        std::vector<ZuvBloodsType> expected;  // bars 1 to 6
    };
    constexpr auto Y = ZuvBloodsType::YELLOW, B = ZuvBloodsType::BLUE, G = ZuvBloodsType::GREEN,
                   P = ZuvBloodsType::PURPLE, R = ZuvBloodsType::RED;
    // The count is first brought within 1 to 5, and bar k then takes colour (k - 1) modulo that
    // count. With 5 colours bar 6 gives 5 modulo 5, which is 0, so yellow again; 9 is read as 5
    // and -3 as 1.
    const Case cases[] = {
        {2, {Y, B, Y, B, Y, B}},
        {5, {Y, B, G, P, R, Y}},
        {0, {Y, Y, Y, Y, Y, Y}},   // none configured reads as one
        {-3, {Y, Y, Y, Y, Y, Y}},
        {9, {Y, B, G, P, R, Y}},   // more than there are reads as all five
    };
    for (const Case& c : cases)
    {
        std::vector<ZuvBloodsType> got;
        // Bars are numbered from 1, so bar 1 is yellow whatever the count.
        for (int32_t k = 1; k <= 6; ++k)
            got.push_back(BattleWidgetUIController::BloodsColorOf(k, c.colours));
        // Prints the configured count on a failure, which tells the cases apart.
        EXPECT_EQ(got, c.expected) << c.colours;
    }
    EXPECT_STREQ(BattleWidgetUIController::BloodsSpriteOf(ZuvBloodsType::PURPLE), "purple");
}
