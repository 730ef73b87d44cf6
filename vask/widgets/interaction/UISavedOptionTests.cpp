// Saved options on the engine's frames: the default key and its sharing by
// name, a toggle's first and restored states, a stored value of another kind
// read as the default and overwritten, a toggle group restoring the named
// toggle only, the sound-volume slider's preference, and the language
// selection's list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/HeadlessPlayerData.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/interaction/UISavedOption.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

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

// A two-language table the localisation loads as its default.
void UseLanguages()
{
    Localization::loadFunction = Localization::LoadFunction::FromLambda([](System::String* name) -> Kelto::Array<uint8_t>* {
        if (name == nullptr || name->ToUTF8() != LudraLiterals::kLocalizationDefaultTable)
            return nullptr;
        const std::string table = "KEY,English,French\nhello,Hello,Bonjour\n";
        auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(table.size()));
        for (size_t i = 0; i < table.size(); ++i)
            (*bytes)[static_cast<int32_t>(i)] = static_cast<uint8_t>(table[i]);
        return bytes;
    });
}

// A pop-up list with a language selection, enabled.
LanguageSelection* NewLanguages(const char* name)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->SetActive(false);
    go->AddComponent<UIPopupList>();
    LanguageSelection* languages = go->AddComponent<LanguageSelection>();
    go->SetActive(true);
    return languages;
}

std::string Items(UIPopupList* list)
{
    std::string text;
    for (int32_t i = 0; i < list->items->get_Count(); ++i)
        text += (i > 0 ? "," : "") + list->items->get_Item(i)->ToUTF8();
    return text + " = " + (list->get_value() != nullptr ? list->get_value()->ToUTF8() : "none");
}

// The list holds the table's languages with the current one chosen; a
// choice switches the localisation to it, which another selection shows.
int RunLanguages()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UIPopupList>();
        Kelto::ClassOf<LanguageSelection>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    UseLanguages();
    LanguageSelection* first = NewLanguages("Languages");
    UIPopupList* list = first->GetComponent<UIPopupList>();
    harness.Check(Items(list) == "English,French = English", Items(list).c_str());
    harness.RunFrames(1);
    list->set_value(Kelto::Str("French"));
    harness.Check(Localization::get_language()->ToUTF8() == "French" &&
                      Localization::Get(Kelto::Str("hello"))->ToUTF8() == "Bonjour" &&
                      PlayerPrefs::GetString(Kelto::Str(LudraLiterals::kLocalizationLanguageKey))->ToUTF8() == "French",
                  "the choice switches the language and is stored");
    LanguageSelection* second = NewLanguages("MoreLanguages");
    harness.Check(Items(second->GetComponent<UIPopupList>()) == "English,French = French", "a new list shows it chosen");
    Localization::loadFunction = nullptr;
    return harness.Finish();
}

// A restart: the first player sets the slider to 0.25 and quits, which
// stores its preferences; a second player over the same preferences file
// starts with its slider and the toolkit's volume at 0.25.
constexpr const char* kRestartFileVariable = "LUDRA_VOLUME_RESTART_PREFS";

int RunVolume(bool restarted)
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<UISlider>();
        Kelto::ClassOf<UISoundVolume>();
    };
    options.playerPrefsFile = std::getenv(kRestartFileVariable);
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    auto* volume = Kelto::New<GameObject>(Kelto::Str("Volume"));
    UISlider* slider = volume->AddComponent<UISlider>();
    volume->AddComponent<UISoundVolume>();
    harness.RunFrames(1);
    if (!restarted)
    {
        harness.Check(slider->get_value() == 1, "nothing stored: the slider starts at full volume");
        slider->set_value(0.25f);
    }
    else
        harness.Check(slider->get_value() == 0.25f && WexoTools::get_soundVolume() == 0.25f,
                      "after the restart the slider and the volume are 0.25");
    return harness.Finish();
}
}  // namespace savedtest

TEST(UISavedOption, KeysByNameRestoresTogglesAndGroupsReadsOtherKindsAsDefaultsAndKeepsTheVolume)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(savedtest::Run()), ::testing::ExitedWithCode(0), "");
}

TEST(LanguageSelection, ListsTheLanguagesWithTheCurrentChosenAndSwitchesToTheOnePicked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(savedtest::RunLanguages()), ::testing::ExitedWithCode(0), "");
}

TEST(UISoundVolume, AQuarterVolumeSurvivesARestartOfThePlayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each scenario's child runs this body again: the file is chosen once,
    // in the parent, and reaches the children through the environment.
    if (std::getenv(savedtest::kRestartFileVariable) == nullptr)
        setenv(savedtest::kRestartFileVariable, (MakeTestFolder("ludra-volume-restart") + "/PlayerPrefs").c_str(), 1);
    EXPECT_EXIT(std::exit(savedtest::RunVolume(false)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(savedtest::RunVolume(true)), ::testing::ExitedWithCode(0), "");
    const std::filesystem::path file(std::getenv(savedtest::kRestartFileVariable));
    std::error_code ignored;
    std::filesystem::remove_all(file.parent_path(), ignored);
}
