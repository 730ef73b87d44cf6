// The naming panels on the player's own frames: the create-name panel opens
// with a drawn name of the player's gender and cuts a longer typed name on
// submit; the change-name box shows the price or the free change, sends the
// name and closes on a successful reply only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/role/PlayerChangedNamePanelController.h"
#include "vask/zuv/role/PlayerCreateNamePanelController.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"

namespace
{
using LudraEngine::GameObject;
using vask::zuv::role::PlayerCreateNamePanelController;
using vask::zuv::role::RoleNameProvider;

// Both runs hand this to the harness as options.classes before Start. It names the three widget
// classes and the two panels, so a further component class used by these screens belongs in this
// list too.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<PlayerCreateNamePanelController>();
    Kelto::ClassOf<vask::zuv::role::PlayerChangedNamePanelController>();
}

// Makes a child of the parent that carries a UILabel. The buttons are made this way as well: the
// panels' fields are plain GameObjects, and one helper serves them all. It is called while the
// root is still inactive.
GameObject* NewLabel(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    go->get_transform()->set_parent(parent->get_transform());
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// Reads the label on the object itself, not on a child, so it is meant for objects made by
// NewLabel.
std::string TextOf(GameObject* go) { return go->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8(); }

// Runs in the child process of the death test below. Failed checks are gathered by the harness,
// and the value of Finish becomes the exit code, where 0 means that the run passed.
int RunCreateName()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::DomainTestHost host;
    namespace L = LudraLiterals;
    // With one family name and one first name for each gender a draw has a single outcome: KaLo
    // for a male player, KaNia for a female one. That makes a random name checkable by equality.
    host.AddTable(L::kRoleLastNameTableName, R"({"ModelList": [{"LastName": "Ka"}]})");
    host.AddTable(L::kRoleFirstNameTableName, R"({"ModelList": [{"Firstname": "Lo", "Gender": 1}, {"Firstname": "Nia", "Gender": 0}]})");
    // The name lists are static, so they are emptied first and then filled from the tables. The
    // two Process calls have to come after AddTable, because they read what it put in place.
    RoleNameProvider::Clear();
    RoleNameProvider::ProcessLastName();
    RoleNameProvider::ProcessFristname();
    // The properties are parsed from text of one line: key, separator, value. The maximum of 5
    // leaves room for the drawn KaLo, which has 4 characters, and is what the typed names below
    // are cut to.
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kRoleNameMaxLengthKey) + L::kPropertiesSeparator + "5\n"));

    auto* root = Kelto::New<GameObject>(Kelto::Str("CreateName"));
    // The root stays inactive until the fields and the gender are set, so whatever the panel does
    // on activation finds its buttons and labels in place.
    root->SetActive(false);
    auto* panel = root->AddComponent<PlayerCreateNamePanelController>();
    panel->sureBtn = NewLabel("Sure", root);
    panel->randomBtn = NewLabel("Random", root);
    panel->title = NewLabel("Title", root);
    panel->descLabel = NewLabel("Desc", root);
    panel->inputLabel = NewLabel("Input", root);
    auto* self = Kelto::New<vask::zuv::player::Player>();
    self->set_Gender(vask::zuv::basal::domain::Gender::MALE);
    root->SetActive(true);
    // As the player module's view handler hands it over.
    root->SendMessage(Kelto::Str(L::kNamingPanelPlayerMessage), self, LudraEngine::SendMessageOptions::RequireReceiver);
    harness.RunFrames(2);
    harness.Check(TextOf(panel->inputLabel) == "KaLo", ("a drawn name of the gender: " + TextOf(panel->inputLabel)).c_str());
    // The caption is searched for within the title rather than compared with it, so other text
    // around it does not fail the check.
    harness.Check(TextOf(panel->title).find(L::kRoleCreateNameTitle) != std::string::npos, "the caption");

    struct Case
    {
        const char* typed;
        const char* kept;
    };
    // One name above the maximum of 5, one exactly at it and one below: 7 characters lose the last
    // two, while 5 and 2 characters stay as typed. The middle case guards against cutting one
    // character too many.
    for (const Case& c : {Case{"Abcdefg", "Abcde"}, Case{"Abcde", "Abcde"}, Case{"Ab", "Ab"}})
    {
        panel->inputLabel->GetComponent<vask::widgets::UILabel>()->set_text(Kelto::Str(c.typed));
        // Submitting is called directly, without an input event. The check then reads the same
        // label, so the cut has to be written back where the player sees it.
        panel->OnSulbMit();
        harness.Check(TextOf(panel->inputLabel) == c.kept, (std::string(c.typed) + " -> " + TextOf(panel->inputLabel)).c_str());
    }
    // The name lists and the properties are static and would outlast the objects of this run, so
    // both are put back to empty before the result is taken.
    RoleNameProvider::Clear();
    vask::zuv::Zuv::valueProperties = nullptr;
    return harness.Finish();
}

// The price of the next rename: none asked, 0 diamonds, 100 diamonds.
vask::zuv::basal::domain::ActionResult* RenameCost(int32_t diamonds)
{
    auto* cost = Kelto::New<::dto::ActionResultDTO>();
    // The list is set even when nothing is demanded, so the free case is an empty list and not a
    // null one.
    cost->set_demandResultList(Kelto::New<System::Collections::Generic::List<::dto::DemandResultDTO*>>());
    // A negative price adds no demand, while 0 adds a diamond demand of 0. These are two different
    // costs that must both read as free, which is why the caller tries -1 and 0.
    if (diamonds >= 0)
    {
        auto* demand = Kelto::New<::dto::DemandResultDTO>();
        // This ID has to match the diamond model registered in RunChangeName, since the price line
        // takes the resource's name from there.
        demand->set_itemID(static_cast<int32_t>(vask::zuv::basal::domain::ResourcesType::DIAMOND));
        demand->set_demandType(1);
        demand->set_expectValue(diamonds);
        cost->get_demandResultList()->Add(demand);
    }
    return vask::zuv::basal::domain::ActionResult::Create(cost);
}

int RunChangeName()
{
    using vask::zuv::role::PlayerChangedNamePanelController;
    namespace L = LudraLiterals;
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    // The price line needs the resource's model. Name and Alias differ on purpose here: the
    // expected 100Diamonds shows that Name is the one printed.
    auto* registry = ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    auto* diamond = Kelto::New<vask::zuv::basal::domain::ResourceModelImpl>();
    diamond->ItemID = static_cast<int32_t>(vask::zuv::basal::domain::ResourcesType::DIAMOND);
    diamond->Alias = Kelto::Str("diamond");
    diamond->Name = Kelto::Str("Diamonds");
    registry->AddModel(diamond);
    ctx.host.AddTable(L::kRoleLastNameTableName, R"({"ModelList": [{"LastName": "Ka"}]})");
    // The only first name is female, as the player is, so the draw gives KaNia. Its 5 characters
    // are exactly the maximum set below, so it is accepted without a second draw.
    ctx.host.AddTable(L::kRoleFirstNameTableName, R"({"ModelList": [{"Firstname": "Nia", "Gender": 0}]})");
    RoleNameProvider::Clear();
    RoleNameProvider::ProcessLastName();
    RoleNameProvider::ProcessFristname();
    ctx.SetProperty(L::kRoleNameMaxLengthKey, "5");
    // One list holds openings and closings together, so a single comparison checks their number,
    // their kind and their order.
    std::vector<int32_t> boxes;  // opened as +id, closed as -id
    auto* events = vask::zuv::MainEventsEx::GetMainEvents(nullptr);
    events->onRequestPopBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>::Handler::FromLambda(
        [&](auto* info) { boxes.push_back(info->Args->get_ID()); }));
    events->onRequestPopBoxClose->Add(vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>::Handler::FromLambda(
        [&](auto* info) { boxes.push_back(-info->Args->get_ID()); }));
    std::vector<std::string> tips;
    events->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));

    auto* self = Kelto::New<vask::zuv::player::Player>();
    self->set_Gender(vask::zuv::basal::domain::Gender::FEMALE);
    auto* root = Kelto::New<GameObject>(Kelto::Str("ChangeName"));
    root->SetActive(false);
    auto* box = root->AddComponent<PlayerChangedNamePanelController>();
    box->cancelBtn = NewLabel("Cancel", root);
    box->sureBtn = NewLabel("Sure", root);
    box->randomBtn = NewLabel("Random", root);
    box->changedNameDescLabel = NewLabel("Desc", root);
    box->inputLabel = NewLabel("Input", root);
    root->SetActive(true);
    harness.RunFrames(1);

    struct Price
    {
        int32_t diamonds;  // -1: no resource demand
        std::string line;
    };
    // The first two prices reach the free text by different costs. The third expects the caption,
    // the amount and the resource's name in one piece: "A new name costs 100Diamonds".
    for (const Price& price : {Price{-1, L::kRoleRenameFreeText}, Price{0, L::kRoleRenameFreeText},
                               Price{100, std::string(L::kRoleRenameCostCaption) + "100Diamonds"}})
    {
        // The cost is set before the callback, which builds the price line. The callback is called
        // directly with the root and the player, and the same box is loaded three times, so each
        // pass must overwrite the previous line.
        self->set_RenameCost(RenameCost(price.diamonds));
        PlayerChangedNamePanelController::LoadBoxCallback(root, self);
        harness.RunFrames(1);
        const std::string line = TextOf(box->changedNameDescLabel);
        harness.Check(line.find(price.line) != std::string::npos, ("the price line: " + line).c_str());
        harness.Check(TextOf(box->inputLabel) == "KaNia", ("a drawn name: " + TextOf(box->inputLabel)).c_str());
    }
    // Three loads give three openings. A closing among them would appear as -1 and fail the
    // comparison.
    harness.Check(boxes == std::vector<int32_t>({1, 1, 1}), "each load asks for pop-up box 1");

    // The openings are dropped so that the later checks see only what the rename itself causes.
    boxes.clear();
    // Kalonia has 7 characters, so submitting cuts it to Kalon before the sure button is clicked.
    // Exactly one request after both calls shows that they do not each send one.
    box->inputLabel->GetComponent<vask::widgets::UILabel>()->set_text(Kelto::Str("Kalonia"));
    box->OnSulbMit();
    box->OnClickSureBtnHandler(box->sureBtn);
    const std::vector<vask::zuv::testing::FeatureTestContext::Sent> sent = ctx.Requests();
    harness.Check(sent.size() == 1 && sent[0].handlerID == vask::zuv::server::PlayerService::OPERATION_ID_Rename,
                  "the cut name goes as a rename");
    // Only the result is filled in. In these checks 100 is the successful result and 101 a failed
    // one.
    auto reply = [](int32_t result) {
        auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
        response->result = result;
        return response;
    };
    // The failed reply comes first, while the box is still there to be looked at. Neither a tip
    // nor a closing may follow, and the root must still be active.
    box->ChangeNameCallback(reply(101));
    harness.RunFrames(1);
    harness.Check(boxes.empty() && tips.empty() && root->get_activeSelf(), "a failed rename leaves the box open");
    // The handle keeps hold of the object across the close, so that it can still be asked
    // afterwards whether the engine has destroyed it.
    Kelto::Handle<GameObject> kept(root);
    box->ChangeNameCallback(reply(100));
    harness.RunFrames(1);
    harness.Check(tips == std::vector<std::string>{L::kRoleRenameDoneTip} && boxes == std::vector<int32_t>{-1},
                  "a rename tips and closes pop-up box 1");
    // The conversion to bool is false for a destroyed object even though the reference is not
    // null. A frame has run since the reply, which gives the destruction time to take effect.
    harness.Check(!LudraEngine::Object::op_Implicit(kept.Get()), "the closed box is destroyed");
    // The handlers capture boxes and tips by reference, so they must be gone before these locals
    // are.
    events->onRequestPopBoxOpen->RemoveAll();
    events->onRequestPopBoxClose->RemoveAll();
    events->onRequestTipBoxOpen->RemoveAll();
    RoleNameProvider::Clear();
    return harness.Finish();
}
}  // namespace

TEST(PlayerChangedNamePanelController, ShowsThePriceOrTheFreeChangeAndClosesOnASuccessfulRenameOnly)
{
    // In this style the child starts the test program anew and runs only this test, so it does not
    // inherit the threads or the static state of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run is wrapped in std::exit, so its return value becomes the exit code that is compared
    // with 0.
    EXPECT_EXIT(std::exit(RunChangeName()), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerCreateNamePanelController, OpensWithADrawnNameAndCutsALongerInputOnSubmit)
{
    // A process of its own keeps the harness and the static name lists of this run apart from
    // those of the change-name run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCreateName()), ::testing::ExitedWithCode(0), "");
}
