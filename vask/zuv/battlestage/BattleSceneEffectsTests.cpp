// The cut-in and the drop boxes in the screen harness, reached through the
// scene root's controller: the portrait slides in from the left for the
// attacking side and mirrored from the right for the other, a cut-in shows
// once until it is hidden and hides once, one without a portrait succeeds at
// once; dropped goods make one box a unit, one a frame, the result after the
// last, and each landing box counts one goods drop on the battlefield, while
// coins are counted at once and a container given coins skips them; the
// camera follows the point area once the wave is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleSceneEffects.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace sceneeffectstest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// Carries the test bundle's sprites into the test: the loaded prefab has this component, and its
// fields are filled from the content. The field names must match the "field" lines in Content().
class CutInSprites : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Sprite*, backdrop);
    KELTO_MEMBER(LudraEngine::Sprite*, portrait);
    KELTO_MEMBER(LudraEngine::Sprite*, skillName);
};
}  // namespace sceneeffectstest
// The names given here are the ones Content() uses for the behaviour, "Tests CutInSprites"; the
// two must change together.
KELTO_DEFINE_NAMED(sceneeffectstest::CutInSprites, "Tests", "CutInSprites")

namespace sceneeffectstest
{
// Serves both as the skill asked for and, written out, as the last part of its name picture's
// name, which is how Show finds the picture.
constexpr int64_t kSkill = 7001;

// Describes a sprite of 4 by 4 pixels at 4 pixels a unit, hence the one-unit square from -0.5 to
// 0.5. RunCutIn reckons with the width of 4, and the texture it refers to, object 9, has to be
// defined by the content.
std::string SpriteObject(int id, const std::string& name)
{
    return "object " + std::to_string(id) + " Sprite\nset name " + name +
           "\nset rect 0 0 4 4\nset textureRect 0 0 4 4\nset pixelsToUnits 4\n"
           "set vertices -0.5 -0.5 0 0.5 -0.5 0 -0.5 0.5 0 0.5 0.5 0\nset indices 0 1 2 2 1 3\nref texture 9\n";
}

// A bundle with one prefab, the object 2, whose behaviour refers to the sprites 5, 6 and 7. The
// portrait and the skill's name have a folder in their names, so finding them as "hero_a" and
// "7001" also proves that the controller cuts the name after the slash.
std::string Content()
{
    return "bundle cutintest\nobject 2 GameObject\nset name Sprites\nset active 1\nref component 3\nref component 4\n"
           "object 3 Transform\nbehaviour 4 Vask.dll Tests CutInSprites\nfield backdrop ref 5 Sprite\n"
           "field portrait ref 6 Sprite\nfield skillName ref 7 Sprite\n" +
           SpriteObject(5, "backdrop") + SpriteObject(6, "figures/hero_a") +
           SpriteObject(7, "names/" + std::to_string(kSkill)) +
           "object 9 Texture2D\nset solid 4 4 255 255 255 255\nasset Assets/CutIn.prefab 2\n";
}

// Brings up the harness for the runs that need no built bundles. The order matters: the options
// are complete before Prepare, the content is built before Launch, and the game's context starts
// once the harness is launched.
ScreenHarness& Launch(bool withContent)
{
    ScreenHarnessOptions options;
    // The script classes these runs use, CutInSprites among them because the content refers to it
    // by name. A test that adds another script class to its scene should list it here too.
    options.classes = [] {
        Kelto::ClassOf<assettest::FiberRoot>();
        Kelto::ClassOf<CutInSprites>();
        Kelto::ClassOf<BattleFieldRootController>();
        Kelto::ClassOf<UniqueSkillController>();
        Kelto::ClassOf<DropAwardBoxContainerController>();
        Kelto::ClassOf<DropAwardBoxController>();
    };
    options.content = nullptr;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (withContent)
        harness.Build(Content().c_str());
    harness.Launch();
    stagescreen::StartContext();
    return harness;
}

// Equal to within a thousandth of a unit, enough to absorb float rounding in positions such as
// 6.38 while still telling apart the one-unit offset the portrait starts with.
bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

// Plays the cut-in through the root controller, once for each side and once without pictures. The
// return value becomes the process's exit code. Where a missing object would be dereferenced next,
// the run ends early through Finish.
int RunCutIn()
{
    ScreenHarness& harness = Launch(true);
    GameObject* loaded = harness.Instantiate("cutintest", "Assets/CutIn.prefab");
    if (loaded == nullptr)
        return harness.Finish();
    auto* sprites = loaded->GetComponent<CutInSprites>();
    auto* scene = Kelto::New<GameObject>(Kelto::Str("Scene"));
    auto* root = scene->AddComponent<BattleFieldRootController>();
    auto* host = Kelto::New<GameObject>(Kelto::Str("CutIn"));
    host->get_transform()->set_parent(scene->get_transform());
    auto* cutIn = host->AddComponent<UniqueSkillController>();
    cutIn->Bg = sprites->backdrop;
    // The backdrop picture also serves as the name's backing, as nothing here looks at which of
    // the two is drawn.
    cutIn->NameBg = sprites->backdrop;
    cutIn->AvatarIconList = Kelto::New<UniqueSkillController::SpriteList>();
    cutIn->AvatarIconList->Add(sprites->portrait);
    cutIn->SkillNameList = Kelto::New<UniqueSkillController::SpriteList>();
    cutIn->SkillNameList->Add(sprites->skillName);
    root->uniqueSkillController = cutIn;
    // A frame passes so that the new components have started before the first cut-in is asked for.
    harness.RunFrames(1);

    // The portrait's resting x on either side: half the screen's width less
    // its own, in units.
    const float side = (1280.0f - 4.0f) / 100.0f * 0.5f;
    // What a side should lead to: where the portrait rests and whether it is mirrored. The sign of
    // scaleX also tells the side it starts from, since the attacker's is the unmirrored one.
    struct Case
    {
        battle::Camp camp;
        float restX;
        float scaleX;
    };
    // Both sides run on the same controller, so the second pass also proves that hiding the first
    // left nothing that keeps a new cut-in from showing.
    for (const Case& c : {Case{battle::Camp::ATTACK, -side, 1}, Case{battle::Camp::DEFEND, side, -1}})
    {
        const std::string camp = c.camp == battle::Camp::ATTACK ? "attacking" : "defending";
        // The handle keeps the result while frames run; the tween completes it some frames after
        // the call.
        Kelto::Handle<basal::SimpleCResult> shown(root->ShowUniqueSkill(Kelto::Str("hero_a"), kSkill, c.camp));
        harness.Check(shown.Get() != nullptr && !shown->get_IsSucceed() && root->get_UniqueSkillShowing(),
                      ("a " + camp + " cut-in is coming in").c_str());
        GameObject* portrait = cutIn->avatarIconObj;
        harness.Check(portrait != nullptr && cutIn->nameObj != nullptr && cutIn->bgObj != nullptr,
                      "portrait, name and backdrop are laid out");
        if (portrait == nullptr)
            return harness.Finish();
        // Read before any frame has run since Show, while the portrait is still one unit outside
        // its resting place: -7.38 for the attacker, 7.38 for the defender.
        const float startX = portrait->get_transform()->get_localPosition().x;
        harness.Check(Near(startX, c.restX + (c.scaleX > 0 ? -1.0f : 1.0f)),
                      ("the " + camp + " portrait starts off its side").c_str());
        // The refusal is tested during the slide, and the checks that follow show that the refused
        // call didn't disturb the cut-in under way.
        harness.Check(root->ShowUniqueSkill(Kelto::Str("hero_a"), kSkill, c.camp) == nullptr,
                      "no second cut-in while one shows");
        harness.RunUntil([&] { return shown->get_IsSucceed(); }, "the portrait slid in", 120);
        const Vector3 rest = portrait->get_transform()->get_localPosition();
        harness.Check(Near(rest.x, c.restX) && Near(portrait->get_transform()->get_localScale().x, c.scaleX),
                      ("the " + camp + " portrait rests on its side, facing in").c_str());
        // Hiding is complete when the call returns, so its result and the emptied fields are
        // checked without running a frame.
        Kelto::Handle<basal::SimpleCResult> hidden(root->HideUniqueSkill());
        harness.Check(hidden.Get() != nullptr && hidden->get_IsSucceed() && !root->get_UniqueSkillShowing() &&
                          cutIn->avatarIconObj == nullptr,
                      "hiding takes the parts away at once");
        // A second hide returns null and not another succeeded result, so a caller can tell that
        // there was nothing to hide.
        harness.Check(root->HideUniqueSkill() == nullptr, "a hidden cut-in hides no more");
    }

    // No portrait for the figure and no picture for the skill's name.
    Kelto::Handle<basal::SimpleCResult> plain(root->ShowUniqueSkill(Kelto::Str("nobody"), 1, battle::Camp::ATTACK));
    // Neither "nobody" nor skill 1 is in the maps, so only the parts that need no lookup are made.
    // The null portrait field also shows that the destroyed one of the last pass was forgotten.
    harness.Check(plain.Get() != nullptr && plain->get_IsSucceed() && cutIn->avatarIconObj == nullptr &&
                      cutIn->nameObj == nullptr && cutIn->bgObj != nullptr,
                  "without a portrait the cut-in succeeds at once");
    // Hidden again so that the run doesn't finish with a cut-in still showing.
    root->HideUniqueSkill();
    return harness.Finish();
}

// An award with just the three values that matter here: the type decides between a box and a plain
// count, and the number is how many boxes or coins it stands for.
basal::domain::Award* NewAward(basal::domain::ZuvItemType type, int32_t id, int32_t num)
{
    auto* award = Kelto::New<basal::domain::Award>();
    award->set_ItemID(id);
    award->set_ItemType(type);
    award->set_Num(num);
    return award;
}

// Counts the boxes on their way. Only active children with a box controller count, so an inactive
// prototype kept under the container, or a child of another kind, doesn't.
int BoxesUnder(GameObject* container)
{
    int boxes = 0;
    LudraEngine::Transform* t = container->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        GameObject* child = t->GetChild(i)->get_gameObject();
        boxes += child->get_activeSelf() && child->GetComponent<DropAwardBoxController>() != nullptr ? 1 : 0;
    }
    return boxes;
}

// Follows a drop from the call to the counter: the boxes appear one a frame, each landing adds one
// to the battlefield's goods, then coins and an oversized heap go straight to the container.
int RunDropBoxes()
{
    ScreenHarness& harness = Launch(false);
    vask::zuv::testing::DomainTestHost domain;
    // The configuration is loaded before the stage creates its battle, and unloaded only after
    // that battle has been closed.
    stagetest::LoadStageConfig(domain);
    using namespace stagetest;
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    stage->CreateBattle(Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000)})}),
                                  Team(0, {Formation({Battler(kBoss, 4, 0, 3000)})})}));
    // Landing boxes add to the battlefield of the current stage, so this stage has to be the
    // current one before the first box lands.
    Zuv::set_CurrBattleStage(stage.Get());
    StageBattlefield* field = stage->get_Battlefield();

    auto* scene = Kelto::New<GameObject>(Kelto::Str("Scene"));
    auto* root = scene->AddComponent<BattleFieldRootController>();
    auto* container = Kelto::New<GameObject>(Kelto::Str("Boxes"));
    auto* boxes = container->AddComponent<DropAwardBoxContainerController>();
    auto* counter = Kelto::New<GameObject>(Kelto::Str("Counter"));
    // The counter stands at x 5 and the boxes start between 9 and 12, so each has a real way to
    // fly.
    counter->get_transform()->set_position(Vector3(5, 3, 0));
    GameObject* prototype = Kelto::New<GameObject>(Kelto::Str("Box"));
    // The prototype is made inactive before it gets its controller; otherwise it would wobble, fly
    // and destroy itself like any box. The container activates the clones. It has no animator, so
    // each clone moves its own object.
    prototype->SetActive(false);
    prototype->AddComponent<DropAwardBoxController>()->moveDest = counter;
    boxes->dropAwardBoxPrototype = prototype;
    root->dropAwardBoxContainerController = boxes;
    harness.RunFrames(1);

    // Three goods and fifty coins drop at x 10.
    auto* awards = Kelto::New<BattleFieldRootController::AwardList>();
    awards->Add(NewAward(basal::domain::ZuvItemType::GOODS, 1037000103, 3));
    // For a resource the item ID is the kind of resource, here coins, and the number is the
    // amount.
    awards->Add(NewAward(basal::domain::ZuvItemType::RESOURCES, static_cast<int32_t>(basal::domain::ResourcesType::COIN), 50));
    stagescene::AddCoinRow();
    const Vector3 origin(10, 0, 0);
    // The call goes through the root, which counts the coins itself and leaves the goods to the
    // boxes.
    Kelto::Handle<basal::SimpleCResult> thrown(root->GenerateDropAwardBoxes(field, origin, awards));
    // No frame has run yet, so the coins must have been counted within the call, while the goods
    // still read zero.
    harness.Check(field->get_DropAwardCoinNum() == 50 && field->get_DropAwardGoodsNum() == 0,
                  "coins are counted at once, goods when they land");
    // The first box comes with the call, the result the frame after the last.
    std::string made = " " + std::to_string(BoxesUnder(container));
    // Expected trace: one box from the call itself, 2 and 3 after the next two frames, then 3
    // again in the frame that brings the result. The limit of four frames ends the loop if the
    // result never comes.
    for (int frame = 0; frame < 4 && !thrown->get_IsSucceed(); ++frame)
    {
        harness.RunFrames(1);
        made += " " + std::to_string(BoxesUnder(container));
    }
    harness.Check(made == " 1 2 3 3" && thrown->get_IsSucceed(), ("one box a frame, done after the last:" + made).c_str());
    LudraEngine::Transform* t = container->get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        const float x = t->GetChild(i)->get_position().x;
        // Only a few frames have passed and the boxes wobble for 1.5 seconds, so their positions
        // are still the ones they were thrown to.
        harness.Check(x >= origin.x - 1 && x <= origin.x + 2, "a box bursts out from 1 left to 2 right of the drop");
    }
    bool byOne = true;
    harness.RunUntil(
        [&] {
            const int now = field->get_DropAwardGoodsNum();
            // Landed and remaining boxes must add up to 3 after every frame. A box counted but
            // still there would make the sum 4, one gone without being counted would make it 2.
            // This holds even if two land in the same frame.
            byOne = byOne && now + BoxesUnder(container) == 3;
            return now == 3;
        },
        "every box lands", 600);
    harness.Check(byOne && BoxesUnder(container) == 0 && field->get_DropAwardCoinNum() == 50,
                  "each landing box counts one goods drop and goes");

    // Coins handed to the container itself make no box and count nothing.
    auto* coins = Kelto::New<BattleFieldRootController::AwardList>();
    coins->Add(NewAward(basal::domain::ZuvItemType::RESOURCES, static_cast<int32_t>(basal::domain::ResourcesType::COIN), 5));
    // Called on the container directly, since the root would have counted these coins before they
    // got here. The skipped award makes no box and the count of coins stays at 50.
    Kelto::Handle<basal::SimpleCResult> skipped(boxes->GenerateBoxes(origin, coins));
    harness.RunFrames(2);
    harness.Check(skipped->get_IsSucceed() && BoxesUnder(container) == 0 && field->get_DropAwardCoinNum() == 50,
                  "coins given to the boxes are skipped");

    // A drop of more goods than boxes can show throws the most there are,
    // each counting one as it lands.
    auto* heap = Kelto::New<BattleFieldRootController::AwardList>();
    // 150 lies above the limit of 99 for one award, so 51 of them get no box and are not counted
    // either.
    heap->Add(NewAward(basal::domain::ZuvItemType::GOODS, 1037000103, 150));
    Kelto::Handle<basal::SimpleCResult> clamped(boxes->GenerateBoxes(origin, heap));
    // Both conditions are needed: the result tells only that the last box was thrown, the empty
    // container that it has landed. The limit is higher than before because throwing alone takes
    // 99 frames.
    harness.RunUntil([&] { return clamped->get_IsSucceed() && BoxesUnder(container) == 0; }, "the heap's boxes land",
                     2000);
    // The goods counted so far are the 3 of the first drop, so the total must be 3 + 99 = 102.
    harness.Check(field->get_DropAwardGoodsNum() == 3 + DropAwardBoxContainerController::kMaxBoxes,
                  ("a heap of 150 throws 99 boxes: " + std::to_string(field->get_DropAwardGoodsNum() - 3)).c_str());

    // The stage stops being the current one before its battle closes, and the configuration that
    // battle was built from goes last.
    Zuv::set_CurrBattleStage(nullptr);
    stage->CloseBattle();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The camera over the point area's centre; a glide only once the wave is
// ready, 1.4 s long, and a move during a glide after it.
int RunCamera()
{
    ScreenHarness& harness = Launch(false);
    vask::zuv::testing::DomainTestHost domain;
    stagetest::LoadStageConfig(domain);
    using namespace stagetest;
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    stage->CreateBattle(Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000)})}),
                                  Team(0, {Formation({Battler(kBoss, 4, 0, 3000)})})}));
    Zuv::set_CurrBattleStage(stage.Get());
    StageBattlefield* field = stage->get_Battlefield();
    StagePointArea* area = field->get_PointArea();
    // The centre is asked for anew on each call, as the area moves during the run. Only its x is
    // returned, since the camera should keep its height.
    auto centre = [area] {
        float x = 0, y = 0;
        area->GetCenter(x, y);
        return x;
    };

    auto* scene = Kelto::New<GameObject>(Kelto::Str("Scene"));
    // The scene stays inactive until the root has its camera, so the controller doesn't start
    // without one.
    scene->SetActive(false);
    auto* root = scene->AddComponent<BattleFieldRootController>();
    root->battleCamera = Kelto::New<GameObject>(Kelto::Str("Camera"));
    LudraEngine::Transform* camera = root->battleCamera->get_transform();
    // Starts far from the area at x 100, so the first check can pass only if the controller moved
    // the camera; 5 and -10 are values it has to leave alone.
    camera->set_localPosition(Vector3(100, 5, -10));
    scene->SetActive(true);
    harness.RunFrames(1);
    harness.Check(Near(camera->get_localPosition().x, centre()) && Near(camera->get_localPosition().y, 5) &&
                      Near(camera->get_localPosition().z, -10),
                  "the camera starts over the area's centre, its height and depth kept");

    // Remembered before the area moves, because centre() gives the new place from then on.
    const float start = centre();
    area->TX(4);
    // Thirty frames give a glide that starts too early ample time to show in the camera's position
    // or in the moving flag.
    harness.RunFrames(30);
    harness.Check(!field->get_WaveReady() && Near(camera->get_localPosition().x, start) && !root->moving,
                  "no glide before the wave is ready");

    field->SetWaveReady();
    harness.RunFrames(1);
    // Taken after the frame in which the glide began, so the measured time can be off by about a
    // frame; the bounds of 1.3 and 1.5 seconds allow for it.
    const float glideStart = LudraEngine::Time::get_time();
    // Where the first glide leads, kept before the area moves again, so that the end of this glide
    // can be told from that of the next.
    const float first = centre();
    harness.Check(root->moving && first != start, "a ready wave's moved area starts a glide");
    // The area moves again while the camera is under way. The running glide must still end over
    // the first place and not turn aside.
    area->TX(9);
    // The glide's end starts the next one in the same frame.
    harness.RunUntil([&] { return Near(camera->get_localPosition().x, first); }, "the glide ends", 600);
    const float took = LudraEngine::Time::get_time() - glideStart;
    harness.Check(took > 1.3f && took < 1.5f && Near(camera->get_localPosition().x, first),
                  ("the glide takes 1.4 s and ends over the first move: " + std::to_string(took)).c_str());
    // The end needs both conditions: the camera passes through other places while moving, and a
    // stopped camera could still be over the first one.
    harness.RunUntil([&] { return !root->moving && Near(camera->get_localPosition().x, centre()); },
                     "the move during the glide follows it", 600);
    harness.Check(Near(camera->get_localPosition().y, 5), "the camera keeps its height");

    Zuv::set_CurrBattleStage(nullptr);
    // The scene is switched off before the battle closes, so that the root no longer updates
    // against a battlefield that is going away.
    scene->SetActive(false);
    stage->CloseBattle();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The root prefab the game loads (tools/assetwriter/battle-bundles.txt):
// its controller has the cut-in and the drop boxes; the lord's cut-in for
// the content's unique skill shows its portrait and the skill's name, every
// part inside the battle camera's depth range and the name in front of
// every figure; a dropped goods award throws a box that flies to the
// target the camera carries where the box counter shows, and counts there.
int RunShippedRoot()
{
    // The content is built from the same description as the game's own bundle, so a change to the
    // root prefab there is tested here.
    const std::string content = vask::zuv::testing::ContentBuilderBundle(
        "battle-bundles.txt", LudraLiterals::kBattleStageBundleNames[0]);
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<assettest::FiberRoot>();
        Kelto::ClassOf<BattleFieldRootController>();
        Kelto::ClassOf<UniqueSkillController>();
        Kelto::ClassOf<DropAwardBoxContainerController>();
        Kelto::ClassOf<DropAwardBoxController>();
    };
    options.content = nullptr;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the stage's basic bundle");
    harness.Build(content.c_str());
    // Without a launched harness nothing below can run, so the run ends here.
    if (!harness.Launch())
        return harness.Finish();
    stagescreen::StartContext();
    vask::zuv::testing::DomainTestHost domain;
    stagetest::LoadStageConfig(domain);
    using namespace stagetest;
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    stage->CreateBattle(Field(1, {Team(1, {Formation({Battler(kLord, 1, 0, 1000)})}),
                                  Team(0, {Formation({Battler(kBoss, 4, 0, 3000)})})}));
    Zuv::set_CurrBattleStage(stage.Get());
    StageBattlefield* field = stage->get_Battlefield();

    GameObject* loaded = harness.Instantiate(LudraLiterals::kBattleStageBundleNames[0], LudraLiterals::kStageRootName);
    auto* root = loaded != nullptr ? loaded->GetComponent<BattleFieldRootController>() : nullptr;
    // Each step allows for the one before having failed, so a missing prefab or component reaches
    // the check below as null.
    UniqueSkillController* cutIn = root != nullptr ? root->uniqueSkillController.Get() : nullptr;
    DropAwardBoxContainerController* boxes = root != nullptr ? root->dropAwardBoxContainerController.Get() : nullptr;
    harness.Check(cutIn != nullptr && boxes != nullptr && boxes->dropAwardBoxPrototype != nullptr,
                  "the root prefab carries its cut-in and its drop boxes");
    // The check only records a failure, so the run has to end here before the null pointers are
    // used.
    if (cutIn == nullptr || boxes == nullptr || boxes->dropAwardBoxPrototype == nullptr)
        return harness.Finish();
    harness.RunFrames(1);
    auto* camera = root->battleCamera->GetComponent<LudraEngine::Camera>();
    const float eye = root->battleCamera->get_transform()->get_position().z;
    // Tells whether a part's depth lies between the camera's near and far planes; whether it is
    // also within the picture's sides is not looked at. With the eye at z -10 and planes at 1 and
    // 100, a part must lie between -9 and 90.
    auto seen = [&](GameObject* part) {
        const float z = part->get_transform()->get_position().z;
        return z > eye + camera->get_nearClipPlane() && z < eye + camera->get_farClipPlane();
    };

    // The content's only unique skill, the lord's slash.
    constexpr int64_t kSlash = 1015000001;
    // Both lookups go by picture name: the portrait must be called "avatar_lord" and the name
    // picture "1015000001", each after its last slash, or the matching part isn't made.
    Kelto::Handle<basal::SimpleCResult> shown(root->ShowUniqueSkill(Kelto::Str("avatar_lord"), kSlash, battle::Camp::ATTACK));
    harness.Check(cutIn->avatarIconObj != nullptr && cutIn->nameObj != nullptr, "the lord's portrait and the skill's name");
    if (cutIn->avatarIconObj == nullptr || cutIn->nameObj == nullptr)
        return harness.Finish();
    const float front = StageLayers::GetZ(StageLayer::IN_FRONT_OF_ALL_AVATAR);
    // The slide changes only x, so the depths can be checked before it has ended.
    harness.Check(seen(cutIn->bgObj) && seen(cutIn->avatarIconObj) && seen(cutIn->nameBgObj) && seen(cutIn->nameObj),
                  "every part of the cut-in lies inside the camera's depth range");
    // World positions are compared, so the depth of the cut-in and its parents counts as well as
    // the offsets Show gives the two parts. Smaller z is nearer the camera.
    harness.Check(cutIn->nameObj->get_transform()->get_position().z < front &&
                      cutIn->nameBgObj->get_transform()->get_position().z < front,
                  "the skill's name stands in front of every figure");
    harness.RunUntil([&] { return shown->get_IsSucceed(); }, "the portrait slides in", 120);
    Kelto::Handle<basal::SimpleCResult> hidden(root->HideUniqueSkill());
    harness.Check(hidden.Get() != nullptr && !root->get_UniqueSkillShowing(), "and the cut-in hides");

    // One pill drops by the boss: its box flies to the counter's target.
    DropAwardBoxController* box = boxes->dropAwardBoxPrototype->GetComponent<DropAwardBoxController>();
    // The prototype's destination stands for that of the boxes, as they are cloned from it.
    GameObject* target = box != nullptr ? box->moveDest.Get() : nullptr;
    // As a child of the camera the target keeps its place on the screen when the camera glides,
    // and the box follows because it reads the target's position on each step of its flight.
    harness.Check(target != nullptr && target->get_transform()->get_parent() == root->battleCamera->get_transform(),
                  "the box flies to a target the camera carries");
    if (target == nullptr)
        return harness.Finish();
    // Viewport coordinates run from 0 to 1 with y pointing up, so the top left corner means a
    // small x and a large y.
    const Vector3 there = camera->WorldToViewportPoint(target->get_transform()->get_position());
    harness.Check(seen(target) && there.x > 0 && there.x < 0.2f && there.y > 0.8f && there.y < 1,
                  "the target shows at the screen's top left, where the box counter is");
    auto* awards = Kelto::New<BattleFieldRootController::AwardList>();
    awards->Add(NewAward(basal::domain::ZuvItemType::GOODS, 1037000001, 1));
    Vector3 origin(0, 0, StageLayers::GetZ(StageLayer::IN_FRONT_OF_ALL_AVATAR));
    // The origin is taken by reference and receives the place of the defending side's figure at
    // position 0, 0, which is where the drop bursts out.
    field->get_PointArea()->GetAvatarPoint(battle::Camp::DEFEND, basal::Position::Get(0, 0), origin);
    Kelto::Handle<basal::SimpleCResult> thrown(root->GenerateDropAwardBoxes(field, origin, awards));
    GameObject* container = boxes->get_gameObject();
    harness.Check(BoxesUnder(container) == 1, "one box for the pill");
    // While it rests the box's animator rocks its picture either way.
    DropAwardBoxController* thrownBox = nullptr;
    // The clone is found by its being active, as an inactive prototype may lie under the same
    // container. Just one box was thrown, so there is at most one to find.
    for (int32_t i = 0; i < container->get_transform()->get_childCount(); ++i)
        if (GameObject* child = container->get_transform()->GetChild(i)->get_gameObject(); child->get_activeSelf())
            thrownBox = child->GetComponent<DropAwardBoxController>();
    LudraEngine::Animator* wobble = thrownBox != nullptr ? thrownBox->animator.Get() : nullptr;
    // The animator rocks the first child of its object, not that object itself, which is the one
    // the flight moves.
    LudraEngine::Transform* picture =
        wobble != nullptr && wobble->get_transform()->get_childCount() > 0 ? wobble->get_transform()->GetChild(0) : nullptr;
    harness.Check(picture != nullptr, "the box has its animator and its picture");
    if (picture == nullptr)
        return harness.Finish();
    // Both start from 0, so a picture that leans only one way leaves one of them there and fails
    // the check.
    float least = 0, most = 0;
    bool enabled = true;
    for (int frame = 0; frame < 40; ++frame)
    {
        harness.RunFrames(1);
        // The 40 frames must fit into the 1.5 seconds of wobble: the box switches its animator off
        // afterwards, and then this turns false.
        enabled = enabled && wobble->get_enabled();
        least = std::min(least, picture->get_localRotation().z);
        most = std::max(most, picture->get_localRotation().z);
    }
    // The z of a rotation quaternion is the sine of half the angle, so 0.03 stands for a lean of
    // about 3.4 degrees to either side.
    harness.Check(enabled && least < -0.03f && most > 0.03f,
                  ("the picture rocks while the box rests: " + std::to_string(least) + " to " + std::to_string(most))
                      .c_str());
    harness.RunUntil([&] { return field->get_DropAwardGoodsNum() == 1; }, "the box lands", 600);
    // Counting and destroying happen together in OnMoveComplete, so no box may be left once the
    // count reads 1.
    harness.Check(BoxesUnder(container) == 0, "the landed box goes");

    Zuv::set_CurrBattleStage(nullptr);
    stage->CloseBattle();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// Each scenario runs in a process of its own and passes if that process exits with 0, the value
// Finish has to return. The engine's global state therefore never reaches the next test.
TEST(SceneEffects, TheCameraGlidesOverTheAreaOnceTheWaveIsReadyAndAMoveWaitsForTheGlide)
{
    // In this style the child process starts the test program anew and doesn't continue from a
    // fork, so it doesn't inherit threads or engine state from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCamera()), ::testing::ExitedWithCode(0), "");
}

TEST(SceneEffects, CutInSlidesInFromItsSideShowsOnceAndHidesOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCutIn()), ::testing::ExitedWithCode(0), "");
}

TEST(SceneEffects, DropBoxesOneAFrameEachCountedWhenItLands)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDropBoxes()), ::testing::ExitedWithCode(0), "");
}

// The only one of the four that depends on the content builder's description, so an edit to that
// description alone can make it fail.
TEST(SceneEffects, TheShippedRootShowsItsCutInBeforeTheCameraAndThrowsBoxesToTheCounter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunShippedRoot()), ::testing::ExitedWithCode(0), "");
}
}  // namespace sceneeffectstest
