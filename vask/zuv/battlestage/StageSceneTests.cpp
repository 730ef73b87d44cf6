// The stage's elements on the player's own frames, over prefabs of the
// stage's bundles: the root with its screens, the backdrop and its fade,
// and effects with their depths and facing; each scenario in a player of
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageMotionText.h"
#include "Tests/vask/zuv/battlestage/StagePlaybackLog.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattlerCmds.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectCmds.h"
#include "vask/zuv/battlestage/EffectControllerX.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/EffectProxy.h"
#include "vask/zuv/battlestage/ProgressCmds.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageBuff.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace scenetest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

namespace L = LudraLiterals;
using namespace stagescene;
using LudraEngine::GameObject;
using namespace vask::zuv::battlestage;
using vask::zuv::Zuv;

// A timed command whose work takes `work` seconds of game time.
class WorkCmd : public TimeoutCmd
{
    KELTO_SCRIPT_CLASS(TimeoutCmd)
public:
    // In seconds, unlike the command's own time-out, which is set in milliseconds.
    KELTO_MEMBER(float, work);
    // Hands the work to the base class as a coroutine, so RunCommands can set its length against
    // the time-out: work of 2 s under a time-out of 300 ms has to last the full 2 s.
    System::Collections::IEnumerator* DelayExecute(StageBattlefield*) override { return Working(); }
    Kelto::Enumerator Working() { co_yield Kelto::New<LudraEngine::WaitForSeconds>(work); }
};
}  // namespace scenetest
// The definitions stand at global scope, and WorkCmd has to be declared before its own, so
// scenetest is closed above this line and opened again below.
KELTO_DEFINE_NAMED(stagescene::HeardAudio, "Tests", "HeardAudio")
KELTO_DEFINE_NAMED(scenetest::WorkCmd, "Tests", "WorkCmd")

namespace scenetest
{

// Handed to the harness through options.classes wherever a player is prepared. The three classes
// this file defines with KELTO_DEFINE_NAMED are each named here beside the scene's own.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    stagescene::DeclareSceneClasses();
    Kelto::ClassOf<HeardAudio>();
    Kelto::ClassOf<WorkCmd>();
}

// The context's fibers and asset storage, and the scene's interface container.
ScreenHarness& Launch()
{
    // The order matters: the bundles and the scene with its container are built before the player
    // starts, and the context has its root object with the fiber component before the storage is
    // read. The loading helpers below rely on both.
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Bundles().c_str());
    harness.Build((stagescene::Object(10, L::kStageUIContainerName, 0)).c_str());
    harness.Launch();
    Zuv::Init();
    auto* root = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    vask::zuv::basal::AssetStorage* storage = assettest::InstallAssetHost();
    harness.Check(assettest::InitStorage(harness, storage), "the storage reads its files");
    // The hook is static, so emptying it once holds for every manager made later in this process.
    StageElementManager::fullCollect = [] {};
    return harness;
}

// Makes a condition for RunUntil that keeps its own copy of the id, so it can be stored or called
// at once. It sleeps only after finding the fiber still running; a finished fiber costs no extra
// time.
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
    // What is awaited is the end of the fiber, not the LOADED state, so a scenario that cares
    // about the state checks it afterwards. The element itself comes back, which lets callers wrap
    // a Create call in place.
    const uint32_t id = Zuv::RunFiber(manager->LoadElement(element));
    harness.RunUntil(Ended(id), "the element loads", 600);
    return element;
}

// A bare row with just an id and the reversal flag, made without the configuration tables;
// RunEffects therefore needs no DomainTestHost. Row, further down, fetches the configured rows
// instead.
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

// Like the other scenarios, this runs in a child process, and the value of Finish becomes the exit
// code its TEST compares with 0. Static state it changes does not reach another scenario.
int RunRootAndBackdrops()
{
    ScreenHarness& harness = Launch();
    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    // The counter is static, so its value is noted before the root loads. The check at the end
    // asks for exactly one more, although two battle screens and two result screens were placed by
    // then.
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
    // The same mark goes in twice, so the battle type alone decides between the totem screen and
    // the failure screen. Both load over later frames, which is why the wait below looks at both
    // fields.
    root->OpenResultView(BattleType::TOTEM_SECRET, BattleMark::NO_PASS);
    root->OpenResultView(BattleType::NORMAL_CAMP, BattleMark::NO_PASS);
    harness.RunUntil(
        [&] {
            // No fiber id is at hand to give to Ended, so the fields are polled directly, with the
            // same short pause for the loader thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return root->TotemSecretResultUI != nullptr && root->battleResultFailUI != nullptr;
        },
        "the result screens load", 600);
    // Asked only after the wait, when a victory screen requested by mistake would have had as much
    // time to load as the other two.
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
    // Noted after Show has placed the backdrop and before the fade moves it, as the lift at the
    // end is measured from here.
    const float z = meadow->get_View()->get_transform()->get_localPosition().z;
    const uint32_t fade = Zuv::RunFiber(meadow->FadeOut());
    Kelto::Array<LudraEngine::SpriteRenderer*>* sprites =
        meadow->get_View()->GetComponentsInChildren<LudraEngine::SpriteRenderer>(true);
    // The colour each frame leaves, from the frame the fade starts in (its
    // first step runs at once).
    std::vector<float> alphas{(*sprites)[1]->get_color().a};
    // A fade that never ended would leave this loop after 40 frames with 41 samples, and the size
    // check below would fail it instead of the test hanging.
    for (int i = 0; i < 40 && Zuv::get_FiberManager()->IsFiberRunning(fade); ++i)
    {
        harness.RunFrames(1);
        alphas.push_back((*sprites)[1]->get_color().a);
    }
    harness.Check(sprites->get_Length() == 2, "both sprites fade");
    // Starts false when there are too few samples, so the loop never reads past the end. Sample 0
    // has to be 1, sample 3 is 0.8 and sample 15 is 0; a seventeenth is allowed for the frame in
    // which the fiber is seen to have ended.
    bool steps = alphas.size() >= 16;
    for (size_t i = 0; steps && i < 16; ++i)
        steps = Near(alphas[i], 1.0f - static_cast<float>(i) / 15);
    harness.Check(steps && alphas.size() <= 17, "sixteen frames from opaque to clear, a fifteenth a frame");
    // The steps above were sampled from the second sprite and the end colour is read from the
    // first, so both are covered. It is compared exactly and not with Near: the last step has to
    // land on zero with no rounding left over.
    const LudraEngine::Color last = (*sprites)[0]->get_color();
    harness.Check(last.r == 0 && last.g == 0 && last.b == 0 && last.a == 0, "clear black at the end");
    harness.Check(Near(meadow->get_View()->get_transform()->get_localPosition().z, z + BattlefieldBG::kFadeLift),
                  "half a unit nearer");
    // Only the backdrop is handed back, so the Dispose that follows meets one returned element and
    // one still in use, and has to unload both.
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
    // One parameter object serves the plays below and is changed between them, so their order
    // counts: mirrored first, then unmirrored, then with slots filled.
    Kelto::Handle<EffectParam> param(Kelto::New<EffectParam>());
    param->set_Mirror(true);
    early->Stop();
    early->Pause();
    early->Unload();
    // Null, and not a result that has already succeeded, marks an effect that is not loaded. The
    // loaded prefab without actions further down gives a succeeded result instead.
    harness.Check(early->Play(param.Get()) == nullptr && early->get_State() == StageElementState::NOT_LOADED,
                  "an effect not loaded plays nothing");

    // Three effects on one layer after a new start of the count: each a
    // thousandth nearer.
    Effect::ResetCount();
    const float z = StageLayers::GetZ(StageLayer::IN_FRONT_OF_AVATAR_3);
    Effect* shown[3];
    for (int i = 0; i < 3; ++i)
    {
        // The first two share the id fx and are still elements of their own, each with its depth;
        // the third is the one that refuses mirroring.
        shown[i] = LoadThrough(harness, manager.Get(), Effect::Create(Model(i == 2 ? "still" : "fx", i == 2)));
        shown[i]->Show(root, StageLayer::IN_FRONT_OF_AVATAR_3);
        harness.Check(Near(shown[i]->get_View()->get_transform()->get_position().z, z - 0.001f * i),
                      "each shown effect a thousandth nearer");
        harness.Check(shown[i]->get_View()->get_transform()->get_parent() == root->get_EffectContainer()->get_transform(),
                      "under the effect container");
    }
    // A second load of a loaded effect changes nothing.
    GameObject* view = shown[0]->get_View();
    // Compares the view object and not the state, because a second load that made a new view would
    // leave the state LOADED just the same.
    LoadThrough(harness, manager.Get(), shown[0]);
    harness.Check(shown[0]->get_View() == view, "a loaded effect loads once");

    // Mirrored as asked unless the effect refuses it; played again and
    // again it keeps its facing. A prefab without actions ends at once.
    for (int play = 0; play < 3; ++play)
    {
        // Played three times because a play that merely flipped the sign of x would look right on
        // the first and third and wrong on the second.
        vask::zuv::basal::SimpleCResult* r = shown[0]->Play(param.Get());
        harness.Check(r != nullptr && r->get_IsSucceed(), "a prefab without actions ends at once");
        harness.Check(shown[0]->controller->get_Mirror() &&
                          shown[0]->get_View()->get_transform()->get_localScale().x < 0,
                      "the mirrored effect faces left on every play");
        shown[0]->Stop();
    }
    // The parameter still asks for mirroring here; the refusal comes from the effect's own row.
    shown[2]->Play(param.Get());
    harness.Check(!shown[2]->controller->get_Mirror() && shown[2]->get_View()->get_transform()->get_localScale().x > 0,
                  "an effect that refuses mirroring plays unmirrored");
    param->set_Mirror(false);
    shown[0]->Play(param.Get());
    harness.Check(shown[0]->get_View()->get_transform()->get_localScale().x > 0, "unmirrored, it faces right again");

    // The slots reach the controller; slots never set are (0, 0) and none.
    param->SetPos(1, LudraEngine::Vector2(3, 4));
    // Slot 1 gets only a position, slot 2 only a target and slot 0 neither, so the checks tell set
    // slots from unset ones and do not mix positions with targets.
    param->SetTarget(2, root->get_View()->get_transform());
    // The second effect has not been played before, so none of the slots found in its controller
    // can be left over from an earlier play.
    shown[1]->Play(param.Get());
    harness.Check(shown[1]->controller->GetPos(1).x == 3 && shown[1]->controller->GetPos(1).y == 4 &&
                      shown[1]->controller->GetPos(0).x == 0 && shown[1]->controller->GetTarget(0) == nullptr &&
                      shown[1]->controller->GetTarget(2) == root->get_View()->get_transform(),
                  "the play's slots reach the controller");
    manager->Dispose();
    return harness.Finish();
}

// Runs the coroutine as a fiber of the context until it ends.
void RunToEnd(ScreenHarness& harness, System::Collections::IEnumerator* steps, const char* what)
{
    // Returns only when the coroutine has ended, so loads written one after another run in turn
    // and not side by side.
    harness.RunUntil(Ended(Zuv::RunFiber(steps)), what, 600);
}

// The fixture battle staged on a loaded root, both camps' first formations
// brought in with their figures loaded.
struct Staged
{
    // Scenarios keep raw pointers to the battlers and figures of this field, so the pair is held
    // for as long as those are in use. Each scenario disposes the manager itself at its end.
    Kelto::Handle<StageElementManager> manager;
    Kelto::Handle<StageBattlefield> field;
};

Staged Stage(ScreenHarness& harness, int32_t battleType)
{
    Staged staged;
    staged.manager = Kelto::Handle<StageElementManager>(StageElementManager::Create());
    // The field and its battlers are not handed the manager, so it is made the current one before
    // any of them loads. The caller sets the current one back to null.
    StageElementManager::SetCurrent(staged.manager.Get());
    staged.field = Kelto::Handle<StageBattlefield>(StageBattlefield::Create(stagetest::StandardField(1, battleType)));
    RunToEnd(harness, staged.field->LoadRoot(), "the root loads");
    staged.field->NextFormation(vask::zuv::battle::Camp::ATTACK);
    staged.field->NextFormation(vask::zuv::battle::Camp::DEFEND);
    // Read after both formations have come in, as one list covers the battlers of both camps.
    BattlerList* battlers = staged.field->GetCurrBattlerList(nullptr);
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
        RunToEnd(harness, battlers->get_Item(i)->LoadAvatar(), "a figure loads");
    return staged;
}

int RunFigures()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    // The fixture's rows are loaded before anything is staged and unloaded after the managers are
    // disposed, so they are there for as long as a staged element is.
    stagetest::LoadStageConfig(host);
    Staged staged = Stage(harness, 1);
    StageBattlefield* field = staged.field.Get();
    using vask::zuv::battle::Camp;
    StageBattler* lord = field->get_SelfLord();
    StageBattler* boss = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);
    Avatar* figure = lord->get_Avatar();
    harness.Check(figure != nullptr && figure->get_State() == StageElementState::LOADED, "the lord's figure loads");
    LudraEngine::Transform* view = figure->get_View()->get_transform();
    harness.Check(view->get_parent() == field->get_Root()->get_AvatarContainer()->get_transform(),
                  "figures hang on the stage object");
    // The view and its first child carry the same name, so the parts are told by index: child 0 is
    // the figure, child 1 the shadow. The figure's height of 0.5 sits on the child, which leaves
    // the view's own position to the grid point checked below.
    harness.Check(view->get_childCount() == 2 && view->GetChild(0)->get_name()->ToUTF8() == "avatar_lord(Clone)" &&
                      figure->get_View()->get_name()->ToUTF8() == "avatar_lord(Clone)" &&
                      Near(view->GetChild(0)->get_localPosition().y, 0.5f) &&
                      Near(view->GetChild(1)->get_localPosition().z, Avatar::kShadowZ),
                  "the figure at its own height and its shadow just behind it");
    LudraEngine::Vector3 point(0, 0, 0);
    // The expected place comes from the point area and the battler's own stage position, so the
    // check does not repeat any layout numbers. The call fills x and y; the depth is checked
    // against the layer instead.
    field->get_PointArea()->GetAvatarPoint(Camp::ATTACK, lord->get_StagePosition(), point);
    harness.Check(Near(figure->get_LocalPostion().x, point.x) && Near(figure->get_LocalPostion().y, point.y) &&
                      Near(view->get_position().z, StageLayers::GetZ(StageLayers::GetAvatarLayer(lord->get_StagePosition()))),
                  "at its place's point and figure depth");
    harness.Check(view->get_localScale().x > 0 && boss->get_Avatar()->get_View()->get_transform()->get_localScale().x < 0,
                  "defenders face left");
    harness.Check(!figure->get_Showing() && !figure->get_AvatarUI()->get_activeSelf() &&
                      figure->get_AvatarUI()->get_transform()->get_parent()->get_name()->ToUTF8() == L::kStageUIContainerName,
                  "the display waits hidden under the interface container");

    // Moves: at once for 0 s; over game time otherwise; none before the load.
    vask::zuv::basal::SimpleCResult* moved = figure->MoveTo(LudraEngine::Vector2(-2, 1), 0);
    harness.Check(moved->get_IsSucceed() && Near(figure->get_LocalPostion().x, -2), "a move of 0 s is done at once");
    // A second avatar for the same lord, created and never loaded. Its result has already
    // succeeded, so a caller that waits for the move is not held up, and its position stays at 0.
    Kelto::Handle<Avatar> loading(Avatar::Create(lord));
    harness.Check(loading->MoveTo(LudraEngine::Vector2(5, 5), 1)->get_IsSucceed() && loading->get_LocalPostion().x == 0,
                  "an avatar not loaded moves nowhere and is done");
    // Starts from (-2, 1), where the move of 0 s left the figure, so x has 1 unit to cover in 0.2
    // s and the result cannot have succeeded yet.
    Kelto::Handle<vask::zuv::basal::SimpleCResult> gliding(figure->MoveTo(LudraEngine::Vector2(-1, 1), 0.2f));
    harness.Check(!gliding->get_IsSucceed(), "a timed move takes its time");
    harness.RunUntil([&] { return gliding->get_IsSucceed(); }, "the move ends", 60);
    harness.Check(Near(figure->get_LocalPostion().x, -1), "and ends where asked");

    // Scaling by 1.3 and back keeps the defender's mirrored x.
    LudraEngine::Transform* bossView = boss->get_Avatar()->get_View()->get_transform();
    // Negative already, as the defender's facing was checked above. The factors apply to the
    // current scale and so multiply up: x * 1.3 * (1 / 1.3) is x again within the tolerance of
    // Near.
    const float x = bossView->get_localScale().x;
    boss->get_Avatar()->MultiplyScale(1.3f, 0);
    harness.Check(Near(bossView->get_localScale().x, x * 1.3f), "grown");
    boss->get_Avatar()->MultiplyScale(1 / 1.3f, 0);
    harness.Check(Near(bossView->get_localScale().x, x) && bossView->get_localScale().x < 0, "and back, still mirrored");

    // Vanishing: 25 frames toward a clear light grey, then hidden, loaded.
    LudraEngine::SpriteRenderer* sprite = boss->get_Avatar()->render;
    // Sampled as the backdrop's fade was: once before a frame runs, then after each frame, with a
    // cap in case the fiber never ends.
    const uint32_t vanish = Zuv::RunFiber(boss->Vanish());
    std::vector<float> reds{sprite->get_color().r};
    for (int i = 0; i < 40 && Zuv::get_FiberManager()->IsFiberRunning(vanish); ++i)
    {
        harness.RunFrames(1);
        reds.push_back(sprite->get_color().r);
    }
    // One sample from the start and one for each of 25 frames make 26. Red goes from 1 toward 0.8,
    // so after n steps it is 1 - 0.2 * 0.04 * n: 0.992 after the first and 0.808 after the
    // twenty-fourth.
    harness.Check(reds.size() == 26 && Near(reds[1], 1 - 0.2f * 0.04f) && Near(reds[24], 1 - 0.2f * 0.96f),
                  "25 steps of 0.04 toward the grey");
    harness.Check(boss->get_Vanished() && !boss->get_Avatar()->get_View()->get_activeSelf() &&
                      boss->get_Avatar()->get_State() == StageElementState::LOADED,
                  "then hidden, and still loaded");

    // A scripted story battle's figures stand without shadows.
    Staged drama = Stage(harness, static_cast<int32_t>(vask::zuv::battle::BattleType::DRAMA));
    // Set against the two children of the lord's view in the first battle: the figure is there,
    // its shadow is not.
    harness.Check(drama.field->get_SelfLord()->get_Avatar()->get_View()->get_transform()->get_childCount() == 1,
                  "no shadow in a story battle");
    drama.manager->Dispose();
    staged.manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Needs the configuration loaded first. The row brings the delay, sounds and other settings that
// Model leaves out.
vask::zuv::skill::ZuvEffectModel* Row(const char* id)
{
    return vask::zuv::basal::domain::DomainUtil::GD<vask::zuv::skill::EffectModelOwner>()->GetEffectModel(Kelto::Str(id));
}

int RunBattlerEffects()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    // Put in place before anything is staged, so that sounds are recorded from the first effect
    // on. The list read through Heard holds a name and a delay in milliseconds per sound, as in
    // "sfx_echo 300".
    Kelto::Handle<HeardAudio> audio(Kelto::New<HeardAudio>());
    Zuv::AudioManager = audio.Get();
    Staged staged = Stage(harness, 1);
    StageBattlefield* field = staged.field.Get();
    using vask::zuv::battle::Camp;
    StageBattler* general = field->GetBattler(Camp::ATTACK, 0, 1);
    StageBattler* boss = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);

    // A hidden display takes no effect at all.
    RunToEnd(harness, general->LoadEffect(Row("fx_strike")), "skipped");
    // The map may not have been made yet, so null counts as empty. This part has to come before
    // ShowUI, which ends the hidden state it tests.
    harness.Check(general->effectProxyMap == nullptr || general->effectProxyMap->get_Count() == 0,
                  "no effect while the display is hidden");
    general->get_Avatar()->ShowUI();
    boss->get_Avatar()->ShowUI();

    // Two users of one effect share one proxy; it goes with the last.
    const uint32_t first = Zuv::RunFiber(general->LoadEffect(Row("fx_strike")));
    const uint32_t second = Zuv::RunFiber(general->LoadEffect(Row("fx_strike")));
    harness.RunUntil([&] { return Ended(first)() && Ended(second)(); }, "both users wait for one load", 600);
    EffectProxy* shared = general->effectProxyMap->get_Item(Kelto::Str("fx_strike"));
    harness.Check(general->effectProxyMap->get_Count() == 1 && shared->refCount == 2 && shared->playStarted,
                  "one proxy with two users, played");
    harness.Check(!shared->effect->controller->get_Mirror(), "an attacker's effect is not mirrored");
    // The queue's length is noted because the manager may already hold elements that were handed
    // back; only the growth by one is checked.
    const int32_t queued = staged.manager->backQueue->get_Count();
    // Users are counted per load, not per caller: the general loaded the effect twice, so it takes
    // two unloads before the proxy goes.
    general->UnloadEffect(Row("fx_strike"));
    harness.Check(general->effectProxyMap->get_Count() == 1 && !shared->disposed, "one user left keeps it");
    general->UnloadEffect(Row("fx_strike"));
    harness.Check(general->effectProxyMap->get_Count() == 0 && shared->disposed &&
                      staged.manager->backQueue->get_Count() == queued + 1,
                  "the last user disposes it and hands its element back");

    // A delay of 250 ms plays a quarter of a second after the load; a
    // second load restarts it (its sounds play again).
    HeardAudio::Heard().clear();
    const uint32_t blast = Zuv::RunFiber(boss->LoadEffect(Row("fx_blast")));
    harness.RunUntil(
        [&] {
            // The proxy can be in the map before its element is there. Waiting for the effect
            // itself makes the time noted below the end of the load and not the moment of the
            // request.
            EffectProxy* p = nullptr;
            return boss->effectProxyMap != nullptr && boss->effectProxyMap->TryGetValue(Kelto::Str("fx_blast"), p) &&
                   p->effect != nullptr;
        },
        "the blast loads", 600);
    const float loadedAt = LudraEngine::Time::get_time();
    harness.RunUntil(Ended(blast), "the blast plays", 60);
    EffectProxy* blastProxy = boss->effectProxyMap->get_Item(Kelto::Str("fx_blast"));
    const float waited = LudraEngine::Time::get_time() - loadedAt;
    // The lower bound gives way by a ten-thousandth for rounding in the difference of two clock
    // readings, the upper one by two frames, since both readings are taken at the borders of
    // frames.
    harness.Check(blastProxy->playStarted && waited >= 0.25f - 1e-4f && waited <= 0.25f + 2 * LudraEngine::Time::get_deltaTime(),
                  "played a quarter of a second after its load");
    harness.Check(HeardAudio::Heard() == std::vector<std::string>{"sfx_blast 0", "sfx_echo 300"}, "with its sounds");
    harness.Check(blastProxy->effect->controller->get_Mirror() &&
                      blastProxy->effect->get_View()->get_transform()->get_localScale().x < 0,
                  "a defender's effect is mirrored");
    // The sound list is not cleared before this, so a restart shows as four entries, two for each
    // load, while the proxy stays the same and gains a second user.
    RunToEnd(harness, boss->LoadEffect(Row("fx_blast")), "the blast again");
    harness.Check(blastProxy->refCount == 2 && HeardAudio::Heard().size() == 4, "a second load restarts it");

    // The full-energy effect: 90 -> 100 -> 120 -> 80 -> 90 at a threshold of 100.
    general->mp = 90;
    // Step by step: 100 reaches the threshold and adds a user, 120 adds another, 80 falls below it
    // and takes one away, and 90 stays below and changes nothing.
    const int32_t expected[] = {1, 2, 1, 1};
    const int32_t steps[] = {100, 120, 80, 90};
    for (int i = 0; i < 4; ++i)
    {
        general->UpdateMP(steps[i], 100);
        harness.RunFrames(1);
        EffectProxy* full = nullptr;
        general->effectProxyMap->TryGetValue(Kelto::Str(StageBattler::FULL_MP_EFFECT_ID), full);
        harness.Check(full != nullptr && full->refCount == expected[i], "the full-energy effect's users");
    }

    // A proxy disposed while it loads: its waiting users end, and the late
    // element goes back to the manager.
    const uint32_t loader = Zuv::RunFiber(boss->LoadEffect(Row("fx_strike")));
    const uint32_t waiter = Zuv::RunFiber(boss->LoadEffect(Row("fx_strike")));
    boss->UnloadEffect(Row("fx_strike"));
    boss->UnloadEffect(Row("fx_strike"));
    // Taken after the unloads, so the one element more can only be the one that arrived late.
    const int32_t before = staged.manager->backQueue->get_Count();
    harness.RunUntil([&] { return Ended(loader)() && Ended(waiter)(); }, "both users end", 600);
    harness.Check(staged.manager->backQueue->get_Count() == before + 1, "the late element is handed back");

    // Preloading: the learnt skills' effects, once (strike; blast at level
    // 2 with its strike), never the locked skill's.
    RunToEnd(harness, general->PreloadSkillEffects(), "preloading");
    // Joined into one text to check order and repeats together. The list holds one entry per use
    // and not per id: three entries for two effects, as the strike's effect comes up twice.
    std::string preloaded;
    for (int32_t i = 0; i < general->preloadedEffectList->get_Count(); ++i)
        preloaded += general->preloadedEffectList->get_Item(i)->get_EffectModel()->ID->ToUTF8() + " ";
    harness.Check(preloaded == "fx_strike fx_blast fx_strike ", "the learnt skills' effects");
    RunToEnd(harness, general->PreloadSkillEffects(), "preloading again");
    // Still three entries: a second pass that loaded again would have made it six.
    harness.Check(general->preloadedEffectList->get_Count() == 3, "preloading runs once");
    general->UnloadProloadedSkillEffects();
    harness.Check(general->preloadedEffectList == nullptr, "handed back");

    // The manager is disposed while it is still the current one and the rows are still loaded, so
    // that elements being unloaded can reach both; the globals are cleared after it.
    staged.manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    Zuv::AudioManager = nullptr;
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Six figures of the fixture's rows on the plain, three a camp; two users
// share one effect on the boss.
dto::BattlefieldDTO* SixFigures()
{
    using namespace stagetest;
    // The first team has the lord and two generals, the second a boss, an imp and a totem given to
    // the formation apart from its battlers, which makes six figures. No battler here has the
    // blast, so the strike is the one skill in play.
    return Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000, {{kStrike, 1}}), Battler(kGeneral, 2, 1, 800, {{kStrike, 1}}),
                                         Battler(kGeneral, 2, 3, 800, {{kStrike, 1}})})}),
                     Team(0, {Formation({Battler(kBoss, 4, 0, 3000, {{kStrike, 1}}), Battler(kImp, 4, 3, 500, {{kStrike, 1}})},
                                        Battler(kTotem, 3, 4, 100))})});
}

// The renderers of the frame's draw calls, in the order they were drawn.
std::vector<std::string> DrawnRenderers(int frame)
{
    // Gathers names over every draw call of the one frame. A batch that draws several renderers
    // lists them in a single call, so one line can give several names.
    std::vector<std::string> names;
    for (int i = 0; i < DrawCalls().Count(); ++i)
    {
        if (DrawCalls().Frame(i) != frame)
            continue;
        const std::string line = DrawCalls().Text(i);
        const size_t at = line.find("renderers=");
        if (at == std::string::npos)
            continue;
        // "renderers=" is 10 characters long, and the list runs to the next space:
        // "renderers=a:1,b:2 rest" gives "a:1,b:2". With no space after it the computed length is
        // huge, and substr then takes the rest of the line.
        std::string list = line.substr(at + 10, line.find(' ', at) - at - 10);
        for (size_t from = 0; from <= list.size();)
        {
            // Without a further comma the entry runs to the end of the list; from then passes the
            // end and the loop stops.
            const size_t comma = std::min(list.find(',', from), list.size());
            const std::string entry = list.substr(from, comma - from);
            // Cuts at the last colon, so a name that holds a colon itself stays whole, and an
            // entry without one is kept as it is.
            names.push_back(entry.substr(0, entry.rfind(':')));
            from = comma + 1;
        }
    }
    return names;
}

int RunEndToEnd(ScreenGraphics graphics)
{
    // Repeats the steps of Launch instead of calling it, because the graphics device has to be
    // chosen in the options before the harness is prepared.
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.graphics = graphics;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Bundles().c_str());
    harness.Build((stagescene::Object(10, L::kStageUIContainerName, 0)).c_str());
    harness.Launch();
    Zuv::Init();
    auto* fibers = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(fibers->AddComponent<assettest::FiberRoot>());
    harness.Check(assettest::InitStorage(harness, assettest::InstallAssetHost()), "the storage reads its files");
    StageElementManager::fullCollect = [] {};
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);

    Kelto::Handle<StageElementManager> manager(StageElementManager::Create());
    StageElementManager::SetCurrent(manager.Get());
    Kelto::Handle<StageBattlefield> field(StageBattlefield::Create(SixFigures()));
    RunToEnd(harness, field->LoadRoot(), "the root loads");
    RunToEnd(harness, field->LoadBG(nullptr), "the plain's backdrop loads");
    field->OnLoaded();
    using vask::zuv::battle::Camp;
    field->NextFormation(Camp::ATTACK);
    field->NextFormation(Camp::DEFEND);
    BattlerList* battlers = field->GetCurrBattlerList(nullptr);
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
        RunToEnd(harness, battlers->get_Item(i)->LoadAvatar(), "a figure loads");
    StageBattler* boss = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);
    // Needed before the buffs are added: a battler whose display is hidden takes no effect, as
    // RunBattlerEffects checks, and the wait below would not end as it should.
    boss->get_Avatar()->ShowUI();
    // Two wards on the boss share their effect.
    for (int32_t buffID : {1, 2})
        boss->AddBuff(StageBuff::Create(vask::zuv::battle::BuffMark::Create(buffID, stagetest::kStrike, stagetest::kWard,
                                                                            field->get_SelfLord()->get_ID(),
                                                                            boss->get_ID()),
                                        field->get_SelfLord()->GetSkill(stagetest::kStrike)));
    // Waits for playStarted and not just for the proxy, which can be in the map while its element
    // is still loading.
    harness.RunUntil(
        [&] {
            EffectProxy* p = nullptr;
            return boss->effectProxyMap != nullptr && boss->effectProxyMap->TryGetValue(Kelto::Str("fx_mend"), p) &&
                   p->playStarted;
        },
        "the shared effect plays", 600);
    harness.Check(boss->effectProxyMap->get_Count() == 1 && boss->effectProxyMap->get_Item(Kelto::Str("fx_mend"))->refCount == 2,
                  "two buffs, one effect");
    harness.Check(field->get_BG() != nullptr && field->get_BG()->get_View()->get_activeSelf(), "the backdrop shows");
    // A few frames with no load under way, so that the frame examined next shows the settled
    // scene.
    harness.RunFrames(3);

    {
        // Back to front: the ground, then the figures from the far row to
        // the near one, the effect in front of its figure.
        std::vector<std::string> drawn = DrawnRenderers(harness.Frame());
        Kelto::Array<LudraEngine::SpriteRenderer*>* shown =
            field->get_Root()->get_AvatarContainer()->GetComponentsInChildren<LudraEngine::SpriteRenderer>(false);
        std::vector<std::pair<float, std::string>> byDepth;
        for (int32_t i = 0; i < shown->get_Length(); ++i)
            // The effect's prefab lists no actions yet: it ended at once and its sprites are off.
            if ((*shown)[i]->get_gameObject()->get_name()->ToUTF8() != "Spark")
                byDepth.emplace_back((*shown)[i]->get_transform()->get_position().z,
                                     (*shown)[i]->get_gameObject()->get_name()->ToUTF8());
        // A larger z lies farther back and is drawn first. The sort is stable, so sprites at one
        // depth stay in the order in which the hierarchy lists them.
        std::stable_sort(byDepth.begin(), byDepth.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::vector<std::string> expected;
        for (auto& [z, name] : byDepth)
            expected.push_back(name);
        // 2 + 6 + 6 = 14. Checking the count first keeps an incomplete scene from passing merely
        // because both lists lack the same sprites.
        harness.Check(byDepth.size() == 14, "the ground's two sprites, six figures and their shadows");
        // (The draw-call log is the recording device's.)
        harness.Check(graphics != ScreenGraphics::Recording || drawn == expected, "drawn back to front");
    }
    if (graphics != ScreenGraphics::Recording)
        harness.MatchesGolden("stage-battlefield");
    manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// How long the command ran, in game time, and in how many frames.
struct Run
{
    // Game time, so it follows the time scale. A scenario that needs real time reads the other
    // clock itself.
    float seconds;
    int frames;
};

// Runs one command to its end and disposes it, so the caller gives up the command and should not
// execute it again. A command whose first step already finishes counts 0 frames, because RunFiber
// takes that step at once.
Run Measure(ScreenHarness& harness, StageCmd* cmd, StageBattlefield* field)
{
    const float start = LudraEngine::Time::get_time();
    const uint32_t fiber = Zuv::RunFiber(cmd->Execute(field));
    int frames = 0;
    // A command that never ended would be left after 1000 frames, and the caller's bounds on the
    // time or frames would then fail.
    while (Zuv::get_FiberManager()->IsFiberRunning(fiber) && frames < 1000)
    {
        harness.RunFrames(1);
        ++frames;
    }
    cmd->Dispose();
    cmd->Dispose();  // a second dispose is harmless
    return {LudraEngine::Time::get_time() - start, frames};
}

bool Logged(const std::string& part)
{
    // Searches everything logged since the process started and not just since the last step, so
    // the text has to be one that no earlier step can have logged.
    for (int i = 0; i < Events().Count(); ++i)
        if (std::string(Events().Text(i)).find(part) != std::string::npos)
            return true;
    return false;
}

// Buffs on a battler: their effects are the row's at the releasing skill's
// level, shared by id, and go with the last buff showing them.
int RunBuffs()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    Staged staged = Stage(harness, 1);
    StageBattlefield* field = staged.field.Get();
    using vask::zuv::battle::BuffMark;
    using vask::zuv::battle::Camp;
    StageBattler* lord = field->get_SelfLord();
    StageBattler* general = field->GetBattler(Camp::ATTACK, 0, 1);
    StageBattler* boss = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);
    boss->get_Avatar()->ShowUI();
    // Read once and used for all the bounds below, which take the frames to be equally long.
    const float frame = LudraEngine::Time::get_deltaTime();

    // The ward holds its work 400 ms; the glow, without a work time, ends
    // in the frame it started, where a plain pause takes one.
    const BuffMark ward = BuffMark::Create(5, stagetest::kStrike, stagetest::kWard, lord->get_ID(), boss->get_ID());
    const BuffMark glow = BuffMark::Create(6, stagetest::kBlast, stagetest::kGlow, general->get_ID(), boss->get_ID());
    const Run added = Measure(harness, AddBuffCmd::Create(0, 0, ward), field);
    harness.Check(added.seconds >= 0.4f - 1e-4f && added.seconds <= 0.4f + 2 * frame + 1e-4f && boss->HasBuff(ward),
                  "the ward is held 0.4 s");
    // Both frame counts are needed: 0 for the glow means something only beside a pause of (0, 0),
    // which does take a frame.
    harness.Check(Measure(harness, AddBuffCmd::Create(0, 0, glow), field).frames == 0 &&
                      Measure(harness, TimeoutCmd::Create(0, 0), field).frames == 1,
                  "the glow's work ends at once");
    harness.RunUntil(
        [&] {
            EffectProxy* p = nullptr;
            return boss->effectProxyMap != nullptr && boss->effectProxyMap->TryGetValue(Kelto::Str("fx_mend"), p) &&
                   p->playStarted;
        },
        "the buffs' effect plays", 600);
    EffectProxy* mend = boss->effectProxyMap->get_Item(Kelto::Str("fx_mend"));
    // The blast is at level 2, past the glow's strike effect.
    harness.Check(boss->effectProxyMap->get_Count() == 1 && mend->refCount == 2, "two buffs share one effect");

    // A mark already held keeps its first buff and takes no second user.
    StageBuff* first = boss->buffMap->get_Item(5);
    // Announced before the AddBuff that logs it. The search with Logged afterwards makes sure that
    // the message did appear.
    harness.ExpectError("already holds buff 5");
    boss->AddBuff(StageBuff::Create(ward, lord->GetSkill(stagetest::kStrike)));
    // Gives a second load, had one been started by mistake, the frames in which it would raise the
    // number of users.
    harness.RunFrames(2);
    harness.Check(boss->buffMap->get_Item(5) == first && mend->refCount == 2 && Logged("already holds buff 5"),
                  "a held mark keeps the first, logged");

    // Removals: one user left keeps the effect, the last disposes it; a
    // mark not held changes nothing.
    harness.Check(Measure(harness, RemoveBuffCmd::Create(0, 0, ward), field).frames ==
                      Measure(harness, TimeoutCmd::Create(0, 0), field).frames,
                  "a removal takes a frame");
    harness.Check(!boss->HasBuff(ward) && mend->refCount == 1 && !mend->disposed, "one buff left keeps the effect");
    // Only the id differs from the ward removed above. The glow still shows the same effect, so an
    // unchanged count proves that a removal goes by the mark held and not by the row it names.
    Measure(harness, RemoveBuffCmd::Create(0, 0, BuffMark::Create(9, stagetest::kStrike, stagetest::kWard,
                                                                  lord->get_ID(), boss->get_ID())),
            field);
    harness.Check(mend->refCount == 1, "a mark not held removes nothing");
    // The last user goes here, so the map of effects and the map of buffs have to be empty
    // together.
    Measure(harness, RemoveBuffCmd::Create(0, 0, glow), field);
    harness.Check(boss->effectProxyMap->get_Count() == 0 && mend->disposed && boss->buffMap->get_Count() == 0,
                  "the last buff takes the effect");

    staged.manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

int RunCommands()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    Staged staged = Stage(harness, 1);
    StageBattlefield* field = staged.field.Get();
    const float frame = LudraEngine::Time::get_deltaTime();
    // Allows two frames above the expected time, as a delay and a time-out can each run on to the
    // end of a frame; the ten-thousandth on either side is for rounding.
    auto within = [&](Run run, float expected) {
        return run.seconds >= expected - 1e-4f && run.seconds <= expected + 2 * frame + 1e-4f;
    };

    // A pause of (0, 0) is one frame; negatives count as 0; the delay and
    // the time-out add up when the work is shorter than the time-out (each
    // wait ends in the first frame past it).
    harness.Check(Measure(harness, TimeoutCmd::Create(0, 0), field).frames == 1, "(0, 0) lasts one frame");
    // Were the two negatives added to the clock as they are, nothing would show in the time, so it
    // is the frame count that is compared with the case above.
    harness.Check(Measure(harness, TimeoutCmd::Create(-20, -300), field).frames == 1, "negative times count as 0");
    harness.Check(within(Measure(harness, TimeoutCmd::Create(200, 500), field), 0.7f), "(200, 500) ends at 0.7 s");
    struct Case
    {
        // In milliseconds, while work and lasts are in seconds. The longer of time-out and work
        // decides: 1500 ms over 0.4 s lasts 1.5 s, and 2 s of work over 300 ms lasts 2 s.
        int32_t timeout;
        float work;
        float lasts;
    };
    for (Case c : {Case{1500, 0.4f, 1.5f}, Case{300, 2.0f, 2.0f}})
    {
        auto* cmd = Kelto::New<WorkCmd>();
        cmd->timeout = c.timeout;
        cmd->work = c.work;
        harness.Check(within(Measure(harness, cmd, field), c.lasts), "the time-out holds, the work is never cut");
    }

    // A trigger lasts its delay and time-out; a vanish ends a frame after
    // its delay while the figure fades on.
    using vask::zuv::battle::BattlerMark;
    using vask::zuv::battle::Camp;
    StageBattler* lord = field->get_SelfLord();
    harness.Check(within(Measure(harness, TriggerAvatarCmd::Create(100, 400, BattlerMark::Create(lord->get_ID()),
                                                                AvatarState::ATTACK_1),
                              field),
                         0.5f),
                  "a trigger lasts its delay and time-out");
    StageBattler* boss = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);
    const Run vanish = Measure(harness, VanishCmd::Create(200, BattlerMark::Create(boss->get_ID())), field);
    // The fade takes 25 frames and the command does not wait for it, so the battler already counts
    // as vanished while its view is still active.
    harness.Check(within(vanish, 0.2f + frame) && boss->get_Vanished() && boss->get_Avatar()->get_View()->get_activeSelf(),
                  "a vanish ends a frame after its delay, the figure still fading");

    // Skill use: the choice is the skill while it is used, none after.
    const int64_t strike = stagetest::kStrike;
    // Start and end are commands of their own, and the choice has to outlast the first: it stays
    // set until the second one clears it.
    Measure(harness, UseSkillStartCmd::Create(BattlerMark::Create(lord->get_ID()), strike), field);
    harness.Check(lord->get_SelectedSkill() != nullptr && lord->get_SelectedSkill()->get_ID() == strike, "in use");
    Measure(harness, UseSkillEndCmd::Create(BattlerMark::Create(lord->get_ID()), strike), field);
    harness.Check(lord->get_SelectedSkill() == nullptr, "used");
    harness.Check(Measure(harness, WillRunToStandingPointCmd::Create(), field).frames == 2, "two frames around the event");

    // The wait for a choice of 3 counts 3, 2, 1, 0, -1: about 4 s of real
    // time at either speed; without a choice the lord takes its normal attack.
    Zuv::GetPValue()->SetText(Kelto::Str(L::kStageWaitManualKey), Kelto::Str("3"));
    for (float speed : {1.0f, 2.0f})
    {
        // Doubling the speed must not shorten a wait meant for the player, so both ends are read
        // from the real-time clock; game time would show about 8 s on the second pass.
        LudraEngine::Time::set_timeScale(speed);
        // Each wait starts from an ended round, because the pass before it left the lord with a
        // chosen skill.
        lord->RoundEnd();
        const float real = LudraEngine::Time::get_realtimeSinceStartup();
        Measure(harness, WaitSelecteSkillCmd::Create(0, false, false), field);
        const float waited = LudraEngine::Time::get_realtimeSinceStartup() - real;
        harness.Check(waited > 4.0f - 1e-3f && waited < 4.0f + 6 * frame, "about 4 s of real time");
        harness.Check(lord->get_SelectedSkill() != nullptr && lord->get_SelectedSkill()->get_ID() == strike,
                      "the normal attack is chosen");
    }
    // Back to normal speed, as the frame counts compared next are both taken at a scale of 1.
    LudraEngine::Time::set_timeScale(1);

    // Each second of the wait is as many frames wherever the clock stands,
    // where two readings a second apart round to more than a second apart too.
    Zuv::GetPValue()->SetText(Kelto::Str(L::kStageWaitManualKey), Kelto::Str("0"));
    lord->RoundEnd();
    // With 0 the wait counts 0 and -1, a single second. Its number of frames at the clock's
    // present place is the measure for the second run.
    const int ordinary = Measure(harness, WaitSelecteSkillCmd::Create(0, false, false), field).frames;
    lord->RoundEnd();
    // The outcome is checked because the comparison that follows would prove nothing if the clock
    // still stood at an ordinary place.
    harness.Check(stagescreen::RunToAnEarlySecond(harness, 8000), "the clock comes where a second rounds up");
    harness.Check(Measure(harness, WaitSelecteSkillCmd::Create(0, false, false), field).frames == ordinary,
                  "a second of the wait is as many frames there");

    // A manual battle's lord that knows no normal attack gets no choice.
    {
        using namespace stagetest;
        Kelto::Handle<StageBattlefield> bare(StageBattlefield::Create(
            Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000, {{kBlast, 1}})})}),
                      Team(0, {Formation({Battler(kImp, 4, 0, 500, {{kStrike, 1}})})})})));
        // The root of this field is never loaded and no figures are either, so the wait and the
        // choice have to manage with the battlers' data alone.
        bare->NextFormation(Camp::ATTACK);
        bare->NextFormation(Camp::DEFEND);
        Zuv::GetPValue()->SetText(Kelto::Str(L::kStageWaitManualKey), Kelto::Str("0"));
        Measure(harness, WaitSelecteSkillCmd::Create(0, false, false), bare.Get());
        // The lord is asked for first, so a field without a lord cannot pass for a lord without a
        // choice.
        harness.Check(bare->get_SelfLord() != nullptr && bare->get_SelfLord()->get_SelectedSkill() == nullptr,
                      "no normal attack, no choice");
    }
    staged.manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The colours the figure's sprite shows, a frame at a time, while the
// command runs.
std::vector<std::string> Flash(ScreenHarness& harness, StageCmd* cmd, StageBattlefield* field, StageBattler* battler)
{
    std::vector<std::string> seen;
    auto sample = [&] {
        const LudraEngine::Color c = battler->get_Avatar()->render->get_color();
        char text[64];
        // Two significant digits turn each colour into a short text, "1 0 0" for red, which
        // compares without a tolerance. Alpha is left out.
        std::snprintf(text, sizeof text, "%.2g %.2g %.2g", c.r, c.g, c.b);
        seen.push_back(text);
    };
    const uint32_t fiber = Zuv::RunFiber(cmd->Execute(field));
    // Taken before any frame has run, so it shows what the command's first step left. The list is
    // therefore one longer than the number of frames.
    sample();
    while (Zuv::get_FiberManager()->IsFiberRunning(fiber) && seen.size() < 50)
    {
        harness.RunFrames(1);
        sample();
    }
    return seen;
}

int RunPresentation()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    AddCoinRow();
    Zuv::AudioManager = Kelto::New<HeardAudio>();
    Staged staged = Stage(harness, 1);
    StageBattlefield* field = staged.field.Get();
    using vask::zuv::battle::BattlerMark;
    using vask::zuv::battle::Camp;
    StageBattler* lord = field->get_SelfLord();
    BattlerList* defenders = field->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr);
    StageBattler* boss = defenders->get_Item(0);
    // The boss and the imp come from the same formation: the boss takes the flash and the anchors,
    // the imp the value changes, the run and the drops.
    StageBattler* imp = defenders->get_Item(1);
    BattleWidgetUIController* gauge = field->get_Root()->GetBattleWidgetUIController();

    // Bars move from the stage's own value; only the lord's changes reach
    // the energy gauge, an HP change too.
    imp->UpdateHP(100, 500);
    Measure(harness, AlterValueCmd::Create(0, 0, StageCmd::MarkOf(imp), 120, 480, 500, AlterValueType::HP_DOWN), field);
    harness.Check(imp->get_HP() == -20, "120 off 100 asks the bar for -20");
    // Not a value the energy can take, so any refresh of the gauge would show by overwriting it.
    gauge->gaugeMP = -1;
    Measure(harness, AlterValueCmd::Create(0, 0, StageCmd::MarkOf(imp), 10, 10, 100, AlterValueType::MP_UP), field);
    harness.Check(gauge->gaugeMP == -1, "an imp's energy leaves the gauge alone");
    // A health change on purpose: the gauge still holds -1 from before, and the lord's energy can
    // only get there through this command.
    Measure(harness, AlterValueCmd::Create(0, 0, StageCmd::MarkOf(lord), 5, 995, 1000, AlterValueType::HP_DOWN), field);
    harness.Check(gauge->gaugeMP == lord->get_MP() && gauge->gaugeMaxMP == lord->get_MaxMP(),
                  "the lord's health refreshes the gauge");

    // A flash of one frame each way: white, the colour; the colour, white.
    const std::vector<std::string> flashed =
        Flash(harness, AvatarColorCmd::Create(0, 0, StageCmd::MarkOf(boss), LudraEngine::Color(1, 0, 0, 1), 1), field, boss);
    // Five samples are the state before the first frame and the four frames after it.
    harness.Check(flashed == std::vector<std::string>{"1 1 1", "1 0 0", "1 0 0", "1 1 1", "1 1 1"},
                  "white, colour, colour, white, and the command's last frame");

    // A move of no time ends the next frame; a vanished battler runs
    // nowhere, not even through its delay, and makes no sound.
    harness.Check(Measure(harness, MoveAvatarCmd::Create(0, StageCmd::MarkOf(lord), LudraEngine::Vector2(0, 0), 0), field)
                          .frames == 1,
                  "a move of 0 s ends the next frame");
    HeardAudio::Heard().clear();
    // Executed by hand and not through Measure, since the missing coroutine itself is what is
    // checked: with null there is nothing to run, and the delay of 500 ms does not pass.
    Kelto::Handle<RunToStandingPointCmd> run(RunToStandingPointCmd::Create(500, StageCmd::MarkOf(imp), 1.5f));
    // Set on the field directly to do without the fade, and put back afterwards because the imp
    // drops the coins further down.
    imp->vanished = true;
    harness.Check(run->Execute(field) == nullptr && HeardAudio::Heard().empty(), "a vanished runner gives no run");
    imp->vanished = false;

    // Effect anchors: the first empty slot ends the list; the first target's
    // camp mirrors; the sounds go with their delays.
    using vask::zuv::skill::TargetPosType;
    vask::zuv::skill::ZuvEffectModel* blast = Row("fx_blast");
    auto anchor = [&](StageBattler* b) { return BattlerEffectTarget::Create(field, b, TargetPosType::TARGET); };
    // The boss sits in slot 2, behind the empty slot 1, so he is not reached. With the lord first
    // and alone the effect stays unmirrored, although a defender was named as well.
    Kelto::Handle<ShowBattlerEffectCmd> gapped(
        ShowBattlerEffectCmd::Create(0, 0, blast, anchor(lord), nullptr, anchor(boss), nullptr));
    EffectParam* param = nullptr;
    harness.Check(gapped->CreateEffectParam(param) && param->GetTarget(0) != nullptr && param->GetTarget(2) == nullptr &&
                      !param->get_Mirror(),
                  "slot 0 only, unmirrored from an attacker");
    // The same two battlers the other way round. The lord now stands second and does not change
    // the mirroring, which goes by the first.
    Kelto::Handle<ShowBattlerEffectCmd> fromBoss(
        ShowBattlerEffectCmd::Create(0, 0, blast, anchor(boss), anchor(lord), nullptr, nullptr));
    harness.Check(fromBoss->CreateEffectParam(param) && param->get_Mirror(), "mirrored from a defender");
    HeardAudio::Heard().clear();
    Measure(harness, fromBoss.Get(), field);
    harness.Check(HeardAudio::Heard() == std::vector<std::string>{"sfx_blast 0", "sfx_echo 300"}, "both sounds, 300 ms apart");

    // Coins are counted at once and throw out no boxes.
    {
        using vask::zuv::basal::domain::Award;
        auto* coins = Kelto::New<Award>(static_cast<int32_t>(vask::zuv::basal::domain::ResourcesType::COIN), 5);
        coins->set_ItemType(vask::zuv::basal::domain::ZuvItemType::RESOURCES);
        auto* awards = Kelto::New<vask::zuv::battle::DropAward::Awards>();
        awards->Add(coins);
        auto* drops = Kelto::New<DropAwardCmd::DropAwardList>();
        drops->Add(vask::zuv::battle::DropAward::Create(0, awards));
        // The five coins are checked on the field after a single frame, so the count does not wait
        // for anything to be seen falling.
        const Run dropped = Measure(harness, DropAwardCmd::Create(0, 0, StageCmd::MarkOf(imp), drops), field);
        harness.Check(dropped.frames == 1 && field->get_DropAwardCoinNum() == 5 && field->get_DropAwardGoodsNum() == 0,
                      "five coins, no boxes, the next frame");
    }

    // The cut-in holds half a second.
    const float frame = LudraEngine::Time::get_deltaTime();
    // Delay and time-out are both 0, so the half second comes from the command itself.
    const Run cutIn = Measure(harness, ShowUniqueSkillCmd::Create(0, 0, StageCmd::MarkOf(lord), stagetest::kBlast), field);
    harness.Check(cutIn.seconds >= 0.5f - 1e-4f && cutIn.seconds <= 0.5f + 2 * frame, "the cut-in holds 0.5 s");

    // The next tip shown ends at once and closes itself a second later.
    GameObject* nextTip = field->get_Root()->rootController->nextBattleTip;
    // The command has ended and been disposed within Measure while the tip is still up, so the
    // closing awaited below cannot depend on the command staying alive.
    harness.Check(Measure(harness, ShowBattleNextTipCmd::Create(true), field).frames == 0 && nextTip->get_activeSelf(),
                  "the next tip shows at once");
    harness.RunUntil([&] { return !nextTip->get_activeSelf(); }, "the next tip closes", 120);

    // Round and battle ends, the finish: the winner is stored before its
    // event.
    int roundEnds = 0, battleEnds = 0;
    // Starts as the camp that does not win, so an event that never came would fail the check.
    vask::zuv::battle::Camp winnerSeen = Camp::DEFEND;
    BattleStageEvents* events = BattleStageEvents::get_Instance();
    // The handlers refer to locals of this function and stay added to the shared events, so no
    // such event may be raised once it has returned.
    events->onRoundEnd->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [&](BattleStageEvents::FieldEvent::Info*) { ++roundEnds; }));
    events->onBattleEnd->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [&](BattleStageEvents::FieldEvent::Info*) { ++battleEnds; }));
    // Reads the winner inside the handler, at the moment of the event. Read after the command had
    // ended, it would be there whichever of the two came first.
    events->onBattleFinished->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [&](BattleStageEvents::FieldEvent::Info* info) { winnerSeen = info->Sender->get_Winner(); }));
    Measure(harness, EndRoundCmd::Create(false), field);
    harness.Check(roundEnds == 1 && battleEnds == 0, "a round's end alone");
    Measure(harness, FinishCmd::Create(Camp::ATTACK), field);
    harness.Check(winnerSeen == Camp::ATTACK, "the winner is stored before the finish is raised");

    // The first wave's formation ends with its figures while their skills'
    // effects still load; a later wave's waits for them.
    Kelto::Handle<StageBattlefield> waves(StageBattlefield::Create(stagetest::StandardField()));
    RunToEnd(harness, waves->LoadRoot(), "the root loads");
    // Moves the field to its first wave before any formation comes in, as the command treats the
    // first wave differently from later ones.
    waves->NextWave();
    Measure(harness, NextFormationCmd::Create(Camp::ATTACK), waves.Get());
    StageBattler* general = waves->GetCurrFormation(Camp::ATTACK)->GetBattlerList(nullptr)->get_Item(1);
    // Looked at directly after the command, with no frame in between, as the effects go on loading
    // from here. A list not made yet counts as empty.
    harness.Check(general->preloadedEffectList == nullptr || general->preloadedEffectList->get_Count() == 0,
                  "wave 1: the effects still load");
    Measure(harness, NextFormationCmd::Create(Camp::DEFEND), waves.Get());
    waves->NextWave();
    // The defenders come in once for each wave and the attackers only once. The same command now
    // has to last until the new figures' effects are there.
    Measure(harness, NextFormationCmd::Create(Camp::DEFEND), waves.Get());
    StageBattler* second = waves->GetCurrFormation(Camp::DEFEND)->GetBattlerList(nullptr)->get_Item(0);
    harness.Check(second->preloadedEffectList != nullptr && second->preloadedEffectList->get_Count() == 1,
                  "wave 2: its effects have loaded");
    staged.manager->Dispose();
    StageElementManager::SetCurrent(nullptr);
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The fixture's motions played at the speed: the stage's events, every
// command's start and end, the shakes and the sounds asked for, then the
// tweens, checked against the golden log of the speed.
constexpr int kChosenFrame = 90;

// Sets the player up itself, as RunEndToEnd does, since the number of job workers and the device
// go into the options. It installs no asset storage: the stage's assets come from the source set
// below.
int RunPlayback(float speed, int workers, ScreenGraphics graphics = ScreenGraphics::Recording)
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.jobWorkers = workers;
    options.graphics = graphics;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(Bundles().c_str());
    harness.Build((stagescene::Object(10, L::kStageUIContainerName, 0)).c_str());
    harness.Launch();
    Zuv::Init();
    auto* fibers = Kelto::New<GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(fibers->AddComponent<assettest::FiberRoot>());
    PlayingHarness() = &harness;
    // Bundle reads run on a loader thread in real time, which would let the speed of the disk
    // decide in which frame things appear. The log has to be the same on every run, so the assets
    // come from another source.
    StageAssets::source = &MadeAtOnce;
    StageElementManager::fullCollect = [] {};
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    AddCoinRow();
    Zuv::AudioManager = Kelto::New<HeardAudio>();
    // Puts the sounds into the log that is compared, beside the stage's events and commands.
    HeardAudio::logged = true;
    LudraEngine::Time::set_timeScale(speed);

    // The counts and the frame are noted before the battle is created, so that the lines logged
    // during set-up stay out and the log does not depend on how long that took.
    const int eventsFrom = Events().Count();
    const int tweensFrom = Tweens().Count();
    const int32_t start = harness.Frame();
    stagetest::StartPlaybackLog();
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    // Comes before the motions are read, because they are read against the battlefield that this
    // creates.
    stage->CreateBattle(ThreeWaves());
    Kelto::Handle<stagetest::MotionObjects> motions(Kelto::New<stagetest::MotionObjects>());
    std::string error;
    const std::string text =
        vask::zuv::testing::ReadFixture(std::string(LUDRA_TEST_FIXTURES) + "/battle/motions/three-waves.txt");
    harness.Check(stagetest::ReadMotions(text, stage->get_Battlefield(), motions.Get(), error), error.c_str());
    // All motions are handed over before a frame runs; the stage then works through them on its
    // own, and the wait below watches for the end of that.
    for (int32_t i = 0; i < motions->get_Count(); ++i)
        stage->ProcessMotion(dynamic_cast<vask::zuv::battle::BattleMotion*>(motions->get_Item(i)));
    // The chosen frame: the first round's first blows, the general's blast
    // on its way, the lord's strike landed.
    if (graphics != ScreenGraphics::Recording)
    {
        // These frames are part of the playback, so the wait below simply goes on from here and
        // the log is still compared as a whole.
        harness.RunFrames(kChosenFrame);
        harness.MatchesGolden("stage-playback");
    }
    harness.RunUntil(
        [&] {
            // The end shows as no current passage and one left in the queue that is not ready.
            // Waiting for an empty queue would not end.
            return stage->get_CurrPassage() == nullptr && stage->get_PassageQueue()->get_Count() == 1 &&
                   !stage->get_PassageQueue()->get_Item(0)->get_Ready();
        },
        "every passage plays", 20000);
    // Lets whatever outlasts the last passage, such as a running tween, reach the log. The battle
    // is then closed, with one frame more before logging stops, so the closing is on record too.
    harness.RunFrames(90);
    stage->CloseBattle();
    harness.RunFrames(1);
    stagetest::StopPlaybackLog();

    std::string log = "# events\n";
    stagetest::AddLines(log, Events(), eventsFrom, start);
    log += "# tweens\n";
    stagetest::AddLines(log, Tweens(), tweensFrom, start);
    // The name depends on the speed alone, so runs with 0 and 4 workers and on either device are
    // held to the same log.
    const std::string golden = std::string(LUDRA_TEST_FIXTURES) + "/../golden/stage/playback-" + (speed > 1 ? "2x" : "1x") + ".log";
    // Whatever its value, the variable being set means that the golden is overwritten and nothing
    // is compared. Runs that share a golden then write it in turn, and the last one stays.
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream(golden, std::ios::binary) << log;
        std::fprintf(stderr, "wrote %s\n", golden.c_str());
    }
    else
    {
        const std::string expected = vask::zuv::testing::ReadFixture(golden);
        if (log != expected)
        {
            // Written before the check, so the differing log is on disk when the failure is
            // reported. Binary mode keeps the line ends as they are, which a comparison byte for
            // byte needs.
            std::ofstream(ScreenHarness::FailureFolder() + "/playback.log", std::ios::binary) << log;
            std::fprintf(stderr, "the playback log differs from %s; it was written to %s/playback.log\n", golden.c_str(),
                         ScreenHarness::FailureFolder().c_str());
        }
        harness.Check(log == expected, "the playback log equals its golden");
    }
    StageAssets::source = nullptr;
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(StageScene, TheRootLoadsItsScreensAndABackdropFadesToClearBlack)
{
    // This style starts the test program afresh for the child instead of only forking it. A plain
    // fork carries over just the calling thread, and the player works with more than one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario's own checks are made in the child, so what reaches this process is the exit
    // code: 0 passes, and anything else fails the test.
    EXPECT_EXIT(std::exit(RunRootAndBackdrops()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, EffectsStepNearerOnALayerAndFaceTheWayTheirPlayAsks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunEffects()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, FiguresStandAtTheirPlacesMoveScaleAndVanish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFigures()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, ABattlersEffectsAreSharedByIdDelayedRestartedAndPreloadedOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBattlerEffects()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, BuffsShowTheirRowsEffectsSharedByIdUntilTheLastIsRemoved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunBuffs()), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, ABattlefieldFromItsDescriptionDrawsItsGroundAndSixFiguresBackToFront)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The recording device keeps a log of its draw calls, so this run checks the order of drawing,
    // which a finished picture cannot fully show.
    EXPECT_EXIT(std::exit(RunEndToEnd(ScreenGraphics::Recording)), ::testing::ExitedWithCode(0), "");
}

// The same battlefield drawn on Mesa matches its golden frame.
TEST(StageScene, ABattlefieldsFrameOnMesaMatchesItsGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here the scenario skips the draw order and compares the picture instead; the loads, buffs
    // and sprite counts are checked as in the recorded run.
    EXPECT_EXIT(std::exit(RunEndToEnd(ScreenGraphics::Gles3)), ::testing::ExitedWithCode(0), "");
}

TEST(StageScene, TimedCommandsHoldTheirDelayAndTimeOutAndTheSkillChoiceWaitCountsRealSeconds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCommands()), ::testing::ExitedWithCode(0), "");
}
TEST(StageScene, PresentationCommandsMoveBarsFlashAnchorEffectsCountDropsAndShowTips)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPresentation()), ::testing::ExitedWithCode(0), "");
}

// The fixture battle's playback log, the same at 1x and 2x with no job
// workers and with four.
TEST(StageScene, AThreeWaveBattlesPlaybackLogEqualsItsGoldenAtEitherSpeed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Four combinations, each in a process of its own, so the time scale, the logs and the statics
    // start anew. The streamed text names the combination that failed, as all four share one line.
    for (float speed : {1.0f, 2.0f})
        for (int workers : {0, 4})
            EXPECT_EXIT(std::exit(RunPlayback(speed, workers)), ::testing::ExitedWithCode(0), "")
                << "speed " << speed << ", " << workers << " workers";
}

// Played on Mesa, the log is the same, and the chosen frame matches its
// golden.
TEST(StageScene, ThePlaybacksChosenFrameOnMesaMatchesItsGolden)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs at normal speed without job workers, so its log is held to the 1x golden that the
    // recorded runs share.
    EXPECT_EXIT(std::exit(RunPlayback(1.0f, 0, ScreenGraphics::Gles3)), ::testing::ExitedWithCode(0), "");
}
}  // namespace scenetest
