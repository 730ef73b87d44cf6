// The immediate commands that walk the stage through a battle's life: the
// battlefield's load, its creation, formations and waves brought on, the
// readiness, the start, rounds and wheels, the end and the finish, and the
// start, next-battle and boss tips. Each raises its stage event through
// the battlefield, on which the battle's flow waits.
#pragma once

#include <cstdint>

#include "vask/zuv/battlestage/StageCmds.h"

namespace vask::zuv::battlestage
{
// The root, then the battlefield's own backdrop, then the loaded event.
class LoadBattlefieldCmd : public CoroutineCmd<LoadBattlefieldCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<LoadBattlefieldCmd>)
public:
    KELTO_METHOD_DECL(static LoadBattlefieldCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class CreateBattleCmd : public CoroutineCmd<CreateBattleCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<CreateBattleCmd>)
public:
    KELTO_METHOD_DECL(static CreateBattleCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The camp's next formation: each figure loaded in turn with its bars; in
// the first wave the skills' effects load on beside the battle, later waves
// wait for them.
class NextFormationCmd : public CoroutineCmd<NextFormationCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<NextFormationCmd>)
public:
    KELTO_METHOD_DECL(static NextFormationCmd*, Create, (battle::Camp camp));
    System::String* Describe() override;
    KELTO_MEMBER(battle::Camp, camp);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class NextWaveCmd : public CoroutineCmd<NextWaveCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<NextWaveCmd>)
public:
    KELTO_METHOD_DECL(static NextWaveCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The standing battlers' bars shown, the ready event, and the figures of the
// formation the last moved camp left unloaded.
class ReadyToStartBattleCmd : public CoroutineCmd<ReadyToStartBattleCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<ReadyToStartBattleCmd>)
public:
    KELTO_METHOD_DECL(static ReadyToStartBattleCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class StartBattleCmd : public CoroutineCmd<StartBattleCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<StartBattleCmd>)
public:
    KELTO_METHOD_DECL(static StartBattleCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class StartRoundCmd : public CoroutineCmd<StartRoundCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<StartRoundCmd>)
public:
    KELTO_METHOD_DECL(static StartRoundCmd*, Create, (int32_t round));
    System::String* Describe() override;
    KELTO_MEMBER(int32_t, round);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class EndWheelCmd : public CoroutineCmd<EndWheelCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<EndWheelCmd>)
public:
    KELTO_METHOD_DECL(static EndWheelCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The round's end, a frame, and the battle's end when it was the last.
class EndRoundCmd : public CoroutineCmd<EndRoundCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<EndRoundCmd>)
public:
    KELTO_METHOD_DECL(static EndRoundCmd*, Create, (bool battleEnd));
    System::String* Describe() override;
    KELTO_MEMBER(bool, battleEnd);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The standing battlers celebrate; a frame; the winner stored and the
// finish announced.
class FinishCmd : public CoroutineCmd<FinishCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<FinishCmd>)
public:
    KELTO_METHOD_DECL(static FinishCmd*, Create, (battle::Camp winner));
    System::String* Describe() override;
    KELTO_MEMBER(battle::Camp, winner);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class ShowBattleStartTipCmd : public CoroutineCmd<ShowBattleStartTipCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<ShowBattleStartTipCmd>)
public:
    KELTO_METHOD_DECL(static ShowBattleStartTipCmd*, Create, ());
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// Shows or hides the next-battle tip and ends at once; a fiber of its own
// hides it a second later whatever was asked.
class ShowBattleNextTipCmd : public CoroutineCmd<ShowBattleNextTipCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<ShowBattleNextTipCmd>)
public:
    static constexpr float kCloseSeconds = 1.0f;

    KELTO_METHOD_DECL(static ShowBattleNextTipCmd*, Create, (bool isShow));
    KELTO_METHOD_DECL(static Kelto::Enumerator, CloseTip, (StageBattlefield * battlefield));
    System::String* Describe() override;
    KELTO_MEMBER(bool, isShow);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class ShowBattleBossTipCmd : public CoroutineCmd<ShowBattleBossTipCmd>
{
    KELTO_SCRIPT_CLASS(CoroutineCmd<ShowBattleBossTipCmd>)
public:
    KELTO_METHOD_DECL(static ShowBattleBossTipCmd*, Create, (bool isShow));
    System::String* Describe() override;
    KELTO_MEMBER(bool, isShow);
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};
}  // namespace vask::zuv::battlestage
