// The stage's elements on the player's own frames, over prefabs of the
// stage's bundles: the root with its screens, the backdrop and its fade,
// and effects with their depths and facing; each scenario in a player of
// its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "Tests/AssetTestSupport.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace scenetest
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using namespace vask::zuv::battlestage;
using vask::zuv::Zuv;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<EffectControllerX>();
    Kelto::ClassOf<BattleFieldRootController>();
    Kelto::ClassOf<BattleWidgetUIController>();
}

std::string Id(int id)
{
    return std::to_string(id);
}

// A game object with a transform (under `parent` when not 0) and the
// components listed after it.
std::string Object(int id, const std::string& name, int parent, std::initializer_list<int> components = {})
{
    std::string text = "object " + Id(id) + " GameObject\nset name " + name + "\nset active 1\nref component " +
                       Id(id + 1) + "\n";
    for (int c : components)
        text += "ref component " + Id(c) + "\n";
    text += "object " + Id(id + 1) + " Transform\n";
    if (parent != 0)
        text += "ref parent " + Id(parent + 1) + "\n";
    return text;
}

std::string Sprite(int id)
{
    return "object " + Id(id) + " SpriteRenderer\n";
}

// An effect prefab: the controller on an object with a sprite below it.
std::string EffectBundle(const std::string& name, int id)
{
    return "bundle " + std::string(L::kStageEffectBundlePrefix) + name + "\n" + Object(id, name, 0, {id + 2}) +
           "behaviour " + Id(id + 2) + " Vask.dll vask.zuv.battlestage EffectControllerX\nfield mirror bool false\n" +
           Object(id + 10, "Spark", id, {id + 12}) + Sprite(id + 12) + "asset " + name + " " + Id(id) + "\n";
}

std::string Bundles()
{
    std::string text = EffectBundle("fx", 100) + EffectBundle("still", 200);
    // The root: its controller names the camera object and the stage object.
    text += "bundle " + std::string(L::kBattleStageBundleNames[0]) + "\n" + Object(300, "Root", 0, {302}) +
            "behaviour 302 Vask.dll vask.zuv.battlestage BattleFieldRootController\nfield battleCamera ref 310 GameObject\n"
            "field battleStage ref 320 GameObject\n" +
            Object(310, "BattleCamera", 300, {312}) + "object 312 Camera\n" + Object(320, "Stage", 300) + "asset " +
            L::kStageRootName + " 300\n";
    // The screens: the battle screen's areas, the pause and result screens.
    text += "bundle " + std::string(L::kBattleStageBundleNames[1]) + "\n" + Object(400, "Widget", 0, {402}) +
            "behaviour 402 Vask.dll vask.zuv.battlestage BattleWidgetUIController\nfield coinLabel ref 0 GameObject\n"
            "field boxLabel ref 0 GameObject\nfield operationContainer ref 410 GameObject\n"
            "field skillContainer ref 420 GameObject\nfield energyContainer ref 430 GameObject\n"
            "field coldDownContainer ref 440 GameObject\n" +
            Object(410, "Operation", 400) + Object(420, "Skills", 400) + Object(430, "Energy", 400) +
            Object(440, "Waiting", 400) + "asset " + L::kStageWidgetUIName + " 400\n" + Object(500, "Stop", 0) +
            "asset " + L::kStageStopUIName + " 500\n" + Object(510, "Win", 0) + "asset " + L::kStageWinUIName +
            " 510\n" + Object(520, "Fail", 0) + "asset " + L::kStageFailUIName + " 520\n" + Object(530, "Totem", 0) +
            "asset " + L::kStageTotemResultUIName + " 530\n";
    // Two backdrops of two sprites each.
    for (const char* bg : {"meadow", "cave"})
    {
        const int id = bg[0] == 'm' ? 600 : 700;
        text += "bundle " + std::string(L::kStageBGBundlePrefix) + bg + "\n" + Object(id, bg, 0, {id + 2}) +
                Sprite(id + 2) + Object(id + 10, "Far", id, {id + 12}) + Sprite(id + 12) + "asset " + bg + " " +
                Id(id) + "\n";
    }
    return text;
}

// The context's fibers and asset storage, and the scene's interface container.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Bundles().c_str());
    harness.Build((Object(10, L::kStageUIContainerName, 0)).c_str());
    harness.Launch();
    Zuv::Init();
    auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    vask::zuv::basal::AssetStorage* storage = assettest::InstallAssetHost();
    harness.Check(assettest::InitStorage(harness, storage), "the storage reads its files");
    StageElementManager::fullCollect = [] {};
    return harness;
}

std::function<bool()> Ended(uint32_t fiber)
{
    return [fiber] {
        if (!Zuv::get_FiberManager()->IsFiberRunning(fiber))
            return true;
        // The bundle reads run on the loader thread in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    };
}

// Loads through the manager as the stage does, and waits for the element.
template <class T>
T* LoadThrough(ScreenHarness& harness, StageElementManager* manager, T* element)
{
    const uint32_t id = Zuv::RunFiber(manager->LoadElement(element));
    harness.RunUntil(Ended(id), "the element loads", 600);
    return element;
}

vask::zuv::skill::ZuvEffectModel* Model(const char* id, bool noReversal)
{
    auto* model = Kelto::New<vask::zuv::skill::ZuvEffectModel>();
    model->ID = Kelto::Str(id);
    model->IsNoReversal = noReversal;
    return model;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-5f;
}

int RunRootAndBackdrops()
{
    ScreenHarness& harness = Launch();
    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    const int32_t searches = BattlefieldRoot::containerSearches;
    BattlefieldRoot* root = LoadThrough(harness, manager.Get(), BattlefieldRoot::Create(nullptr));
    harness.Check(root->get_State() == StageElementState::LOADED, "the root loads");
    harness.Check(root->get_AvatarContainer()->get_name()->ToUTF8() == "Stage" &&
                      root->get_BGContainer() == root->get_EffectContainer() &&
                      root->get_AvatarContainer() == root->get_BGContainer(),
                  "figures, backdrops and effects share the stage object");
    harness.Check(Near(root->get_View()->get_transform()->get_localPosition().y, BattlefieldRoot::kRootY),
                  "the root prefab stands at its height");
    harness.Check(root->get_Camera() != nullptr, "the camera comes from the controller's camera object");
    GameObject* container = GameObject::Find(Kelto::Str(L::kStageUIContainerName));
    harness.Check(root->battleWidgetUI->get_transform()->get_parent() == container->get_transform() &&
                      root->battleStopUI->get_transform()->get_parent() == container->get_transform(),
                  "both screens go under the interface container");
    harness.Check(!root->battleStopUI->get_activeSelf(), "the pause screen starts hidden");
    harness.Check(root->GetBattleWidgetUIController()->inited, "the battle screen is handed its battlefield");
    root->ShowWaitingTime();
    harness.Check(root->GetBattleWidgetUIController()->coldDownContainer->get_activeSelf(), "waiting time shown");
    root->HideWaitingTime();
    harness.Check(!root->GetBattleWidgetUIController()->coldDownContainer->get_activeSelf(), "and hidden");

    // Result screens: the totem challenge's whatever the mark, else by mark;
    // the container was looked for once in all.
    using vask::zuv::basal::domain::BattleMark;
    using vask::zuv::battle::BattleType;
    root->OpenResultView(BattleType::TOTEM_SECRET, BattleMark::NO_PASS);
    root->OpenResultView(BattleType::NORMAL_CAMP, BattleMark::NO_PASS);
    harness.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return root->TotemSecretResultUI != nullptr && root->battleResultFailUI != nullptr;
        },
        "the result screens load", 600);
    harness.Check(root->battleResultWinUI == nullptr, "a defeat shows no victory screen");
    harness.Check(root->TotemSecretResultUI->get_transform()->get_parent() == container->get_transform(),
                  "a result screen goes under the container");
    harness.Check(BattlefieldRoot::containerSearches == searches + 1, "the container is searched for once");

    // A backdrop shows at the backdrop's depth; fading, every sprite goes
    // from opaque white to clear black over 16 frames, half a unit nearer.
    BattlefieldBG* meadow = LoadThrough(harness, manager.Get(), BattlefieldBG::Create(Kelto::Str("meadow")));
    meadow->Show(root);
    harness.Check(meadow->get_View()->get_transform()->get_parent() == root->get_BGContainer()->get_transform() &&
                      Near(meadow->get_View()->get_transform()->get_position().z, StageLayers::GetZ(StageLayer::BG)),
                  "the backdrop hangs on the stage object at its depth");
    const float z = meadow->get_View()->get_transform()->get_localPosition().z;
    const uint32_t fade = Zuv::RunFiber(meadow->FadeOut());
    Kelto::Array<LudraEngine::SpriteRenderer*>* sprites =
        meadow->get_View()->GetComponentsInChildren<LudraEngine::SpriteRenderer>(true);
    // The colour each frame leaves, from the frame the fade starts in (its
    // first step runs at once).
    std::vector<float> alphas{(*sprites)[1]->get_color().a};
    for (int i = 0; i < 40 && Zuv::get_FiberManager()->IsFiberRunning(fade); ++i)
    {
        harness.RunFrames(1);
        alphas.push_back((*sprites)[1]->get_color().a);
    }
    harness.Check(sprites->get_Length() == 2, "both sprites fade");
    bool steps = alphas.size() >= 16;
    for (size_t i = 0; steps && i < 16; ++i)
        steps = Near(alphas[i], 1.0f - static_cast<float>(i) / 15);
    harness.Check(steps && alphas.size() <= 17, "sixteen frames from opaque to clear, a fifteenth a frame");
    const LudraEngine::Color last = (*sprites)[0]->get_color();
    harness.Check(last.r == 0 && last.g == 0 && last.b == 0 && last.a == 0, "clear black at the end");
    harness.Check(Near(meadow->get_View()->get_transform()->get_localPosition().z, z + BattlefieldBG::kFadeLift),
                  "half a unit nearer");
    manager->Back(meadow);
    manager->Dispose();
    harness.Check(meadow->get_State() == StageElementState::NOT_LOADED && root->get_State() == StageElementState::NOT_LOADED,
                  "disposing the manager unloads both");
    return harness.Finish();
}

int RunEffects()
{
    ScreenHarness& harness = Launch();
    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    BattlefieldRoot* root = LoadThrough(harness, manager.Get(), BattlefieldRoot::Create(nullptr));

    // Before its load an effect plays nothing, and stops, pauses and
    // unloads without effect.
    Effect* early = Effect::Create(Model("fx", false));
    Kelto::Handle<EffectParam> param(Kelto::New<EffectParam>());
    param->set_Mirror(true);
    early->Stop();
    early->Pause();
    early->Unload();
    harness.Check(early->Play(param.Get()) == nullptr && early->get_State() == StageElementState::NOT_LOADED,
                  "an effect not loaded plays nothing");

    // Three effects on one layer after a new start of the count: each a
    // thousandth nearer.
    Effect::ResetCount();
    const float z = StageLayers::GetZ(StageLayer::IN_FRONT_OF_AVATAR_3);
    Effect* shown[3];
    for (int i = 0; i < 3; ++i)
    {
        shown[i] = LoadThrough(harness, manager.Get(), Effect::Create(Model(i == 2 ? "still" : "fx", i == 2)));
        shown[i]->Show(root, StageLayer::IN_FRONT_OF_AVATAR_3);
        harness.Check(Near(shown[i]->get_View()->get_transform()->get_position().z, z - 0.001f * i),
                      "each shown effect a thousandth nearer");
        harness.Check(shown[i]->get_View()->get_transform()->get_parent() == root->get_EffectContainer()->get_transform(),
                      "under the effect container");
    }
    // A second load of a loaded effect changes nothing.
    GameObject* view = shown[0]->get_View();
    LoadThrough(harness, manager.Get(), shown[0]);
    harness.Check(shown[0]->get_View() == view, "a loaded effect loads once");

    // Mirrored as asked unless the effect refuses it; played again and
    // again it keeps its facing. A prefab without actions ends at once.
    for (int play = 0; play < 3; ++play)
    {
        vask::zuv::basal::SimpleCResult* r = shown[0]->Play(param.Get());
        harness.Check(r != nullptr && r->get_IsSucceed(), "a prefab without actions ends at once");
        harness.Check(shown[0]->controller->get_Mirror() &&
                          shown[0]->get_View()->get_transform()->get_localScale().x < 0,
                      "the mirrored effect faces left on every play");
        shown[0]->Stop();
    }
    shown[2]->Play(param.Get());
    harness.Check(!shown[2]->controller->get_Mirror() && shown[2]->get_View()->get_transform()->get_localScale().x > 0,
                  "an effect that refuses mirroring plays unmirrored");
    param->set_Mirror(false);
    shown[0]->Play(param.Get());
    harness.Check(shown[0]->get_View()->get_transform()->get_localScale().x > 0, "unmirrored, it faces right again");

    // The slots reach the controller; slots never set are (0, 0) and none.
    param->SetPos(1, LudraEngine::Vector2(3, 4));
    param->SetTarget(2, root->get_View()->get_transform());
    shown[1]->Play(param.Get());
    harness.Check(shown[1]->controller->GetPos(1).x == 3 && shown[1]->controller->GetPos(1).y == 4 &&
                      shown[1]->controller->GetPos(0).x == 0 && shown[1]->controller->GetTarget(0) == nullptr &&
                      shown[1]->controller->GetTarget(2) == root->get_View()->get_transform(),
                  "the play's slots reach the controller");
    manager->Dispose();
    return harness.Finish();
}

TEST(StageScene, TheRootLoadsItsScreensAndABackdropFadesToClearBlack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunRootAndBackdrops()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, EffectsStepNearerOnALayerAndFaceTheWayTheirPlayAsks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEffects()), ::testing::ExitedWithCode(0), "");
}
}  // namespace scenetest
