// Shared by the canvas library's tests: the engine's classes, the canvas
// classes and the script runtime with the library's assembly, and helpers
// that build canvas objects (rect transforms, canvas renderers, canvases,
// script behaviours of the library's classes and fonts of boxes) and run the
// will-render notice.
#pragma once

#include <string>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/Font.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/UI/UIAssembly.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Runtime/Kelto/System/Attribute.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/TextRendering/Font.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace canvasuitest
{
// The obsolete note of the class's own property `name`; null when it has
// no such property or the property carries none.
inline System::ObsoleteAttribute* ObsoleteNoteOf(Kelto::ScriptClass* klass, const char* name)
{
    for (const Kelto::ScriptProperty* property : klass->properties)
        if (property->name == name)
            return static_cast<System::ObsoleteAttribute*>(
                Kelto::FindAttributeObject(property->attributeObjects, Kelto::ClassOf<System::ObsoleteAttribute>()));
    return nullptr;
}

// The same for the class's own method `name` taking `parameters` arguments.
inline System::ObsoleteAttribute* ObsoleteNoteOf(Kelto::ScriptClass* klass, const char* name, size_t parameters)
{
    for (const Kelto::ScriptMethod* method : klass->methods)
        if (method->name == name && method->parameters.size() == parameters)
            return static_cast<System::ObsoleteAttribute*>(
                Kelto::FindAttributeObject(method->attributeObjects, Kelto::ClassOf<System::ObsoleteAttribute>()));
    return nullptr;
}

class CanvasUITest : public bridgetest::BridgeTest
{
protected:
    // A game object made by script code with a rect transform, under
    // `parent` (local pose kept) when one is given.
    LudraEngine::RectTransform* NewRect(const char* name, LudraEngine::Transform* parent = nullptr)
    {
        auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
        m_Objects.push_back(go->GetInstanceID());
        AddNative(go, ClassID_RectTransform);
        auto* rect = dynamic_cast<LudraEngine::RectTransform*>(go->get_transform());
        EXPECT_NE(rect, nullptr);
        if (rect != nullptr && parent != nullptr)
            rect->SetParent(parent, false);
        return rect;
    }
    // A plain game object made by script code, under `parent` when one is given.
    LudraEngine::GameObject* MakeObject(const char* name, LudraEngine::GameObject* parent = nullptr)
    {
        auto* go = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
        m_Objects.push_back(go->GetInstanceID());
        if (parent != nullptr)
            go->get_transform()->SetParent(parent->get_transform(), false);
        return go;
    }
    static Ludra::GameObject& NativeOf(LudraEngine::GameObject* go)
    {
        return *static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go));
    }
    // An engine component of the class on the game object.
    static Ludra::Component* AddNative(LudraEngine::GameObject* go, int32_t classID)
    {
        std::string error;
        Ludra::Component* added = AddComponent(NativeOf(go), classID, &error);
        EXPECT_NE(added, nullptr) << error;
        return added;
    }
    // A behaviour of the library's (or the tests') script class on the
    // object, enabled unless told otherwise.
    template <class T>
    T* AddScript(LudraEngine::Component* on, bool enabled = true)
    {
        Kelto::ScriptClass* klass = Kelto::ClassOf<T>();
        KeltoScript* script =
            static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        script->InitializeAndRegisterScript(klass);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Objects.push_back(script->GetInstanceID());
        KeltoBehaviour* behaviour = AddBehaviour(NativeOf(on->get_gameObject()), script, enabled);
        return dynamic_cast<T*>(behaviour->GetInstance());
    }
    // A font of `size` whose characters `first` to `last` (and no others)
    // are boxes `glyphWidth` wide and `size` high, as scripts see it; a
    // dynamic one is of the kind whose texture rebuilds.
    LudraEngine::Font* NewBoxFont(int32_t size, unsigned int first, unsigned int last, bool dynamic = false,
                                  int32_t glyphWidth = 10)
    {
        auto* font = static_cast<TextRenderingPrivate::Font*>(
            Object::Produce(ClassID_Font, 0, kMemBaseObject, kCreateAndRegister));
        m_Objects.push_back(font->GetInstanceID());
        font->SetFontSize(size);
        font->SetLineSpacing(static_cast<float>(size));
        font->SetAscent(static_cast<float>(size));
        for (unsigned int c = first; c <= last; ++c)
        {
            TextRenderingPrivate::CharacterInfo info;
            info.index = c;
            info.uv = Rectf(0.25f, 0.5f, 0.125f, 0.25f);
            info.vert = Rectf(0, 0, static_cast<float>(glyphWidth), -static_cast<float>(size));
            info.width = static_cast<float>(glyphWidth);
            font->GetCharacterRects().push_back(info);
        }
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        if (dynamic)
            font->SetConvertCase(TextRenderingPrivate::Font::kDynamicFont);
        return static_cast<LudraEngine::Font*>(Scripting::ScriptingWrapperFor(font));
    }
    // What the canvas module does before it draws: the registry's update.
    static void RenderCanvases() { LudraEngine::Canvas::SendWillRenderCanvases(); }

    // A time manager on a clock of the test's own, two 0.1 s frames in (so
    // the frame's delta is 0.1 s); the test's TearDown ends it.
    void StartClock()
    {
        Now() = 10.0;
        SetTimeSinceStartupSource([] { return Now(); });
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID_TimeManager, 0, kMemBaseObject, kCreateAndRegister));
        m_Time->ResetTime(true);
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        Tick(0.1);
        Tick(0.1);
    }
    // The clock moves on by `seconds` and the frame's passes run (coroutines
    // step in them).
    void Tick(double seconds)
    {
        Now() += seconds;
        m_Time->Update();
        Frame(seconds);
    }
    void TearDown() override
    {
        if (m_Time != nullptr)
        {
            SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
            DestroySingleObject(m_Time);
            SetTimeSinceStartupSource(nullptr);
            m_Time = nullptr;
        }
        bridgetest::BridgeTest::TearDown();
    }

private:
    static double& Now()
    {
        static double now = 0;
        return now;
    }
    TimeManager* m_Time = nullptr;
};
}  // namespace canvasuitest
