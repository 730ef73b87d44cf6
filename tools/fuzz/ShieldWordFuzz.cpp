// Feeds arbitrary bytes to the blocked-word filter: the bytes before the
// first zero are the word table's JSON text, read as the configuration does;
// when the reader refuses it (its own raise is the expected answer), the same
// bytes cut at every line end are the words instead. The bytes after the zero
// are a player's text. The filter's containment test and masking must agree
// with replacing every word in list order by plain string search; a
// disagreement, or any other raise, is a fault.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"
#include "vask/zuv/basal/filter/ShieldWordUtil.h"
#include "vask/zuv/basal/filter/ZuvMainFilterLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

void RegisterAllStrippedInternalCalls();  // Runtime/Export

namespace shieldfuzz
{
using vask::zuv::main::ShieldWordModel;
using vask::zuv::main::ShieldWordUtil;

void Start()
{
    fuzz::SilenceLog();
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
}

Kelto::Array<System::String*>* Lines(const std::string& table)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(table.substr(start, end - start));
    lines.push_back(table.substr(start));
    auto* words = Kelto::Array<System::String*>::New(static_cast<int32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        (*words)[static_cast<int32_t>(i)] = Kelto::Str(lines[i]);
    return words;
}

void Check(Kelto::Array<System::String*>* words, System::String* text)
{
    ShieldWordUtil::SetWordList(words);
    std::u16string plain(text->View());
    bool contains = false;
    for (System::String* w : *words)
        contains = contains || (w != nullptr && w->get_Length() > 0 && plain.find(w->View()) != std::u16string::npos);
    if (ShieldWordUtil::ContainShieldWord(text) != contains)
        __builtin_trap();
    const std::u16string mask(Kelto::Str(LudraLiterals::kShieldWordMask)->View());
    if (contains)
        for (System::String* w : *words)
        {
            if (w == nullptr || w->get_Length() == 0)
                continue;
            const std::u16string_view from = w->View();
            std::u16string out;
            size_t pos = 0;
            for (size_t hit; (hit = plain.find(from, pos)) != std::u16string::npos; pos = hit + from.size())
                out.append(plain, pos, hit - pos).append(mask);
            plain = out.append(plain, pos, std::u16string::npos);
        }
    if (ShieldWordUtil::ShieldWord(text)->View() != plain)
        __builtin_trap();
}
}  // namespace shieldfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (shieldfuzz::Start(), true);
    (void)started;
    if (size > (1u << 16))
        return 0;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t tableSize = zero != nullptr ? static_cast<size_t>(zero - data) : size;
    const std::string table(reinterpret_cast<const char*>(data), tableSize);
    const std::string textBytes = zero != nullptr ? std::string(reinterpret_cast<const char*>(zero + 1), size - tableSize - 1) : "";
    Kelto::Array<System::String*>* words = nullptr;
    try
    {
        auto* model = vask::zuv::util::JsonUtil::ToObject<shieldfuzz::ShieldWordModel>(Kelto::Str(table));
        if (model != nullptr)  // JSON null reads as no table
            words = model->get_WordArray();
    }
    catch (const Kelto::ScriptThrow&)
    {
    }
    if (words == nullptr)
        words = shieldfuzz::Lines(table);
    shieldfuzz::Check(words, Kelto::Str(textBytes));
    shieldfuzz::ShieldWordUtil::SetWordList(nullptr);
    return 0;
}
