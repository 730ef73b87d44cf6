/*
 * Carries out the stage commands for effects, the unique skill's display, award drops and camera
 * shakes. Each Create stores its arguments, and DelayExecute returns a coroutine that does the
 * work when the command's turn comes, so the battlefield is looked at then and not at creation.
 * Effects, skill displays and award boxes need a loaded root and are left out without one. An
 * effect goes from targets to a param, through the element manager's load, to Show and Play, and
 * then back to the manager.
 */
#include "vask/zuv/battlestage/EffectCmds.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/CameraShake/CameraShake.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battle/DropAward.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/TargetFilters.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/Effect.h"
#include "vask/zuv/battlestage/EffectParam.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmdText.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/StagePointArea.h"

namespace vask::zuv::battlestage
{
namespace
{
// The loaded element a load fiber returned, or none.
template <class T>
T* Returned(basal::Fiber* fiber)
{
    System::Object* element = nullptr;
    fiber->TakeReturn<System::Object*>(element, nullptr);
    // The cast gives null both for an empty return and for an element of another type, so callers
    // have one test to make.
    return dynamic_cast<T*>(element);
}

bool RootLoaded(StageBattlefield* battlefield)
{
    BattlefieldRoot* root = battlefield->get_Root();
    return root != nullptr && root->get_State() == StageElementState::LOADED;
}
}  // namespace

BattlerEffectTarget* BattlerEffectTarget::Create(StageBattlefield* battlefield, StageBattler* battler,
                                                 skill::TargetPosType targetPosType)
{
    auto* target = Kelto::New<BattlerEffectTarget>();
    target->camp = Kelto::NotNull(battler)->get_Camp();
    // The battler itself is kept, not its position, so GetTargetPos finds the place it has when
    // the effect is shown.
    target->battler = battler;
    target->posType = targetPosType;
    target->spa = Kelto::NotNull(battlefield)->get_PointArea();
    return target;
}

// False means that the battler has no figure, and the caller then drops the whole effect. True may
// still come with a null transform, when the figure has no view.
bool BattlerEffectTarget::GetTargetPos(LudraEngine::Vector3& position, LudraEngine::Transform*& transform)
{
    Avatar* avatar = battler->get_Avatar();
    position = LudraEngine::Vector3(0, 0, 0);
    transform = nullptr;
    if (avatar == nullptr)
        return false;
    // TARGET takes the figure's place of the moment, even when it has moved away from its standing
    // point. The other types are worked out from the battler's position in the formation, and so
    // ignore such a move.
    if (posType == skill::TargetPosType::TARGET)
        position = avatar->get_LocalPostion();
    else
    {
        const basal::Position place =
            BattleStageUtil::ToStagePosition(skill::TargetPosTypes::GetPosition(posType, battler->get_Position()));
        spa->GetAvatarPoint(camp, place, position.x, position.y);
    }
    LudraEngine::GameObject* view = avatar->get_AvatarView();
    transform = view != nullptr ? view->get_transform() : nullptr;
    return true;
}

ShowBattlerEffectCmd* ShowBattlerEffectCmd::Create(int32_t delay, int32_t timeout, skill::ZuvEffectModel* model,
                                                   BattlerEffectTarget* t1, BattlerEffectTarget* t2,
                                                   BattlerEffectTarget* t3, BattlerEffectTarget* t4)
{
    auto* cmd = Kelto::New<ShowBattlerEffectCmd>();
    cmd->Init(delay, timeout);
    cmd->model = model;
    cmd->targetList = Targets::New(EffectParam::kSlots);
    (*cmd->targetList)[0] = t1;
    (*cmd->targetList)[1] = t2;
    (*cmd->targetList)[2] = t3;
    (*cmd->targetList)[3] = t4;
    return cmd;
}

bool ShowBattlerEffectCmd::CreateEffectParam(EffectParam*& param)
{
    param = Kelto::New<EffectParam>();
    BattlerEffectTarget* first = (*targetList)[0];
    // The first target decides the facing for the whole effect: one in the defending camp mirrors
    // it, and no first target leaves it unmirrored.
    param->set_Mirror(first != nullptr && first->get_Camp() == battle::Camp::DEFEND);
    param->set_IsNoReversal(Kelto::NotNull(model)->IsNoReversal);
    param->AddAudioOf(model);
    for (int32_t i = 0; i < EffectParam::kSlots; ++i)
    {
        BattlerEffectTarget* target = (*targetList)[i];
        // An empty slot ends the list. With targets in slots 0 and 2 alone, slot 2 is never read,
        // so targets must be given without gaps.
        if (target == nullptr)
            return true;
        LudraEngine::Vector3 position;
        LudraEngine::Transform* transform = nullptr;
        if (!target->GetTargetPos(position, transform))
        {
            // One target without a figure spoils the param, even if earlier slots were filled, so
            // no half-aimed effect is played.
            param = nullptr;
            return false;
        }
        param->SetPos(i, LudraEngine::Vector2(position.x, position.y));
        param->SetTarget(i, transform);
    }
    return true;
}

System::Collections::IEnumerator* ShowBattlerEffectCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Show(battlefield);
}

Kelto::Enumerator ShowBattlerEffectCmd::Show(StageBattlefield* battlefield)
{
    StageElementManager* manager = StageElementManager::GetCurrent();
    EffectParam* param = nullptr;
    // The param is made before the load, so the positions are those at the command's start. A
    // battler that moves during the load changes them no more, though its transform is still the
    // live one.
    if (manager == nullptr || !RootLoaded(battlefield) || !CreateEffectParam(param))
        co_return;
    // The handles hold the param, the fiber and later the effect while the coroutine waits.
    Kelto::Handle<EffectParam> kept(param);
    Kelto::Handle<basal::Fiber> load(basal::Fiber::ForEnumerator(manager->LoadEffect(model)));
    co_yield static_cast<System::Object*>(load.Get());
    Effect* effect = Returned<Effect>(load.Get());
    // The load failed or gave something else; nothing has been shown yet, so there is nothing to
    // give back.
    if (effect == nullptr)
        co_return;
    Kelto::Handle<Effect> shown(effect);
    // Shown before it plays, so that the effect already hangs under the root at its depth when its
    // first action places it. The layer comes from the model's mount point and the first target.
    effect->Show(battlefield->get_Root(), EffectMountPoints::ToStageLayer(model->GetMountPoint(), (*targetList)[0]));
    co_yield static_cast<System::Object*>(effect->Play(param));
    // The stage may have closed while the effect played.
    if (StageElementManager::GetCurrent() == manager)
        manager->Back(effect);
}

System::String* ShowBattlerEffectCmd::Describe()
{
    // Empty slots are written as a dash, so targets 12 and 15 read as " on 12,15,-" and so on.
    std::string details = "effect=" + Kelto::NotNull(model)->ID->ToUTF8();
    for (int32_t i = 0; i < EffectParam::kSlots; ++i)
    {
        BattlerEffectTarget* target = (*targetList)[i];
        details += i == 0 ? " on " : ",";
        details += target != nullptr ? std::to_string(target->get_Battler()->get_ID()) : "-";
    }
    return Described(details.c_str());
}

ShowUniqueSkillCmd* ShowUniqueSkillCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark,
                                               int64_t skillID)
{
    auto* cmd = Kelto::New<ShowUniqueSkillCmd>();
    cmd->Init(delay, timeout);
    // The mark is stored and the battler looked up when the command runs, so it may be gone by
    // then; the command then does nothing.
    cmd->battlerMark = battlerMark;
    cmd->skillID = skillID;
    return cmd;
}

System::Collections::IEnumerator* ShowUniqueSkillCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Show(battlefield);
}

Kelto::Enumerator ShowUniqueSkillCmd::Show(StageBattlefield* battlefield)
{
    StageBattler* battler = FindBattler(battlefield, battlerMark, "ShowUniqueSkillCmd");
    if (battler == nullptr || !RootLoaded(battlefield))
        co_return;
    BattlefieldRoot* root = battlefield->get_Root();
    if (basal::SimpleCResult* shown = root->ShowUniqueSkill(battler->get_AvatarID(), skillID, battler->get_Camp()))
        co_yield static_cast<System::Object*>(shown);
    // The display is held for this time after it has come up, and the wait is made even when the
    // root gave no result to wait for. The hiding follows in the same coroutine, so no separate
    // hide command is needed after it.
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kHoldSeconds);
    if (basal::SimpleCResult* hidden = root->HideUniqueSKill())
        co_yield static_cast<System::Object*>(hidden);
}

System::String* ShowUniqueSkillCmd::Describe()
{
    const std::string details = MarkText(battlerMark) + " skill=" + std::to_string(skillID);
    return Described(details.c_str());
}

HideUniqueSkillCmd* HideUniqueSkillCmd::Create(int32_t delay, int32_t timeout)
{
    auto* cmd = Kelto::New<HideUniqueSkillCmd>();
    cmd->Init(delay, timeout);
    return cmd;
}

System::Collections::IEnumerator* HideUniqueSkillCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Hide(battlefield);
}

Kelto::Enumerator HideUniqueSkillCmd::Hide(StageBattlefield* battlefield)
{
    // Without a loaded root, or without a result from it, the coroutine ends with no wait at all.
    if (!RootLoaded(battlefield))
        co_return;
    if (basal::SimpleCResult* hidden = battlefield->get_Root()->HideUniqueSKill())
        co_yield static_cast<System::Object*>(hidden);
}

DropAwardCmd* DropAwardCmd::Create(int32_t delay, int32_t timeout, battle::BattlerMark battlerMark,
                                   DropAwardList* dropAwardList)
{
    auto* cmd = Kelto::New<DropAwardCmd>();
    cmd->Init(delay, timeout);
    cmd->battlerMark = battlerMark;
    // The list may be null: Drop and Describe both take that as no drops.
    cmd->dropAwardList = dropAwardList;
    return cmd;
}

System::Collections::IEnumerator* DropAwardCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Drop(battlefield);
}

// Sorts the awards of each drop: goods are gathered for boxes, coins are added to the battlefield,
// and other kinds are passed over. The coins are added even when the root is not loaded, since
// they do not need the view.
Kelto::Enumerator DropAwardCmd::Drop(StageBattlefield* battlefield)
{
    using basal::domain::Award;
    auto* goods = Kelto::New<BattlefieldRoot::AwardList>();
    Kelto::Handle<BattlefieldRoot::AwardList> kept(goods);
    for (int32_t i = 0, n = dropAwardList != nullptr ? dropAwardList->get_Count() : 0; i < n; ++i)
    {
        battle::DropAward::Awards* awards = Kelto::NotNull(dropAwardList->get_Item(i))->get_AwardList();
        // Counted anew for each drop, so the limit holds for one drop and not for the command: two
        // drops that each have one item too many fill twice kMaxBoxes boxes and log two warnings.
        int32_t boxes = 0;
        int32_t skipped = 0;
        for (int32_t j = 0, m = awards != nullptr ? awards->get_Count() : 0; j < m; ++j)
        {
            Award* award = Kelto::NotNull(awards->get_Item(j));
            if (award->IsGoods())
            {
                if (boxes < kMaxBoxes)
                {
                    goods->Add(award);
                    ++boxes;
                }
                else
                    ++skipped;
            }
            else if (award->IsResource() && award->get_ResourceType() == basal::domain::ResourcesType::COIN)
                battlefield->AddDropAward(award);
        }
        if (skipped > 0)
            LogContext::GetLogger(Kelto::Str("StageCmd"))
                ->Warn(Kelto::Str("DropAwardCmd: " + std::to_string(skipped) + " goods past " +
                                  std::to_string(kMaxBoxes) + " boxes of one drop skipped"),
                       nullptr);
    }
    if (goods->get_Count() > 0 && RootLoaded(battlefield))
    {
        // The depth is fixed in front of the figures, and x and y are filled in by the next call.
        // They come from the mark's camp and position, so the battler need not be on the stage any
        // more.
        LudraEngine::Vector3 origin(0, 0, StageLayers::GetZ(StageLayer::IN_FRONT_OF_ALL_AVATAR));
        battlefield->get_PointArea()->GetAvatarPoint(battlerMark.get_Camp(), battlerMark.get_StagePosition(), origin.x,
                                                     origin.y);
        battlefield->get_Root()->GenerateDropAwardBoxes(origin, goods);
    }
    // One yield in every case, even with nothing dropped.
    co_yield nullptr;
}

System::String* DropAwardCmd::Describe()
{
    const std::string details =
        MarkText(battlerMark) + " drops=" + std::to_string(dropAwardList != nullptr ? dropAwardList->get_Count() : 0);
    return Described(details.c_str());
}

ShakeInfo* ShakeInfo::Create()
{
    auto* info = Kelto::New<ShakeInfo>();
    info->numberOfShakes = 1;
    // The z amount is 0, so the shake does not move along the depth.
    info->shakeAmount = LudraEngine::Vector3(0.4f, 0.4f, 0);
    info->rotationAmount = LudraEngine::Vector3(0.3f, 0.1f, 0.2f);
    info->distance = 0.2f;
    info->speed = 65;
    info->decay = 0.4f;
    return info;
}

ShakeCameraCmd* ShakeCameraCmd::Create(int32_t delay, int32_t timeout, ShakeInfo* info)
{
    auto* cmd = Kelto::New<ShakeCameraCmd>();
    cmd->Init(delay, timeout);
    cmd->info = info;
    return cmd;
}

System::Collections::IEnumerator* ShakeCameraCmd::DelayExecute(StageBattlefield* battlefield)
{
    return Shake(battlefield);
}

Kelto::Enumerator ShakeCameraCmd::Shake(StageBattlefield* battlefield)
{
    // The info is required: a command made with null fails here and in Describe.
    ShakeInfo* i = Kelto::NotNull(info);
    const LudraEngine::Vector3 still(0, 0, 0);
    // The root's own camera is shaken when there is one; otherwise the call without a camera is
    // used, so the shake does not depend on the stage being loaded.
    if (RootLoaded(battlefield) && battlefield->get_Root()->get_Camera() != nullptr)
        CameraShakeKit::CameraShake::ShakeCamera(battlefield->get_Root()->get_Camera(), i->numberOfShakes,
                                                 i->shakeAmount, still, i->distance, i->speed, i->decay, 1.0f, true);
    else
        CameraShakeKit::CameraShake::Shake(i->numberOfShakes, i->shakeAmount, still, i->distance, i->speed, i->decay,
                                           1.0f, true);
    // One yield after the start, without waiting for the shake to finish; a phase that should last
    // as long as the shake needs a time-out to match.
    co_yield nullptr;
}

System::String* ShakeCameraCmd::Describe()
{
    const std::string details = "shakes=" + std::to_string(Kelto::NotNull(info)->numberOfShakes);
    return Described(details.c_str());
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattlerEffectTarget)
KELTO_DEFINE(vask::zuv::battlestage::ShowBattlerEffectCmd)
KELTO_DEFINE(vask::zuv::battlestage::ShowUniqueSkillCmd)
KELTO_DEFINE(vask::zuv::battlestage::HideUniqueSkillCmd)
KELTO_DEFINE(vask::zuv::battlestage::DropAwardCmd)
KELTO_DEFINE(vask::zuv::battlestage::ShakeInfo)
KELTO_DEFINE(vask::zuv::battlestage::ShakeCameraCmd)
