// The create-name panel on the player's own frames: it opens with a drawn
// name of the player's gender and cuts a longer typed name on submit.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "Tests/DomainTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/role/PlayerCreateNamePanelController.h"
#include "vask/zuv/role/RoleNameProvider.h"

namespace
{
using LudraEngine::GameObject;
using vask::zuv::role::PlayerCreateNamePanelController;
using vask::zuv::role::RoleNameProvider;

void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<PlayerCreateNamePanelController>();
}

GameObject* NewLabel(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(parent->get_transform());
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

std::string TextOf(GameObject* go) { return go->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8(); }

int RunCreateName()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::DomainTestHost host;
    namespace L = LudraLiterals;
    host.AddTable(L::kRoleLastNameTableName, R"({"ModelList": [{"LastName": "Ka"}]})");
    host.AddTable(L::kRoleFirstNameTableName, R"({"ModelList": [{"Firstname": "Lo", "Gender": 1}, {"Firstname": "Nia", "Gender": 0}]})");
    RoleNameProvider::Clear();
    RoleNameProvider::ProcessLastName();
    RoleNameProvider::ProcessFristname();
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kRoleNameMaxLengthKey) + L::kPropertiesSeparator + "5\n"));

    auto* root = Kelto::New<GameObject>(Kelto::Str("CreateName"));
    root->SetActive(false);
    auto* panel = root->AddComponent<PlayerCreateNamePanelController>();
    panel->sureBtn = NewLabel("Sure", root);
    panel->randomBtn = NewLabel("Random", root);
    panel->title = NewLabel("Title", root);
    panel->descLabel = NewLabel("Desc", root);
    panel->inputLabel = NewLabel("Input", root);
    auto* self = Kelto::New<vask::zuv::player::Player>();
    self->Gender = vask::zuv::basal::domain::Gender::MALE;
    panel->player = self;
    panel->isChanged = true;
    root->SetActive(true);
    harness.RunFrames(2);
    harness.Check(TextOf(panel->inputLabel) == "KaLo", ("a drawn name of the gender: " + TextOf(panel->inputLabel)).c_str());
    harness.Check(TextOf(panel->title).find(L::kRoleCreateNameTitle) != std::string::npos, "the caption");

    struct Case
    {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"Abcdefg", "Abcde"}, Case{"Abcde", "Abcde"}, Case{"Ab", "Ab"}})
    {
        panel->inputLabel->GetComponent<vask::widgets::UILabel>()->set_text(Kelto::Str(c.typed));
        panel->OnSulbMit();
        harness.Check(TextOf(panel->inputLabel) == c.kept, (std::string(c.typed) + " -> " + TextOf(panel->inputLabel)).c_str());
    }
    RoleNameProvider::Clear();
    vask::zuv::Zuv::valueProperties = nullptr;
    return harness.Finish();
}
}  // namespace

TEST(PlayerCreateNamePanelController, OpensWithADrawnNameAndCutsALongerInputOnSubmit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCreateName()), ::testing::ExitedWithCode(0), "");
}
