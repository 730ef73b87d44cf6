/*
 * Fills format texts and reads boolean words, with the runtime's composite formatter doing the
 * formatting for both fillers. Replace sends each value through it alone and FormatByList sends
 * all arguments at once. A missing map or list gives the text back as it came.
 */
#include "vask/zuv/basal/Strings.h"

#include <string>

#include "Runtime/Kelto/System/Text/CompositeFormat.h"

namespace vask::zuv::basal
{
System::String* Strings::Replace(System::String* self,
                                 System::Collections::Generic::Dictionary<System::String*, System::Object*>* params)
{
    Kelto::Ref<System::String> text = self;
    if (params == nullptr)
        return self;
    // A value's text as formatting gives it: boxed numbers as numbers.
    System::String* placeholder = System::String::FromUTF8("{0}");
    for (auto entry : *params)
    {
        System::Object* value = entry.Value;
        text = text->Replace(entry.Key, Kelto::FormatComposite(placeholder, &value, 1));
    }
    return text;
}

System::String* Strings::FormatByList(System::String* self, System::Collections::Generic::List<System::Object*>* param)
{
    const int32_t n = param != nullptr ? param->get_Count() : 0;
    // The upper limit also protects the fixed array below, which has room for exactly
    // MaxFormatArguments entries.
    if (n == 0 || n > MaxFormatArguments)
        return self;
    System::Object* args[MaxFormatArguments];
    for (int32_t i = 0; i < n; ++i)
        args[i] = param->get_Item(i);
    return Kelto::FormatComposite(self, args, n);
}

bool Strings::ParseBooleanWord(System::String* text)
{
    if (text == nullptr)
        return false;
    std::string word = text->ToUTF8();
    const size_t first = word.find_first_not_of(" \t\r\n");
    const size_t last = word.find_last_not_of(" \t\r\n");
    // For " TRUE " first is 1 and last is 4, so four characters are kept. A text of blanks alone
    // becomes an empty word and ends in the exception below, unlike a null text.
    word = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
    // Only A to Z are lowered, so the result does not depend on the locale.
    for (char& c : word)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "true")
        return true;
    if (word != "false")
        Kelto::Raise<System::FormatException>("\"" + text->ToUTF8() + "\" is not a boolean word");
    return false;
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Strings)
