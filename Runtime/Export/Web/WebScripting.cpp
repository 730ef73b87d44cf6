#include "Runtime/Export/Web/WebScripting.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/ScriptingMessages.h"
#include "Runtime/Utilities/LogAssert.h"

WebScripting& WebScripting::Get()
{
    static WebScripting* instance = new WebScripting;
    return *instance;
}

void WebScripting::AddSendMessages(size_t count, const WebMessage* messages)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.insert(m_Messages.end(), messages, messages + count);
}

size_t WebScripting::GetQueuedCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void WebScripting::ProcessSendMessages()
{
    // The queue is taken whole: a receiver that messages itself gets it in
    // the next frame, where delivering a queue that grows while it is walked
    // would never end the frame. Script code then runs outside the lock.
    std::vector<WebMessage> messages;
    {
        Mutex::AutoLock lock(m_Mutex);
        messages.swap(m_Messages);
    }
    for (const WebMessage& message : messages)
    {
        Transform* transform = FindActiveTransformWithPath(message.objectPath.c_str());
        if (transform == nullptr)
        {
            printf_console("SendMessage: object %s not found!\n", message.objectPath.c_str());
            continue;
        }
        ScriptingObject* argument = VariantToScriptingObject(message.argument);
        if (!Scripting::SendScriptingMessage(transform->GetGameObject(), message.methodName.c_str(), argument))
            printf_console("SendMessage: object %s does not have receiver for function %s!\n",
                           message.objectPath.c_str(), message.methodName.c_str());
    }
}

ScriptingObject* VariantToScriptingObject(const VariantValue& value, int depth)
{
    if (depth >= kMaxVariantDepth)
        return nullptr;
    switch (value.kind)
    {
        case VariantValue::kInteger:
            return Kelto::BoxValue(Kelto::ClassOf<int32_t>(), &value.integer);
        case VariantValue::kFloat:
            return Kelto::BoxValue(Kelto::ClassOf<float>(), &value.real);
        case VariantValue::kText:
            return System::String::FromUTF8(value.text);
        case VariantValue::kArray:
        {
            auto* array = Kelto::Array<System::Object*>::New(int32_t(value.elements.size()));
            for (size_t i = 0; i < value.elements.size(); ++i)
                (*array)[int32_t(i)] = VariantToScriptingObject(value.elements[i], depth + 1);
            return array;
        }
        default:
            return nullptr;
    }
}

extern "C" void LudraSendMessage(const char* objectPath, const char* methodName, const char* message)
{
    WebMessage queued;
    queued.objectPath = objectPath != nullptr ? objectPath : "";
    queued.methodName = methodName != nullptr ? methodName : "";
    queued.argument.kind = VariantValue::kText;
    queued.argument.text = message != nullptr ? message : "";
    WebScripting::Get().AddSendMessages(1, &queued);
}
