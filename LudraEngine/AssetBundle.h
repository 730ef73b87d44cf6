// Asset bundles as scripts see them: assets loaded by name and type, at once
// or in the background (AssetBundleRequest), and unloading. Bundles reach
// scripts through WWW.assetBundle.
#pragma once

#include "LudraEngine/Object.h"
#include "LudraEngine/YieldInstructions.h"

namespace LudraEngine
{
class AssetBundle;

class AssetBundleRequest : public AsyncOperation
{
    KELTO_CLASS(AssetBundleRequest, AsyncOperation)
public:
    KELTO_MEMBER(AssetBundle*, m_AssetBundle, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::String*, m_Path, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::Type*, m_Type, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    LudraEngine::Object* get_asset();
    Kelto::Array<LudraEngine::Object*>* get_allAssets();
};

// Made only by native code; the bundle reaches scripts once created.
class AssetBundleCreateRequest : public AsyncOperation
{
    KELTO_CLASS(AssetBundleCreateRequest, AsyncOperation)
public:
    AssetBundle* get_assetBundle();
    void DisableCompatibilityChecks();
};

class AssetBundle : public Object
{
    KELTO_CLASS(AssetBundle, Object)
public:
    static constexpr const char* kNullNameMessage = "The asset name is null.";
    static constexpr const char* kEmptyNameMessage = "The asset name is empty.";
    static constexpr const char* kNullTypeMessage = "The asset type is null.";

    Object* LoadAsset(System::String* name, System::Type* type);
    Object* LoadAsset(System::String* name) { return LoadAsset(name, TypeOfClass<Object>()); }
    template <class T>
    T* LoadAsset(System::String* name)
    {
        return Kelto::Cast<T>(LoadAsset(name, TypeOfClass<T>()));
    }
    AssetBundleRequest* LoadAssetAsync(System::String* name, System::Type* type);
    Kelto::Array<Object*>* LoadAllAssets(System::Type* type);
    Kelto::Array<Object*>* LoadAllAssets() { return LoadAllAssets(TypeOfClass<Object>()); }
    void Unload(bool unloadAllLoadedObjects);

    Object* LoadAsset_Internal(System::String* name, System::Type* type);
    AssetBundleRequest* LoadAssetAsync_Internal(System::String* name, System::Type* type);
    Kelto::Array<Object*>* LoadAssetWithSubAssets_Internal(System::String* name, System::Type* type);

private:
    static void CheckNameAndType(System::String* name, System::Type* type);
};
}  // namespace LudraEngine
