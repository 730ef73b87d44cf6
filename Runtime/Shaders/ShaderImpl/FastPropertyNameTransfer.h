// A shader property name in a stored form: its text, interned on reading.
#pragma once

#include <string>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

template <>
class SerializeTraits<Vendra::FastPropertyName>
{
public:
    typedef Vendra::FastPropertyName value_type;
    static const char* GetTypeString(const void* = nullptr) { return "FastPropertyName"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        // An uninitialised name is stored as the empty text, as the files
        // already written hold it, not as "<noninit>": read back, that text
        // would become a property of its own.
        std::string text = data.IsValid() ? data.GetName() : "";
        transfer.Transfer(text, "name");
        if constexpr (TransferFunction::kIsReading)
            data.Init(text.c_str());
    }
};
