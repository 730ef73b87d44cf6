// Feeds arbitrary bytes to the localisation registry as a downloaded bundle's
// tables would reach it: the first byte picks the control scheme and whether
// the registry finds the first table as its default table (through its load
// function) or is handed it; the rest is a table, a NUL, and a second table
// merged over it, which the load function also gives as a language's own
// key = value dictionary. Then every language it knows is selected in turn
// and each line's first cell of both tables is looked up, asked for and
// formatted. A raise out of the registry is a fault.
//
// Caps: an input of at most 64 KiB (so at most that many cells), 32
// languages selected and 512 keys looked up in each; nothing nests.
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "LudraEngine/GameObject.h"
#include "PlatformDependent/CommonApple/PlayerPrefs.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/GlobalPreferences.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/localization/ByteReader.h"
#include "vask/widgets/localization/Localization.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace localizationfuzz
{
using vask::widgets::ByteReader;
using vask::widgets::Localization;
using vask::widgets::UICamera;

constexpr int32_t kMaxLanguages = 32;
constexpr int32_t kMaxKeys = 512;

Kelto::Array<uint8_t>* Bytes(std::string_view text)
{
    auto* bytes = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    if (!text.empty())
        std::memcpy(bytes->Elements(), text.data(), text.size());
    return bytes;
}

// The first cells of a table's lines, as the registry's reader cuts them.
Kelto::Array<System::String*>* FirstCells(Kelto::Array<uint8_t>* table)
{
    auto* keys = Kelto::Array<System::String*>::New(kMaxKeys);
    ByteReader* reader = Kelto::New<ByteReader>(table);
    int32_t n = 0;
    for (auto* row = reader->ReadCSV(); row != nullptr && n < kMaxKeys; row = reader->ReadCSV())
        if (row->size > 0)
            (*keys)[n++] = row->get_Item(0);
    return keys;
}

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    // Changing the input scheme shows or hides the cursor: this process has
    // none.
    Kelto::AddInternalCall("LudraEngine.Cursor::set_visible", reinterpret_cast<const void*>(+[](bool) {}));
    Kelto::AddInternalCall("LudraEngine.Cursor::set_lockState", reinterpret_cast<const void*>(+[](int32_t) {}));
    // The language chosen is kept in the player's preferences: a file of
    // this run's own, never read back.
    char pattern[] = "/tmp/ludra_localization_fuzz_XXXXXX";
    const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    SetPlayerPrefsPath(folder + "/PlayerPrefs");
}

void Run(uint8_t mode, std::string_view first, std::string_view second)
{
    DiscardPlayerPrefsMemory();
    Localization::Reset();
    // The keys' touch and controller variants follow the input scheme, set
    // from the key the process starts with: the change, and what it shows or
    // hides, then depends on this input alone.
    UICamera::set_currentKey(LudraEngine::KeyCode::Alpha0);
    UICamera::set_currentScheme(static_cast<UICamera::ControlScheme>(mode % 3));
    // The program's static data is scanned by the collector.
    static Kelto::Array<uint8_t>* table = nullptr;
    static Kelto::Array<uint8_t>* merged = nullptr;
    static bool asDefault = false;
    table = Bytes(first);
    merged = Bytes(second);
    asDefault = (mode & 4) != 0;
    Localization::loadFunction = Localization::LoadFunction::FromLambda([](System::String* name) -> Kelto::Array<uint8_t>* {
        const bool isDefault = name != nullptr && name->ToUTF8() == LudraLiterals::kLocalizationDefaultTable;
        return isDefault ? (asDefault ? table : nullptr) : merged;
    });
    if (!asDefault)
        Localization::LoadCSV(table, false);
    Localization::LoadCSV(merged, true);
    if ((mode & 8) != 0)
        Localization::ReplaceKey(Kelto::Str("k"), Kelto::Str("{0}{1}"));

    auto* args = Kelto::Array<System::Object*>::New(2);
    (*args)[0] = Kelto::Str("one");
    (*args)[1] = Kelto::Str("two");
    Kelto::Array<System::String*>* keys[] = {FirstCells(table), FirstCells(merged)};
    Kelto::Array<System::String*>* languages = Localization::get_knownLanguages();
    const int32_t count = languages == nullptr ? 1 : std::min(languages->m_Length, kMaxLanguages);
    for (int32_t l = 0; l < count; ++l)
    {
        if (languages != nullptr)
            Localization::set_language((*languages)[l]);
        for (auto* list : keys)
            for (int32_t k = 0; k < list->m_Length && (*list)[k] != nullptr; ++k)
            {
                System::String* key = (*list)[k];
                Localization::Get(key);
                Localization::Exists(key);
                Localization::Format(key, args);
                Localization::Format(key, nullptr);
            }
    }
    Localization::Reset();
}
}  // namespace localizationfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    localizationfuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = text.find('\0');
    const std::string_view first = text.substr(0, cut);
    const std::string_view second = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    try
    {
        localizationfuzz::Run(data[0], first, second);
    }
    catch (const Kelto::ScriptThrow&)
    {
        __builtin_trap();
    }
    return 0;
}
