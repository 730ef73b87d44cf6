// Stored forms of records that are declared without transfer members: a
// header beside the records specialises SerializeTraits for each, on this
// base, so the records stay plain and the stored form has one definition.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"

namespace cobrel
{
template <class T>
struct RecordTraitsBase
{
    typedef T value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;
};
}  // namespace cobrel

// Opens the specialisation for Record stored under TypeName; the body that
// follows defines `template <class TransferFunction> static void
// Transfer(Record& data, TransferFunction& transfer)`.
#define COBREL_RECORD_TRAITS(Record, TypeName)                                   \
    template <>                                                                  \
    class SerializeTraits<Record> : public cobrel::RecordTraitsBase<Record>      \
    {                                                                            \
    public:                                                                      \
        static const char* GetTypeString(const void* = nullptr) { return TypeName; }
