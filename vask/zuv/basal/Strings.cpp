#include "vask/zuv/basal/Strings.h"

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
    if (n == 0 || n > MaxFormatArguments)
        return self;
    System::Object* args[MaxFormatArguments];
    for (int32_t i = 0; i < n; ++i)
        args[i] = param->get_Item(i);
    return Kelto::FormatComposite(self, args, n);
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::Strings)
