// The stage's playback event log: each of the stage's 19 events as it is
// raised ("stage onRoundStart") and every command's start and end with its
// phase ("cmd start ATTACK_START BubbleCmd delay=500 timeout=0 mark=3 CRIT
// \"40\""), as lines of the screen harness's event log, beside the shakes,
// the tweens and the sounds the harness logs itself; and a log's lines
// written out with their frames, as the golden logs keep them.
#pragma once

#include <cstdint>
#include <string>

#include "Tests/ScreenHarness/ScreenLog.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/util/Enums.h"

namespace stagetest
{
// Subscribes to the context's current event set; the observer stays until
// StopPlaybackLog.
inline void StartPlaybackLog()
{
    using vask::zuv::battlestage::BattleStageEvents;
    BattleStageEvents* e = BattleStageEvents::get_Instance();
    auto stage = [](const char* name) {
        return BattleStageEvents::StageEvent::Handler::FromLambda(
            [name](BattleStageEvents::StageEvent::Info*) { Events().Add("stage %s", name); });
    };
    auto field = [](const char* name) {
        return BattleStageEvents::FieldEvent::Handler::FromLambda(
            [name](BattleStageEvents::FieldEvent::Info*) { Events().Add("stage %s", name); });
    };
    auto battler = [](const char* name) {
        return BattleStageEvents::BattlerEvent::Handler::FromLambda(
            [name](BattleStageEvents::BattlerEvent::Info* info) {
                Events().Add("stage %s battler=%d", name, info->Sender != nullptr ? info->Sender->get_ID() : -1);
            });
    };
    auto skill = [](const char* name) {
        return BattleStageEvents::SkillEvent::Handler::FromLambda([name](BattleStageEvents::SkillEvent::Info* info) {
            Events().Add("stage %s battler=%d skill=%lld", name, info->Sender != nullptr ? info->Sender->get_ID() : -1,
                         info->Args != nullptr ? static_cast<long long>(info->Args->get_SkillID()) : -1LL);
        });
    };
    e->onStageCreated->Add(stage("onStageCreated"));
    e->onBattlefieldLoaded->Add(field("onBattlefieldLoaded"));
    e->onBattleFinished->Add(field("onBattleFinished"));
    e->onStageClosed->Add(stage("onStageClosed"));
    e->onWaitSelectSkillStart->Add(field("onWaitSelectSkillStart"));
    e->onSkillSelected->Add(battler("onSkillSelected"));
    e->onUseSkillStart->Add(skill("onUseSkillStart"));
    e->onUseSkillEnd->Add(skill("onUseSkillEnd"));
    e->onBattleCreated->Add(field("onBattleCreated"));
    e->onRoundStart->Add(field("onRoundStart"));
    e->onRoundEnd->Add(field("onRoundEnd"));
    e->onWheelEnd->Add(field("onWheelEnd"));
    e->onBattleStart->Add(field("onBattleStart"));
    e->onBattleEnd->Add(field("onBattleEnd"));
    e->onReadyToStartBattle->Add(field("onReadyToStartBattle"));
    e->onWaveChanged->Add(field("onWaveChanged"));
    e->onWillRunToStandingPoint->Add(field("onWillRunToStandingPoint"));
    e->onBattlePaused->Add(field("onBattlePaused"));
    e->onBattleResumed->Add(field("onBattleResumed"));
    vask::zuv::battlestage::Branch::cmdObserver = [](vask::zuv::battlestage::StageCmd* cmd,
                                                     vask::zuv::skill::StageLifecycle phase, bool started) {
        Events().Add("cmd %s %s %s", started ? "start" : "end",
                     vask::zuv::util::Enums::GetName(phase)->ToUTF8().c_str(), cmd->Describe()->ToUTF8().c_str());
    };
}

inline void StopPlaybackLog()
{
    vask::zuv::battlestage::Branch::cmdObserver = nullptr;
}

// Each line of the harness's log from `from` on, its frame counted from
// `frame`, as the golden logs keep them.
inline void AddLines(std::string& text, const ScreenLog& log, int from, int32_t frame)
{
    for (int i = from; i < log.Count(); ++i)
        text += std::to_string(log.Frame(i) - frame) + " " + log.Text(i) + "\n";
}
}  // namespace stagetest
