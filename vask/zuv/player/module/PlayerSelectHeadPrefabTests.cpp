// The select-head box as the running game loads it (the content builder's
// tools/assetwriter/player-bundles.txt): every part its controller names is
// there, and opened for a male player it fills the built-in section with
// his lords' portraits and the generals' with theirs, locked below their
// first open quality, the sections stacked under the first one.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerHeadController.h"
#include "vask/zuv/player/module/PlayerHeads.h"
#include "vask/zuv/player/module/PlayerSelectHeadPanelController.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace selectheadprefab
{
using LudraEngine::GameObject;
using vask::zuv::player::PlayerHeadController;
using vask::zuv::player::PlayerSelectHeadPanelController;
using vask::zuv::testing::FighterWorld;
using namespace vask::zuv::testing::fighterfix;

// Handed to the harness as options.classes. It asks for the class record of the components the box
// carries and of the two asset helper types, so these classes are known before the bundle is read.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<PlayerHeadController>();
    Kelto::ClassOf<PlayerSelectHeadPanelController>();
}

// Each shown item: its portrait id, "locked" when its mark shows, "tap"
// when a touch reaches the panel.
std::string Items(PlayerSelectHeadPanelController::ObjectList* list)
{
    // A null list gives the empty text, so a section that was never filled fails the comparison in
    // RunSelectHead instead of crashing the run.
    std::string out;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        GameObject* item = list->get_Item(i);
        // Hidden items are left out of the text, so the expected strings cover only what the
        // player would see.
        if (!item->get_activeSelf())
            continue;
        // An active item must carry a PlayerHeadController with its lock mark, as both are read
        // unchecked. The listener may be absent, and that reads the same as a listener without a
        // click handler.
        auto* portrait = item->GetComponent<PlayerHeadController>();
        auto* listener = item->GetComponent<vask::widgets::UIEventListener>();
        // The words follow the id in a fixed order: an open portrait with a handler gives
        // "1081000001 tap;", a locked one without a handler gives "1081000011 locked;".
        out += std::to_string(portrait->get_ItemID()) + (portrait->lockImg->get_activeSelf() ? " locked" : "") +
               (listener != nullptr && listener->onClick != nullptr ? " tap" : "") + ";";
    }
    return out;
}

// Runs the whole scenario and returns the harness's result as the exit code. Each stage that fails
// ends the run through Finish, because the stages after it dereference what it should have
// produced.
int RunSelectHead()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "player-bundles.txt", LudraLiterals::kPlayerSelectHeadBundle,
                                        "the content builder describes the select-head box"))
        return harness.Finish();
    vask::zuv::basal::AssetStorage* storage = vask::zuv::Zuv::get_AS();

    // The game state stands before the box is loaded: the head table, a male player, the owner of
    // the heads and one owned general. That general comes with the message's default quality,
    // below its first open one, so its portrait is expected locked although the fighter is owned.
    FighterWorld world;
    world.Load<vask::zuv::player::HeadModel>(LudraLiterals::kHeadTableName);
    auto* self = world.host.Register(Kelto::New<vask::zuv::player::Player>());
    self->set_Gender(vask::zuv::basal::domain::Gender::MALE);
    auto* heads = world.host.Register(Kelto::New<vask::zuv::player::RoleHeadOwner>());
    world.Own(FighterWorld::Message(kAda, vask::zuv::basal::domain::FighterType::GENERAL, 20));

    // The bundle and the asset in it share one name. The handle keeps hold of the load result
    // while frames run until it reports that it has finished.
    Kelto::Handle<vask::zuv::basal::SimpleCResultOf<GameObject*>> loaded(storage->Load<GameObject>(
        Kelto::Str(LudraLiterals::kPlayerSelectHeadBundle), Kelto::Str(LudraLiterals::kPlayerSelectHeadBundle)));
    harness.RunUntil([&] { return loaded->get_IsFinished(); }, "the box loads", 600);
    // A failed load becomes a null box and then a null panel, so a broken bundle and a missing
    // controller both end at the same check.
    GameObject* box = loaded->get_IsSucceed() ? loaded->get_Result() : nullptr;
    auto* panel = box != nullptr ? box->GetComponent<PlayerSelectHeadPanelController>() : nullptr;
    harness.Check(panel != nullptr, "the box's controller");
    if (panel == nullptr)
        return harness.Finish();
    // The flag gathers the result over all the loops below. Once it is false, the && chains skip
    // their remaining tests, and within a chain the null test comes first, so a missing part is
    // never dereferenced.
    bool parts = panel->closeBtn != nullptr;
    for (GameObject* part : {panel->sysHeadGrid.Get(), panel->heroHeadGrid.Get(), panel->totemHeadGrid.Get()})
        parts = parts && part != nullptr && part->GetComponent<vask::widgets::UIGrid>() != nullptr;
    for (GameObject* part : {panel->sysHeadContainer.Get(), panel->heroHeadContainer.Get(), panel->totemHeadContainer.Get()})
        parts = parts && part != nullptr && part->GetComponent<vask::widgets::UIWidget>() != nullptr;
    for (GameObject* part : {panel->sysHeadBg.Get(), panel->heroHeadBg.Get(), panel->totemHeadBg.Get()})
        parts = parts && part != nullptr && part->GetComponent<vask::widgets::UISprite>() != nullptr;
    // These three are the portrait templates of the sections. Each needs its background, lock mark
    // and icon, and a box collider, without which a touch would not hit it.
    for (GameObject* part : {panel->sysHead.Get(), panel->heroHead.Get(), panel->totemHead.Get()})
    {
        auto* portrait = part != nullptr ? part->GetComponent<PlayerHeadController>() : nullptr;
        parts = parts && portrait != nullptr && portrait->bg != nullptr && portrait->lockImg != nullptr &&
                portrait->icon != nullptr && part->GetComponent<LudraEngine::BoxCollider>() != nullptr;
    }
    harness.Check(parts, "every part the controller names, the portraits taking touches");
    // The steps below use the containers and grids unchecked, so an incomplete box stops here.
    if (!parts)
        return harness.Finish();

    // Giving the panel its head owner comes first and two frames run after it, so the lists and
    // positions are read once the panel has filled and laid out its sections.
    panel->set_RoleHeadOwner(heads);
    harness.RunFrames(2);
    // The text that was found is also the check's label, so a failure shows the actual items. Both
    // male lords are expected open and tappable.
    harness.Check(Items(panel->sysHeadList) == "1081000001 tap;1081000002 tap;", Items(panel->sysHeadList).c_str());
    harness.Check(Items(panel->heroHeadList) == "1081000011 locked;1081000012 locked;", Items(panel->heroHeadList).c_str());
    // The height is read after the fill, as the first section's size decides where the second one
    // starts.
    const int32_t sysH = panel->sysHeadContainer->GetComponent<vask::widgets::UIWidget>()->get_height();
    const float sysY = panel->sysHeadContainer->get_transform()->get_localPosition().y;
    const float heroY = panel->heroHeadContainer->get_transform()->get_localPosition().y;
    // Local y falls going down the screen, so the generals' section lies lower by the first
    // section's height plus 228. With sysY at 0 and a height of 200 it would be at -428.
    harness.Check(heroY == sysY - static_cast<float>(sysH + 128) - 100, "the generals' section under the first row");
    harness.Check(panel->sysHeadList->get_Item(0)->get_transform()->get_parent() == panel->sysHeadGrid->get_transform(),
                  "the portraits in their grid");
    return harness.Finish();
}
}  // namespace selectheadprefab

// The scenario runs in a child process as a death test, which keeps the harness's global state
// away from the other tests of the binary. Exit code 0 is the pass.
TEST(PlayerSelectHeadPanelController, TheContentBuildersBoxLoadsWiredAndShowsThePlayersPortraits)
{
    // The threadsafe style starts the test binary afresh for the child instead of only forking it,
    // so the child does not inherit a half-used process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(selectheadprefab::RunSelectHead()), ::testing::ExitedWithCode(0), "");
}
