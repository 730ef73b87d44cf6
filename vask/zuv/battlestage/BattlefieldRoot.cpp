/*
 * Loads, shows and gives back the battle scene's prefabs in coroutines that yield a PrefabLoad and
 * then take the loaded object. BattlefieldRoot goes from NOT_LOADED through LOADING to LOADED. Its
 * root prefab supplies the controller that tips, cut-in and drop boxes are forwarded to, and the
 * battle screen supplies the one for waiting time and award counts, so those calls need a finished
 * Load. Result screens are loaded later by fibers of their own, which leave that state alone.
 * BattlefieldBG keeps the same states for one backdrop, which Show hangs under a loaded root and
 * FadeOut dissolves.
 */
#include "vask/zuv/battlestage/BattlefieldRoot.h"

#include "LudraEngine/Sprite.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleDefeatScreen.h"
#include "vask/zuv/battlestage/BattleResultScreens.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/TotemSecretResultScreen.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;

BattlefieldRoot* BattlefieldRoot::Create(StageBattlefield* battlefield)
{
    auto* root = Kelto::New<BattlefieldRoot>();
    root->id = StageElementID::NewID();
    root->battlefield = battlefield;
    root->state = StageElementState::NOT_LOADED;
    return root;
}

// Goes through rootController, which is set only between the root prefab's arrival and Unload. The
// backdrop and effect containers come through here too and share that condition.
GameObject* BattlefieldRoot::get_AvatarContainer()
{
    return rootController->battleStage;
}

GameObject* BattlefieldRoot::get_UIContainer()
{
    // The engine object's own truth test decides whether the cached container can still be used;
    // while it passes, no search by name is made.
    if (!LudraEngine::Object::op_Implicit(battleUIContainer))
        battleUIContainer = FindUIContainer();
    return battleUIContainer;
}

GameObject* BattlefieldRoot::FindUIContainer()
{
    ++containerSearches;
    return GameObject::Find(Kelto::Str(L::kStageUIContainerName));
}

void BattlefieldRoot::PutUnderContainer(GameObject* screen)
{
    basal::ZuvLudraUtil::AddChildAndReset(screen, get_UIContainer());
}

System::Collections::IEnumerator* BattlefieldRoot::Load()
{
    return Loading();
}

Kelto::Enumerator BattlefieldRoot::Loading()
{
    // Only a root in NOT_LOADED starts. A second Load during or after the first ends at once and
    // does not wait for the first to finish.
    if (state != StageElementState::NOT_LOADED)
        co_return;
    state = StageElementState::LOADING;
    System::String* rootName = Kelto::Str(L::kStageRootName);
    PrefabLoad* rootLoad = StageAssets::LoadPrefab(BattleStageAssetBundleName::BASIC(), rootName);
    // The handle is yielded so that the load can finish before Take asks for its object under the
    // same name. The two screens below follow the same three steps.
    co_yield static_cast<System::Object*>(rootLoad);
    GameObject* loaded = StageAssets::Take(rootLoad, rootName);
    if (loaded == nullptr)
    {
        // Back to NOT_LOADED, so that a later Load can try again. Neither screen is asked for
        // without the root prefab.
        state = StageElementState::NOT_LOADED;
        co_return;
    }
    view = loaded;
    view->get_transform()->set_localPosition(LudraEngine::Vector3(0, kRootY, 0));
    // The camera is reached through this controller, so a root prefab without it cannot be used,
    // and the controller has to be fetched first.
    rootController = Kelto::NotNull(view->GetComponent<BattleFieldRootController>());
    battleCamera = rootController->battleCamera->GetComponent<LudraEngine::Camera>();

    System::String* widgetName = Kelto::Str(L::kStageWidgetUIName);
    PrefabLoad* widgetLoad = StageAssets::LoadPrefab(BattleStageAssetBundleName::BATTLE_UI(), widgetName);
    co_yield static_cast<System::Object*>(widgetLoad);
    battleWidgetUI = StageAssets::Take(widgetLoad, widgetName);
    // Neither screen decides the outcome: if this one or the pause screen does not come, its
    // fields stay null and the root still becomes LOADED.
    if (battleWidgetUI != nullptr)
    {
        PutUnderContainer(battleWidgetUI);
        battleWidgetUIController = Kelto::NotNull(battleWidgetUI->GetComponent<BattleWidgetUIController>());
        battleWidgetUIController->InitData(battlefield);
    }

    System::String* stopName = Kelto::Str(L::kStageStopUIName);
    PrefabLoad* stopLoad = StageAssets::LoadPrefab(BattleStageAssetBundleName::BATTLE_UI(), stopName);
    co_yield static_cast<System::Object*>(stopLoad);
    battleStopUI = StageAssets::Take(stopLoad, stopName);
    if (battleStopUI != nullptr)
    {
        PutUnderContainer(battleStopUI);
        // Kept ready but hidden until OpenStopBattleView activates it.
        battleStopUI->SetActive(false);
    }
    state = StageElementState::LOADED;
}

void BattlefieldRoot::Unload()
{
    // A root that is still LOADING is left as it is, because its coroutine goes on filling these
    // fields after each yield.
    if (state != StageElementState::LOADED)
        return;
    // The controller and the camera belong to the root prefab, so these references are dropped
    // before the prefab goes back. The same holds for each view below: given back first, then
    // cleared, so that no field keeps pointing at a returned object.
    rootController = nullptr;
    battleCamera = nullptr;
    StageAssets::Back(view);
    view = nullptr;
    StageAssets::Back(battleWidgetUI);
    battleWidgetUI = nullptr;
    battleWidgetUIController = nullptr;
    StageAssets::Back(battleStopUI);
    battleStopUI = nullptr;
    StageAssets::Back(TotemSecretResultUI);
    TotemSecretResultUI = nullptr;
    StageAssets::Back(battleResultWinUI);
    battleResultWinUI = nullptr;
    StageAssets::Back(battleResultFailUI);
    battleResultFailUI = nullptr;
    state = StageElementState::NOT_LOADED;
}

System::String* BattlefieldRoot::ResultViewName(battle::BattleType type, basal::domain::BattleMark mark)
{
    // The type is tested before the mark, so a TOTEM_SECRET battle gets its own screen whether it
    // was won or lost.
    if (type == battle::BattleType::TOTEM_SECRET)
        return Kelto::Str(L::kStageTotemResultUIName);
    return Kelto::Str(basal::domain::BattleMarks::IsWin(mark) ? L::kStageWinUIName : L::kStageFailUIName);
}

void BattlefieldRoot::OpenResultView(battle::BattleType type, basal::domain::BattleMark mark)
{
    // Returns at once while the fiber goes on loading, so the screen is not there yet when the
    // caller continues.
    Zuv::RunFiber(LoadingResult(ResultViewName(type, mark)));
}

void BattlefieldRoot::OpenResultView(battle::BattleResult* shown)
{
    // Must be stored before the fiber starts: LoadingResult gets only the screen's name and reads
    // the data to show from this field.
    result = Kelto::NotNull(shown);
    OpenResultView(shown->Type, shown->Mark);
}

Kelto::Enumerator BattlefieldRoot::LoadingResult(System::String* name)
{
    PrefabLoad* load = StageAssets::LoadPrefab(BattleStageAssetBundleName::BATTLE_UI(), name);
    co_yield static_cast<System::Object*>(load);
    GameObject* screen = StageAssets::Take(load, name);
    if (screen == nullptr)
        co_return;
    // The name alone decides which field keeps the screen, for Unload to give back, and which
    // controller fills it. Any name that is neither the totem nor the victory one is taken as the
    // defeat screen. With no result stored, the screen is still put up, but without data.
    if (System::String::Equals(name, Kelto::Str(L::kStageTotemResultUIName)))
    {
        TotemSecretResultUI = screen;
        auto* totem = screen->GetComponent<TotemSecretResultUIController>();
        if (totem != nullptr && result != nullptr)
            totem->UpdateByData(result);
    }
    else if (System::String::Equals(name, Kelto::Str(L::kStageWinUIName)))
    {
        battleResultWinUI = screen;
        auto* win = screen->GetComponent<BattleResultWinUIController>();
        if (win != nullptr && result != nullptr)
            win->UpdateByData(result);
    }
    else
    {
        battleResultFailUI = screen;
        auto* fail = screen->GetComponent<BattleResultFailUIController>();
        if (fail != nullptr && result != nullptr)
            fail->UpdateByData(result);
    }
    PutUnderContainer(screen);
}

void BattlefieldRoot::ShowWaitingTime()
{
    battleWidgetUIController->ShowWaitingTime();
}

void BattlefieldRoot::HideWaitingTime()
{
    battleWidgetUIController->HideWaitingTime();
}

void BattlefieldRoot::UpdateWaitingTime(int32_t seconds)
{
    battleWidgetUIController->UpdateWaitingTime(seconds);
}

void BattlefieldRoot::UpdateDropAwardNum(int32_t coinNum, int32_t goodsNum)
{
    battleWidgetUIController->UpdateCoinNum(coinNum);
    battleWidgetUIController->UpdateGoodsNum(goodsNum);
}

Kelto::Enumerator BattlefieldRoot::ShowStartBattleTip()
{
    // The controller's whole step sequence is the single value yielded, so playing it through is
    // up to whoever runs this enumerator.
    co_yield static_cast<basal::StepSequence*>(rootController->ShowStartBattleTip());
}

void BattlefieldRoot::HideStartBattleTip()
{
    rootController->HideStartBattleTip();
}

void BattlefieldRoot::ShowNextBattleTip(bool isShow)
{
    rootController->ShowNextBattleTip(isShow);
}

void BattlefieldRoot::ShowBossBattleTip(bool isShow)
{
    rootController->ShowBossBattleTip(isShow);
}

basal::SimpleCResult* BattlefieldRoot::ShowUniqueSkill(System::String* avatarID, int64_t skillID, battle::Camp camp)
{
    return rootController->ShowUniqueSkill(avatarID, skillID, camp);
}

basal::SimpleCResult* BattlefieldRoot::HideUniqueSKill()
{
    return rootController->HideUniqueSkill();
}

basal::SimpleCResult* BattlefieldRoot::GenerateDropAwardBoxes(LudraEngine::Vector3 origin, AwardList* awardList)
{
    // The battlefield given to Create is added here, so callers pass only the place and the
    // awards.
    return rootController->GenerateDropAwardBoxes(battlefield, origin, awardList);
}

BattlefieldBG* BattlefieldBG::Create(System::String* bgID)
{
    auto* bg = Kelto::New<BattlefieldBG>();
    bg->id = StageElementID::NewID();
    // The ID is required because Loading builds both the bundle's and the prefab's name from it.
    bg->bgID = Kelto::NotNull(bgID);
    bg->state = StageElementState::NOT_LOADED;
    return bg;
}

System::Collections::IEnumerator* BattlefieldBG::Load()
{
    return Loading();
}

Kelto::Enumerator BattlefieldBG::Loading()
{
    // The root's rule again: one load at a time, and a failed one returns to NOT_LOADED so that it
    // can be repeated.
    if (state != StageElementState::NOT_LOADED)
        co_return;
    state = StageElementState::LOADING;
    // The ID serves twice: behind the prefix it names the bundle, and alone it names the prefab
    // inside. Each backdrop thus comes from a bundle of its own.
    PrefabLoad* load =
        StageAssets::LoadPrefab(System::String::Concat(Kelto::Str(L::kStageBGBundlePrefix), bgID), bgID);
    co_yield static_cast<System::Object*>(load);
    GameObject* loaded = StageAssets::Take(load, bgID);
    if (loaded == nullptr)
    {
        state = StageElementState::NOT_LOADED;
        co_return;
    }
    view = loaded;
    state = StageElementState::LOADED;
}

void BattlefieldBG::Unload()
{
    if (state != StageElementState::LOADED)
        return;
    StageAssets::Back(view);
    view = nullptr;
    state = StageElementState::NOT_LOADED;
}

// Needs both sides loaded: view comes from this backdrop's Load, and the container from the root's
// controller.
void BattlefieldBG::Show(BattlefieldRoot* root)
{
    basal::ZuvLudraUtil::AddChild(Kelto::NotNull(root)->get_BGContainer(), view, LudraEngine::Vector3(0, 0, 0));
    // The depth is written to the world position after the parenting, so it is the layer's z
    // wherever the stage object stands. Only z is replaced; x and y stay as the parent placed
    // them.
    LudraEngine::Transform* t = view->get_transform();
    LudraEngine::Vector3 p = t->get_position();
    p.z = StageLayers::GetZ(StageLayer::BG);
    t->set_position(p);
}

Kelto::Enumerator BattlefieldBG::FadeOut()
{
    basal::ZuvLudraUtil::OffsetPosition(view, LudraEngine::Vector3(0, 0, kFadeLift), LudraEngine::Space::Self);
    // Collected once, before the first frame; the true argument takes in sprites on inactive
    // children as well.
    Kelto::Array<LudraEngine::SpriteRenderer*>* renderers = view->GetComponentsInChildren<LudraEngine::SpriteRenderer>(true);
    const LudraEngine::Color from(1, 1, 1, 1), to(0, 0, 0, 0);
    for (int32_t i = 0; i < kFadeFrames; ++i)
    {
        // Dividing by kFadeFrames - 1 makes the fade reach both ends: with 16 frames, i = 0 gives
        // 0 (opaque white) and i = 15 gives 15 / 15 = 1 (clear black). The view itself stays
        // loaded afterwards; Unload gives it back.
        const LudraEngine::Color c = LudraEngine::Color::Lerp(from, to, static_cast<float>(i) / (kFadeFrames - 1));
        for (int32_t r = 0; r < renderers->get_Length(); ++r)
            (*renderers)[r]->set_color(c);
        co_yield nullptr;
    }
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattlefieldRoot)
KELTO_DEFINE(vask::zuv::battlestage::BattlefieldBG)
