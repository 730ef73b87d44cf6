/*
 * Serves the audio and bundle names as script strings, converting each table of C texts once on
 * first use and then answering by index; it also registers the two interfaces.
 */
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"

namespace vask::zuv::main
{
namespace
{
// The texts as script strings, made on first use and kept for the process.
template <int32_t N>
System::String* Named(Kelto::Ref<Kelto::Array<System::String*>>& names, const char* const (&texts)[N], int32_t index)
{
    // Checked before the table is built: with N of 14, indices 0 to 13 pass, while -1 and 14
    // raise.
    if (index < 0 || index >= N)
        Kelto::Raise<System::ArgumentOutOfRangeException>("index");
    if (names == nullptr)
    {
        auto* made = Kelto::Array<System::String*>::New(N);
        for (int32_t i = 0; i < N; ++i)
            (*made)[i] = Kelto::Str(texts[i]);
        // Stored only once filled, so a failure midway leaves names null and the next call starts
        // again.
        names = made;
    }
    return (*names)[index];
}
}  // namespace

System::String* ZuvAudioName::Name(int32_t index)
{
    return Named(names, LudraLiterals::kAudioNames, index);
}

System::String* MainAssetBundleName::Name(int32_t index)
{
    return Named(names, LudraLiterals::kMainBundleNames, index);
}

System::String* CommonAssetBundleName::Common()
{
    // A single name needs no table or index.
    if (common == nullptr)
        common = Kelto::Str(LudraLiterals::kCommonBundleName);
    return common;
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ZuvAudioName)
KELTO_DEFINE(vask::zuv::main::MainAssetBundleName)
KELTO_DEFINE(vask::zuv::main::CommonAssetBundleName)
KELTO_DEFINE(vask::zuv::main::AudioManager)
KELTO_DEFINE(vask::zuv::main::IconManager)
