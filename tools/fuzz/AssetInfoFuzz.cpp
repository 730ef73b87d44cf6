// Feeds arbitrary bytes to the readers of the asset storage's files, which
// come from the bundle folder: the first byte chooses the bundle manifest
// (its names then checked as the storage checks them and looked up) or a
// bundle information file (its entries then found by name, each name's chain
// holding every entry of the name once, and the file put into a manifest).
// Raises of the readers' own kinds are the expected answer to damaged text;
// a chain that loses or repeats an entry is a fault.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/zuv/basal/asset/ABManager.h"
#include "vask/zuv/basal/asset/ABManifest.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace assetinfofuzz
{
using namespace vask::zuv::basal;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
}

void ReadManifest(System::String* text)
{
    ABManifestImpl* manifest = ABManifestImpl::FromJson(text);
    Kelto::Array<System::String*>* names = manifest->get_ABNames();
    for (int32_t i = 0; i < names->m_Length; ++i)
    {
        ABLoader::IsPlainName((*names)[i]);
        if (manifest->HasABInfo((*names)[i]))
            __builtin_trap();  // nothing is put yet
    }
    if (manifest->GetABInfosByPrefix(Kelto::Str(""))->m_Length != 0)
        __builtin_trap();
}

void ReadInfo(System::String* text)
{
    ABInfoImpl* info = ABInfoImpl::FromJson(text);
    ABInfoImpl::InfoList* list = info->get_AssetInfoList();
    int32_t named = 0;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
    {
        AssetInfoImpl* entry = list->get_Item(i);
        if (entry == nullptr || entry->N == nullptr)
            continue;
        ++named;
        Kelto::Array<AssetInfo*>* chain = info->GetAssetInfos(entry->N);
        int32_t seen = 0;
        for (int32_t j = 0; chain != nullptr && j < chain->m_Length; ++j)
            seen += (*chain)[j] == static_cast<AssetInfo*>(entry) ? 1 : 0;
        if (seen != 1 || info->GetAssetInfo(entry->N) != (*chain)[0])
            __builtin_trap();
    }
    if (named > info->get_AssetInfoCount())
        __builtin_trap();
    if (info->ABN != nullptr)
    {
        auto* manifest = Kelto::New<ABManifestImpl>();
        manifest->PutABInfo(info);
        if (manifest->GetABInfo(info->ABN) != static_cast<ABInfo*>(info))
            __builtin_trap();
        ABLoader::IsPlainName(info->ABN);
    }
}
}  // namespace assetinfofuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (assetinfofuzz::Start(), true);
    (void)started;
    if (size == 0 || size > (1u << 20))
        return 0;
    System::String* text =
        System::String::FromUTF8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try
    {
        if (data[0] % 2 == 0)
            assetinfofuzz::ReadManifest(text);
        else
            assetinfofuzz::ReadInfo(text);
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    return 0;
}
