/*
 * Runs the steps of a battle's progress as coroutines over the stage battlefield. Create stores
 * the step's parameters on a new command, Run carries the step out on the battlefield it is given,
 * and Describe turns the parameters into text. A yielded step sequence holds the command until
 * that work is done, while a yielded null holds it for a frame. The steps lean on state the
 * battlefield keeps between them: the root from the load serves the tips, and the camp moved last
 * by a formation step tells the ready step whose old figures to unload.
 */
#include "vask/zuv/battlestage/ProgressCmds.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/battlestage/Avatar.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
namespace
{
// The root while it is loaded: a battlefield staged without its scene
// shows no tips.
BattlefieldRoot* LoadedRoot(StageBattlefield* battlefield)
{
    BattlefieldRoot* root = Kelto::NotNull(battlefield)->get_Root();
    return root != nullptr && root->get_State() == StageElementState::LOADED ? root : nullptr;
}

// The current battlers that have not vanished.
BattlerList* Standing(StageBattlefield* battlefield)
{
    // With no list passed in, a fresh one comes back, attackers before defenders. A camp that has
    // not brought on a formation yet adds nobody.
    BattlerList* all = Kelto::NotNull(battlefield)->GetCurrBattlerList(nullptr);
    auto* standing = Kelto::New<BattlerList>();
    for (int32_t i = 0; i < all->get_Count(); ++i)
        if (!all->get_Item(i)->get_Vanished())
            standing->Add(all->get_Item(i));
    return standing;
}
}  // namespace

LoadBattlefieldCmd* LoadBattlefieldCmd::Create()
{
    return Kelto::New<LoadBattlefieldCmd>();
}

Kelto::Enumerator LoadBattlefieldCmd::Run(StageBattlefield* battlefield)
{
    // The root must come first, because LoadBG shows the backdrop on the root that LoadRoot
    // stores. That root may still be null afterwards, which is why LoadedRoot tests for it.
    co_yield static_cast<basal::StepSequence*>(Kelto::NotNull(battlefield)->LoadRoot());
    // Null asks for the backdrop named in the battlefield's own row.
    co_yield static_cast<basal::StepSequence*>(battlefield->LoadBG(nullptr));
    battlefield->OnLoaded();
}

CreateBattleCmd* CreateBattleCmd::Create()
{
    return Kelto::New<CreateBattleCmd>();
}

Kelto::Enumerator CreateBattleCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->OnBattleCreated();
    co_yield nullptr;
}

NextFormationCmd* NextFormationCmd::Create(battle::Camp camp)
{
    auto* cmd = Kelto::New<NextFormationCmd>();
    cmd->camp = camp;
    return cmd;
}

Kelto::Enumerator NextFormationCmd::Run(StageBattlefield* battlefield)
{
    // Moves the camp on before its battlers are read, so GetCurrFormation below gives the new
    // formation. The battlefield also remembers the camp for ReadyToStartBattleCmd.
    Kelto::NotNull(battlefield)->NextFormation(camp);
    // Held in a Ref, as the list is read again after each yield in the loop.
    Kelto::Ref<BattlerList> battlers = battlefield->GetCurrFormation(camp)->GetBattlerList(nullptr);
    for (int32_t i = 0; i < battlers->get_Count(); ++i)
    {
        StageBattler* battler = battlers->get_Item(i);
        co_yield static_cast<basal::StepSequence*>(battler->LoadAvatar());
        // The wave number is 1 for the first wave and also before any wave is set, so formations
        // brought on ahead of the first NextWave do not wait here either. A wave of index 1 has
        // number 2 and waits.
        if (battlefield->get_CurrWaveNum() == 1)
            Zuv::RunFiber(battler->PreloadSkillEffects());
        else
            co_yield static_cast<basal::StepSequence*>(battler->PreloadSkillEffects());
        // A battler without an avatar after the load is passed over; it has no bars to fill.
        if (Avatar* avatar = battler->get_Avatar())
        {
            avatar->OnHPChanged(false);
            avatar->UpdateMP();
        }
    }
    // Comes after the last battler's figure, but in the first wave some skill effects may still be
    // loading at this point.
    battlefield->SetWaveReady();
}

System::String* NextFormationCmd::Describe()
{
    return Described(util::Enums::GetName(camp)->ToUTF8().c_str());
}

NextWaveCmd* NextWaveCmd::Create()
{
    return Kelto::New<NextWaveCmd>();
}

Kelto::Enumerator NextWaveCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->NextWave();
    co_yield nullptr;
}

ReadyToStartBattleCmd* ReadyToStartBattleCmd::Create()
{
    return Kelto::New<ReadyToStartBattleCmd>();
}

Kelto::Enumerator ReadyToStartBattleCmd::Run(StageBattlefield* battlefield)
{
    // Bars are placed before they are shown, so they do not appear at an outdated position.
    BattlerList* standing = Standing(battlefield);
    for (int32_t i = 0; i < standing->get_Count(); ++i)
        if (Avatar* avatar = standing->get_Item(i)->get_Avatar())
        {
            avatar->UpdateUIPosition();
            avatar->ShowUI();
        }
    // Raised before the yield, so listeners run while the previous formation's figures are still
    // loaded; the unloading follows a frame later.
    battlefield->OnReadyToStartBattle();
    co_yield nullptr;
    battle::Camp camp = battle::Camp::ATTACK;
    if (!battlefield->GetLastNextCamp(camp))
        co_return;
    // The camp has moved at least once here, so it has a current formation. Index 0 has no
    // predecessor and nothing to unload; at index 2 the formation at index 1 is unloaded.
    const int32_t index = battlefield->GetCurrFormation(camp)->get_Index();
    if (index <= 0)
        co_return;
    // Taken from the formation and not from Standing, so vanished battlers are unloaded too.
    BattlerList* left = battlefield->GetFormation(camp, index - 1)->GetBattlerList(nullptr);
    for (int32_t i = 0; i < left->get_Count(); ++i)
    {
        left->get_Item(i)->UnloadAvatar();
        left->get_Item(i)->UnloadProloadedSkillEffects();
    }
}

StartBattleCmd* StartBattleCmd::Create()
{
    return Kelto::New<StartBattleCmd>();
}

Kelto::Enumerator StartBattleCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->OnBattleStart();
    co_yield nullptr;
}

StartRoundCmd* StartRoundCmd::Create(int32_t round)
{
    auto* cmd = Kelto::New<StartRoundCmd>();
    cmd->round = round;
    return cmd;
}

Kelto::Enumerator StartRoundCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->OnRoundStart(round);
    co_yield nullptr;
}

System::String* StartRoundCmd::Describe()
{
    // The temporary string lives until Described returns. Round 3 gives "round=3".
    return Described(("round=" + std::to_string(round)).c_str());
}

EndWheelCmd* EndWheelCmd::Create()
{
    return Kelto::New<EndWheelCmd>();
}

Kelto::Enumerator EndWheelCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->OnWheelEnd();
    co_yield nullptr;
}

EndRoundCmd* EndRoundCmd::Create(bool battleEnd)
{
    auto* cmd = Kelto::New<EndRoundCmd>();
    cmd->battleEnd = battleEnd;
    return cmd;
}

Kelto::Enumerator EndRoundCmd::Run(StageBattlefield* battlefield)
{
    Kelto::NotNull(battlefield)->OnRoundEnd();
    co_yield nullptr;
    // The battle's end is raised a frame after the round's end, so listeners meet the two events
    // in that order.
    if (battleEnd)
        battlefield->OnBattleEnd();
}

System::String* EndRoundCmd::Describe()
{
    return Described(battleEnd ? "battleEnd" : nullptr);
}

FinishCmd* FinishCmd::Create(battle::Camp winner)
{
    auto* cmd = Kelto::New<FinishCmd>();
    cmd->winner = winner;
    return cmd;
}

Kelto::Enumerator FinishCmd::Run(StageBattlefield* battlefield)
{
    // Covers both camps, whoever won. The winner is stored only after the yield, so it cannot be
    // read from the battlefield while the celebration is being triggered.
    BattlerList* standing = Standing(battlefield);
    for (int32_t i = 0; i < standing->get_Count(); ++i)
        standing->get_Item(i)->TriggerAvatar(AvatarState::CELEBRATE);
    co_yield nullptr;
    battlefield->OnBattleFinish(winner);
}

System::String* FinishCmd::Describe()
{
    return Described(("winner=" + util::Enums::GetName(winner)->ToUTF8()).c_str());
}

ShowBattleStartTipCmd* ShowBattleStartTipCmd::Create()
{
    return Kelto::New<ShowBattleStartTipCmd>();
}

Kelto::Enumerator ShowBattleStartTipCmd::Run(StageBattlefield* battlefield)
{
    BattlefieldRoot* root = LoadedRoot(battlefield);
    if (root == nullptr)
        co_return;
    co_yield static_cast<basal::StepSequence*>(root->ShowStartBattleTip());
    // Asked for again because the root may have been unloaded while the tip was playing; the
    // pointer from before the yield must not be reused unchecked.
    if ((root = LoadedRoot(battlefield)) != nullptr)
        root->HideStartBattleTip();
}

ShowBattleNextTipCmd* ShowBattleNextTipCmd::Create(bool isShow)
{
    auto* cmd = Kelto::New<ShowBattleNextTipCmd>();
    cmd->isShow = isShow;
    return cmd;
}

Kelto::Enumerator ShowBattleNextTipCmd::Run(StageBattlefield* battlefield)
{
    if (BattlefieldRoot* root = LoadedRoot(battlefield))
        root->ShowNextBattleTip(isShow);
    // Started even when the root is missing or the tip was just hidden. CloseTip is static and
    // takes only the battlefield, so it does not need this command, which has ended by then.
    Zuv::RunFiber(CloseTip(battlefield), kCloseSeconds);
    co_return;
}

Kelto::Enumerator ShowBattleNextTipCmd::CloseTip(StageBattlefield* battlefield)
{
    if (BattlefieldRoot* root = LoadedRoot(battlefield))
        root->ShowNextBattleTip(false);
    co_return;
}

System::String* ShowBattleNextTipCmd::Describe()
{
    return Described(isShow ? "show" : "hide");
}

ShowBattleBossTipCmd* ShowBattleBossTipCmd::Create(bool isShow)
{
    auto* cmd = Kelto::New<ShowBattleBossTipCmd>();
    cmd->isShow = isShow;
    return cmd;
}

Kelto::Enumerator ShowBattleBossTipCmd::Run(StageBattlefield* battlefield)
{
    // Unlike the next-battle tip, no fiber is started to hide this one later.
    if (BattlefieldRoot* root = LoadedRoot(battlefield))
        root->ShowBossBattleTip(isShow);
    co_return;
}

System::String* ShowBattleBossTipCmd::Describe()
{
    return Described(isShow ? "show" : "hide");
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::LoadBattlefieldCmd)
KELTO_DEFINE(vask::zuv::battlestage::CreateBattleCmd)
KELTO_DEFINE(vask::zuv::battlestage::NextFormationCmd)
KELTO_DEFINE(vask::zuv::battlestage::NextWaveCmd)
KELTO_DEFINE(vask::zuv::battlestage::ReadyToStartBattleCmd)
KELTO_DEFINE(vask::zuv::battlestage::StartBattleCmd)
KELTO_DEFINE(vask::zuv::battlestage::StartRoundCmd)
KELTO_DEFINE(vask::zuv::battlestage::EndWheelCmd)
KELTO_DEFINE(vask::zuv::battlestage::EndRoundCmd)
KELTO_DEFINE(vask::zuv::battlestage::FinishCmd)
KELTO_DEFINE(vask::zuv::battlestage::ShowBattleStartTipCmd)
KELTO_DEFINE(vask::zuv::battlestage::ShowBattleNextTipCmd)
KELTO_DEFINE(vask::zuv::battlestage::ShowBattleBossTipCmd)
