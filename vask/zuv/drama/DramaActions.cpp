/*
 * A story action is built by its Create and does its work through Run, which hands back what the
 * story has to wait for: a coroutine, one empty frame, or null when nothing is left to wait for.
 * Two actions also have a Skip that closes what a skipped story may leave open, the dialogue box
 * or the battle. The battle actions work on the current BattleStage, so a battle must have been
 * created before most of them run. ShowBattleDramaAction raises Zuv::IsInBattle, and the scene
 * effect, the battle's Skip and the operation controls choose their way by it.
 */
#include "vask/zuv/drama/DramaActions.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/SkillEnums.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaBoxes.h"
#include "vask/zuv/drama/DramaConfig.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::drama
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using battlestage::BattleStage;
using battlestage::StageBattlefield;

namespace
{
// The answer of actions that give the story nothing to wait for: it goes on after one frame.
Kelto::Enumerator OneFrame()
{
    co_yield nullptr;
}

Steps* AsSteps(Kelto::Enumerator steps)
{
    return static_cast<Steps*>(steps);
}

// The record is stored as it comes, null included. Actions that need it check it when they run,
// not here.
template <class Kind, class Param>
Kind* WithParam(Param* param)
{
    auto* action = Kelto::New<Kind>();
    action->param = param;
    return action;
}

// Both the stage and its battlefield are required here. Actions that may run without a battle test
// for one before they call this, or ask for the stage themselves.
StageBattlefield* PlayingBattlefield()
{
    return Kelto::NotNull(Kelto::NotNull(BattleStage::GetCurrent())->get_Battlefield());
}
}  // namespace

// --- dialogue

DialogDramaAction* DialogDramaAction::Create(DialogParam* param)
{
    auto* action = Kelto::New<DialogDramaAction>();
    action->Init(param);
    return action;
}

// A null record or a null list leaves contentList empty, so DoRun opens the box and has no line to
// show. Each line gets this action, which it asks in Over whether more follows.
void DialogDramaAction::Init(DialogParam* param)
{
    contentList = Kelto::New<Contents>();
    auto* lines = param != nullptr ? param->Contents.Get() : nullptr;
    for (int32_t i = 0, n = lines != nullptr ? lines->get_Count() : 0; i < n; ++i)
        contentList->Add(DialogContent::Create(this, lines->get_Item(i)));
}

Steps* DialogDramaAction::Run()
{
    return AsSteps(DoRun());
}

Kelto::Enumerator DialogDramaAction::DoRun()
{
    // The coroutine goes on long after Run has returned, so it holds its own reference to the
    // action across the yields.
    Kelto::Ref<DialogDramaAction> self = this;
    co_yield nullptr;
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    Kelto::Ref<basal::ViewResult> opened = views->OpenView(Kelto::Str(ViewKeys::DIALOG_BOX), nullptr);
    Kelto::Ref<LudraEngine::GameObject> root;
    while (root == nullptr)
    {
        // A box that cannot open (not registered, its prefab missing) ends
        // the dialogue: waiting for it would hold the story for ever.
        if (opened != nullptr && opened->get_IsFinished() && !opened->get_IsSucceed())
        {
            LudraEngine::Debug::LogError(Kelto::Str(std::string("The dialogue box ") + ViewKeys::DIALOG_BOX +
                                                    " did not open: the dialogue ends unshown"));
            co_return;
        }
        basal::View* view = Kelto::NotNull(Zuv::get_ViewManager())->GetView(Kelto::Str(ViewKeys::DIALOG_BOX));
        // A view that is missing or has no root yet means another frame of waiting. The yield also
        // follows the pass that finds the root, so one more frame goes by before the first line is
        // put in the box.
        root = view != nullptr ? view->get_ViewRoot() : nullptr;
        co_yield nullptr;
    }
    Kelto::Ref<DialogBoxController> box = Kelto::NotNull(root->GetComponent<DialogBoxController>());
    for (int32_t i = 0, n = self->contentList->get_Count(); i < n; ++i)
    {
        Kelto::Ref<DialogContent> line = self->contentList->get_Item(i);
        box->UpdateContent(line);
        // Set while the last line is going up and before its wait, so it already holds when the
        // player ends that line. With three lines this happens at i = 2.
        if (i == n - 1)
            self->contentFinish = true;
        co_yield static_cast<Steps*>(line->WaitOver());
    }
}

void DialogDramaAction::Skip()
{
    // Unlike DoRun, skipping accepts a missing view manager: there is then no box to close.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->CloseView(Kelto::Str(ViewKeys::DIALOG_BOX));
}

DialogContent* DialogContent::Create(DialogDramaAction* action, DialogContentParam* param)
{
    auto* line = Kelto::New<DialogContent>();
    line->action = action;
    // Checked once here, so the getters below read the record without a check of their own.
    line->param = Kelto::NotNull(param);
    return line;
}

System::String* DialogContent::get_BustID()
{
    return param->BustID;
}

System::String* DialogContent::get_BustName()
{
    return param->BustName;
}

int32_t DialogContent::get_Side()
{
    return param->Side;
}

System::String* DialogContent::get_Content()
{
    return param->Content;
}

bool DialogContent::Over()
{
    // This releases WaitOver, which looks at the flag once a frame. If the line is over before the
    // wait begins, the wait ends without yielding.
    settedover = true;
    return Kelto::NotNull(action)->HasNext();
}

Kelto::Enumerator DialogContent::WaitOver()
{
    Kelto::Ref<DialogContent> self = this;
    while (!self->settedover)
        co_yield nullptr;
}

// --- scene effect

SceneEffectDramaAction* SceneEffectDramaAction::Create(SceneEffectParam* param)
{
    return WithParam<SceneEffectDramaAction>(param);
}

Steps* SceneEffectDramaAction::Run()
{
    return AsSteps(DoRun());
}

Kelto::Enumerator SceneEffectDramaAction::DoRun()
{
    Kelto::Ref<SceneEffectParam> effect = param;
    // The parent is looked up before the holder is made, because the holder takes
    // kDramaEffectParent as its own name. A lookup by that name afterwards could find the holder
    // and put it under itself.
    LudraEngine::GameObject* parent =
        LudraEngine::GameObject::Find(Kelto::Str(Zuv::IsInBattle ? L::kDramaEffectParentInBattle : L::kDramaEffectParent));
    Kelto::Ref<LudraEngine::GameObject> holder = basal::ZuvLudraUtil::CreateGameObject(Kelto::Str(L::kDramaEffectParent));
    basal::ZuvLudraUtil::AddChild(Kelto::NotNull(parent), holder.Get(), LudraEngine::Vector3(0, 0, 0));
    auto* controller = holder->AddComponent<DramaSceneEffectController>();
    // The controller sits on the holder, so the holder has to last until the effect's steps have
    // ended. Only then is it destroyed.
    co_yield static_cast<Steps*>(controller->ShowEffect(effect));
    LudraEngine::Object::Destroy(holder.Get());
}

// --- battle

PauseBattleDramaAction* PauseBattleDramaAction::Create()
{
    return Kelto::New<PauseBattleDramaAction>();
}

Steps* PauseBattleDramaAction::Run()
{
    // Without a stage there is nothing to pause, and the story still goes on after its frame.
    if (BattleStage* stage = BattleStage::GetCurrent())
        stage->Pause();
    return AsSteps(OneFrame());
}

ResumeBattleDramaAction* ResumeBattleDramaAction::Create()
{
    return Kelto::New<ResumeBattleDramaAction>();
}

Steps* ResumeBattleDramaAction::Run()
{
    if (BattleStage* stage = BattleStage::GetCurrent())
        stage->Resume();
    return AsSteps(OneFrame());
}

TriggerAvatarDramaAction* TriggerAvatarDramaAction::Create(TriggerAvatarParam* param)
{
    return WithParam<TriggerAvatarDramaAction>(param);
}

int32_t TriggerAvatarDramaAction::BattlerOf(int32_t formationID, int32_t posIndex)
{
    return battle::BattleUtil::GetBattlerID(formationID, posIndex);
}

Steps* TriggerAvatarDramaAction::Run()
{
    return AsSteps(DoRun());
}

Kelto::Enumerator TriggerAvatarDramaAction::DoRun()
{
    Kelto::Ref<TriggerAvatarParam> record = Kelto::NotNull(param);
    const auto camp = util::Enums::ToEnum<battle::Camp>(record->Camp);
    StageBattlefield* field = PlayingBattlefield();
    // The camp gives its current formation, and the formation's ID with the position index gives
    // the battler's ID. Each step must find something: a position without a battler is not passed
    // over.
    auto* formation = Kelto::NotNull(field->GetCurrFormation(camp));
    auto* battler = Kelto::NotNull(field->GetBattler(BattlerOf(formation->get_ID(), record->PosIndex)));
    const auto state = util::Enums::ToEnum<battlestage::AvatarState>(record->State);
    // A trigger stays set until a transition uses it, so a leftover RUN or READY could pull the
    // avatar out of the requested state. The resets come first so that a request for RUN or READY
    // itself is not wiped.
    battler->ResetTriggerAvatar(battlestage::AvatarState::RUN);
    battler->ResetTriggerAvatar(battlestage::AvatarState::READY);
    battler->TriggerAvatar(state);
    // Duration is in milliseconds: 1500 waits 1.5 s. The cast comes before the division, which in
    // whole numbers would give 1.
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(static_cast<float>(record->Duration) / 1000.0f);
}

CreateBattleDramaAction* CreateBattleDramaAction::Create(CreateBattleParam* param)
{
    return WithParam<CreateBattleDramaAction>(param);
}

Steps* CreateBattleDramaAction::Run()
{
    Kelto::NotNull(DramaBattleManager::get_Current())->CreateBattle(Kelto::NotNull(param)->BattlefieldID);
    // The single frame does not depend on how far the new battle has come.
    return AsSteps(OneFrame());
}

CloseBattleDramaAction* CloseBattleDramaAction::Create()
{
    return Kelto::New<CloseBattleDramaAction>();
}

Steps* CloseBattleDramaAction::Run()
{
    Kelto::NotNull(Zuv::GetService<battle::LocalBattleService>())->Close();
    return AsSteps(OneFrame());
}

void CloseBattleDramaAction::Skip()
{
    // Run closes the battle outright, but a story can be skipped while no battle is showing, and
    // then nothing is closed.
    if (Zuv::IsInBattle)
        Kelto::NotNull(Zuv::GetService<battle::LocalBattleService>())->Close();
}

ChangeBattlefieldBGDramaAction* ChangeBattlefieldBGDramaAction::Create(ChangeBattlefieldBGParam* param)
{
    return WithParam<ChangeBattlefieldBGDramaAction>(param);
}

Steps* ChangeBattlefieldBGDramaAction::Run()
{
    // The loading steps themselves are returned, so the story waits until they have ended.
    return AsSteps(PlayingBattlefield()->LoadBG(Kelto::NotNull(param)->BGID));
}

// --- curtain

ShowCurtainDramaAction* ShowCurtainDramaAction::Create()
{
    return Kelto::New<ShowCurtainDramaAction>();
}

// Shared by the showing and the closing action. The picture and the collider switch together, so a
// hidden curtain does not go on catching touches. The object itself is not switched off, and the
// next call looks it up by the same name.
void ShowCurtainDramaAction::SetCurtain(bool shown)
{
    auto* curtain = Kelto::NotNull(LudraEngine::GameObject::Find(Kelto::Str(L::kDramaCurtain)));
    Kelto::NotNull(curtain->GetComponent<LudraEngine::SpriteRenderer>())->set_enabled(shown);
    Kelto::NotNull(curtain->GetComponent<LudraEngine::BoxCollider>())->set_enabled(shown);
}

Steps* ShowCurtainDramaAction::Run()
{
    SetCurtain(true);
    // The switch is complete at this point, so there are no steps to wait for, not even the empty
    // frame other actions return.
    return nullptr;
}

CloseCurtainDramaAction* CloseCurtainDramaAction::Create()
{
    return Kelto::New<CloseCurtainDramaAction>();
}

Steps* CloseCurtainDramaAction::Run()
{
    ShowCurtainDramaAction::SetCurtain(false);
    return nullptr;
}

// --- sound and screens

ChangeBattlefieldBGMDramaAction* ChangeBattlefieldBGMDramaAction::Create(ChangeBattlefieldBGMParam* param)
{
    return WithParam<ChangeBattlefieldBGMDramaAction>(param);
}

Steps* ChangeBattlefieldBGMDramaAction::Run()
{
    // Without an audio manager the story goes on in silence, and the record is not read.
    if (main::AudioManager* audio = Zuv::AudioManager)
        audio->PlayMusic(Kelto::NotNull(param)->BGMName, true, true);
    return AsSteps(OneFrame());
}

ShowBattleDramaAction* ShowBattleDramaAction::Create()
{
    return Kelto::New<ShowBattleDramaAction>();
}

Steps* ShowBattleDramaAction::Run()
{
    return AsSteps(DoRun());
}

Kelto::Enumerator ShowBattleDramaAction::DoRun()
{
    co_yield nullptr;
    // The flag goes up before the battle's music, camera and widgets are brought in, so whatever
    // reads it during those calls already finds the battle on. The battlefield must exist by now,
    // since this action shows a battle but does not create one.
    Zuv::IsInBattle = true;
    StageBattlefield* field = PlayingBattlefield();
    field->NextBGM();
    // The default UI container may be absent, and then there is nothing to hide.
    if (LudraEngine::GameObject* ui = basal::ZuvLudraUtil::GetDefaultUIContainer())
        ui->SetActive(false);
    Kelto::NotNull(Zuv::get_ViewManager())->CloseMainCamera(Kelto::Str(L::kDramaBattleCameraTag));
    Kelto::NotNull(field->get_Root())->OpenWidgetUIView();
    // The widget view just opened gets a frame before the story's next action.
    co_yield nullptr;
}

PreloadAvatarDramaAction* PreloadAvatarDramaAction::Create(PreloadAvatarParam* param)
{
    return WithParam<PreloadAvatarDramaAction>(param);
}

Steps* PreloadAvatarDramaAction::Run()
{
    // The load runs as a fiber of its own, so the story moves on after one frame and does not wait
    // for the avatar or for its KeepTime.
    Zuv::RunFiber(static_cast<Steps*>(DoLoadAvatar()));
    return AsSteps(OneFrame());
}

Kelto::Enumerator PreloadAvatarDramaAction::DoLoadAvatar()
{
    Kelto::Ref<PreloadAvatarParam> record = Kelto::NotNull(param);
    LudraEngine::Debug::Log(Kelto::Str("The story preloads the avatar " +
                                       (record->AvatarID != nullptr ? record->AvatarID->ToUTF8() : std::string())));
    basal::AssetStorage* storage = Kelto::NotNull(Zuv::get_AS());
    // The avatar's ID serves twice: behind the prefix it names the bundle, and alone it names the
    // asset inside.
    Kelto::Ref<basal::SimpleCResultOf<LudraEngine::GameObject*>> load = storage->Load<LudraEngine::GameObject>(
        System::String::Concat(Kelto::Str(L::kStageAvatarBundlePrefix), record->AvatarID), record->AvatarID);
    co_yield static_cast<basal::CResult*>(load.Get());
    Kelto::Ref<LudraEngine::GameObject> avatar = load->get_Result();
    // A load without a result leaves nothing to hide or give back.
    if (avatar == nullptr)
        co_return;
    // Switched off so that the avatar stays out of sight while it is only being held.
    avatar->SetActive(false);
    // KeepTime is in milliseconds: 3000 holds the avatar for 3 s, while 0 or less gives it back at
    // once.
    if (record->KeepTime >= 1)
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(static_cast<float>(record->KeepTime) / 1000.0f);
    // The storage is asked for again because the waits above may have lasted several seconds since
    // it was first fetched.
    Kelto::NotNull(Zuv::get_AS())->Back(avatar.Get());
}

ChangeBattleOPUIVisibleDramaAction* ChangeBattleOPUIVisibleDramaAction::Create(ChangeBattleOPUIVisibleParam* param)
{
    return WithParam<ChangeBattleOPUIVisibleDramaAction>(param);
}

Steps* ChangeBattleOPUIVisibleDramaAction::Run()
{
    // Tested before anything else, because outside a battle there may be no stage or battlefield,
    // and PlayingBattlefield requires both.
    if (!Zuv::IsInBattle)
        return nullptr;
    auto* root = Kelto::NotNull(PlayingBattlefield()->get_Root());
    Kelto::NotNull(root->GetBattleWidgetUIController())->set_OperationVisible(Kelto::NotNull(param)->Visible);
    return nullptr;
}
}  // namespace vask::zuv::drama

KELTO_DEFINE(vask::zuv::drama::DialogDramaAction)
KELTO_DEFINE(vask::zuv::drama::DialogContent)
KELTO_DEFINE(vask::zuv::drama::SceneEffectDramaAction)
KELTO_DEFINE(vask::zuv::drama::PauseBattleDramaAction)
KELTO_DEFINE(vask::zuv::drama::ResumeBattleDramaAction)
KELTO_DEFINE(vask::zuv::drama::TriggerAvatarDramaAction)
KELTO_DEFINE(vask::zuv::drama::CreateBattleDramaAction)
KELTO_DEFINE(vask::zuv::drama::CloseBattleDramaAction)
KELTO_DEFINE(vask::zuv::drama::ChangeBattlefieldBGDramaAction)
KELTO_DEFINE(vask::zuv::drama::ShowCurtainDramaAction)
KELTO_DEFINE(vask::zuv::drama::CloseCurtainDramaAction)
KELTO_DEFINE(vask::zuv::drama::ChangeBattlefieldBGMDramaAction)
KELTO_DEFINE(vask::zuv::drama::ShowBattleDramaAction)
KELTO_DEFINE(vask::zuv::drama::PreloadAvatarDramaAction)
KELTO_DEFINE(vask::zuv::drama::ChangeBattleOPUIVisibleDramaAction)
