// The motion sensors as the host offers them. Which sensors the device has
// is the host's to say (a phone's three by default); samples come only from
// the host (the window's sensors) or a test. A motion manager hands
// accelerometer samples to its handler on the operation queue it started
// them on, and keeps the latest gyroscope and device-motion data for the
// main thread to read while those updates run.
#pragma once

#include <functional>
#include <memory>

class OperationQueue;

struct CMVector3
{
    double x = 0, y = 0, z = 0;
};

struct CMQuaternion
{
    double x = 0, y = 0, z = 0, w = 1;
};

// In g, as the device accelerates (gravity reads -1 along the upward axis).
struct CMAccelerometerData
{
    CMVector3 acceleration;
    double timestamp = 0;
};

// Radians per second about the device's axes.
struct CMGyroData
{
    CMVector3 rotationRate;
    double timestamp = 0;
};

struct CMDeviceMotion
{
    bool hasAttitude = true;
    CMQuaternion attitude;
    CMVector3 rotationRate;  // without the gyroscope's bias
    CMVector3 gravity;
    CMVector3 userAcceleration;
    double timestamp = 0;
};

// Null data means the sample could not be read.
using CMAccelerometerHandler = std::function<void(const CMAccelerometerData* data)>;

class CMMotionManager
{
public:
    CMMotionManager();
    ~CMMotionManager();
    CMMotionManager(const CMMotionManager&) = delete;
    CMMotionManager& operator=(const CMMotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    // Seconds between samples the host is asked for.
    void SetAccelerometerUpdateInterval(double seconds);
    double AccelerometerUpdateInterval() const;
    void SetGyroUpdateInterval(double seconds);
    double GyroUpdateInterval() const;
    void SetDeviceMotionUpdateInterval(double seconds);
    double DeviceMotionUpdateInterval() const;

    // Nothing starts without the sensor or the queue.
    void StartAccelerometerUpdates(OperationQueue* queue, CMAccelerometerHandler handler);
    void StopAccelerometerUpdates();
    void StartGyroUpdates();
    void StopGyroUpdates();
    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates();
    bool IsAccelerometerActive() const;
    bool IsGyroActive() const;
    bool IsDeviceMotionActive() const;

    // The latest sample while its updates run; false before the first one
    // and once they stop.
    bool GyroData(CMGyroData& out) const;
    bool DeviceMotion(CMDeviceMotion& out) const;

    struct State;

private:
    std::unique_ptr<State> m_State;
};

namespace MotionHost
{
struct Hardware
{
    bool accelerometer = true;
    bool gyro = true;
    bool deviceMotion = true;
};
void SetHardware(const Hardware& hardware);
Hardware GetHardware();

// One sample to every manager whose updates of that kind run (any thread).
void FeedAccelerometer(const CMAccelerometerData& data);
// A sample the sensor could not read: the handlers get null.
void FeedUnreadableAccelerometer();
void FeedGyro(const CMGyroData& data);
void FeedDeviceMotion(const CMDeviceMotion& data);

// Managers alive and, of them, those whose updates of each kind run (tests).
struct Activity
{
    int managers = 0;
    int accelerometer = 0;
    int gyro = 0;
    int deviceMotion = 0;
    double accelerometerInterval = 0;  // of the last manager that has it running
};
Activity GetActivity();
}  // namespace MotionHost
