// The bundle manifest and the information of each bundle, as the streaming
// assets' JSON files give them: the bundle names, each bundle's file size,
// digest and asset entries (names may repeat: entries of one name form a
// chain in file order).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::basal
{
class AssetInfo
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_Name() = 0;
    virtual int32_t get_InstanceID() = 0;

protected:
    ~AssetInfo() = default;
};

class AssetInfoImpl : public System::Object, public AssetInfo
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::AssetInfo>()))
public:
    System::String* get_Name() override { return N; }
    int32_t get_InstanceID() override { return IID; }
    KELTO_METHOD_DECL(AssetInfoImpl*, GetNext, ()) { return next; }
    KELTO_METHOD_DECL(bool, HasNext, ()) { return next != nullptr; }
    // Links info behind the last entry of this chain.
    KELTO_METHOD_DECL(void, Append, (AssetInfoImpl * info));
    // The chain's length from this entry on.
    KELTO_METHOD_DECL(int32_t, GetCount, ());

    KELTO_MEMBER(AssetInfoImpl*, next, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, IID);
    KELTO_MEMBER(System::String*, N);
};

class ABInfo
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_Name() = 0;
    virtual System::String* get_FileName() = 0;
    virtual System::String* get_MD5() = 0;
    virtual int32_t get_FileSize() = 0;
    virtual int32_t get_AssetInfoCount() = 0;
    // The first entry of the name, or none.
    virtual AssetInfo* GetAssetInfo(System::String* name) = 0;
    // Every entry of the name in file order, or none.
    virtual Kelto::Array<AssetInfo*>* GetAssetInfos(System::String* name) = 0;
    virtual bool HasAssetInfo(System::String* name) = 0;

protected:
    ~ABInfo() = default;
};

class ABInfoImpl : public System::Object, public ABInfo
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ABInfo>()))
public:
    using InfoList = System::Collections::Generic::List<AssetInfoImpl*>;
    using InfoMap = System::Collections::Generic::Dictionary<System::String*, AssetInfoImpl*>;

    // A bundle information file's JSON text: FormatException or
    // ArgumentException for damaged text, NullReferenceException for a
    // document that is null.
    static ABInfoImpl* FromJson(System::String* text);
    System::String* get_Name() override { return ABN; }
    System::String* get_FileName() override;
    System::String* get_MD5() override { return MD5; }
    int32_t get_FileSize() override { return FS; }
    int32_t get_AssetInfoCount() override { return assetInfoList != nullptr ? assetInfoList->get_Count() : 0; }
    AssetInfo* GetAssetInfo(System::String* name) override;
    Kelto::Array<AssetInfo*>* GetAssetInfos(System::String* name) override;
    bool HasAssetInfo(System::String* name) override;
    // Stores the entries and indexes them by name (the first of a name heads
    // its chain; an entry without a name, or listed twice, is kept but not
    // indexed again).
    KELTO_PROPERTY_DECL(InfoList*, AssetInfoList, { return assetInfoList; }, ;)

    KELTO_MEMBER(InfoMap*, assetInfoMap, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
    KELTO_MEMBER(InfoList*, assetInfoList, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
    KELTO_MEMBER(System::String*, ABN);
    KELTO_MEMBER(int32_t, FS);
    KELTO_MEMBER(System::String*, MD5);
};

class ABManifest
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual Kelto::Array<System::String*>* get_ABNames() = 0;
    // KeyNotFoundException for a name without information.
    virtual ABInfo* GetABInfo(System::String* name) = 0;
    virtual bool HasABInfo(System::String* name) = 0;
    virtual int32_t get_ABInfoCount() = 0;
    virtual Kelto::Array<ABInfo*>* GetABInfosByPrefix(System::String* prefix) = 0;

protected:
    ~ABManifest() = default;
};

class ABManifestImpl : public System::Object, public ABManifest
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ABManifest>()))
public:
    using NameList = System::Collections::Generic::List<System::String*>;
    using InfoMap = System::Collections::Generic::Dictionary<System::String*, ABInfoImpl*>;

    void Ctor() { abInfoMap = Kelto::New<InfoMap>(); }
    // The manifest's JSON text, as ABInfoImpl::FromJson.
    static ABManifestImpl* FromJson(System::String* text);
    Kelto::Array<System::String*>* get_ABNames() override;
    ABInfo* GetABInfo(System::String* name) override;
    bool HasABInfo(System::String* name) override;
    int32_t get_ABInfoCount() override { return abInfoMap->get_Count(); }
    Kelto::Array<ABInfo*>* GetABInfosByPrefix(System::String* prefix) override;
    // Under its ABN, replacing an earlier one of the name.
    KELTO_METHOD_DECL(void, PutABInfo, (ABInfoImpl * abInfo));
    KELTO_PROPERTY_DECL(NameList*, ABInfoNames, { return abInfoNames; }, { abInfoNames = value; })

    KELTO_MEMBER(InfoMap*, abInfoMap, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
    KELTO_MEMBER(NameList*, abInfoNames, .Flags(Kelto::kFieldNotSerialized | Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::basal
