/*
 * Turns the shell's touch callbacks into touch records held in a table of live slots, and copies
 * that table into a snapshot once per frame step for the queries to read. An event frame counter
 * ties the two together: callbacks stamp the slots they touch with it, InputProcess stamps the
 * remaining live ones, takes the copy and only then moves the counter on, so the queries look for
 * the counter minus one. A finished touch keeps its slot until the first callback of a later
 * frame. InputInit has to run first, as it numbers the slots and starts the counter. Accelerometer
 * samples are grouped by the same counter, but behind a mutex.
 */
#include "Runtime/Input/TouchInput.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct TouchSlot
{
    Touch touch;
    uint64_t platform = 0;  // 0: the slot is free
    // The event frame the slot was last stamped in; it decides whether a callback starts a new
    // record or adds to the current one, and whether the queries report the slot.
    uint32_t eventFrame = 0;
    float lastTimestamp = 0;
    // An end held back for the next frame step. 0 can mean none, although it equals kTouchBegan,
    // because only the ended and cancelled phases are stored here.
    int32_t deferredPhase = 0;
};

TouchSlot gTouches[kMaxTouches];
// One past the highest occupied slot, so scans can stop early; free slots may lie below it.
int gTouchesActiveBound = 0;
TouchSlot gStaticTouches[kMaxTouches];
int gStaticTouchesActiveBound = 0;
// Read by the accelerometer's thread as well.
std::atomic<uint32_t> gEventFrame {0};
// Never destroyed: views drop their policy from the destructors of statics
// (the keyboard's) that may run after this file's at exit.
std::vector<const void*>& IgnoredViews()
{
    static auto* views = new std::vector<const void*>();
    return *views;
}
std::vector<const void*>& EngineViews()
{
    static auto* views = new std::vector<const void*>();
    return *views;
}
void (*gJoystickUpdate)() = nullptr;

// Locked again by the thread that already holds it, when OnDidAccelerate, InputInit and
// InputShutdown call ResetAccelerations, so it has to be a recursive mutex.
Mutex sAccelerationMutex;
std::vector<iphone::Acceleration> gAccelerations;
Vector3f gLastAcceleration;
// Not above 0 means there is no earlier sample to measure from.
double gLastAccelerationTimestamp = -1.0;
uint32_t gLastAccelerationEventFrame = 0;

MotionSensorState gMotion;

bool IsFinished(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

bool Contains(const std::vector<const void*>& set, const void* view)
{
    return std::find(set.begin(), set.end(), view) != set.end();
}

void Remove(std::vector<const void*>& set, const void* view)
{
    set.erase(std::remove(set.begin(), set.end(), view), set.end());
}

// Points in a view of the given size to screen pixels, origin at the bottom
// left. Without a sized screen (no manager, or none before its first resize)
// the view's points are the pixels, so touches never collapse onto the origin.
Vector2f ConvertToScreen(const Vector2f& p, const Vector2f& viewSize)
{
    // Empty bounds would divide by zero below.
    if (viewSize.x <= 0 || viewSize.y <= 0)
        return Vector2f();
    const ScreenManager* screen = GetScreenManagerPtr();
    const bool sized = screen != nullptr && screen->GetWidth() > 0 && screen->GetHeight() > 0;
    const float W = sized ? float(screen->GetWidth()) : viewSize.x;
    const float H = sized ? float(screen->GetHeight()) : viewSize.y;
    // Scales to the screen and flips y: point (10, 20) in a 320 x 480 view on a 640 x 960 screen
    // becomes (20, 920).
    return Vector2f(p.x / viewSize.x * W, H * (1.0f - p.y / viewSize.y));
}

void RecomputeActiveBound()
{
    gTouchesActiveBound = 0;
    for (int i = kMaxTouches - 1; i >= 0; --i)
    {
        if (gTouches[i].platform != 0)
        {
            gTouchesActiveBound = i + 1;
            break;
        }
    }
}

// Finds the slot that tracks the identity or claims the lowest free one; null when all are taken.
// A claimed slot gets only its identity here, and UpdatePhase and MeasureInto fill in the rest.
TouchSlot* FindSlot(uint64_t identity, uint32_t frame)
{
    for (int i = 0; i < gTouchesActiveBound; ++i)
    {
        TouchSlot& slot = gTouches[i];
        if (slot.platform != identity || IsFinished(slot.deferredPhase))
            continue;
        // An end from this frame still has to be reported, so a further touch with the identity
        // must not overwrite it.
        if (slot.eventFrame >= frame && IsFinished(slot.touch.m_Phase))
            continue;
        return &slot;
    }
    for (int i = 0; i < kMaxTouches; ++i)
    {
        if (gTouches[i].platform == 0)
        {
            gTouches[i].platform = identity;
            gTouchesActiveBound = std::max(gTouchesActiveBound, i + 1);
            return &gTouches[i];
        }
    }
    return nullptr;
}

// Merges a callback's phase into the slot. The first report in an event frame clears the sums,
// later ones in the same frame add to them, and a Began is not replaced by a move before it has
// been reported. Has to run before MeasureInto, which sets the stamp compared here.
void UpdatePhase(TouchSlot& slot, const PlatformTouch& t, uint32_t frame)
{
    Touch& touch = slot.touch;
    if (t.phase == kTouchBegan)
    {
        // Starts the time measurement at the touch itself, so that a reused slot does not count
        // the time since its previous touch.
        slot.lastTimestamp = float(t.timestamp);
        touch.m_PositionDelta = Vector2f();
        touch.m_TimeDelta = 0;
        touch.m_TapCount = 0;
        touch.m_Phase = kTouchBegan;
        slot.deferredPhase = 0;
    }
    else if (slot.eventFrame < frame)
    {
        // lastTimestamp stays, so the first gap of the new frame reaches back to the callback
        // before it.
        touch.m_PositionDelta = Vector2f();
        touch.m_TimeDelta = 0;
        touch.m_TapCount = 0;
        touch.m_Phase = t.phase;
        slot.deferredPhase = 0;
    }
    else if (t.phase == kTouchMoved)
    {
        if (touch.m_Phase == kTouchStationary)
            touch.m_Phase = kTouchMoved;
    }
    else if (IsFinished(t.phase))
    {
        // Began and ended between two frames: Began now, the end next frame.
        if (touch.m_Phase == kTouchBegan)
            slot.deferredPhase = t.phase;
        else
            touch.m_Phase = t.phase;
    }
}

void MeasureInto(TouchSlot& slot, const PlatformTouch& t, uint32_t frame)
{
    // Location, previous location and size have to come from the same view, or the scaling would
    // mix two coordinate systems.
    const bool inEngineView = Contains(EngineViews(), t.view);
    const Vector2f& location = inEngineView ? t.engineLocation : t.location;
    const Vector2f& previous = inEngineView ? t.enginePreviousLocation : t.previousLocation;
    const Vector2f& size = inEngineView ? t.engineViewSize : t.viewSize;
    Touch& touch = slot.touch;
    touch.m_Position = ConvertToScreen(location, size);
    touch.m_RawPosition = location;
    // Callbacks within a frame add up: moves from 0 to 5 and from 5 to 8 give 8. Both points are
    // converted first, so the delta is in pixels with y pointing up.
    touch.m_PositionDelta += touch.m_Position - ConvertToScreen(previous, size);
    touch.m_TapCount = t.tapCount;
    // A timestamp earlier than the last one counts as no time passed.
    const double gap = t.timestamp - double(slot.lastTimestamp);
    touch.m_TimeDelta += float(std::max(0.0, gap));
    touch.m_TimeDelta = std::max(0.0f, touch.m_TimeDelta);
    slot.eventFrame = frame;
    slot.lastTimestamp = float(std::max(0.0, t.timestamp));
}

void ResetTouchTables()
{
    gTouchesActiveBound = 0;
    gStaticTouchesActiveBound = 0;
    for (int i = 0; i < kMaxTouches; ++i)
    {
        TouchSlot& slot = gTouches[i];
        // The finger id is the slot's index. It is set only here and outlives the touches that use
        // the slot.
        slot.touch.m_FingerId = i;
        slot.platform = 0;
        // Lies before the counter's first value of 1, so an unused slot counts as one from an
        // earlier frame.
        slot.eventFrame = 0;
        slot.touch.m_Phase = kTouchCanceled;
        slot.deferredPhase = 0;
        gStaticTouches[i] = TouchSlot();
    }
}

// The index counts reported touches, not table positions: with slots 0 and 2 reported, index 1 is
// slot 2.
const TouchSlot* SnapshotTouchAt(unsigned index)
{
    const uint32_t reported = gEventFrame.load(std::memory_order_relaxed) - 1;
    unsigned seen = 0;
    for (int i = 0; i < gStaticTouchesActiveBound; ++i)
    {
        const TouchSlot& slot = gStaticTouches[i];
        // A finished touch is copied again until a callback frees its slot; its old stamp keeps it
        // from being reported twice.
        if (slot.platform == 0 || slot.eventFrame != reported)
            continue;
        if (seen++ == index)
            return &slot;
    }
    return nullptr;
}
}  // namespace

namespace iphone
{
void OnProcessTouchEvents(const PlatformTouch* touches, int count, const uint64_t* allTouches, int allCount)
{
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    for (int i = 0; i < gTouchesActiveBound; ++i)
    {
        TouchSlot& slot = gTouches[i];
        // An end stamped in the current frame has not reached a snapshot yet, so its slot stays
        // taken.
        if (slot.eventFrame < frame && IsFinished(slot.touch.m_Phase))
            slot.platform = 0;
    }
    RecomputeActiveBound();

    for (int k = 0; k < count; ++k)
    {
        const PlatformTouch& t = touches[k];
        // Identity 0 marks a free slot, so a touch carrying it could not be tracked.
        if (t.identity == 0 || Contains(IgnoredViews(), t.view))
            continue;
        if (t.phase < kTouchBegan || t.phase > kTouchCanceled)
            continue;
        TouchSlot* slot = FindSlot(t.identity, frame);
        if (slot == nullptr)
        {
            ErrorString("Out of free touches!");
            continue;
        }
        UpdatePhase(*slot, t, frame);
        MeasureInto(*slot, t, frame);
    }

    for (int i = 0; i < gTouchesActiveBound; ++i)
    {
        TouchSlot& slot = gTouches[i];
        // A touch with an end, reported or held back, needs no second one.
        if (slot.platform == 0 || IsFinished(slot.touch.m_Phase) || IsFinished(slot.deferredPhase))
            continue;
        if (std::find(allTouches, allTouches + std::max(allCount, 0), slot.platform) != allTouches + std::max(allCount, 0))
            continue;
        // The stamp is left alone. If it is from an earlier frame, InputProcess skips the slot,
        // the cancellation is not reported and the next callback frees it.
        slot.touch.m_Phase = kTouchCanceled;
        ErrorString("Stale touch detected!");
    }
}

void SetTouchPolicy(const void* view, int policy)
{
    // Removing the view from both lists first keeps it in at most one, and only once.
    DropTouchPolicy(view);
    if (policy == 0)
        IgnoredViews().push_back(view);
    else if (policy == 1)
        EngineViews().push_back(view);
}

void DropTouchPolicy(const void* view)
{
    Remove(IgnoredViews(), view);
    Remove(EngineViews(), view);
}

uint32_t GetEventFrame()
{
    return gEventFrame.load(std::memory_order_relaxed);
}

void ResetAccelerations()
{
    Mutex::AutoLock lock(sAccelerationMutex);
    gAccelerations.clear();
    gLastAcceleration = Vector3f();
}

void OnDidAccelerate(const Vector3f& acceleration, double timestamp)
{
    Mutex::AutoLock lock(sAccelerationMutex);
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    // The list is emptied by the first sample of a new event frame, not by the frame step, so
    // until then the readers still get the earlier samples.
    if (gLastAccelerationEventFrame != frame)
        ResetAccelerations();
    // Measured across lists as well: samples at 2.0 and 2.25 give 0 and 0.25, even if a frame step
    // falls between them.
    const float delta = gLastAccelerationTimestamp > 0 ? float(timestamp - gLastAccelerationTimestamp) : 0.0f;
    gAccelerations.push_back({acceleration, delta});
    gLastAcceleration = acceleration;
    gLastAccelerationTimestamp = timestamp;
    gLastAccelerationEventFrame = frame;
}

int GetAccelerationCount()
{
    Mutex::AutoLock lock(sAccelerationMutex);
    return int(gAccelerations.size());
}

Acceleration GetAcceleration(int index)
{
    Mutex::AutoLock lock(sAccelerationMutex);
    // Count and sample are read under separate locks, so the list can restart in between; an index
    // past its end, or -1, gives zeros.
    if (index < 0 || size_t(index) >= gAccelerations.size())
        return {Vector3f(), 0.0f};
    return gAccelerations[size_t(index)];
}

Vector3f GetLastAcceleration()
{
    Mutex::AutoLock lock(sAccelerationMutex);
    return gLastAcceleration;
}

// Turns the vector about z, which stays as it is: (1, 2, 3) becomes (-2, 1, 3) for 3 and (2, -1,
// 3) for 4. Other values leave it unchanged.
Vector3f CompensateSensorVector(const Vector3f& v, int orientation)
{
    switch (orientation)
    {
        case 2: return Vector3f(-v.x, -v.y, v.z);
        case 3: return Vector3f(-v.y, v.x, v.z);
        case 4: return Vector3f(v.y, -v.x, v.z);
        default: return v;
    }
}
}  // namespace iphone

void InputInit()
{
    gEventFrame.store(1, std::memory_order_relaxed);
    ResetTouchTables();
    {
        // Held over all three steps, so that no sample can come between clearing the list and
        // forgetting its timestamp.
        Mutex::AutoLock lock(sAccelerationMutex);
        iphone::ResetAccelerations();
        gLastAccelerationTimestamp = -1.0;
        gLastAccelerationEventFrame = 0;
    }
    ResetMouseSimulation();
}

void InputShutdown()
{
    ResetTouchTables();
    Mutex::AutoLock lock(sAccelerationMutex);
    iphone::ResetAccelerations();
    gLastAccelerationTimestamp = -1.0;
}

void InputProcess()
{
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    if (gTouchesActiveBound == 0)
        gStaticTouchesActiveBound = 0;
    else
    {
        for (int i = 0; i < gTouchesActiveBound; ++i)
        {
            TouchSlot& slot = gTouches[i];
            // Slots stamped by a callback of this frame already hold what is to be reported.
            if (slot.eventFrame >= frame || slot.platform == 0 || IsFinished(slot.touch.m_Phase))
                continue;
            if (IsFinished(slot.deferredPhase))
            {
                // Began went out with the previous step, so the held-back end takes its place now,
                // at the same position.
                slot.touch.m_Phase = slot.deferredPhase;
                slot.deferredPhase = 0;
                slot.touch.m_PositionDelta = Vector2f();
            }
            else
            {
                slot.touch.m_Phase = kTouchStationary;
                slot.touch.m_PositionDelta = Vector2f();
            }
            // Without the stamp the queries would leave out a finger that is held still.
            slot.eventFrame = frame;
        }
        gStaticTouchesActiveBound = gTouchesActiveBound;
        std::copy(gTouches, gTouches + gTouchesActiveBound, gStaticTouches);
    }
    // Moves on after the copy but before the calls below, so that touch queries made from them
    // match the new snapshot.
    gEventFrame.store(frame + 1, std::memory_order_relaxed);
    SimulateMouseInput();
    if (gJoystickUpdate != nullptr)
        gJoystickUpdate();
}

// Uses the same filter as SnapshotTouchAt, so every index below the count finds a touch.
unsigned GetTouchCount()
{
    const uint32_t reported = gEventFrame.load(std::memory_order_relaxed) - 1;
    unsigned count = 0;
    for (int i = 0; i < gStaticTouchesActiveBound; ++i)
    {
        if (gStaticTouches[i].platform != 0 && gStaticTouches[i].eventFrame == reported)
            ++count;
    }
    return count;
}

bool GetTouch(unsigned index, Touch& out)
{
    const TouchSlot* slot = SnapshotTouchAt(index);
    if (slot == nullptr)
        return false;
    out = slot->touch;
    return true;
}

unsigned GetActiveTouchCount()
{
    unsigned count = 0;
    for (int i = 0; i < gStaticTouchesActiveBound; ++i)
    {
        const TouchSlot& slot = gStaticTouches[i];
        // Needs no stamp check, since InputProcess stamps each live slot before copying it.
        if (slot.platform != 0 && !IsFinished(slot.touch.m_Phase))
            ++count;
    }
    return count;
}

void SetJoystickUpdate(void (*update)())
{
    gJoystickUpdate = update;
}

void SetGyroRotationRate(int, float x, float y, float z)
{
    gMotion.rotationRate = Vector3f(x, y, z);
}

void SetGyroRotationRateUnbiased(int, float x, float y, float z)
{
    gMotion.rotationRateUnbiased = Vector3f(x, y, z);
}

void SetGravity(int, float x, float y, float z)
{
    gMotion.gravity = Vector3f(x, y, z);
}

void SetUserAcceleration(int, float x, float y, float z)
{
    gMotion.userAcceleration = Vector3f(x, y, z);
}

void SetAttitude(int, float x, float y, float z, float w)
{
    gMotion.attitude[0] = x;
    gMotion.attitude[1] = y;
    gMotion.attitude[2] = z;
    gMotion.attitude[3] = w;
}

const MotionSensorState& GetMotionSensorState()
{
    // A reference to the live state: later sensor values show through it.
    return gMotion;
}
