// Runs a function on an engine object later, once or repeatedly, in chosen
// passes of the frame. A call is bound to its object by instance identifier:
// when the object is gone by the time the call is due, only its clean-up runs.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"

// What the delayed calls read of the time manager, which installs it. Until
// one is installed every clock reads 0 and the frame count is 0.
class TimeManagerClocks
{
public:
    virtual ~TimeManagerClocks() = default;
    virtual double GetFixedTime() const = 0;   // the fixed-step clock
    virtual double GetFrameTime() const = 0;   // the frame clock
    virtual double GetActiveTime() const = 0;  // the fixed clock inside a fixed step, else the frame clock
    virtual int32_t GetFrameCount() const = 0;
};
void SetTimeManagerClocks(TimeManagerClocks* clocks);
TimeManagerClocks* GetTimeManagerClocks();

class DelayedCallQueue;

class DelayedCallManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_DelayedCallManager;
    using Super = GlobalGameManager;
    static void RegisterClass() { RegisterObjectClass<DelayedCallManager>("DelayedCallManager", false); }

    enum DelayedCallMode : int32_t
    {
        kDelayedCallFixedStep = 1,
        kDelayedCallFramePhase = 2,
        kDelayedCallFrameStart = 4,
        kDelayedCallNextFrame = 8,
        kDelayedCallAfterLoad = 16,
        kDelayedCallEndOfFrame = 32,
        kDelayedCallOnClear = 64,
    };

    using DelayedCall = void (*)(Object* object, void* userData);
    using CleanupUserData = void (*)(void* userData);
    using MatchUserData = bool (*)(void* queued, void* given);

    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    ~DelayedCallManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    // One pass over the due calls whose mode shares a bit with the pass value.
    virtual void Update(int passValue);
    void MainThreadCleanup() override;
    void ClearAll();

    void CallDelayed(DelayedCall function, PPtr<Object> object, float delay, void* userData, float repeatRate,
                     CleanupUserData cleanup, int mode);
    void CancelCallDelayed(PPtr<Object> object, DelayedCall function, MatchUserData match, void* userData);
    void CancelCallDelayed2(PPtr<Object> object, DelayedCall function, DelayedCall otherFunction);

    size_t GetQueuedCount() const;

private:
    DelayedCallQueue* m_Queue;
};

DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

// Queues on the manager of the context; without one the call is refused with
// an error and its clean-up runs at once.
void CallDelayed(DelayedCallManager::DelayedCall function, PPtr<Object> object, float delay, void* userData,
                 float repeatRate, DelayedCallManager::CleanupUserData cleanup, int mode);

// Destroys the object after the delay, or when the queue is cleared at
// shutdown, whichever comes first.
void DestroyObjectDelayed(Object* object, float delay);
void DelayedDestroyCallback(Object* object, void* userData);

void RegisterClass_DelayedCallManager();
