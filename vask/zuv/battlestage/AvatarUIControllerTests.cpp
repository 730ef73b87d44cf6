// A figure's overhead display over a staged battlefield in the screen
// harness, built in code: the bars' values (none without a maximum), the
// auto-hiding that flashes the health bar on a change and fades it, a
// switch during the fade taking effect after it, a totem without bars; the
// bubble queue showing one bubble of each waiting kind every 16 frames; and
// each kind's bubble: its icons, where it starts, how it moves and when it
// is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"

namespace avataruitest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using stagescreen::NewObject;
using stagescreen::NewPart;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<AvatarUIController>();
    Kelto::ClassOf<BubblePanelController>();
}

bool Near(float a, float b)
{
    return a - b < 0.01f && b - a < 0.01f;
}

void Wait(ScreenHarness& harness, float seconds)
{
    const float until = LudraEngine::Time::get_unscaledTime() + seconds;
    harness.RunUntil([until] { return LudraEngine::Time::get_unscaledTime() >= until; }, "time passes", 600);
}

// The bubble prefab: its word icon 20 by 30 inside the row's table, inactive.
GameObject* NewBubbleTemplate()
{
    GameObject* bubble = NewObject("Bubble", nullptr);
    bubble->SetActive(false);
    auto* panel = bubble->AddComponent<BubblePanelController>();
    panel->bubbleTable = NewPart<vask::widgets::UITable>("Row", bubble)->get_gameObject();
    auto* word = NewPart<vask::widgets::UISprite>("Word", panel->bubbleTable);
    word->set_width(20);
    word->set_height(30);
    panel->wordIcon = word->get_gameObject();
    return bubble;
}

// The display of a battler, inactive until its parts are set, then
// enabled and initialised.
AvatarUIController* NewDisplay(StageBattler* battler)
{
    GameObject* host = NewObject("Display", nullptr);
    host->SetActive(false);
    auto* ui = host->AddComponent<AvatarUIController>();
    vask::widgets::UISlider* hp = NewPart<vask::widgets::UISlider>("HP", host);
    vask::widgets::UISlider* mp = NewPart<vask::widgets::UISlider>("MP", host);
    hp->set_foregroundWidget(NewPart<vask::widgets::UISprite>("Fill", hp->get_gameObject()));
    mp->set_foregroundWidget(NewPart<vask::widgets::UISprite>("Fill", mp->get_gameObject()));
    ui->hpBar = hp->get_gameObject();
    ui->hpBarSlider = hp;
    ui->mpBar = mp->get_gameObject();
    ui->mpBarSlider = mp;
    ui->bubblePanel = NewBubbleTemplate();
    ui->nameLabel = NewPart<vask::widgets::UILabel>("Name", host);
    host->SetActive(true);
    ui->Init(battler);
    return ui;
}

StageBattler* FindBattler(StageBattlefield* field, basal::domain::FighterType type)
{
    BattlerList* all = field->get_BattlerList();
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        if (all->get_Item(i)->get_FighterType() == type)
            return all->get_Item(i);
    return nullptr;
}

int RunBars()
{
    ScreenHarness& harness = stagescreen::Launch(&DeclareClasses);
    vask::zuv::testing::DomainTestHost domain;
    stagetest::LoadStageConfig(domain);
    Kelto::Handle<StageBattlefield> field(StageBattlefield::Create(stagetest::StandardField()));
    Kelto::Handle<BattleSetting> setting(Kelto::New<BattleSetting>());
    BattleSetting::set_Current(setting.Get());

    StageBattler* lord = field->get_SelfLord();
    AvatarUIController* ui = NewDisplay(lord);
    harness.Check(System::String::Equals(ui->nameLabel->get_text(), lord->get_Name()) &&
                      !System::String::IsNullOrEmpty(lord->get_Name()),
                  "the label under the figure shows the battler's name");
    vask::widgets::UISlider* hp = ui->hpBarSlider;
    vask::widgets::UISlider* mp = ui->mpBarSlider;

    // The values: a share of the maximum, none without one.
    struct Values
    {
        int32_t value, max;
        float share;
    };
    for (const Values& v : {Values{250, 1000, 0.25f}, Values{1000, 1000, 1.0f}, Values{0, 0, 0.0f}})
    {
        lord->hp = v.value;
        lord->maxHP = v.max;
        lord->mp = v.value;
        lord->maxMP = v.max;
        ui->OnHPChanged(false);
        ui->OnMPChanged();
        harness.Check(Near(hp->get_value(), v.share) && Near(mp->get_value(), v.share),
                      ("the bars at " + std::to_string(v.value) + " of " + std::to_string(v.max)).c_str());
    }

    // Without auto-hiding both bars stay; with it both hide, and a change
    // shown flashes the health bar for a second before it fades in half a
    // second.
    harness.RunFrames(2);
    harness.Check(Near(hp->get_alpha(), 1) && Near(mp->get_alpha(), 1) && ui->hpBarShowed, "both bars show");
    setting->autoHideHPBar = true;
    harness.RunFrames(2);
    harness.Check(Near(hp->get_alpha(), 0) && Near(mp->get_alpha(), 0) && !ui->hpBarShowed,
                  "auto-hiding hides both bars");
    ui->OnHPChanged(false);
    harness.RunFrames(2);
    harness.Check(Near(hp->get_alpha(), 0), "a change not to be shown leaves the bar hidden");
    ui->OnHPChanged(true);
    harness.Check(Near(hp->get_alpha(), 1) && ui->hpBarShowed, "a change shown flashes the health bar");
    Wait(harness, 0.9f);
    harness.Check(Near(hp->get_alpha(), 1) && ui->hpBarFadeAway, "it stays for a second");
    Wait(harness, 0.7f);
    harness.Check(Near(hp->get_alpha(), 0) && !ui->hpBarShowed && !ui->hpBarFadeAway && Near(mp->get_alpha(), 0),
                  "then fades out in half a second; the energy bar stays hidden");

    // Switched off during a fade: the fade ends first, then both show.
    ui->OnHPChanged(true);
    Wait(harness, 1.2f);
    setting->autoHideHPBar = false;
    harness.RunFrames(2);
    harness.Check(ui->hpBarFadeAway && hp->get_alpha() < 1, "a switch waits for the running fade");
    Wait(harness, 0.5f);
    harness.Check(Near(hp->get_alpha(), 1) && Near(mp->get_alpha(), 1) && ui->hpBarShowed,
                  "and then both bars show at full");

    // A totem shows no bars: changes and switches leave them as they are.
    AvatarUIController* totem = NewDisplay(FindBattler(field.Get(), basal::domain::FighterType::TOTEM));
    totem->hpBarSlider->set_alpha(0.5f);
    totem->mpBarSlider->set_alpha(0.5f);
    for (bool autoHide : {true, false})
    {
        setting->autoHideHPBar = autoHide;
        totem->OnHPChanged(true);
        harness.RunFrames(3);
        harness.Check(!totem->get_CanShowHPBar() && Near(totem->hpBarSlider->get_alpha(), 0.5f) &&
                          Near(totem->mpBarSlider->get_alpha(), 0.5f),
                      "a totem's bars never show or hide");
    }

    for (AvatarUIController* shown : {ui, totem})
        LudraEngine::Object::Destroy(shown->get_gameObject());
    harness.RunFrames(1);
    BattleSetting::set_Current(nullptr);
    field->Dispose();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The word and digit sprites of a shown bubble, in icon order: "injured injured_4 injured_0".
std::string Icons(BubblePanelController* panel)
{
    std::string text;
    for (int32_t i = 0, n = panel->wordIconList->get_Count(); i < n; ++i)
        text += (i ? " " : "") +
                panel->wordIconList->get_Item(i)->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8();
    return text;
}

// The bubbles under a display that the test has not seen yet, as
// "<frame> <icons>", marking them seen.
void Collect(AvatarUIController* ui, int frame, Kelto::TracedVector<BubblePanelController*>& seen,
             std::vector<std::string>& shown)
{
    LudraEngine::Transform* host = ui->get_transform();
    for (int32_t i = 0; i < host->get_childCount(); ++i)
        if (auto* panel = host->GetChild(i)->get_gameObject()->GetComponent<BubblePanelController>())
            if (std::find(seen.begin(), seen.end(), panel) == seen.end())
            {
                seen.push_back(panel);
                shown.push_back(std::to_string(frame) + " " + Icons(panel));
            }
}

int RunBubbles()
{
    ScreenHarness& harness = stagescreen::Launch(&DeclareClasses);
    vask::zuv::testing::DomainTestHost domain;
    stagetest::LoadStageConfig(domain);
    Kelto::Handle<StageBattlefield> field(StageBattlefield::Create(stagetest::StandardField()));
    AvatarUIController* ui = NewDisplay(field->get_SelfLord());

    // Three hurts and a cure in one frame: the first of each kind together
    // after 16 frames, then a hurt every 16 frames.
    for (const char* amount : {"1", "2", "3"})
        ui->Bubble(BubbleType::INJURED, Kelto::Str(amount));
    ui->Bubble(BubbleType::CURED, Kelto::Str("9"));
    Kelto::TracedVector<BubblePanelController*> seen;
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 70; ++frame)
    {
        harness.RunFrames(1);
        Collect(ui, frame, seen, shown);
    }
    std::string got;
    for (const std::string& s : shown)
        got += s + "; ";
    harness.Check(shown == std::vector<std::string>{"16 injured injured_1", "16 cured cured_9", "32 injured injured_2",
                                                    "48 injured injured_3"},
                  ("the bubbles come by kind every 16 frames: " + got).c_str());
    harness.Check(!ui->BubbleShowed(), "and none is left waiting");

    // Each kind's bubble: its icons laid out and centred, where it starts and
    // where its move ends, and gone once faded.
    struct Case
    {
        BubbleType type;
        const char* content;
        const char* icons;
        float startScale, endY;
        float goneAfter;  // seconds
    };
    const Case cases[] = {
        {BubbleType::INJURED, "40", "injured injured_4 injured_0", 1, 200, 0.78f},
        {BubbleType::CRIT, "125", "crit crit_1 crit_2 crit_5", 2.5f, 150, 1.2f},
        {BubbleType::CURED, "7", "cured cured_7", 1, 230, 0.85f},
        {BubbleType::AVOID, "3", "avoid", 1, 230, 0.85f},
    };
    for (const Case& c : cases)
    {
        GameObject* copy = basal::ZuvLudraUtil::Clone(ui->bubblePanel);
        basal::ZuvLudraUtil::AddChildAndReset(copy, ui->get_gameObject());
        copy->SetActive(true);
        auto* panel = copy->GetComponent<BubblePanelController>();
        panel->Display(BubbleInfo::Create(c.type, Kelto::Str(c.content)));
        const std::string what = std::string(c.icons) + ": ";
        LudraEngine::Transform* at = copy->get_transform();
        const int32_t icons = panel->wordIconList->get_Count();
        const Vector3 row = panel->bubbleTable->get_transform()->get_localPosition();
        harness.Check(Icons(panel) == c.icons && Near(row.x, static_cast<float>(-(20 * icons / 2))) && Near(row.y, 15),
                      (what + "its icons, the row centred " + Icons(panel)).c_str());
        harness.Check(Near(at->get_localPosition().y, BubblePanelController::kStartY) &&
                          Near(at->get_localScale().x, c.startScale) && Near(panel->get_AlphaValue(), 1),
                      (what + "it starts at 150, at its scale, opaque").c_str());
        Wait(harness, 0.3f);
        harness.Check(Near(at->get_localPosition().y, c.endY) && Near(at->get_localScale().x, 1),
                      (what + "its move is done").c_str());
        Wait(harness, c.goneAfter - 0.3f - 0.1f);
        harness.Check(copy->get_activeSelf(), (what + "it shows until its fade is done").c_str());
        Wait(harness, 0.2f);
        harness.Check(!LudraEngine::Object::op_Implicit(copy) || !copy->get_activeSelf(), (what + "then it is gone").c_str());
    }

    LudraEngine::Object::Destroy(ui->get_gameObject());
    harness.RunFrames(1);
    field->Dispose();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(AvatarUI, BarsShowTheirSharesFlashAndFadeWithAutoHidingAndATotemHasNone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBars()), ::testing::ExitedWithCode(0), "");
}

TEST(AvatarUI, BubblesComeAKindAtATimeEverySixteenFramesEachWithItsIconsAndMove)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBubbles()), ::testing::ExitedWithCode(0), "");
}
}  // namespace avataruitest
