// The player's screens as the running game loads them (the content
// builder's tools/assetwriter/player-bundles.txt): the player screen, the
// change-name box, the gift-code box, the settings box and the VIP screen
// come through the asset storage with every part their controllers name;
// the gift-code box opens with its prompt and its buttons taking taps, the
// settings box shows a new account's sound and reminders on, and the VIP
// screen makes a button a level and browses the one tapped.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButtonReactions.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerSysSetScreen.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/VIPScreen.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/player/screens/PlayerScreens.h"
#include "vask/zuv/player/screens/ZuvPlayerScreensLiterals.h"
#include "vask/zuv/role/PlayerChangedNamePanelController.h"
#include "vask/zuv/role/PlayerCreateNamePanelController.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"
#include "vask/zuv/util/LocalData.h"

// Both helper classes come from shared test support and are registered here under names that begin
// with PlayerPrefabs, in the Tests namespace.
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "PlayerPrefabsFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "PlayerPrefabsMemoryStore")

namespace player_prefabs_tests
{
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Handed to the harness as options.classes. The result of each ClassOf call is dropped; the calls
// are made for their effect of declaring the class. Each vask component that the checks below
// fetch with GetComponent is in this list, so a check on a further component needs its class added
// here. BoxCollider is the engine's own and isn't listed.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
    Kelto::ClassOf<vask::zuv::player::PlayerHeadController>();
    Kelto::ClassOf<vask::zuv::player::PlayerPanelController>();
    Kelto::ClassOf<vask::zuv::player::PlayerInfoContainerController>();
    Kelto::ClassOf<vask::zuv::player::PlayerGilfExchangePanelController>();
    Kelto::ClassOf<vask::zuv::role::PlayerChangedNamePanelController>();
    Kelto::ClassOf<vask::zuv::role::PlayerCreateNamePanelController>();
    Kelto::ClassOf<vask::widgets::UIInput>();
    Kelto::ClassOf<vask::zuv::player::PlayerSysSetPanelController>();
    Kelto::ClassOf<vask::zuv::player::PlayerSysSetItemController>();
    Kelto::ClassOf<vask::zuv::player::VIPUIController>();
    Kelto::ClassOf<vask::zuv::player::VIPInfoController>();
    Kelto::ClassOf<vask::zuv::player::VIPLevelItemController>();
    Kelto::ClassOf<vask::zuv::player::VIPRightInfoController>();
    Kelto::ClassOf<vask::zuv::player::VIPLevelUpgradeBoxController>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIButtonMessage>();
}

using assettest::AllSet;

// The prefab of the bundle of the same name.
GameObject* Load(ScreenHarness& harness, vask::zuv::basal::AssetStorage* storage, const char* name)
{
    // The one name serves as both bundle and prefab. The VIP level-up box is the exception: it
    // lies in the VIP bundle under a prefab name of its own, so it is loaded through
    // assettest::LoadPrefab directly.
    return assettest::LoadPrefab(harness, storage, Kelto::Str(name), name);
}

// A naming panel's input: on its input label, taking taps, wired to the
// panel; what is typed is cut to the longest name on submit.
void CheckNameInput(ScreenHarness& harness, GameObject* inputLabel, vask::widgets::UIInput* input, const char* panel)
{
    // The same checks run for two panels, so each message starts with the panel's name to tell
    // which one failed.
    const std::string what = std::string(panel) + ": ";
    // The input has to sit on the very object the controller names as its label, and the collider
    // on that same object, since that is where a tap on the name lands.
    harness.Check(input != nullptr && input->get_gameObject() == inputLabel &&
                      inputLabel->GetComponent<LudraEngine::BoxCollider>() != nullptr,
                  (what + "the name's input on its label, taking taps").c_str());
    // A failed check is recorded and the code goes on, so the pointer is tested again before it is
    // used.
    if (input == nullptr)
        return;
    // Eight letters against the limit of five that RunPrefabs puts in valueProperties: "Abcdefgh"
    // has to come back as "Abcde". Without that setting the expected text below would not hold.
    input->set_value(Kelto::Str("Abcdefgh"));
    // Runs the submit callbacks directly, standing in for the player's confirm key. The panel has
    // to have hooked its own cut into onSubmit by now, which is why the caller lets a frame pass
    // first.
    vask::widgets::EventDelegate::Execute(input->onSubmit);
    const std::string kept = vask::zuv::basal::ZuvLudraUtil::GetInputText(inputLabel)->ToUTF8();
    harness.Check(kept == "Abcde", (what + "a typed name cut on submit: " + kept).c_str());
}

// Runs the whole test in one launched engine and returns the harness's result as the exit code.
// The order of the blocks matters: domain owners and stored settings are put in place before the
// screen that reads them is loaded, and the level tapped on the VIP screen is the one the level-up
// box lists later.
int RunPrefabs()
{
    std::string content;
    // The descriptions are joined into one text, since the harness builds from a single string.
    for (const char* bundle : {L::kPlayerPanelBundle, L::kPlayerChangeNameBundle, L::kPlayerGiftExchangeBundle, L::kPlayerSysSetBundle,
                               L::kPlayerVipBundle})
    {
        const std::string one = vask::zuv::testing::ContentBuilderBundle("player-bundles.txt", bundle);
        content += one;
        // An empty description means the list has no such bundle. Its name is printed so that a
        // failed load further down can be traced back to it.
        if (one.empty())
            std::printf("the content builder describes no bundle %s\n", bundle);
    }
    // The create-name panel is described in the login's list, not the player's, but it shares the
    // name checks with the change-name box and so is loaded here as well.
    content += vask::zuv::testing::ContentBuilderBundle("login-bundles.txt", L::kPlayerCreateNameBundle);
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the player's bundles");
    // Everything to be loaded has to be built before Launch, so a bundle for a new check must be
    // added to the text above.
    harness.Build(content.c_str());
    // Without a running engine no screen can load, so the run ends here with what the harness has
    // recorded.
    if (!harness.Launch())
        return harness.Finish();
    vask::zuv::Zuv::Init();
    // The player screen's energy lines read the resources every frame.
    vask::zuv::testing::DomainTestHost host;
    // PlayerInfoContainerController::Update asks for the resource owner through NotNull and reads
    // recover times from the energy entry. Both the owner and an ENERGY entry therefore have to
    // exist before the player screen gets its first frame.
    auto* resources = host.Register(Kelto::New<vask::zuv::basal::domain::ResourceOwner>());
    auto* list = Kelto::New<dto::ResourcesListDTO>();
    // The transfer object gets its list explicitly, because the energy entry is added through
    // get_resourcesList just below.
    list->set_resourcesList(Kelto::New<System::Collections::Generic::List<dto::ResourcesDTO*>>());
    auto* energy = Kelto::New<dto::ResourcesDTO>();
    energy->set_resType(static_cast<int32_t>(vask::zuv::basal::domain::ResourcesType::ENERGY));
    energy->set_number(30);
    list->get_resourcesList()->Add(energy);
    resources->UpdateResources(list);
    vask::zuv::basal::AssetStorage* storage = assettest::InstallAssetHost();
    // All later loads go through this one storage, so a failed start ends the run.
    if (!assettest::InitStorage(harness, storage))
        return harness.Finish();

    // When a load gives null the block is skipped and the run goes on with the next screen.
    if (GameObject* panel = Load(harness, storage, L::kPlayerPanelBundle))
    {
        auto* screen = panel->GetComponent<vask::zuv::player::PlayerPanelController>();
        harness.Check(screen != nullptr && AllSet({screen->closeBtn, screen->playerInfoContainer, screen->playerImg}),
                      "the player screen's parts");
        // The container's controller is a component on another object that the screen points to.
        // Testing each link first turns a missing part into a failed check instead of a crash.
        auto* info = screen != nullptr && screen->playerInfoContainer != nullptr
                         ? screen->playerInfoContainer->GetComponent<vask::zuv::player::PlayerInfoContainerController>()
                         : nullptr;
        // AllSet comes first in the chain, so head and energyProgressBar are known to be set
        // before their components are looked up. Those two components are the ones the container's
        // Start fetches for the portrait and the energy bar.
        harness.Check(info != nullptr &&
                          AllSet({info->nameLabel, info->playerID, info->levelLabel, info->expProgressBar,
                                  info->expLabel, info->expValueLabel, info->changeHeadBtn, info->changeNameBtn,
                                  info->sysSetBtn, info->exchangeBtn, info->handbookBtn, info->head,
                                  info->energyRecoverLabel, info->energyTotalRecoverLabel, info->coinLabel,
                                  info->diamondLabel, info->energyProgressBar, info->energyLabel,
                                  info->energyValueLabel}) &&
                          info->head->GetComponent<vask::zuv::player::PlayerHeadController>() != nullptr &&
                          info->energyProgressBar->GetComponent<vask::widgets::UIProgressBar>() != nullptr,
                      "the information container's parts");
    }
    // One line of properties text: the key, the separator and 5. It limits names to five letters
    // for both naming panels, so it has to be set before they are used and is cleared after the
    // second one.
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kRoleNameMaxLengthKey) + L::kPropertiesSeparator + "5\n"));
    if (GameObject* rename = Load(harness, storage, L::kPlayerChangeNameBundle))
    {
        auto* box = rename->GetComponent<vask::zuv::role::PlayerChangedNamePanelController>();
        harness.Check(box != nullptr && AllSet({box->cancelBtn, box->sureBtn, box->inputLabel, box->randomBtn,
                                                box->changedNameDescLabel}),
                      "the change-name box's parts");
        // uiInput is read only after a frame has run, when the box has had its start-up.
        harness.RunFrames(1);
        if (box != nullptr && box->inputLabel != nullptr)
            CheckNameInput(harness, box->inputLabel, box->uiInput, "the change-name box");
    }
    if (GameObject* create = Load(harness, storage, L::kPlayerCreateNameBundle))
    {
        // Held to the same name rule as the change-name box. This panel has a title and no cancel
        // button among its checked parts.
        auto* panel = create->GetComponent<vask::zuv::role::PlayerCreateNamePanelController>();
        harness.Check(panel != nullptr &&
                          AllSet({panel->sureBtn, panel->inputLabel, panel->randomBtn, panel->title, panel->descLabel}),
                      "the create-name panel's parts");
        harness.RunFrames(1);
        if (panel != nullptr && panel->inputLabel != nullptr)
            CheckNameInput(harness, panel->inputLabel, panel->uiInput, "the create-name panel");
    }
    // The name limit was for the two panels above; the screens below run without it.
    vask::zuv::Zuv::valueProperties = nullptr;
    if (GameObject* gift = Load(harness, storage, L::kPlayerGiftExchangeBundle))
    {
        auto* box = gift->GetComponent<vask::zuv::player::PlayerGilfExchangePanelController>();
        harness.Check(box != nullptr && AllSet({box->closeBtn, box->inputLabel, box->gainBtn}),
                      "the gift-code box's parts");
        // The prompt and the click handlers are set by the box's own OnEnable, so the box is given
        // a frame before they are examined.
        harness.RunFrames(1);
        if (box != nullptr && box->inputLabel != nullptr && box->gainBtn != nullptr)
        {
            // This is the text shown on the label, as opposed to the code held in get_InputStr.
            // The two are read separately so that the prompt can be visible while the code is
            // still empty.
            System::String* prompt = vask::zuv::basal::ZuvLudraUtil::GetLabelText(box->inputLabel);
            harness.Check(prompt != nullptr && prompt->ToUTF8() == L::kPlayerGiftCodePrompt, "the prompt on opening");
            // The prefab alone doesn't give a click handler: OnEnable puts it there through
            // Listen, so a filled onClick shows that the controller has wired the button.
            auto* listener = box->gainBtn->GetComponent<vask::widgets::UIEventListener>();
            harness.Check(listener != nullptr && listener->onClick != nullptr, "the gain button takes taps");
            // The prompt is no code: a tap on gain before anything is typed
            // tips the prompt and sends nothing.
            auto* input = box->inputLabel->GetComponent<vask::widgets::UIInput>();
            harness.Check(input != nullptr && box->inputLabel->GetComponent<LudraEngine::BoxCollider>() != nullptr,
                          "the code's input on its label, taking taps");
            // Counts the tip-box requests; exactly one is expected, so a second request from the
            // same tap would fail the check too.
            int tipped = 0;
            auto* events = vask::zuv::MainEventsEx::GetMainEvents(nullptr);
            events->onRequestTipBoxOpen->Add(
                vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda([&](auto*) { ++tipped; }));
            // The handler is called directly, without a simulated touch. With nothing typed it
            // asks for the tip box and returns before it looks up the player service, so no
            // service has to be set up for this test.
            box->GainBtnClickHandler(box->gainBtn);
            // The handler holds a reference to the local tipped, so it has to be taken off the
            // event before this block ends; a later tip would otherwise write to a variable that
            // is gone.
            events->onRequestTipBoxOpen->RemoveAll();
            harness.Check(tipped == 1 && box->get_InputStr()->ToUTF8().empty(), "nothing typed: the prompt tipped");
        }
    }

    // The login has applied a new account's switches before any box opens.
    using vask::zuv::player::PlayerSysSetType;
    // A newly made store holds nothing, which is what makes "acc1" a new account. LocalData has to
    // point at it before ApplyStoredStates runs.
    Kelto::Handle<vask::zuv::testing::MemoryLocalStore> store(Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    vask::zuv::Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("acc1"), store.Get());
    vask::zuv::player::ZuvPlayerSysSetTypes::ApplyStoredStates();
    if (GameObject* settings = Load(harness, storage, L::kPlayerSysSetBundle))
    {
        auto* box = settings->GetComponent<vask::zuv::player::PlayerSysSetPanelController>();
        harness.Check(box != nullptr && AllSet({box->closeBtn, box->musicOpenBtn, box->musicCloseBtn,
                                                box->uiEffectAudioOpenBtn, box->uiEffectAudioCloseBtn}),
                      "the settings box's parts");
        // The row is found by searching the box's children, not through a field of the panel
        // controller. Its sysSetType has to come out of the prefab as PUSH_ENERGY.
        auto* row = settings->GetComponentInChildren<vask::zuv::player::PlayerSysSetItemController>();
        harness.Check(row != nullptr && AllSet({row->openBtn, row->closeBtn}) &&
                          row->sysSetType == PlayerSysSetType::PUSH_ENERGY,
                      "the reminders' switch row");
        harness.RunFrames(1);
        // The helper below calls each button without a null test, so all six have to be set first.
        if (box != nullptr && row != nullptr && AllSet({box->musicOpenBtn, box->musicCloseBtn, box->uiEffectAudioOpenBtn,
                                                        box->uiEffectAudioCloseBtn, row->openBtn, row->closeBtn}))
        {
            // Spells out which button of a pair is active: "open", "close", "openclose" when both
            // are, or an empty text when neither is. Comparing with "open" thus also proves that
            // the close button is hidden.
            auto shown = [](GameObject* open, GameObject* close) {
                return std::string(open->get_activeSelf() ? "open" : "") + (close->get_activeSelf() ? "close" : "");
            };
            harness.Check(shown(box->musicOpenBtn, box->musicCloseBtn) == "open" &&
                              shown(box->uiEffectAudioOpenBtn, box->uiEffectAudioCloseBtn) == "open" &&
                              shown(row->openBtn, row->closeBtn) == "open",
                          "a new account: sound on, reminders on");
            auto* listener = row->openBtn->GetComponent<vask::widgets::UIEventListener>();
            harness.Check(listener != nullptr && listener->onClick != nullptr, "the reminders' button takes taps");
        }
    }

    // Twelve VIP levels, the twelfth with three rights; the player at 12.
    using vask::zuv::player::VIPOwner;
    // The owner and its level models are registered before the VIP screen loads, as the screen
    // makes its buttons from them.
    auto* vip = host.Register(Kelto::New<VIPOwner>());
    for (int32_t level = 1; level <= 12; ++level)
    {
        auto* row = Kelto::New<vask::zuv::player::VIPLevelModel>();
        row->Level = level;
        row->Desc = Kelto::Str("desc " + std::to_string(level));
        row->RightDescList = Kelto::New<vask::zuv::player::VIPLevelModel::Texts>();
        // Level 12 gets "right 0" to "right 2", the others "right 0" to "right 4". The differing
        // counts let the checks below tell which level's rights are on show.
        for (int32_t j = 0; j < (level == 12 ? 3 : 5); ++j)
            row->RightDescList->Add(Kelto::Str("right " + std::to_string(j)));
        vip->AddVipLevelModel(row);
    }
    // Called once all twelve models are in, so the model for the player's level is already there.
    vip->Update(12, 30, 100);
    if (GameObject* root = Load(harness, storage, L::kPlayerVipBundle))
    {
        auto* screen = root->GetComponent<vask::zuv::player::VIPUIController>();
        harness.Check(screen != nullptr && AllSet({screen->levelIcon, screen->levelIcon1, screen->expBar, screen->expLabel,
                                                   screen->infoLabel, screen->vipInfoContainer}),
                      "the VIP screen's parts");
        // From the screen to its container and on to the page controller, each link tested, as
        // with the player screen above.
        auto* page = screen != nullptr && screen->vipInfoContainer != nullptr
                         ? screen->vipInfoContainer->GetComponent<vask::zuv::player::VIPInfoController>()
                         : nullptr;
        harness.Check(page != nullptr && AllSet({page->levelIcon, page->levelIcon1, page->vipInfoScrollView,
                                                 page->vipInfoGrid, page->vipInfoLabel, page->vipInfoItem,
                                                 page->vipScrollView, page->vipGrid, page->vipItem}),
                      "the VIP level page's parts");
        // The button and the line are looked up on the page's own item objects here. The rows the
        // page fills in are checked later through vipItemList and vipRightItemList.
        auto* button = page != nullptr && page->vipItem != nullptr
                           ? page->vipItem->GetComponent<vask::zuv::player::VIPLevelItemController>()
                           : nullptr;
        auto* line = page != nullptr && page->vipInfoItem != nullptr
                         ? page->vipInfoItem->GetComponent<vask::zuv::player::VIPRightInfoController>()
                         : nullptr;
        // A button that isn't null implies that page and page->vipItem aren't either, so the
        // collider can be looked up on the right of the && without further tests.
        harness.Check(button != nullptr && AllSet({button->numIcon, button->numIcon1, button->selectIcon}) &&
                          page->vipItem->GetComponent<LudraEngine::BoxCollider>() != nullptr,
                      "a level button's parts, taking touches");
        harness.Check(line != nullptr && line->infoLabel != nullptr, "a rights line's label");
        // The page's lists are read only after these frames, when the screen has had time to fill
        // them.
        harness.RunFrames(2);
        if (page != nullptr && button != nullptr && line != nullptr)
        {
            // Counts the active lines only. The list may hold more lines than the browsed level
            // has rights, and hidden ones must not count.
            auto shownRights = [&] {
                int32_t shown = 0;
                for (int32_t i = 0; i < page->vipRightItemList->get_Count(); ++i)
                    shown += page->vipRightItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
                return shown;
            };
            // Reads the label anew on each call, so the same helper serves before and after the
            // tap.
            auto desc = [&] { return vask::zuv::basal::ZuvLudraUtil::GetLabelText(page->vipInfoLabel)->ToUTF8(); };
            harness.Check(page->vipItemList->get_Count() == 12, "a button a level");
            // Local positions with y growing upwards: in a column x stays the same and y falls
            // from one button to the next. The twelfth button is compared as well, so the fall
            // must hold to the end of the list.
            auto at = [&](int32_t i) { return page->vipItemList->get_Item(i)->get_transform()->get_localPosition(); };
            harness.Check(at(1).x == at(0).x && at(1).y < at(0).y && at(11).y < at(1).y, "the level buttons in a column");
            // Level 12 needs two digits, so the second icon has to be active. The tap on level 3
            // below expects it hidden again.
            harness.Check(desc() == "desc 12" && page->levelIcon1->get_activeSelf() && shownRights() == 3,
                          "the player's level browsed, two digits, its three rights");
            // Index 2 is the third button and stands for level 3, as the levels start at 1.
            // OnClick is called directly, and the frame that follows lets the page take up the
            // change before it is read.
            Kelto::NotNull(page->vipItemList->get_Item(2)->GetComponent<vask::zuv::player::VIPLevelItemController>())
                ->OnClick();
            harness.RunFrames(1);
            // Going from level 12 to level 3 takes the visible lines from three to five, so this
            // also proves that the page shows more lines when the new level has more rights.
            harness.Check(desc() == "desc 3" && !page->levelIcon1->get_activeSelf() && shownRights() == 5,
                          "the tapped level browsed");
        }
    }
    // The level-up box a VIP rise opens, from the same bundle: the browsed
    // level's (the third's, tapped above) five rights, a line each, in its
    // table.
    if (GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(L::kPlayerVipBundle), L::kVIPUpgradeBoxPrefab))
    {
        // The rights lines use the same VIPRightInfoController as the VIP page, so the item is
        // checked for that component.
        auto* box = root->GetComponent<vask::zuv::player::VIPLevelUpgradeBoxController>();
        harness.Check(box != nullptr && AllSet({box->levelIcon, box->scrollView, box->table, box->rightItem}) &&
                          box->rightItem->GetComponent<vask::zuv::player::VIPRightInfoController>() != nullptr,
                      "the VIP level-up box's parts");
        harness.RunFrames(2);
        if (box != nullptr && box->table != nullptr)
        {
            // Joining the texts checks number, order and wording in one comparison, and the
            // failure message shows what the box really listed.
            std::string rights;
            for (int32_t i = 0; i < box->vipRightItemList->get_Count(); ++i)
            {
                auto* line = box->vipRightItemList->get_Item(i)->GetComponent<vask::zuv::player::VIPRightInfoController>();
                rights += (i > 0 ? ", " : "") + vask::zuv::basal::ZuvLudraUtil::GetLabelText(line->infoLabel)->ToUTF8();
            }
            // Five entries can only come from the tapped level 3. Had the box used the player's
            // own level 12, the text would stop at "right 2". The tap in the block above is
            // therefore a precondition of this check.
            harness.Check(rights == "right 0, right 1, right 2, right 3, right 4", ("the box lists the level's rights: " + rights).c_str());
            // The fifth and last line has to be a direct child of the table, not just somewhere
            // beneath the box.
            harness.Check(box->vipRightItemList->get_Item(4)->get_transform()->get_parent() == box->table->get_transform(),
                          "the rights in the box's table");
        }
    }
    // The global is cleared before the result is taken, as valueProperties was after the naming
    // panels.
    vask::zuv::Zuv::LocalData = nullptr;
    return harness.Finish();
}
}  // namespace player_prefabs_tests

// Runs RunPrefabs in a child process and passes if that process exits with code 0. The engine and
// the global state that the run sets up stay in the child, so other tests in the same program
// don't see them.
TEST(PlayerPrefabs, TheContentBuildersPlayerScreensLoadWithEveryPartTheirControllersName)
{
    // In the threadsafe style the test program is started afresh for the child, instead of the
    // child going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(player_prefabs_tests::RunPrefabs()), ::testing::ExitedWithCode(0), "");
}
