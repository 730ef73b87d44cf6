// Filling format texts: by named keys, or by a list of arguments; reading
// the tables' boolean words.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace vask::zuv::basal
{
class Strings : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Each key replaced by its value's text, keys in the map's order, each
    // replacement applied to the result of the one before.
    KELTO_METHOD_DECL(static System::String*, Replace, (System::String* self,
                                   System::Collections::Generic::Dictionary<System::String*, System::Object*>* params));
    // Composite formatting with 1 to 10 arguments; with none or more than ten
    // the text comes back unchanged. FormatException for a bad placeholder.
    KELTO_METHOD_DECL(static System::String*, FormatByList, (System::String* self,
                                        System::Collections::Generic::List<System::Object*>* param));

    // A table's boolean word: true or false in any letter case, blanks
    // around it allowed; no text is false, any other text a FormatException.
    KELTO_METHOD_DECL(static bool, ParseBooleanWord, (System::String* text));

    KELTO_LITERAL(int32_t, MaxFormatArguments, 10);
};
}  // namespace vask::zuv::basal
