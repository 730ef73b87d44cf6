/*
 * Loads assets from a bundle by checking the script's arguments first and then calling the native
 * function of the same purpose. LoadAsset and LoadAssetAsync share one check and differ in the
 * call that follows. A background request keeps its bundle, path and type, and its getters use
 * them to ask the bundle for the result when a script reads it. The create request and Unload only
 * forward to the engine.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/AssetBundle.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void AssetBundle::CheckNameAndType(System::String* name, System::Type* type)
{
    // Null must be ruled out before the length is read on the next test. The order also settles
    // which error a script sees when several arguments are bad: null name, then empty name, then
    // null type.
    if (name == nullptr)
        Kelto::Raise<System::NullReferenceException>(kNullNameMessage);
    if (name->get_Length() == 0)
        Kelto::Raise<System::ArgumentException>(kEmptyNameMessage);
    if (type == nullptr)
        Kelto::Raise<System::NullReferenceException>(kNullTypeMessage);
}

Object* AssetBundle::LoadAsset(System::String* name, System::Type* type)
{
    CheckNameAndType(name, type);
    return LoadAsset_Internal(name, type);
}

AssetBundleRequest* AssetBundle::LoadAssetAsync(System::String* name, System::Type* type)
{
    CheckNameAndType(name, type);
    return LoadAssetAsync_Internal(name, type);
}

Kelto::Array<Object*>* AssetBundle::LoadAllAssets(System::Type* type)
{
    // The caller supplies only the type, so it is checked here alone and not through
    // CheckNameAndType.
    if (type == nullptr)
        Kelto::Raise<System::NullReferenceException>(kNullTypeMessage);
    return LoadAssetWithSubAssets_Internal(System::String::FromUTF8(""), type);
}

Object* AssetBundle::LoadAsset_Internal(System::String* name, System::Type* type)
{
    // For an instance call the object goes first in the pointer type, but the signature text lists
    // only the script parameters.
    LUDRA_ICALL(fn, Object* (*)(AssetBundle*, System::String*, System::Type*),
                "LudraEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)");
    return fn(this, name, type);
}

AssetBundleRequest* AssetBundle::LoadAssetAsync_Internal(System::String* name, System::Type* type)
{
    LUDRA_ICALL(fn, AssetBundleRequest* (*)(AssetBundle*, System::String*, System::Type*),
                "LudraEngine.AssetBundle::LoadAssetAsync_Internal(System.String,System.Type)");
    return fn(this, name, type);
}

Kelto::Array<Object*>* AssetBundle::LoadAssetWithSubAssets_Internal(System::String* name, System::Type* type)
{
    LUDRA_ICALL(fn, Kelto::Array<Object*>* (*)(AssetBundle*, System::String*, System::Type*),
                "LudraEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)");
    return fn(this, name, type);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    LUDRA_ICALL(fn, void (*)(AssetBundle*, bool), "LudraEngine.AssetBundle::Unload(System.Boolean)");
    fn(this, unloadAllLoadedObjects);
}

Object* AssetBundleRequest::get_asset()
{
    Kelto::Ref<AssetBundle> bundle = m_AssetBundle;
    // Goes through the public LoadAsset, so the stored path and type pass CheckNameAndType and bad
    // ones raise here. The result is not kept: each read makes the load call again.
    return bundle->LoadAsset(m_Path, m_Type);
}

Kelto::Array<Object*>* AssetBundleRequest::get_allAssets()
{
    Kelto::Ref<AssetBundle> bundle = m_AssetBundle;
    // Calls the internal method directly, so unlike get_asset it does not check the stored path
    // and type first.
    return bundle->LoadAssetWithSubAssets_Internal(m_Path, m_Type);
}

AssetBundle* AssetBundleCreateRequest::get_assetBundle()
{
    LUDRA_ICALL(fn, AssetBundle* (*)(AssetBundleCreateRequest*), "LudraEngine.AssetBundleCreateRequest::get_assetBundle()");
    return fn(this);
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    LUDRA_ICALL(fn, void (*)(AssetBundleCreateRequest*),
                "LudraEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
    fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::AssetBundleCreateRequest)

KELTO_DEFINE(LudraEngine::AssetBundleRequest)

KELTO_DEFINE(LudraEngine::AssetBundle)
