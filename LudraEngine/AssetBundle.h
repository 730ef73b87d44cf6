// Asset bundles as scripts see them: assets loaded by name and type, at once
// or in the background (AssetBundleRequest), and unloading. Bundles reach
// scripts through WWW.assetBundle.
#pragma once

#include "LudraEngine/Object.h"
#include "LudraEngine/YieldInstructions.h"

namespace LudraEngine
{
// Declared ahead because the request holds a bundle pointer while the bundle's methods return
// requests.
class AssetBundle;

// The result of LoadAssetAsync. It stores what was asked for, not what was loaded; the getters
// turn the three fields into assets through the bundle.
class AssetBundleRequest : public AsyncOperation
{
    KELTO_SCRIPT_CLASS(AsyncOperation)
public:
    // The getters call into this bundle, so a request is of use only together with the bundle it
    // names.
    KELTO_MEMBER(AssetBundle*, m_AssetBundle, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::String*, m_Path, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(System::Type*, m_Type, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(LudraEngine::Object*, get_asset, ());
    KELTO_METHOD_DECL(Kelto::Array<LudraEngine::Object*>*, get_allAssets, ());
};

// Made only by native code; the bundle reaches scripts once created.
class AssetBundleCreateRequest : public AsyncOperation
{
    KELTO_SCRIPT_CLASS(AsyncOperation)
public:
    KELTO_METHOD_DECL(AssetBundle*, get_assetBundle, ());
    KELTO_METHOD_DECL(void, DisableCompatibilityChecks, ());
};

class AssetBundle : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // Shared texts of the argument errors: the two null messages go with NullReferenceException,
    // the empty name with ArgumentException.
    static constexpr const char* kNullNameMessage = "The asset name is null.";
    static constexpr const char* kEmptyNameMessage = "The asset name is empty.";
    static constexpr const char* kNullTypeMessage = "The asset type is null.";

    KELTO_OVERLOAD_DECL(Object*, LoadAsset, (System::String* name, System::Type* type));
    // Asks for the base class Object. A plain LoadAsset(name) picks this overload, because T of
    // the template below cannot be deduced from the name.
    Object* LoadAsset(System::String* name) { return LoadAsset(name, TypeOfClass<Object>()); }
    template <class T>
    T* LoadAsset(System::String* name)
    {
        // T is used twice, as the type asked of the bundle and as the type of the cast, so the two
        // cannot drift apart.
        return Kelto::Cast<T>(LoadAsset(name, TypeOfClass<T>()));
    }
    KELTO_METHOD_DECL(AssetBundleRequest*, LoadAssetAsync, (System::String* name, System::Type* type));
    KELTO_OVERLOAD_DECL(Kelto::Array<Object*>*, LoadAllAssets, (System::Type* type));
    Kelto::Array<Object*>* LoadAllAssets() { return LoadAllAssets(TypeOfClass<Object>()); }
    KELTO_METHOD_DECL(void, Unload, (bool unloadAllLoadedObjects));

    // These three go straight to the engine without checking their arguments. They are public, and
    // AssetBundleRequest calls the last of them from outside the class.
    KELTO_METHOD_DECL(Object*, LoadAsset_Internal, (System::String* name, System::Type* type));
    KELTO_METHOD_DECL(AssetBundleRequest*, LoadAssetAsync_Internal, (System::String* name, System::Type* type));
    KELTO_METHOD_DECL(Kelto::Array<Object*>*, LoadAssetWithSubAssets_Internal, (System::String* name, System::Type* type));

private:
    // Returns only when the name is neither null nor empty and the type is not null; otherwise it
    // raises.
    static void CheckNameAndType(System::String* name, System::Type* type);
};
}  // namespace LudraEngine
