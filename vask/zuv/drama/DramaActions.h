// The action kinds a story scene plays: each takes its parameter record,
// does one thing to the battle stage, the screens, the sound or the asset
// storage, and ends when it is finished. Where a kind says one frame, its
// steps yield once and end on the next.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/drama/DramaKinds.h"

namespace vask::zuv::drama
{
class ChangeBattleOPUIVisibleParam;
class ChangeBattlefieldBGMParam;
class ChangeBattlefieldBGParam;
class CreateBattleParam;
class DialogContent;
class DialogContentParam;
class DialogParam;
class PreloadAvatarParam;
class SceneEffectParam;
class TriggerAvatarParam;

using Steps = System::Collections::IEnumerator;

// Shows its lines one after another in the dialogue box; each ends with the
// player's tap, the last one's tap closes the box.
class DialogDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    using Contents = System::Collections::Generic::List<DialogContent*>;

    KELTO_METHOD_DECL(static DialogDramaAction*, Create, (DialogParam * param));
    KELTO_METHOD_DECL(void, Init, (DialogParam * param));
    // True until the last line has been handed to the box.
    KELTO_METHOD_DECL(bool, HasNext, ()) { return !contentFinish; }
    KELTO_METHOD_DECL(Contents*, get_Contents, ()) { return contentList; }
    Steps* Run() override;
    // Closes the dialogue box.
    void Skip() override;

    KELTO_MEMBER(Contents*, contentList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, contentFinish, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator DoRun();
};

// One line of a dialogue, over once the player has tapped it.
class DialogContent : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static DialogContent*, Create, (DialogDramaAction * action, DialogContentParam* param));
    KELTO_METHOD_DECL(System::String*, get_BustID, ());
    KELTO_METHOD_DECL(System::String*, get_BustName, ());
    KELTO_METHOD_DECL(int32_t, get_Side, ());
    KELTO_METHOD_DECL(System::String*, get_Content, ());
    // Marks the line read; false when it was the dialogue's last.
    KELTO_METHOD_DECL(bool, Over, ());
    KELTO_METHOD_DECL(bool, get_IsOver, ()) { return settedover; }
    // Ends once the line is read.
    KELTO_METHOD_DECL(Kelto::Enumerator, WaitOver, ());

    KELTO_MEMBER(DialogDramaAction*, action, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(DialogContentParam*, param, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, settedover, .Flags(Kelto::kFieldPrivate));
};

// An effect over the screen or the battlefield, on a holder made for it.
class SceneEffectDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static SceneEffectDramaAction*, Create, (SceneEffectParam * param));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(SceneEffectParam*, param, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator DoRun();
};

// Pause or resume the playing stage's battle (nothing without a stage).
class PauseBattleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static PauseBattleDramaAction*, Create, ());
    Steps* Run() override;
    void Skip() override {}
};

class ResumeBattleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ResumeBattleDramaAction*, Create, ());
    Steps* Run() override;
    void Skip() override {}
};

// One battler of the current formation of a camp plays an animator state,
// then the action waits its duration.
class TriggerAvatarDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static TriggerAvatarDramaAction*, Create, (TriggerAvatarParam * param));
    // Formation id × 100 + position: the battler the record names.
    KELTO_METHOD_DECL(static int32_t, BattlerOf, (int32_t formationID, int32_t posIndex));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(TriggerAvatarParam*, param, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator DoRun();
};

// Starts the scripted battlefield (its result ignored: an unknown id starts nothing).
class CreateBattleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static CreateBattleDramaAction*, Create, (CreateBattleParam * param));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(CreateBattleParam*, param, .Flags(Kelto::kFieldPrivate));
};

// Closes the local battle; skipped, only while a battle is on screen.
class CloseBattleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static CloseBattleDramaAction*, Create, ());
    Steps* Run() override;
    void Skip() override;
};

class ChangeBattlefieldBGDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ChangeBattlefieldBGDramaAction*, Create, (ChangeBattlefieldBGParam * param));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(ChangeBattlefieldBGParam*, param, .Flags(Kelto::kFieldPrivate));
};

// The curtain object's renderer and collider on (show) or off (close; a
// skipped close closes too).
class ShowCurtainDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ShowCurtainDramaAction*, Create, ());
    // The curtain found by its name shown or hidden.
    KELTO_METHOD_DECL(static void, SetCurtain, (bool shown));
    Steps* Run() override;
    void Skip() override {}
};

class CloseCurtainDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static CloseCurtainDramaAction*, Create, ());
    Steps* Run() override;
    void Skip() override { ShowCurtainDramaAction::SetCurtain(false); }
};

class ChangeBattlefieldBGMDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ChangeBattlefieldBGMDramaAction*, Create, (ChangeBattlefieldBGMParam * param));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(ChangeBattlefieldBGMParam*, param, .Flags(Kelto::kFieldPrivate));
};

// Brings the prepared battle on screen: in battle, its next music, the
// default interface hidden, the main camera claimed, the battle screen shown.
class ShowBattleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ShowBattleDramaAction*, Create, ());
    Steps* Run() override;
    void Skip() override {}

private:
    Kelto::Enumerator DoRun();
};

// Loads an avatar in a fiber of its own and keeps it for KeepTime ms, so the
// battle that follows finds it loaded; the action itself ends a frame later.
class PreloadAvatarDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static PreloadAvatarDramaAction*, Create, (PreloadAvatarParam * param));
    KELTO_METHOD_DECL(Kelto::Enumerator, DoLoadAvatar, ());
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(PreloadAvatarParam*, param, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator DoRun();
};

// In battle, the battle screen's operation panel shown or hidden; nothing outside.
class ChangeBattleOPUIVisibleDramaAction : public DramaAction
{
    KELTO_SCRIPT_CLASS(DramaAction)
public:
    KELTO_METHOD_DECL(static ChangeBattleOPUIVisibleDramaAction*, Create, (ChangeBattleOPUIVisibleParam * param));
    Steps* Run() override;
    void Skip() override {}
    KELTO_MEMBER(ChangeBattleOPUIVisibleParam*, param, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::drama
