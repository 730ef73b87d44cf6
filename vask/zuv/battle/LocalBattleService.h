// The door of the simulation: a battle reply's description becomes one local
// battle (seeded, built, run by its flow, settled, closed). At most one is
// open; a second description while one is open is dropped with a warning.
// A description the builders refuse, or one without an attack and a defend
// team each with a live formation, opens nothing and raises: run through, a
// side with nothing standing would settle at once as the other side's win,
// and the stage would open a wave with no formation to place.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/BattleType.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/core/Event.h"

namespace dto
{
class BattlefieldDTO;
}  // namespace dto

namespace vask::zuv::battle
{
class LocalBattleService;
class ZuvBattlefield;

class BattleFlow;

// What shows one battle on the screen: the stage library's stage, the
// recorder that feeds it from the battlefield's events, and the battle
// type's flow. The service makes one per battle through the maker it was
// given; without a maker every battle runs headless.
class BattleStaging : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The stage and the recorder listening to the built battlefield before
    // it raises anything; the flow that runs it.
    virtual BattleFlow* Open(ZuvBattlefield* field, dto::BattlefieldDTO* message) = 0;
    // After the flow's dispose and before the battlefield's: the recorder
    // takes its handlers off.
    virtual void DisposeRecorder() = 0;
    // After the battlefield's dispose: the stage closes.
    virtual void CloseStage() = 0;
};

// Drives a battlefield from its creation to its settlement: Start runs Run
// as a fiber of the context; Pause and Resume hold and release it; Dispose
// stops it. The stage is the stage library's, kept as an object it names.
class BattleFlow : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void()>;

    void Ctor(ZuvBattlefield* field, System::Object* battleStage);
    // Called once the run has ended (none: nothing).
    virtual void Start(Callback* onEnd);
    virtual Kelto::Enumerator Run() = 0;
    // Nothing while paused or not running.
    void Pause();
    void Resume();
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    ZuvBattlefield* get_Battlefield() { return battlefield; }
    bool get_IsRunning() { return runID != 0; }

    KELTO_MEMBER(ZuvBattlefield*, battlefield);
    KELTO_MEMBER(System::Object*, stage);
    KELTO_MEMBER(Callback*, callback);
    KELTO_MEMBER(uint32_t, runID);  // 0: not running
    KELTO_MEMBER(bool, paused);
    // The service whose battle this is; it sends the settlement and closes.
    KELTO_MEMBER(LocalBattleService*, service);

private:
    Kelto::Enumerator DoRun();
};

// Runs the whole battle at once, without a stage or a fiber: every wave,
// round and wheel to the end, then the settlement sent (none for a story
// battle) and the battle closed, all inside Start.
class HeadlessBattleFlow : public BattleFlow
{
    KELTO_SCRIPT_CLASS(BattleFlow)
public:
    void Ctor(ZuvBattlefield* field) { BattleFlow::Ctor(field, nullptr); }
    void Start(Callback* onEnd) override;
    Kelto::Enumerator Run() override;

private:
    void RunAll();
};

class LocalBattleService : public basal::Service
{
    KELTO_SCRIPT_CLASS(basal::Service)
public:
    using OpenedEvent = vask::core::Event<ZuvBattlefield*, LocalBattleService*>;
    using ResponseCallback = basal::ZuvRequest::ResponseCallback;
    // The settlement and the callback of the server's reply (none: not heard).
    using Sender = Kelto::Delegate<void(dto::BattleFinishDTO*, ResponseCallback*)>;
    using SeedSource = Kelto::Delegate<uint64_t()>;
    using StagingMaker = Kelto::Delegate<BattleStaging*()>;

    void Ctor();
    // Raised with a built battlefield before its flow starts, so listeners
    // hear every event of the battle.
    OpenedEvent* get_OnOpened() { return onOpened; }
    // Seeded from the seed source, or the clock without one.
    void CreateBattle(dto::BattlefieldDTO* message);
    // Seeded with the given seed, so the battle replays.
    void CreateBattle(dto::BattlefieldDTO* message, uint64_t seed);
    // Drops the open battle's parts; nothing without one.
    void Close();
    bool get_IsOpen() { return battlefield != nullptr; }
    ZuvBattlefield* get_Battlefield() { return battlefield; }
    uint64_t get_Seed() { return seed; }
    // The settlement of the last battle the flow sent, kept for callers that
    // follow the battle (none before the first).
    dto::BattleFinishDTO* get_LastSettlement() { return lastSettlement; }
    // Kept, then handed to the sender (the configuration's sends it to the
    // server; none sends nothing).
    void Settle(dto::BattleFinishDTO* finish, ResponseCallback* onReply = nullptr);
    void SetSender(Sender* sender) { settleSender = sender; }
    // The seeds of the battles the replies open (a replay's or a test's);
    // none takes the clock's.
    void SetSeedSource(SeedSource* source) { seedSource = source; }
    // Each battle's stage, recorder and flow; none runs battles headless.
    void SetStagingMaker(StagingMaker* maker) { stagingMaker = maker; }
    BattleStaging* get_Staging() { return staging; }

    KELTO_MEMBER(BattleStaging*, staging);
    KELTO_MEMBER(ZuvBattlefield*, battlefield);
    KELTO_MEMBER(BattleFlow*, flow);
    KELTO_MEMBER(uint64_t, seed);
    KELTO_MEMBER(dto::BattleFinishDTO*, lastSettlement);
    KELTO_MEMBER(OpenedEvent*, onOpened);
    KELTO_MEMBER(Sender*, settleSender);
    KELTO_MEMBER(SeedSource*, seedSource);
    KELTO_MEMBER(StagingMaker*, stagingMaker);
};

class BattleSettlement : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Every battler of every formation of the attack team, then the defend
    // team, in placing order (the totem last; the dead and the battlers of
    // formations that never fought too), with the grade and the timeout.
    static dto::BattleFinishDTO* CreateBattleFinishDTO(ZuvBattlefield* field);
    // The battle's local service, or none before the configuration made it.
    static LocalBattleService* GetLocalService();
};
}  // namespace vask::zuv::battle
