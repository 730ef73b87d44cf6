// JSON texts for the game: a configuration text read into a nested map by
// name (JsonUtil::ToMap), over RapidJSON's token reader.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"

namespace vask::zuv::util
{
class JsonUtil : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    // Bounds on what a text may hold (it is data from a bundle).
    static constexpr int32_t kMaxBytes = 16 << 20;
    static constexpr int32_t kMaxDepth = 64;

    // The members of the top object: texts, 32- or 64-bit integers, doubles,
    // booleans (boxed) and nested maps. A null member is dropped; an array
    // gives its first scalar element (an object in it becomes the key's
    // map); a key twice raises ArgumentException. A text that is no object
    // gives an empty map; malformed JSON raises FormatException, a text past
    // kMaxBytes or nested past kMaxDepth ArgumentException.
    KELTO_METHOD_DECL(static Map*, ToMap, (System::String* json));

    // A JSON object read into a new object of the class: members set by
    // exact name into its public fields and settable properties (numbers,
    // booleans, texts, nested objects, lists from arrays); members the class
    // lacks are skipped. A value that does not fit its member raises
    // ArgumentException; malformed JSON FormatException; the same bounds as ToMap.
    static System::Object* ToObject(Kelto::ScriptClass* klass, System::String* json);
    // The same from the text's UTF-8 bytes (a configuration table as stored),
    // with the same answers as for the string those bytes decode to.
    static System::Object* ToObject(Kelto::ScriptClass* klass, Kelto::Array<uint8_t>* utf8);
    // ToObject read by RapidJSON alone, with the same answers: for tests and
    // fuzzing that compare it with the quick reader ToObject tries first.
    static System::Object* ToObjectThroughRapidJson(Kelto::ScriptClass* klass, Kelto::Array<uint8_t>* utf8);
    template <class T>
    static T* ToObject(System::String* json)
    {
        return Kelto::Cast<T>(ToObject(Kelto::ClassOf<T>(), json));
    }
    template <class T>
    static T* ToObject(Kelto::Array<uint8_t>* utf8)
    {
        return Kelto::Cast<T>(ToObject(Kelto::ClassOf<T>(), utf8));
    }
    // The object's public fields and readable properties as JSON (lists as
    // arrays, null as null).
    static System::String* ToJson(System::Object* obj);
};
}  // namespace vask::zuv::util
