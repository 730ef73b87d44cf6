// Internal calls of the script-facing TextGenerator: its native generator
// (made and freed by the script object), a layout into it, and its results
// copied into script lists and arrays.
#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Export/Graphics/GraphicsBindings.h"
#include "Runtime/Export/Graphics/GraphicsBindingsSupport.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"

namespace
{
using graphicsbindings::Entry;
using TextRenderingPrivate::Font;
using TextRenderingPrivate::ScriptingTextGenerator;
using TextRenderingPrivate::UICharInfo;
using TextRenderingPrivate::UILineInfo;

using Generator = ScriptingObjectWithIntPtrField<ScriptingTextGenerator>;

// Builds the native generator and stores its address in the script object. It does not look at an
// earlier pointer, so it expects an object that has no generator yet, either new or already
// disposed.
void TextGenerator_CUSTOM_Init(ScriptingObject* self)
{
    // The memory comes from the engine's allocator under kMemFont, and the generator is
    // constructed in place. Dispose has to mirror both halves: run the destructor by hand, then
    // free under the same label.
    void* memory = malloc_internal(sizeof(ScriptingTextGenerator), alignof(ScriptingTextGenerator), kMemFont, 0,
                                   __FILE__, __LINE__);
    Generator(self).SetPtr(new (memory) ScriptingTextGenerator());
}

// Frees once: the pointer is cleared, so a second Dispose and the finaliser
// after it find nothing to free.
void TextGenerator_CUSTOM_Dispose_cpp(ScriptingObject* self)
{
    // A null object and an object without a generator are both accepted quietly, which also covers
    // a script object whose Init did not run.
    if (self == nullptr)
        return;
    Generator generator(self);
    ScriptingTextGenerator* native = generator.GetPtr();
    if (native == nullptr)
        return;
    // Cleared before the teardown starts, so at no point does the script object hold the address
    // of a generator that is being destroyed.
    generator.SetPtr(nullptr);
    // clear() drops the records but keeps the vectors' storage; that goes with the destructor
    // below.
    native->lines.clear();
    native->characters.clear();
    native->vertices.clear();
    // A plain delete would not fit here, since the object was made by placement new in memory from
    // malloc_internal.
    native->~ScriptingTextGenerator();
    free_alloc_internal(native, kMemFont);
}

// Lays the text out into the script object's own generator and reports whether the result is
// valid. The counts and arrays below consult the same flag, so they describe the latest call. The
// parameters follow the order of the long signature in the table, and the enums FontStyle and
// TextAnchor arrive as int32_t.
bool TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp(
    ScriptingObject* self, ScriptingString* str, ScriptingObject* font, const ColorRGBAf& color, int32_t fontSize,
    float lineSpacing, int32_t style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
    int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow, bool updateBounds,
    int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY, bool generateOutOfBounds)
{
    ScriptingTextGenerator& generator = Generator(self).GetReference();
    // A local UTF-8 copy that lives until the layout call has returned.
    const std::string text = ICallString(str).AsUTF8();
    Font* native = ReadOnlyScriptingObjectOfType<Font>(font).GetPtr();
    // The colour is reduced from floats to a ColorRGBA32, and the four separate floats are joined
    // into an extents and a pivot vector. The literal false ahead of generateOutOfBounds is fixed
    // here and cannot be chosen by the script.
    ScriptingTextGenerator::GetStringRenderInfo(generator, text, native, ToColorRGBA32(color), fontSize, lineSpacing,
                                                style, richText, resizeTextForBestFit, resizeTextMinSize,
                                                resizeTextMaxSize, verticalOverflow, horizontalOverflow, updateBounds,
                                                anchor, Vector2f(extentsX, extentsY), Vector2f(pivotX, pivotY), false,
                                                generateOutOfBounds);
    return generator.valid;
}

Rectf TextGenerator_Get_Custom_PropRectExtents(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    // The rectangle starts at the origin and takes its size from the extents: extents of (200, 50)
    // give (0, 0, 200, 50). Unlike the counts below, it does not depend on the valid flag.
    return Rectf(0, 0, generator.extents.x, generator.extents.y);
}
int32_t TextGenerator_Get_Custom_PropVertexCount(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    // Reads the separate vertexCount field and not the size of the vertices vector, so the two may
    // differ; NewArray allows for that.
    return generator.valid ? generator.vertexCount : 0;
}
int32_t TextGenerator_Get_Custom_PropCharacterCount(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    // Characters and lines have no count field of their own, so their vector sizes serve, again
    // only while the layout is valid.
    return generator.valid ? int32_t(generator.characters.size()) : 0;
}
int32_t TextGenerator_Get_Custom_PropLineCount(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    return generator.valid ? int32_t(generator.lines.size()) : 0;
}
int32_t TextGenerator_Get_Custom_PropFontSizeUsedForBestFit(ScriptingObject* self)
{
    return Generator(self).GetReference().fontSizeUsedForBestFit;
}

// Copies the records into the list's own array when it is large enough,
// into a new one of the list's element class otherwise.
template <class Record>
void FillList(ScriptingObject* list, const std::vector<Record>& records)
{
    // Tested first because the class of the list is read from the object itself.
    if (list == nullptr)
        Scripting::RaiseArgumentException("The results list cannot be null");
    ScriptingClass* listClass = scripting_object_get_class(list);
    // Finds the private fields of the script's generic List by name: the backing array, the number
    // of items in use and the change counter.
    ScriptingField* itemsField = scripting_class_get_field_from_name(listClass, "_items");
    ScriptingField* sizeField = scripting_class_get_field_from_name(listClass, "_size");
    ScriptingField* versionField = scripting_class_get_field_from_name(listClass, "_version");
    // The element class comes from the declared type of _items and not from the array it holds, so
    // it is known even when the list has no array yet.
    ScriptingClass* element =
        itemsField != nullptr ? scripting_type_get_class_or_element_class(scripting_field_get_type(itemsField)) : nullptr;
    // The records are copied as raw bytes, so the script struct and the native Record must have
    // the same size. If a field is added to only one of them and the size changes, the call raises
    // here before anything is written.
    if (element == nullptr || sizeField == nullptr || versionField == nullptr ||
        scripting_class_array_element_size(element) != int(sizeof(Record)))
        Scripting::RaiseArgumentException("The results list must be a List of the generator's records");
    // Field offsets count from the start of the object, hence the byte pointer.
    char* base = reinterpret_cast<char*>(list);
    auto* items = reinterpret_cast<Kelto::Ref<ScriptingArray>*>(base + scripting_field_get_offset(itemsField));
    const size_t count = records.size();
    // A backing array of 16 slots is kept for 10 records, and its last six slots keep their old
    // contents beyond _size. For 20 records a new array of exactly 20 replaces it. Reuse spares an
    // allocation when a script fills the same list again and again.
    if (*items == nullptr || scripting_array_length(*items) < count)
        *items = scripting_array_new(element, sizeof(Record), count);
    // With no records there is no element 0 to point at, so the copy is skipped, but _size still
    // becomes 0. Raising _version tells enumerators already running over the list that it has
    // changed.
    if (count > 0)
        std::memcpy(scripting_array_element_ptr(*items, 0, sizeof(Record)), records.data(), count * sizeof(Record));
    *reinterpret_cast<int32_t*>(base + scripting_field_get_offset(sizeField)) = int32_t(count);
    *reinterpret_cast<int32_t*>(base + scripting_field_get_offset(versionField)) += 1;
}

// A new array of the count's length (0 while the last layout is not valid).
template <class Record>
ScriptingArray* NewArray(const char* elementClass, const std::vector<Record>& records, size_t count)
{
    // The name must belong to the script struct that matches Record, as the bytes are copied
    // unchanged.
    ScriptingClass* klass = GetBuiltinScriptingClass(elementClass, false);
    // Keeps the copy inside the vector when the caller's count is larger: a count of 8 with 6
    // records gives an array of 6. A smaller count takes just the first records.
    count = std::min(count, records.size());
    ScriptingArray* array = scripting_array_new(klass, sizeof(Record), count);
    if (count > 0)
        std::memcpy(scripting_array_element_ptr(array, 0, sizeof(Record)), records.data(), count * sizeof(Record));
    return array;
}

// The three list variants pass the whole vector and do not consult the valid flag; the array
// variants below do.
void TextGenerator_CUSTOM_GetVerticesInternal(ScriptingObject* self, ScriptingObject* list)
{
    FillList(list, Generator(self).GetReference().vertices);
}
void TextGenerator_CUSTOM_GetCharactersInternal(ScriptingObject* self, ScriptingObject* list)
{
    FillList(list, Generator(self).GetReference().characters);
}
void TextGenerator_CUSTOM_GetLinesInternal(ScriptingObject* self, ScriptingObject* list)
{
    FillList(list, Generator(self).GetReference().lines);
}
ScriptingArray* TextGenerator_CUSTOM_GetVerticesArray(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    // Vertices are limited by vertexCount, in step with get_vertexCount, where the other two
    // arrays use their vector's size. An invalid layout gives an empty array and not null.
    return NewArray("UIVertex", generator.vertices, generator.valid ? size_t(generator.vertexCount) : 0);
}
ScriptingArray* TextGenerator_CUSTOM_GetCharactersArray(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    return NewArray("UICharInfo", generator.characters, generator.valid ? generator.characters.size() : 0);
}
ScriptingArray* TextGenerator_CUSTOM_GetLinesArray(ScriptingObject* self)
{
    const ScriptingTextGenerator& generator = Generator(self).GetReference();
    return NewArray("UILineInfo", generator.lines, generator.valid ? generator.lines.size() : 0);
}

// Joins the class prefix to the member by literal concatenation, so Member_ has to be a string
// literal. The macro is removed again after the table.
#define LUDRA_TEXT_ICALL(Member_, Function_) LUDRA_GRAPHICS_ICALL("LudraEngine.TextGenerator::" Member_, Function_)
const Entry kTextGeneratorInternalCalls[] = {
    LUDRA_TEXT_ICALL("Init()", TextGenerator_CUSTOM_Init),
    LUDRA_TEXT_ICALL("Dispose_cpp()", TextGenerator_CUSTOM_Dispose_cpp),
    LUDRA_TEXT_ICALL("INTERNAL_CALL_Populate_Internal_cpp(LudraEngine.TextGenerator,System.String,LudraEngine.Font,"
                     "LudraEngine.Color&,System.Int32,System.Single,LudraEngine.FontStyle,System.Boolean,"
                     "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
                     "LudraEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)",
                     TextGenerator_CUSTOM_INTERNAL_CALL_Populate_Internal_cpp),
    LUDRA_TEXT_ICALL("get_rectExtents()", TextGenerator_Get_Custom_PropRectExtents),
    LUDRA_TEXT_ICALL("get_vertexCount()", TextGenerator_Get_Custom_PropVertexCount),
    LUDRA_TEXT_ICALL("GetVerticesInternal(System.Object)", TextGenerator_CUSTOM_GetVerticesInternal),
    LUDRA_TEXT_ICALL("GetVerticesArray()", TextGenerator_CUSTOM_GetVerticesArray),
    LUDRA_TEXT_ICALL("get_characterCount()", TextGenerator_Get_Custom_PropCharacterCount),
    LUDRA_TEXT_ICALL("GetCharactersInternal(System.Object)", TextGenerator_CUSTOM_GetCharactersInternal),
    LUDRA_TEXT_ICALL("GetCharactersArray()", TextGenerator_CUSTOM_GetCharactersArray),
    LUDRA_TEXT_ICALL("get_lineCount()", TextGenerator_Get_Custom_PropLineCount),
    LUDRA_TEXT_ICALL("GetLinesInternal(System.Object)", TextGenerator_CUSTOM_GetLinesInternal),
    LUDRA_TEXT_ICALL("GetLinesArray()", TextGenerator_CUSTOM_GetLinesArray),
    LUDRA_TEXT_ICALL("get_fontSizeUsedForBestFit()", TextGenerator_Get_Custom_PropFontSizeUsedForBestFit),
};
#undef LUDRA_TEXT_ICALL
}  // namespace

// Hands the generator's calls to the shared registration. Init and Dispose_cpp are among them, so
// scripts can neither make nor free a generator before this has run.
void RegisterTextGeneratorInternalCalls()
{
    graphicsbindings::AddAll(kTextGeneratorInternalCalls);
}
