// The download's pointer lives in the script object's first field; every
// getter raises "WWW class has already been disposed." once it is null.
// Bundle calls take the native bundle through the checked wrapper.
#include "Runtime/Export/Web/WebBindings.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/WWWCached.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Export/Web/WebScripting.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/WWW/WWW.h"

namespace
{
using Scripting::GetClassIDFromScriptingClass;
using Scripting::ScriptingWrapperFor;

constexpr const char* kDisposedMessage = "WWW class has already been disposed.";

// A null script object and a cleared pointer raise the same message. Callers use the result
// without a check of their own, so they rely on the raise leaving this function.
WWW* DownloadOf(ScriptingObject* self)
{
    WWW* www = self != nullptr ? static_cast<WWW*>(Scripting::GetIntPtrFieldOfScriptingObject(self)) : nullptr;
    if (www == nullptr)
        Scripting::RaiseNullException("%s", kDisposedMessage);
    return www;
}

// A null script string becomes an empty one, so the native calls below can take a std::string
// without a null check. Past this point null and empty can't be told apart.
std::string TextOf(ScriptingString* text)
{
    return ICallString(text).IsNull() ? std::string() : ICallString(text).AsUTF8();
}

// The result is an array even for length 0, so scripts get an empty array and not null. The copy
// is skipped in that case, which is why callers may pass null bytes with length 0.
Kelto::Array<uint8_t>* NewBytes(const uint8_t* bytes, size_t length)
{
    Kelto::Array<uint8_t>* array = Kelto::Array<uint8_t>::New(int32_t(length));
    if (length > 0)
        std::memcpy(array->Elements(), bytes, length);
    return array;
}

// The engine class a script type names; -1 matches nothing.
// An asset matches when its script object's class is the requested class or
// derives from it; an object without a script object never matches.
bool HasScriptClass(Object& object, void* klass)
{
    ScriptingObject* wrapper = ScriptingWrapperFor(&object);
    // The wrapper is tested first because its class can't be read without an object.
    return wrapper != nullptr &&
           scripting_class_is_subclass_of(scripting_object_get_class(wrapper), static_cast<ScriptingClass*>(klass));
}

// The script class travels as the filter's context and comes back to HasScriptClass as its second
// argument. A null type, or one without a class, leaves the filter's function at its default.
AssetTypeFilter FilterOfType(ScriptingObject* type)
{
    AssetTypeFilter filter;
    filter.context = type != nullptr ? scripting_class_from_systemtypeinstance(type) : nullptr;
    if (filter.context != nullptr)
        filter.accepts = &HasScriptClass;
    return filter;
}

// The reference is for use within one internal call; unloading the bundle ends the native object
// behind it.
AssetBundle& BundleOf(ScriptingObject* self)
{
    return *ReadOnlyScriptingObjectOfType<AssetBundle>(self);
}

// ---- WWW ---------------------------------------------------------------------------------
void WWW_CUSTOM_InitWWW(ScriptingObject* self, ScriptingString* url, ScriptingObject* postData,
                        ScriptingObject* iHeaders)
{
    WWW::HeaderMap headers;
    // The headers arrive as one flat array of alternating names and values. An array of 5 strings
    // gives the pairs (0, 1) and (2, 3), and the loop's bound drops the unpaired last one. A
    // repeated name keeps its later value.
    if (auto* flat = static_cast<Kelto::Array<System::String*>*>(iHeaders))
    {
        for (int32_t i = 0; i + 1 < flat->get_Length(); i += 2)
            headers[TextOf((*flat)[i])] = TextOf((*flat)[i + 1]);
    }
    // A request without a body passes a null pointer and size 0.
    auto* post = static_cast<Kelto::Array<uint8_t>*>(postData);
    WWW* www = WWW::Create(TextOf(url), post != nullptr ? post->Elements() : nullptr,
                           post != nullptr ? size_t(post->get_Length()) : 0, headers);
    // From here the script object holds the reference that Create returned, and DestroyWWW gives
    // it back.
    Scripting::SetIntPtrFieldOfScriptingObject(self, www);
}

// The field is cleared before the download is released, so the object never points at a released
// download. A second call finds null and returns, and later getters raise the disposed message.
void WWW_CUSTOM_DestroyWWW(ScriptingObject* self, bool cancel)
{
    WWW* www = static_cast<WWW*>(Scripting::GetIntPtrFieldOfScriptingObject(self));
    Scripting::SetIntPtrFieldOfScriptingObject(self, nullptr);
    if (www == nullptr)
        return;
    // Cancelling has to come before the release, because the release may end the download's life.
    if (cancel)
        www->Cancel();
    www->Release();
}

bool WWW_Get_Custom_PropIsDone(ScriptingObject* self)
{
    return DownloadOf(self)->IsDone();
}

ScriptingString* WWW_Get_Custom_PropError(ScriptingObject* self)
{
    // Null, not an empty string, tells scripts that there was no error.
    const char* error = DownloadOf(self)->GetError();
    return error != nullptr ? System::String::FromUTF8(error) : nullptr;
}

ScriptingObject* WWW_Get_Custom_PropBytes(ScriptingObject* self)
{
    WWW* www = DownloadOf(self);
    // A download still running without an error gives an empty array, so scripts don't see half a
    // body. Once it has failed, the bytes received so far are handed out.
    if (www->GetError() == nullptr && !www->IsDownloadingDone())
        return NewBytes(nullptr, 0);
    // Without data the length is forced to 0, as NewBytes would otherwise copy from null.
    return NewBytes(www->GetData(), www->GetData() != nullptr ? www->GetSize() : 0);
}

int32_t WWW_Get_Custom_PropBytesDownloaded(ScriptingObject* self)
{
    // This counts the bytes received so far, so it can be read while the download is still
    // running.
    return int32_t(DownloadOf(self)->GetPartialSize());
}

ScriptingString* WWW_Get_Custom_PropResponseHeadersString(ScriptingObject* self)
{
    return System::String::FromUTF8(DownloadOf(self)->GetResponseHeaders());
}

ScriptingObject* WWW_Get_Custom_PropAssetBundle(ScriptingObject* self)
{
    return ScriptingWrapperFor(ExtractAssetBundle(*DownloadOf(self)));
}

// ---- AssetBundle -------------------------------------------------------------------------
ScriptingObject* AssetBundle_CUSTOM_LoadAsset_Internal(ScriptingObject* self, ScriptingString* name,
                                                       ScriptingObject* type)
{
    // The bundle is resolved before the name and the type are read, so a call on an unusable
    // bundle stops here.
    AssetBundle& bundle = BundleOf(self);
    return ScriptingWrapperFor(LoadNamedObjectFromAssetBundle(bundle, TextOf(name), FilterOfType(type)));
}

ScriptingObject* AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal(ScriptingObject* self, ScriptingString* name,
                                                                    ScriptingObject* type)
{
    AssetBundle& bundle = BundleOf(self);
    std::vector<Object*> found;
    LoadAssetWithSubAssetFromAssetBundle(bundle, TextOf(name), FilterOfType(type), found);
    ScriptingClass* objectClass = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Object");
    // The element type is the engine's base Object whatever type was asked for. The array has one
    // slot for each object found, in the order found, and has length 0 when nothing matched.
    ScriptingArray* array = scripting_array_new(objectClass, sizeof(ScriptingObject*), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        Scripting::SetScriptingArrayObjectElementImpl(array, static_cast<int>(i), ScriptingWrapperFor(found[i]));
    return array;
}

// The field is looked up by name in the given class, and a missing one is skipped without a
// message. The offset is added to the object's own address, so it counts from the start of the
// object.
void SetObjectField(ScriptingObject* object, ScriptingClass* klass, const char* name, ScriptingObject* value)
{
    ScriptingField* field = scripting_class_get_field_from_name(klass, name);
    if (field == nullptr)
        return;
    Kelto::StorePointer(reinterpret_cast<char*>(object) + scripting_field_get_offset(field), value);
}

ScriptingObject* AssetBundle_CUSTOM_LoadAssetAsync_Internal(ScriptingObject* self, ScriptingString* name,
                                                            ScriptingObject* type)
{
    AssetBundle& bundle = BundleOf(self);
    // The operation gets just the bundle and the name. The type reaches the script side through
    // the request's m_Type field below.
    LoadAssetBundleOperation* operation = LoadAssetBundleOperation::LoadAssetBundle(bundle, TextOf(name), false);
    ScriptingClass* klass = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "AssetBundleRequest");
    ScriptingObject* request = scripting_object_new(klass);
    // The request holds the caller's reference to the operation.
    Scripting::SetIntPtrFieldOfScriptingObject(request, operation);
    // These references keep the bundle, the name and the type within reach of the request.
    SetObjectField(request, klass, "m_AssetBundle", self);
    SetObjectField(request, klass, "m_Path", name);
    SetObjectField(request, klass, "m_Type", type);
    return request;
}

void AssetBundle_CUSTOM_Unload(ScriptingObject* self, bool unloadAllLoadedObjects)
{
    // A bundle already unloaded logs "Resource file has already been unloaded.".
    auto* native = self != nullptr ? static_cast<Object*>(Scripting::GetCachedPtrFromScriptingWrapper(self)) : nullptr;
    // The bundle is not resolved through BundleOf, which is meant for live bundles. One without a
    // native half is passed on as instance ID 0, which takes the path to the logged message and
    // does not raise.
    UnloadAssetBundleByInstanceID(native != nullptr ? native->GetInstanceID() : 0, unloadAllLoadedObjects);
}

// ---- AssetBundleCreateRequest ------------------------------------------------------------
AssetBundleCreateOperation& CreateOperationOf(ScriptingObject* self)
{
    auto* operation =
        self != nullptr ? static_cast<AssetBundleCreateOperation*>(Scripting::GetIntPtrFieldOfScriptingObject(self))
                        : nullptr;
    if (operation == nullptr)
        Scripting::RaiseNullException("GetRef");
    return *operation;
}

ScriptingObject* AssetBundleCreateRequest_Get_Custom_PropAssetBundle(ScriptingObject* self)
{
    // The operation is asked each time, so once the bundle has been unloaded the script gets null.
    return ScriptingWrapperFor(CreateOperationOf(self).GetAssetBundle());
}

void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(ScriptingObject* self)
{
    CreateOperationOf(self).DisableCompatibilityChecks();
}

// The function's type is erased to a plain address, so one table can hold calls of different
// signatures.
struct WebCallEntry
{
    const char* name;
    const void* function;
};

// The cast hides the signature from the compiler, so the parameter list in the name and the C++
// function have to be kept in step by hand. Instance calls take the script object as an extra
// first parameter: DestroyWWW(System.Boolean) is a function of (ScriptingObject*, bool).
#define LUDRA_WEB_ICALL(Name_, Function_) {Name_, reinterpret_cast<const void*>(&Function_)}
const WebCallEntry kWebInternalCalls[] = {
    LUDRA_WEB_ICALL("LudraEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])", WWW_CUSTOM_InitWWW),
    LUDRA_WEB_ICALL("LudraEngine.WWW::DestroyWWW(System.Boolean)", WWW_CUSTOM_DestroyWWW),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_isDone()", WWW_Get_Custom_PropIsDone),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_error()", WWW_Get_Custom_PropError),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_bytes()", WWW_Get_Custom_PropBytes),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_bytesDownloaded()", WWW_Get_Custom_PropBytesDownloaded),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_responseHeadersString()", WWW_Get_Custom_PropResponseHeadersString),
    LUDRA_WEB_ICALL("LudraEngine.WWW::get_assetBundle()", WWW_Get_Custom_PropAssetBundle),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)",
                    AssetBundle_CUSTOM_LoadAsset_Internal),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundle::LoadAssetAsync_Internal(System.String,System.Type)",
                    AssetBundle_CUSTOM_LoadAssetAsync_Internal),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)",
                    AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundle::Unload(System.Boolean)", AssetBundle_CUSTOM_Unload),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundleCreateRequest::get_assetBundle()",
                    AssetBundleCreateRequest_Get_Custom_PropAssetBundle),
    LUDRA_WEB_ICALL("LudraEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()",
                    AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks),
};
#undef LUDRA_WEB_ICALL
}  // namespace

// Adding the frame step hangs on a function-local static, so calling this again in one process
// does not deliver messages twice per frame. The download functions and the call table are handed
// over on each call.
void RegisterWebInternalCalls()
{
    YieldedDownloadFunctions downloads;
    downloads.isDone = [](void* www) { return static_cast<WWW*>(www)->IsDone(); };
    downloads.retain = [](void* www) { static_cast<WWW*>(www)->Retain(); };
    downloads.release = [](void* www) { static_cast<WWW*>(www)->Release(); };
    SetYieldedDownloadFunctions(downloads);
    // Native messages reach scripts once per frame.
    static const bool registered = RegisterPlayerLoopStep(
        PlayerLoopPhase::kSendMessages, PlayerLoopStep::processSendMessages,
        [] { WebScripting::Get().ProcessSendMessages(); });
    (void)registered;
    for (const WebCallEntry& entry : kWebInternalCalls)
        AddEngineInternalCall(entry.name, entry.function);
}
