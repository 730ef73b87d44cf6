/*
 * Finds the text for a key in the current language and loads the tables it comes from. Texts live
 * in two forms: mDictionary maps a key to one text per language, in the order of mLanguages and
 * read at mLanguageIndex, while mOldDictionary holds the texts of a single language. Entries in
 * mReplacement go before both. The first lookup loads the default table, or failing that an asset
 * named after the language; LoadCSV fills the table form and Set the old one. Changing the
 * language runs through LoadAndSelect and SelectLanguage, which stores the choice in PlayerPrefs
 * and notifies the listeners.
 */
#include "vask/widgets/localization/Localization.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/Resources.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "Runtime/Kelto/System/Text/StringBuilder.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/localization/ByteReader.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using System::String;
using Strings = Kelto::Array<String*>;

bool Localization::localizationHasBeenSet = false;
int32_t Localization::mLanguageIndex = -1;
bool Localization::mMerging = false;
bool Localization::mDefaultTableMissing = false;

namespace
{
String* Lit(const char* text)
{
    return Kelto::Str(text);
}

String* Joined(const char* a, String* b, const char* c = nullptr)
{
    System::Text::StringBuilder* s = Kelto::New<System::Text::StringBuilder>();
    s->Append(a)->Append(Kelto::Ref<String>(b));
    if (c != nullptr)
        s->Append(c);
    return s->ToString();
}

// Gives -1 for null names as well, so callers can ask before any language list exists.
int32_t IndexOf(Strings* names, String* name)
{
    if (names == nullptr)
        return -1;
    for (int32_t i = 0; i < names->m_Length; ++i)
        if (String::Equals((*names)[i], name))
            return i;
    return -1;
}
}  // namespace

// Reset leaves the maps null, so each method that may be the first to touch one calls this
// beforehand. Maps that exist are kept with their content.
void Localization::EnsureMaps()
{
    if (mOldDictionary == nullptr)
        mOldDictionary = Kelto::New<StringMap>();
    if (mDictionary == nullptr)
        mDictionary = Kelto::New<TableMap>();
    if (mReplacement == nullptr)
        mReplacement = Kelto::New<StringMap>();
}

// Puts the shared state back to its start, so the next lookup loads again. The language stored in
// PlayerPrefs stays and is picked up by that load.
void Localization::Reset()
{
    loadFunction = nullptr;
    onLocalize = nullptr;
    localizationHasBeenSet = false;
    mLanguages = nullptr;
    mOldDictionary = nullptr;
    mDictionary = nullptr;
    mReplacement = nullptr;
    mLanguageIndex = -1;
    mLanguage = nullptr;
    mMerging = false;
    mDefaultTableMissing = false;
}

String* Localization::StoredLanguage()
{
    return LudraEngine::PlayerPrefs::GetString(Lit(LudraLiterals::kLocalizationLanguageKey),
                                               Lit(LudraLiterals::kLocalizationDefaultLanguage));
}

void Localization::EnsureLoaded()
{
    if (!localizationHasBeenSet)
        LoadDictionary(StoredLanguage());
}

Localization::TableMap* Localization::get_dictionary()
{
    EnsureLoaded();
    EnsureMaps();
    return mDictionary;
}

void Localization::set_dictionary(TableMap* value)
{
    // Setting null also clears the loaded mark, so the next get_dictionary loads again instead of
    // returning an empty table.
    localizationHasBeenSet = value != nullptr;
    mDictionary = value;
}

Strings* Localization::get_knownLanguages()
{
    EnsureLoaded();
    return mLanguages;
}

String* Localization::get_language()
{
    if (String::IsNullOrEmpty(mLanguage))
    {
        // The name is set before loading, so listeners that ask for the language during the load
        // get it and do not start another. It stays set even when nothing could be loaded for it.
        mLanguage = StoredLanguage();
        LoadAndSelect(mLanguage);
    }
    return mLanguage;
}

void Localization::set_language(String* value)
{
    // Setting the current language again does nothing: no load and no notification.
    if (String::Equals(mLanguage, value))
        return;
    // This has to come before the load: LoadCSV keeps a language that is already set, but replaces
    // an empty one with the stored one.
    mLanguage = value;
    LoadAndSelect(value);
}

Kelto::Array<uint8_t>* Localization::LoadAsset(String* name, bool& found)
{
    found = false;
    if (loadFunction != nullptr)
    {
        // A load function takes the place of Resources altogether. If it returns null, Resources
        // is not asked.
        found = true;
        return loadFunction->Invoke(name);
    }
    auto* asset = LudraEngine::Resources::Load<LudraEngine::TextAsset>(name);
    if (!Alive(asset))
        return nullptr;
    found = true;
    return asset->get_bytes();
}

bool Localization::LoadDefaultTable()
{
    bool found = false;
    Kelto::Array<uint8_t>* bytes = LoadAsset(Lit(LudraLiterals::kLocalizationDefaultTable), found);
    // Set when no bytes came, not when LoadCSV refused them, so a refused table is not fetched
    // again by SelectLanguage.
    mDefaultTableMissing = bytes == nullptr;
    return bytes != nullptr && LoadCSV(bytes, false);
}

// On the first call the default table is tried, and if it is accepted the result is true whatever
// languages it names. Otherwise, and on later calls, the asset named after the language is read as
// a key = value dictionary.
bool Localization::LoadDictionary(String* value)
{
    EnsureMaps();
    Kelto::Array<uint8_t>* bytes = nullptr;
    if (!localizationHasBeenSet)
    {
        bool found = false;
        bytes = LoadAsset(Lit(LudraLiterals::kLocalizationDefaultTable), found);
        mDefaultTableMissing = bytes == nullptr;
        // Set even when the table was missing, so that EnsureLoaded does not look for it at each
        // lookup. SelectLanguage does the later retry through mDefaultTableMissing.
        localizationHasBeenSet = true;
    }
    if (bytes != nullptr)
    {
        if (LoadCSV(bytes, false))
            return true;
        // A default table that was refused is not read again as the
        // language's dictionary: it is no dictionary, and the language's own
        // asset decides.
        bytes = nullptr;
    }
    if (String::IsNullOrEmpty(value))
        value = mLanguage;
    if (String::IsNullOrEmpty(value))
        return false;
    bool found = false;
    Kelto::Array<uint8_t>* own = LoadAsset(value, found);
    if (own == nullptr)
        return false;
    ApplyOldDictionary(value, Kelto::New<ByteReader>(own)->ReadDictionary());
    return true;
}

bool Localization::LoadAndSelect(String* value)
{
    EnsureMaps();
    if (!String::IsNullOrEmpty(value))
    {
        // This load can succeed and still leave mDictionary empty, when the language's own
        // dictionary was read. SelectLanguage then normally fails, and the count of mOldDictionary
        // below makes the result true.
        if (mDictionary->get_Count() == 0 && !LoadDictionary(value))
            return false;
        if (SelectLanguage(value))
            return true;
    }
    if (mOldDictionary->get_Count() > 0)
        return true;
    // Neither form could serve the language, so both maps end up empty. The stored choice is
    // deleted just for an empty value; a name that could not be loaded stays stored.
    mOldDictionary->Clear();
    mDictionary->Clear();
    if (String::IsNullOrEmpty(value))
        LudraEngine::PlayerPrefs::DeleteKey(Lit(LudraLiterals::kLocalizationLanguageKey));
    return false;
}

bool Localization::SelectLanguage(String* language)
{
    EnsureMaps();
    // Cleared first, so that after a failure Get works the index out again instead of using that
    // of the former language.
    mLanguageIndex = -1;
    // A default table missing at the first look may have come since (a
    // bundle loaded, a load function set): it is looked for again.
    if (mDictionary->get_Count() == 0 && mDefaultTableMissing)
        LoadDefaultTable();
    if (mDictionary->get_Count() == 0)
        return false;
    const int32_t index = IndexOf(mLanguages, language);
    if (index < 0)
        return false;
    // The table now provides the texts, so those of the old form are dropped. Index, name and
    // stored choice are all set before Notify, because listeners read them at once.
    mOldDictionary->Clear();
    mLanguageIndex = index;
    mLanguage = language;
    LudraEngine::PlayerPrefs::SetString(Lit(LudraLiterals::kLocalizationLanguageKey), language);
    Notify();
    return true;
}

void Localization::Notify()
{
    if (onLocalize != nullptr)
        onLocalize->Invoke();
    UIRoot::Broadcast(Lit(LudraLiterals::kLocalizationMessage));
}

void Localization::Load(LudraEngine::TextAsset* asset)
{
    // The asset's name serves as the language name.
    ApplyOldDictionary(asset->get_name(), Kelto::New<ByteReader>(asset)->ReadDictionary());
}

void Localization::Set(String* languageName, Kelto::Array<uint8_t>* bytes)
{
    ApplyOldDictionary(languageName, Kelto::New<ByteReader>(bytes)->ReadDictionary());
}

void Localization::ApplyOldDictionary(String* languageName, StringMap* dictionary)
{
    Set(languageName, dictionary);
}

// Makes the given map the texts of one language, stores that language as the choice and notifies.
void Localization::Set(String* languageName, StringMap* dictionary)
{
    mLanguage = languageName;
    LudraEngine::PlayerPrefs::SetString(Lit(LudraLiterals::kLocalizationLanguageKey), languageName);
    // The map is kept, not copied: Set(key, value) later writes into it and SelectLanguage clears
    // it, so the caller shares these changes.
    mOldDictionary = dictionary;
    localizationHasBeenSet = true;
    // The list below has this one name, so the next Get turns -1 into index 0.
    mLanguageIndex = -1;
    mLanguages = Strings::New(1);
    (*mLanguages)[0] = languageName;
    Notify();
}

void Localization::Set(String* key, String* value)
{
    EnsureMaps();
    // Writes to the old form, which Get asks after the table: a table text for the same key still
    // wins. The entry is lost when SelectLanguage next succeeds, and nobody is notified.
    mOldDictionary->set_Item(key, value);
}

// A replacement holds for all languages and outlasts a language change. A null or empty val takes
// it away again. Labels already showing the key are not notified.
void Localization::ReplaceKey(String* key, String* val)
{
    EnsureMaps();
    if (!String::IsNullOrEmpty(val))
        mReplacement->set_Item(key, val);
    else
        mReplacement->Remove(key);
}

void Localization::ClearReplacements()
{
    EnsureMaps();
    mReplacement->Clear();
}

bool Localization::LoadCSV(LudraEngine::TextAsset* asset, bool merge)
{
    return LoadCSV(asset->get_bytes(), asset, merge);
}

bool Localization::LoadCSV(Kelto::Array<uint8_t>* bytes, bool merge)
{
    return LoadCSV(bytes, nullptr, merge);
}

// Reads and checks the whole table first and changes the texts afterwards, so a false result
// leaves the current languages and texts as they were. Without merge the table replaces the
// current one; with merge its languages and keys are added to it.
bool Localization::LoadCSV(Kelto::Array<uint8_t>* bytes, LudraEngine::TextAsset* asset, bool merge)
{
    (void)asset;
    EnsureMaps();
    if (bytes == nullptr || bytes->m_Length > kMaxTableBytes)
        return false;
    ByteReader* reader = Kelto::New<ByteReader>(bytes);
    BetterList<String*>* header = reader->ReadCSV();
    // The first column holds the keys, so a usable header needs at least two cells.
    // "KEY,English,French" gives the names English and French.
    if (header == nullptr || header->size < 2)
        return false;
    // The names are copied out because header is the reader's shared row, which the next ReadCSV
    // clears.
    Strings* names = Strings::New(header->size - 1);
    for (int32_t i = 1; i < header->size; ++i)
        (*names)[i - 1] = header->get_Item(i);
    // A language named twice is refused before anything changes.
    for (int32_t i = 0; i < names->m_Length; ++i)
        for (int32_t k = 0; k < i; ++k)
            if (String::Equals((*names)[i], (*names)[k]))
            {
                LudraEngine::Debug::LogError(Joined(LudraLiterals::kLocalizationDuplicateLanguage, (*names)[i]));
                return false;
            }

    // Every row is read before anything is applied, so that a table past a
    // bound is refused whole.
    using Rows = System::Collections::Generic::List<Strings*>;
    Rows* rows = Kelto::New<Rows>();
    for (BetterList<String*>* row = reader->ReadCSV(); row != nullptr && row->size > 0; row = reader->ReadCSV())
    {
        if (rows->get_Count() >= kMaxTableRows)
            return false;
        // Rows without a key or without any text cell are passed over and do not count towards
        // kMaxTableRows.
        if (String::IsNullOrEmpty(row->get_Item(0)) || row->size < 2)
            continue;
        Strings* cells = Strings::New(row->size);
        for (int32_t i = 0; i < row->size; ++i)
            (*cells)[i] = row->get_Item(i);
        rows->Add(cells);
    }
    // ReadCSV returns null at the end and past a bound alike; this tells the two apart.
    if (reader->get_refused())
        return false;

    // With no language chosen yet the table counts as the first one: it replaces the current one
    // even if merge was asked for, and the language becomes the stored one or else the first in
    // the header.
    if (String::IsNullOrEmpty(mLanguage))
        localizationHasBeenSet = false;
    Strings* adding = nullptr;
    // mMerging is true while the callbacks at the end of this method run. A table that a callback
    // loads is therefore added to the one just read, even with merge false, instead of replacing
    // it.
    if (!localizationHasBeenSet || !(merge || mMerging) || mLanguages == nullptr || mLanguages->m_Length == 0)
    {
        mDictionary = Kelto::New<TableMap>();
        mLanguages = names;
        if (!localizationHasBeenSet)
        {
            mLanguage = LudraEngine::PlayerPrefs::GetString(Lit(LudraLiterals::kLocalizationLanguageKey), (*names)[0]);
            localizationHasBeenSet = true;
        }
        for (int32_t i = 0; i < names->m_Length; ++i)
            if (String::Equals((*names)[i], mLanguage))
                mLanguageIndex = i;
    }
    else
    {
        // New languages go to the end of the list, so the positions of the existing ones, and with
        // them mLanguageIndex, stay valid.
        adding = names;
        for (int32_t i = 0; i < names->m_Length; ++i)
        {
            if (IndexOf(mLanguages, (*names)[i]) >= 0)
                continue;
            const int32_t n = mLanguages->m_Length + 1;
            Strings* grown = Strings::New(n);
            for (int32_t k = 0; k + 1 < n; ++k)
                (*grown)[k] = (*mLanguages)[k];
            (*grown)[n - 1] = (*names)[i];
            mLanguages = grown;
            // Each text array needs one more place, so a second map is built while the first is
            // walked, rather than changing the map being walked.
            TableMap* rebuilt = Kelto::New<TableMap>();
            for (auto entry : *mDictionary.Get())
            {
                Strings* old = static_cast<Strings*>(static_cast<System::Object*>(entry.Value));
                Strings* texts = Strings::New(n);
                for (int32_t k = 0; k < n - 1 && k < old->m_Length; ++k)
                    (*texts)[k] = (*old)[k];
                (*texts)[n - 1] = old->m_Length > 0 ? (*old)[0] : nullptr;
                rebuilt->Add(static_cast<String*>(static_cast<System::Object*>(entry.Key)), texts);
            }
            mDictionary = rebuilt;
        }
    }

    const int32_t languages = mLanguages->m_Length;
    for (Strings* cells : *rows)
    {
        String* key = (*cells)[0];
        Strings* texts;
        if (adding == nullptr)
        {
            texts = Strings::New(languages);
            // A row shorter than the header leaves null for the languages at its end, and Get then
            // falls back to the first language.
            for (int32_t i = 0; i < languages && i + 1 < cells->m_Length; ++i)
                (*texts)[i] = (*cells)[i + 1];
            // The later row wins, since set_Item below overwrites the earlier one.
            if (mDictionary->ContainsKey(key))
                LudraEngine::Debug::LogWarning(Joined(LudraLiterals::kLocalizationDuplicateKey, key,
                                                      LudraLiterals::kLocalizationDuplicateKeyEnd));
        }
        else
        {
            Strings* existing = nullptr;
            // A key new to the table, or one with too short an array, gets an array of full
            // length; texts it already had are carried over. Otherwise the existing array is
            // written in place.
            if (!mDictionary->TryGetValue(key, existing) || existing->m_Length < languages)
            {
                Strings* fresh = Strings::New(languages);
                for (int32_t k = 0; existing != nullptr && k < existing->m_Length; ++k)
                    (*fresh)[k] = (*existing)[k];
                existing = fresh;
            }
            texts = existing;
            // Columns are matched by name, not by position: with English and French loaded, a
            // merged header "KEY,French" puts its cell 1 at index 1. Cells the row lacks leave the
            // old text, while an empty cell overwrites it.
            for (int32_t i = 0; i < adding->m_Length && i + 1 < cells->m_Length; ++i)
                (*texts)[IndexOf(mLanguages, (*adding)[i])] = (*cells)[i + 1];
        }
        mDictionary->set_Item(key, texts);
    }

    // Callbacks may load more tables. mMerging keeps those nested loads from calling back again,
    // and the emptied onLocalize does the same for a Notify they cause. The former callbacks are
    // put back afterwards, over anything assigned meanwhile. UIRoot gets no message from here.
    if (!mMerging && onLocalize != nullptr)
    {
        mMerging = true;
        OnLocalizeNotification* callbacks = onLocalize;
        onLocalize = nullptr;
        callbacks->Invoke();
        onLocalize = callbacks;
        mMerging = false;
    }
    return true;
}

bool Localization::HasLanguage(String* languageName)
{
    // Does not load anything: the answer is false for every name until a table or dictionary has
    // been loaded.
    return IndexOf(mLanguages, languageName) >= 0;
}

// Looks for the control scheme's variant of the key first and then for the key itself, each time
// in the order replacement, table, old dictionary. A variant's text thus goes before a replacement
// of the plain key. A key without any text is returned as it is.
String* Localization::Get(String* key)
{
    EnsureLoaded();
    EnsureMaps();
    if (mLanguages == nullptr)
    {
        LudraEngine::Debug::LogError(Lit(LudraLiterals::kLocalizationNoData));
        return nullptr;
    }
    // May itself load and select a language, so mLanguageIndex is looked at after this call.
    String* lang = get_language();
    if (mLanguageIndex == -1)
        mLanguageIndex = IndexOf(mLanguages, lang);
    if (mLanguageIndex == -1)
    {
        // The language is in no list, so the first one takes over, for later calls too.
        // PlayerPrefs keeps the former choice, and the warning names it.
        mLanguageIndex = 0;
        mLanguage = (*mLanguages)[0];
        LudraEngine::Debug::LogWarning(Joined(LudraLiterals::kLocalizationLanguageNotFound, lang));
    }
    String* found = nullptr;
    Strings* texts = nullptr;
    // The variant of the input camera's current control scheme.
    const UICamera::ControlScheme scheme = UICamera::get_currentScheme();
    const char* suffix = scheme == UICamera::ControlScheme::Touch        ? LudraLiterals::kLocalizationTouchSuffix
                         : scheme == UICamera::ControlScheme::Controller ? LudraLiterals::kLocalizationControllerSuffix
                                                                         : nullptr;
    if (suffix != nullptr && key != nullptr)
    {
        String* variant = String::Concat(key, Lit(suffix));
        if (mReplacement->TryGetValue(variant, found))
            return found;
        // Its text even when empty, but not one its row never had.
        if (mDictionary->TryGetValue(variant, texts) && mLanguageIndex < texts->m_Length &&
            (*texts)[mLanguageIndex] != nullptr)
            return (*texts)[mLanguageIndex];
        if (mOldDictionary->TryGetValue(variant, found))
            return found;
    }
    if (key == nullptr)
        return nullptr;
    if (mReplacement->TryGetValue(key, found))
        return found;
    if (mDictionary->TryGetValue(key, texts) && texts->m_Length > 0)
    {
        // The array can be shorter than the language list, so the index is checked. A null or
        // empty text gives way to the first language's: {Hello, ""} reads as "Hello" in the second
        // language.
        String* text = mLanguageIndex < texts->m_Length ? (*texts)[mLanguageIndex].Get() : nullptr;
        if (String::IsNullOrEmpty(text) && (*texts)[0] != nullptr)
            text = (*texts)[0];
        // A key that a merged table brought has no text in the languages
        // before it: with none in either column it reads as a key without
        // a table text, never as none.
        if (text != nullptr)
            return text;
    }
    if (mOldDictionary->TryGetValue(key, found))
        return found;
    return key;
}

String* Localization::Format(String* key, Kelto::Array<System::Object*>* parameters)
{
    String* text = Get(key);
    // Get gives null for a null key or when no languages are known; a key that is merely missing
    // comes back as its own text and is formatted like any other.
    if (text == nullptr)
        return nullptr;
    const int32_t count = parameters != nullptr ? parameters->m_Length : 0;
    try
    {
        return Kelto::FormatComposite(text, count > 0 ? reinterpret_cast<System::Object* const*>(parameters->Elements()) : nullptr,
                                      count);
    }
    catch (const Kelto::ScriptThrow&)
    {
        // A table's text that is no valid format shows as it stands.
        LudraEngine::Debug::LogWarning(Joined(LudraLiterals::kLocalizationBadFormat, key));
        return text;
    }
}

// Tells whether the key or its touch variant has an entry, whatever the current control scheme.
// Replacements and controller variants are not looked at, and an entry counts even if it has no
// text in the current language.
bool Localization::Exists(String* key)
{
    if (!localizationHasBeenSet)
        set_language(StoredLanguage());
    EnsureMaps();
    if (key == nullptr)
        return false;
    String* touch = String::Concat(key, Lit(LudraLiterals::kLocalizationTouchSuffix));
    return mDictionary->ContainsKey(touch) || mOldDictionary->ContainsKey(touch) || mDictionary->ContainsKey(key) ||
           mOldDictionary->ContainsKey(key);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::Localization)
