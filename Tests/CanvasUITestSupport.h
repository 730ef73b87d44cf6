// Shared by the canvas library's tests: the engine's classes, the canvas
// classes and the script runtime with the library's assembly, and helpers
// that build canvas objects (rect transforms, canvas renderers, canvases and
// script behaviours of the library's classes) and run the will-render notice.
#pragma once

#include <string>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/RectTransform.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/KeltoBridgeTestSupport.h"

namespace canvasuitest
{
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
    static Ludra::GameObject& NativeOf(LudraEngine::GameObject* go)
    {
        return *static_cast<Ludra::GameObject*>(Scripting::GetCachedPtrFromScriptingWrapper(go));
    }
    // An engine component of the class on the game object.
    static void AddNative(LudraEngine::GameObject* go, int32_t classID)
    {
        std::string error;
        EXPECT_NE(AddComponent(NativeOf(go), classID, &error), nullptr) << error;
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
    // What the canvas module does before it draws: the registry's update.
    static void RenderCanvases() { LudraEngine::Canvas::SendWillRenderCanvases(); }
};
}  // namespace canvasuitest
