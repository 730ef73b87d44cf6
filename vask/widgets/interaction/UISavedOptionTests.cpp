// Saved options on the engine's frames: the default key and its sharing by
// name, a toggle's first and restored states, a stored value of another kind
// read as the default and overwritten, a toggle group restoring the named
// toggle only, and the sound-volume slider's preference.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/VaskWidgetsLiterals.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UISavedOption.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"

using namespace vask::widgets;
using LudraEngine::GameObject;
using LudraEngine::PlayerPrefs;

namespace savedtest
{
// An inactive object with a toggle and a saved option, to be enabled.
UISavedOption* NewOption(const char* name, bool startsActive)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->SetActive(false);
    go->AddComponent<UIToggle>()->startsActive = startsActive;
    return go->AddComponent<UISavedOption>();
}

bool On(UISavedOption* o)
{
    return o->GetComponent<UIToggle>()->get_value();
}

int Run()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIToggle>();
        Kelto::ClassOf<UISlider>();
        Kelto::ClassOf<UISavedOption>();
        Kelto::ClassOf<UISoundVolume>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();

    // Never stored: startsActive; a change is stored under the prefix and
    // the name, which another object of that name reads.
    UISavedOption* music = NewOption("Music", true);
    harness.Check(music->get_key()->ToUTF8() == std::string(LudraLiterals::kSavedOptionKeyPrefix) + "Music",
                  "the key is the prefix and the object's name");
    music->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    harness.Check(On(music), "a toggle never stored takes startsActive");
    music->GetComponent<UIToggle>()->set_value(false);
    harness.Check(PlayerPrefs::GetInt(music->get_key(), 7) == 0, "its change is stored at once");
    UISavedOption* twin = NewOption("Music", true);
    UISavedOption* other = NewOption("Sound", true);
    twin->get_gameObject()->SetActive(true);
    other->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    harness.Check(!On(twin) && On(other), "one name shares a setting, another name keeps its own");
    UISavedOption* named = NewOption("Music", true);
    named->keyName = Kelto::Str("Custom");
    named->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    harness.Check(On(named) && named->get_key()->ToUTF8() == "Custom", "a key name keeps the option apart");

    // A stored text where a number belongs reads as the default and is
    // overwritten on the next change.
    PlayerPrefs::SetString(Kelto::Str("UISavedOption.Bad"), Kelto::Str("yes"));
    UISavedOption* bad = NewOption("Bad", true);
    bad->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    harness.Check(On(bad), "a text under a toggle's key reads startsActive");
    bad->GetComponent<UIToggle>()->set_value(false);
    harness.Check(PlayerPrefs::GetInt(bad->get_key(), 7) == 0, "and is overwritten by the change");

    // A group restores the toggle named by its stored text and switches
    // the others off; on disable it stores the one on.
    auto* group = Kelto::New<GameObject>(Kelto::Str("Quality"));
    group->SetActive(false);
    UIToggle* toggles[3];
    const char* names[3] = {"Low", "Mid", "High"};
    for (int i = 0; i < 3; ++i)
    {
        auto* child = Kelto::New<GameObject>(Kelto::Str(names[i]));
        child->get_transform()->SetParent(group->get_transform(), false);
        toggles[i] = child->AddComponent<UIToggle>();
        toggles[i]->startsActive = i != 1;
    }
    PlayerPrefs::SetString(Kelto::Str("UISavedOption.Quality"), Kelto::Str("Mid"));
    UISavedOption* saved = group->AddComponent<UISavedOption>();
    group->SetActive(true);
    harness.RunFrames(1);
    harness.Check(!toggles[0]->get_value() && toggles[1]->get_value() && !toggles[2]->get_value(),
                  "the group restores the named toggle only");
    toggles[1]->set_value(false);
    toggles[2]->set_value(true);
    group->SetActive(false);
    harness.Check(PlayerPrefs::GetString(saved->get_key())->ToUTF8() == "High", "and stores the one on when disabled");

    // The sound-volume slider keeps the toolkit's volume in its preference.
    auto* volume = Kelto::New<GameObject>(Kelto::Str("Volume"));
    UISlider* slider = volume->AddComponent<UISlider>();
    volume->AddComponent<UISoundVolume>();
    harness.RunFrames(1);
    harness.Check(slider->get_value() == WexoTools::get_soundVolume(), "the slider starts at the volume");
    slider->set_value(0.25f);
    harness.Check(WexoTools::get_soundVolume() == 0.25f &&
                      PlayerPrefs::GetFloat(Kelto::Str(LudraLiterals::kWidgetSoundVolumeKey), 1) == 0.25f,
                  "0.25 is the volume and its stored preference");
    return harness.Finish();
}
}  // namespace savedtest

TEST(UISavedOption, KeysByNameRestoresTogglesAndGroupsReadsOtherKindsAsDefaultsAndKeepsTheVolume)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(savedtest::Run()), ::testing::ExitedWithCode(0), "");
}
