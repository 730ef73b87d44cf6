// Shared by the texture and shader tests: engine class start-up once per test
// program, and a fixture with a recording device that makes textures from
// code and destroys them afterwards.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace graphicstest
{
class Environment : public ::testing::Environment
{
public:
    // registerMoreClasses, when given, registers a test program's own classes too.
    explicit Environment(void (*registerMoreClasses)() = nullptr) : m_RegisterMoreClasses(registerMoreClasses) {}
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        RegisterGraphicsClasses();
        if (m_RegisterMoreClasses != nullptr)
            m_RegisterMoreClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
    }

private:
    void (*m_RegisterMoreClasses)();
};

class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        m_Caps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        gGraphicsCaps.npot = 2;
        device = InstallRecordingGfxDevice();
    }
    void TearDown() override
    {
        for (Object* o : m_Made)
            DestroySingleObject(o);
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
        SetLogEntryHandler(nullptr);
    }
    template <class T>
    T* Make()
    {
        T* t = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        m_Made.push_back(t);
        return t;
    }
    RecordingGfxDevice* device = nullptr;
    GraphicsCaps m_Caps;
    std::vector<Object*> m_Made;
};
}  // namespace graphicstest
