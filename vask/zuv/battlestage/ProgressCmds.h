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
class LoadBattlefieldCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static LoadBattlefieldCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class CreateBattleCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static CreateBattleCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The camp's next formation: each figure loaded in turn with its bars; in
// the first wave the skills' effects load on beside the battle, later waves
// wait for them.
class NextFormationCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static NextFormationCmd*, Create, (battle::Camp camp));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::Camp, camp);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class NextWaveCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static NextWaveCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The standing battlers' bars shown, the ready event, and the figures of the
// formation the last moved camp left unloaded.
class ReadyToStartBattleCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static ReadyToStartBattleCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class StartBattleCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static StartBattleCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class StartRoundCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static StartRoundCmd*, Create, (int32_t round));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(int32_t, round);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class EndWheelCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static EndWheelCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The round's end, a frame, and the battle's end when it was the last.
class EndRoundCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static EndRoundCmd*, Create, (bool battleEnd));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(bool, battleEnd);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// The standing battlers celebrate; a frame; the winner stored and the
// finish announced.
class FinishCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static FinishCmd*, Create, (battle::Camp winner));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(battle::Camp, winner);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class ShowBattleStartTipCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static ShowBattleStartTipCmd*, Create, ());
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

// Shows or hides the next-battle tip and ends at once; a fiber of its own
// hides it a second later whatever was asked.
class ShowBattleNextTipCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    static constexpr float kCloseSeconds = 1.0f;

    KELTO_METHOD_DECL(static ShowBattleNextTipCmd*, Create, (bool isShow));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    KELTO_METHOD_DECL(static Kelto::Enumerator, CloseTip, (StageBattlefield * battlefield));
    System::String* Describe() override;
    KELTO_MEMBER(bool, isShow);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};

class ShowBattleBossTipCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    KELTO_METHOD_DECL(static ShowBattleBossTipCmd*, Create, (bool isShow));
    System::Collections::IEnumerator* Execute(StageBattlefield* battlefield) override;
    System::String* Describe() override;
    KELTO_MEMBER(bool, isShow);

private:
    Kelto::Enumerator Run(StageBattlefield* battlefield);
};
}  // namespace vask::zuv::battlestage
