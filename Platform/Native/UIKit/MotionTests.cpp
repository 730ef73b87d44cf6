#include <gtest/gtest.h>

#include <atomic>

#include "Platform/Native/UIKit/Motion.h"
#include "Platform/Native/UIKit/RunLoop.h"

namespace
{
struct HardwareScope
{
    MotionHost::Hardware saved = MotionHost::GetHardware();
    ~HardwareScope() { MotionHost::SetHardware(saved); }
};

TEST(Motion, UpdatesRunOnlyOnTheSensorsTheDeviceHasAndEndWhenStopped)
{
    HardwareScope scope;
    OperationQueue queue(1);
    std::atomic<int> samples {0};
    std::atomic<int> unreadable {0};
    auto handler = [&](const CMAccelerometerData* data) { (data != nullptr ? samples : unreadable)++; };

    MotionHost::SetHardware({false, false, false});
    CMMotionManager manager;
    EXPECT_FALSE(manager.IsAccelerometerAvailable());
    manager.StartAccelerometerUpdates(&queue, handler);
    manager.StartGyroUpdates();
    manager.StartDeviceMotionUpdates();
    EXPECT_FALSE(manager.IsAccelerometerActive() || manager.IsGyroActive() || manager.IsDeviceMotionActive());
    MotionHost::FeedAccelerometer({{1, 0, 0}, 1});
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(samples, 0);

    MotionHost::SetHardware({true, true, true});
    manager.StartAccelerometerUpdates(&queue, handler);
    manager.StartGyroUpdates();
    CMGyroData gyro;
    EXPECT_FALSE(manager.GyroData(gyro)) << "nothing before the first sample";
    MotionHost::FeedAccelerometer({{1, 0, 0}, 1});
    MotionHost::FeedUnreadableAccelerometer();
    MotionHost::FeedGyro({{1, 2, 3}, 1});
    MotionHost::FeedDeviceMotion(CMDeviceMotion());
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(unreadable, 1);
    ASSERT_TRUE(manager.GyroData(gyro));
    EXPECT_EQ(gyro.rotationRate.y, 2);
    CMDeviceMotion motion;
    EXPECT_FALSE(manager.DeviceMotion(motion)) << "device motion never started";

    manager.StopAccelerometerUpdates();
    manager.StopGyroUpdates();
    MotionHost::FeedAccelerometer({{1, 0, 0}, 2});
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(samples, 1);
    EXPECT_FALSE(manager.GyroData(gyro)) << "nothing once stopped";
    EXPECT_EQ(MotionHost::GetActivity().accelerometer, 0);
}
}  // namespace
