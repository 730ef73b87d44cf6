// The class start-up of the line and trail tests: the camera classes with
// the camera-facing renderers, and a fixture that draws them on the
// recording device for a current camera.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Graphics/CameraFacing/CameraFacingClasses.h"
#include "Runtime/Graphics/CameraFacing/LineBuilder.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace camerafacingtest
{
class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterCameraFacingClasses();
        cameratest::StartCameraClasses();
    }
};

// A dynamic array's contents from a list.
template <class T>
void Assign(dynamic_array<T>& array, std::initializer_list<std::type_identity_t<T>> values)
{
    array.assign(values.begin(), values.end());
}

inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

class CameraFacingTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    }
    void TearDown() override
    {
        RecordingDeviceTest::TearDown();
        gLineVertexFormat.m_Format = nullptr;
        DestroyMeshVertexFormatManager();
    }
    // A camera at the origin looking down +z, the render manager's current one.
    Camera& CurrentCamera()
    {
        Camera& camera = MakeCamera();
        GetRenderManager().SetCurrentCamera(&camera);
        return camera;
    }
    // The vertices of the last draw of the dynamic buffer.
    std::vector<LineVertex> LastLineVertices() const
    {
        std::vector<LineVertex> out;
        if (device->GetDraws().empty())
            return out;
        const RecordedDraw& draw = device->GetDraws().back();
        if (draw.streams.empty() || draw.ranges.empty())
            return out;
        const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
        const DrawBuffersRange& range = draw.ranges[0];
        const size_t first = size_t(range.baseVertex + range.firstVertex) * sizeof(LineVertex);
        out.resize(range.vertexCount);
        if (first + out.size() * sizeof(LineVertex) <= bytes.size())
            std::memcpy(out.data(), bytes.data() + first, out.size() * sizeof(LineVertex));
        return out;
    }
    ChannelAssigns channels;
};
}  // namespace camerafacingtest
