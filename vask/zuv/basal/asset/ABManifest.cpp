/*
 * Turns the parsed JSON documents into tables that answer by name. Setting the entry list of an
 * ABInfoImpl builds an index whose values are chain heads, and the asset lookups walk from there
 * through next. A manifest is filled in two steps: FromJson gives it the names, then PutABInfo
 * adds one information at a time, so the lookups by bundle name or prefix know only what was put
 * so far.
 */
#include "vask/zuv/basal/asset/ABManifest.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::basal
{
// info must not be in this chain already: the link would close a loop, and GetCount would not end.
void AssetInfoImpl::Append(AssetInfoImpl* info)
{
    AssetInfoImpl* last = this;
    while (last->next != nullptr)
        last = last->next;
    last->next = Kelto::NotNull(info);
}

int32_t AssetInfoImpl::GetCount()
{
    int32_t count = 0;
    for (AssetInfoImpl* at = this; at != nullptr; at = at->next)
        ++count;
    return count;
}

System::String* ABInfoImpl::get_FileName()
{
    return Kelto::Str((ABN != nullptr ? ABN->ToUTF8() : std::string()) + LudraLiterals::kBundleFileSuffix);
}

ABInfoImpl* ABInfoImpl::FromJson(System::String* text)
{
    return Kelto::NotNull(util::JsonUtil::ToObject<ABInfoImpl>(text));
}

// The index is built anew for each list, so nothing of an earlier list stays in it; a null list
// leaves it empty.
void ABInfoImpl::set_AssetInfoList(InfoList* value)
{
    assetInfoList = value;
    assetInfoMap = Kelto::New<InfoMap>();
    if (value == nullptr)
        return;
    // Old links are cleared first, because the loop below reads a set next as proof that an entry
    // is already chained.
    for (int32_t i = 0; i < value->get_Count(); ++i)
        if (AssetInfoImpl* info = value->get_Item(i))
            info->next = nullptr;
    // The last entry of each name, so that a long chain grows in steps of one.
    auto* tails = Kelto::New<InfoMap>();
    for (int32_t i = 0; i < value->get_Count(); ++i)
    {
        AssetInfoImpl* info = value->get_Item(i);
        if (info == nullptr || info->N == nullptr)
            continue;
        AssetInfoImpl* tail = nullptr;
        if (!tails->TryGetValue(info->N, tail))
        {
            assetInfoMap->set_Item(info->N, info);
            tails->set_Item(info->N, info);
        }
        else if (tail != info && info->next == nullptr)
        {
            // Entries a, b, c of one name give a as head, then a to b and b to c. In the list a,
            // b, a the second a differs from the tail b but has a next, so it is skipped; linking
            // it would make a loop.
            tail->next = info;
            tails->set_Item(info->N, info);
        }
    }
}

AssetInfo* ABInfoImpl::GetAssetInfo(System::String* name)
{
    AssetInfoImpl* head = nullptr;
    if (name == nullptr || assetInfoMap == nullptr || !assetInfoMap->TryGetValue(name, head))
        return nullptr;
    return head;
}

Kelto::Array<AssetInfo*>* ABInfoImpl::GetAssetInfos(System::String* name)
{
    AssetInfoImpl* head = nullptr;
    if (name == nullptr || assetInfoMap == nullptr || !assetInfoMap->TryGetValue(name, head))
        return nullptr;
    auto* all = Kelto::Array<AssetInfo*>::New(head->GetCount());
    int32_t i = 0;
    for (AssetInfoImpl* at = head; at != nullptr; at = at->next)
        (*all)[i++] = at;
    return all;
}

bool ABInfoImpl::HasAssetInfo(System::String* name)
{
    return name != nullptr && assetInfoMap != nullptr && assetInfoMap->ContainsKey(name);
}

Kelto::Array<System::String*>* ABManifestImpl::get_ABNames()
{
    const int32_t count = abInfoNames != nullptr ? abInfoNames->get_Count() : 0;
    auto* names = Kelto::Array<System::String*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*names)[i] = abInfoNames->get_Item(i);
    return names;
}

ABManifestImpl* ABManifestImpl::FromJson(System::String* text)
{
    ABManifestImpl* manifest = Kelto::NotNull(util::JsonUtil::ToObject<ABManifestImpl>(text));
    // The map is not serialized, and the other methods use it without a null check.
    if (manifest->abInfoMap == nullptr)
        manifest->abInfoMap = Kelto::New<InfoMap>();
    return manifest;
}

ABInfo* ABManifestImpl::GetABInfo(System::String* name)
{
    return abInfoMap->get_Item(name);
}

bool ABManifestImpl::HasABInfo(System::String* name)
{
    return name != nullptr && abInfoMap->ContainsKey(name);
}

Kelto::Array<ABInfo*>* ABManifestImpl::GetABInfosByPrefix(System::String* prefix)
{
    // The bytes are compared, so case counts. With the prefix "ui_", "ui_main" matches, while "ui"
    // is shorter and does not; an empty prefix matches every name.
    const std::string lead = Kelto::NotNull(prefix)->ToUTF8();
    auto* found = Kelto::New<System::Collections::Generic::List<ABInfoImpl*>>();
    abInfoMap->ForEach([&](System::String* name, ABInfoImpl* info) {
        if (name->ToUTF8().compare(0, lead.size(), lead) == 0)
            found->Add(info);
    });
    auto* infos = Kelto::Array<ABInfo*>::New(found->get_Count());
    for (int32_t i = 0; i < found->get_Count(); ++i)
        (*infos)[i] = found->get_Item(i);
    return infos;
}

void ABManifestImpl::PutABInfo(ABInfoImpl* abInfo)
{
    // The key is the information's own ABN, and a null one raises before the map changes.
    abInfoMap->set_Item(Kelto::NotNull(Kelto::NotNull(abInfo)->ABN.Get()), abInfo);
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::AssetInfo)
KELTO_DEFINE(vask::zuv::basal::ABInfo)
KELTO_DEFINE(vask::zuv::basal::ABManifest)
KELTO_DEFINE(vask::zuv::basal::AssetInfoImpl)
KELTO_DEFINE(vask::zuv::basal::ABInfoImpl)
KELTO_DEFINE(vask::zuv::basal::ABManifestImpl)
