// Text keys turned into the texts of the current language: comma-separated
// tables of one column per language (and older key = value dictionaries of
// one language, kept as a fallback), the language choice kept in the player's
// preferences, run-time overrides, touch and controller variants of keys,
// and the notice to the interface when the language changes.
//
// A table is refused whole: a header of fewer than two cells, a language
// named twice, or a line, row or table past the readers' bounds leaves the
// registry as it was. Table texts are never taken as format strings other
// than by Format's numbered placeholders.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/TextAsset.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class Localization : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using LoadFunction = Kelto::Delegate<Kelto::Array<uint8_t>*(System::String*)>;
    using OnLocalizeNotification = Kelto::Delegate<void()>;
    using StringMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    using TableMap = System::Collections::Generic::Dictionary<System::String*, Kelto::Array<System::String*>*>;


    // A table of more bytes, or more rows, is refused whole.
    KELTO_LITERAL(int32_t, kMaxTableBytes, 64 << 20);
    KELTO_LITERAL(int32_t, kMaxTableRows, 1 << 20);

    KELTO_STATIC_MEMBER(LoadFunction*, loadFunction);
    KELTO_STATIC_MEMBER(OnLocalizeNotification*, onLocalize);
    KELTO_STATIC_MEMBER_DECL(bool, localizationHasBeenSet);

    KELTO_STATIC_PROPERTY_DECL(TableMap*, dictionary, ;, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(Kelto::Array<System::String*>*, knownLanguages, ;)
    KELTO_STATIC_PROPERTY_DECL(System::String*, language, ;, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isActive, { return true; })

    KELTO_METHOD_DECL(static bool, LoadDictionary, (System::String * value));
    KELTO_METHOD_DECL(static bool, LoadAndSelect, (System::String * value));
    KELTO_METHOD_DECL(static bool, SelectLanguage, (System::String * language));
    KELTO_METHOD_DECL(static void, Load, (LudraEngine::TextAsset * asset));
    KELTO_STATIC_OVERLOAD_DECL(void, Set, (System::String * languageName, Kelto::Array<uint8_t>* bytes));
    KELTO_STATIC_OVERLOAD_DECL(void, Set, (System::String * languageName, StringMap* dictionary));
    KELTO_STATIC_OVERLOAD_DECL(void, Set, (System::String * key, System::String* value));
    // An empty or null val removes the override.
    KELTO_METHOD_DECL(static void, ReplaceKey, (System::String * key, System::String* val));
    KELTO_METHOD_DECL(static void, ClearReplacements, ());
    KELTO_STATIC_OVERLOAD_DECL(bool, LoadCSV, (LudraEngine::TextAsset * asset, bool merge));
    KELTO_STATIC_OVERLOAD_DECL(bool, LoadCSV, (Kelto::Array<uint8_t> * bytes, bool merge));
    KELTO_STATIC_OVERLOAD_DECL(bool, LoadCSV, (Kelto::Array<uint8_t> * bytes, LudraEngine::TextAsset* asset, bool merge));
    KELTO_METHOD_DECL(static bool, HasLanguage, (System::String * languageName));
    // The key itself when no table knows it; null, with an error, without
    // any table.
    KELTO_METHOD_DECL(static System::String*, Get, (System::String * key));
    // The key's text as a composite format ({0}, {1}, ...); a text that is
    // no valid format is returned as it stands, with a warning.
    KELTO_METHOD_DECL(static System::String*, Format, (System::String * key, Kelto::Array<System::Object*>* parameters));
    KELTO_METHOD_DECL(static System::String*, Localize, (System::String * key)) { return Get(key); }
    KELTO_METHOD_DECL(static bool, Exists, (System::String * key));

    // Back to the state before anything was loaded (for a new session).
    static void Reset();

private:
    KELTO_STATIC_MEMBER(Kelto::Array<System::String*>*, mLanguages);
    KELTO_STATIC_MEMBER(StringMap*, mOldDictionary);
    KELTO_STATIC_MEMBER(TableMap*, mDictionary);
    KELTO_STATIC_MEMBER(StringMap*, mReplacement);
    KELTO_STATIC_MEMBER_DECL(int32_t, mLanguageIndex);
    KELTO_STATIC_MEMBER(System::String*, mLanguage);
    KELTO_STATIC_MEMBER_DECL(bool, mMerging);
    // The default table was looked for and missing: SelectLanguage looks
    // again.
    KELTO_STATIC_MEMBER_DECL(bool, mDefaultTableMissing);

    static void EnsureLoaded();
    static void EnsureMaps();
    static System::String* StoredLanguage();
    static Kelto::Array<uint8_t>* LoadAsset(System::String* name, bool& found);
    static void Notify();
    static void ApplyOldDictionary(System::String* languageName, StringMap* dictionary);
    static bool LoadDefaultTable();
};
}  // namespace vask::widgets
