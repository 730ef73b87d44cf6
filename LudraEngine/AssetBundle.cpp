#include "LudraEngine/AssetBundle.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void AssetBundle::CheckNameAndType(System::String* name, System::Type* type)
{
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
    if (type == nullptr)
        Kelto::Raise<System::NullReferenceException>(kNullTypeMessage);
    return LoadAssetWithSubAssets_Internal(System::String::FromUTF8(""), type);
}

Object* AssetBundle::LoadAsset_Internal(System::String* name, System::Type* type)
{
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
    return bundle->LoadAsset(m_Path, m_Type);
}

Kelto::Array<Object*>* AssetBundleRequest::get_allAssets()
{
    Kelto::Ref<AssetBundle> bundle = m_AssetBundle;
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

KELTO_DEFINE_CLASS(LudraEngine::AssetBundleCreateRequest, "LudraEngine.dll", "LudraEngine", "AssetBundleCreateRequest")
{
    KELTO_METHOD(get_assetBundle);
    KELTO_METHOD(DisableCompatibilityChecks);
}

KELTO_DEFINE_CLASS(LudraEngine::AssetBundleRequest, "LudraEngine.dll", "LudraEngine", "AssetBundleRequest")
{
    KELTO_METHOD(get_asset);
    KELTO_METHOD(get_allAssets);
}

KELTO_DEFINE_CLASS(LudraEngine::AssetBundle, "LudraEngine.dll", "LudraEngine", "AssetBundle")
{
    KELTO_METHOD_OVERLOAD(LoadAsset, LudraEngine::Object* (LudraEngine::AssetBundle::*)(System::String*, System::Type*));
    KELTO_METHOD(LoadAssetAsync);
    KELTO_METHOD_OVERLOAD(LoadAllAssets, Kelto::Array<LudraEngine::Object*>* (LudraEngine::AssetBundle::*)(System::Type*));
    KELTO_METHOD(Unload);
    KELTO_METHOD(LoadAsset_Internal);
    KELTO_METHOD(LoadAssetAsync_Internal);
    KELTO_METHOD(LoadAssetWithSubAssets_Internal);
}
