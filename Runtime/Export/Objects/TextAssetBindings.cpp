// Internal calls of the script-facing TextAsset: its content as text (up to
// the first zero byte) or as all of its bytes.
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
ScriptingString* TextAsset_CUSTOM_get_text(ScriptingObject* self)
{
    const std::string& content = ReadOnlyScriptingObjectOfType<TextAsset>(self)->GetScript();
    // The text ends at the first zero byte; the bytes keep everything.
    return System::String::FromUTF8(std::string_view(content.c_str()));
}
Kelto::Array<uint8_t>* TextAsset_CUSTOM_get_bytes(ScriptingObject* self)
{
    const std::string& content = ReadOnlyScriptingObjectOfType<TextAsset>(self)->GetScript();
    auto* bytes = Kelto::Array<uint8_t>::New(int32_t(content.size()));
    if (!content.empty())
        std::memcpy(bytes->Elements(), content.data(), content.size());
    return bytes;
}
}  // namespace

void RegisterTextAssetInternalCalls()
{
    AddEngineInternalCall("LudraEngine.TextAsset::get_text()", reinterpret_cast<const void*>(&TextAsset_CUSTOM_get_text));
    AddEngineInternalCall("LudraEngine.TextAsset::get_bytes()",
                          reinterpret_cast<const void*>(&TextAsset_CUSTOM_get_bytes));
}
