#include "Platform/Native/UIKit/Motion.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Platform/Native/UIKit/RunLoop.h"

struct CMMotionManager::State
{
    double accelerometerInterval = 0.01;
    double gyroInterval = 0.01;
    double deviceMotionInterval = 0.01;
    OperationQueue* queue = nullptr;  // set while accelerometer updates run
    CMAccelerometerHandler handler;
    bool gyro = false;
    bool deviceMotion = false;
    bool hasGyroData = false;
    bool hasDeviceMotion = false;
    CMGyroData gyroData;
    CMDeviceMotion motion;
};

namespace
{
// One lock for the managers and the hardware: a stop made under it means
// no later sample is queued to that manager's queue, so the queue may go.
std::mutex& Lock()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::vector<CMMotionManager::State*>& Managers()
{
    static auto* managers = new std::vector<CMMotionManager::State*>();
    return *managers;
}
MotionHost::Hardware gHardware;

void QueueAccelerometer(const CMAccelerometerData* data)
{
    std::lock_guard<std::mutex> lock(Lock());
    for (CMMotionManager::State* state : Managers())
    {
        if (state->queue == nullptr)
            continue;
        CMAccelerometerHandler handler = state->handler;
        if (data != nullptr)
            state->queue->AddOperation([handler, sample = *data] { handler(&sample); });
        else
            state->queue->AddOperation([handler] { handler(nullptr); });
    }
}
}  // namespace

CMMotionManager::CMMotionManager() : m_State(std::make_unique<State>())
{
    std::lock_guard<std::mutex> lock(Lock());
    Managers().push_back(m_State.get());
}

CMMotionManager::~CMMotionManager()
{
    std::lock_guard<std::mutex> lock(Lock());
    auto& managers = Managers();
    managers.erase(std::remove(managers.begin(), managers.end(), m_State.get()), managers.end());
}

bool CMMotionManager::IsAccelerometerAvailable() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return gHardware.accelerometer;
}

bool CMMotionManager::IsGyroAvailable() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return gHardware.gyro;
}

bool CMMotionManager::IsDeviceMotionAvailable() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return gHardware.deviceMotion;
}

void CMMotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->accelerometerInterval = seconds;
}

double CMMotionManager::AccelerometerUpdateInterval() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->accelerometerInterval;
}

void CMMotionManager::SetGyroUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->gyroInterval = seconds;
}

double CMMotionManager::GyroUpdateInterval() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->gyroInterval;
}

void CMMotionManager::SetDeviceMotionUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->deviceMotionInterval = seconds;
}

double CMMotionManager::DeviceMotionUpdateInterval() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->deviceMotionInterval;
}

void CMMotionManager::StartAccelerometerUpdates(OperationQueue* queue, CMAccelerometerHandler handler)
{
    std::lock_guard<std::mutex> lock(Lock());
    if (!gHardware.accelerometer || queue == nullptr || !handler)
        return;
    m_State->queue = queue;
    m_State->handler = std::move(handler);
}

void CMMotionManager::StopAccelerometerUpdates()
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->queue = nullptr;
    m_State->handler = nullptr;
}

void CMMotionManager::StartGyroUpdates()
{
    std::lock_guard<std::mutex> lock(Lock());
    if (gHardware.gyro)
        m_State->gyro = true;
}

void CMMotionManager::StopGyroUpdates()
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->gyro = false;
    m_State->hasGyroData = false;
}

void CMMotionManager::StartDeviceMotionUpdates()
{
    std::lock_guard<std::mutex> lock(Lock());
    if (gHardware.deviceMotion)
        m_State->deviceMotion = true;
}

void CMMotionManager::StopDeviceMotionUpdates()
{
    std::lock_guard<std::mutex> lock(Lock());
    m_State->deviceMotion = false;
    m_State->hasDeviceMotion = false;
}

bool CMMotionManager::IsAccelerometerActive() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->queue != nullptr;
}

bool CMMotionManager::IsGyroActive() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->gyro;
}

bool CMMotionManager::IsDeviceMotionActive() const
{
    std::lock_guard<std::mutex> lock(Lock());
    return m_State->deviceMotion;
}

bool CMMotionManager::GyroData(CMGyroData& out) const
{
    std::lock_guard<std::mutex> lock(Lock());
    if (m_State->hasGyroData)
        out = m_State->gyroData;
    return m_State->hasGyroData;
}

bool CMMotionManager::DeviceMotion(CMDeviceMotion& out) const
{
    std::lock_guard<std::mutex> lock(Lock());
    if (m_State->hasDeviceMotion)
        out = m_State->motion;
    return m_State->hasDeviceMotion;
}

namespace MotionHost
{
void SetHardware(const Hardware& hardware)
{
    std::lock_guard<std::mutex> lock(Lock());
    gHardware = hardware;
}

Hardware GetHardware()
{
    std::lock_guard<std::mutex> lock(Lock());
    return gHardware;
}

void FeedAccelerometer(const CMAccelerometerData& data)
{
    QueueAccelerometer(&data);
}

void FeedUnreadableAccelerometer()
{
    QueueAccelerometer(nullptr);
}

void FeedGyro(const CMGyroData& data)
{
    std::lock_guard<std::mutex> lock(Lock());
    for (CMMotionManager::State* state : Managers())
    {
        if (state->gyro)
        {
            state->gyroData = data;
            state->hasGyroData = true;
        }
    }
}

void FeedDeviceMotion(const CMDeviceMotion& data)
{
    std::lock_guard<std::mutex> lock(Lock());
    for (CMMotionManager::State* state : Managers())
    {
        if (state->deviceMotion)
        {
            state->motion = data;
            state->hasDeviceMotion = true;
        }
    }
}

Activity GetActivity()
{
    std::lock_guard<std::mutex> lock(Lock());
    Activity activity;
    for (const CMMotionManager::State* state : Managers())
    {
        ++activity.managers;
        if (state->queue != nullptr)
        {
            ++activity.accelerometer;
            activity.accelerometerInterval = state->accelerometerInterval;
        }
        activity.gyro += state->gyro ? 1 : 0;
        activity.deviceMotion += state->deviceMotion ? 1 : 0;
    }
    return activity;
}
}  // namespace MotionHost
