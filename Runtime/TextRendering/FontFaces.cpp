/*
 * Finds the FreeType face that draws a character: DynamicFontData looks through faces already
 * open, then opens a system font file picked from a process-wide map of family and style. That map
 * is filled on first use by walking the font folders, reading the metadata of the files' faces and
 * keeping one face per key. Metadata comes from a built-in table when it lists the file's base
 * name, otherwise from the file itself. The chosen folders and the map are globals shared by all
 * fonts, and changing the folders drops the map but leaves faces that fonts have already opened.
 */
#include "Runtime/TextRendering/FontFaces.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace TextRenderingPrivate
{
// The two sets of flags number their bits differently: the result also indexes
// kCanonicalStyleNames, where bold is 1 and italic is 2. FreeType's italic 1 therefore becomes 2,
// its bold 2 becomes 1, and 3 stays 3. Other bits are dropped, so the result lies between 0 and 3.
int ConvertFreeTypeStyle(int styleFlags)
{
    return ((styleFlags & 1) ? int(kStyleItalic) : 0) | ((styleFlags & 2) ? int(kStyleBold) : 0);
}

// ---- one font's faces ----

const DynamicFace* DynamicFontData::FindOwnFace(const FontRef& ref) const
{
    const auto it = m_Faces.find(ref);
    return it != m_Faces.end() ? it->second.get() : nullptr;
}

// Adding under a ref that already has a face destroys the old one, and pointers handed out for it
// dangle.
void DynamicFontData::AddFace(const FontRef& ref, std::unique_ptr<DynamicFace> face)
{
    m_Faces[ref] = std::move(face);
}

const DynamicFace* DynamicFontData::GetFaceForFontRef(const FontRef& ref, const Fallbacks& fallbacks)
{
    const auto own = m_Faces.find(ref);
    // The test is for an entry, not for a face. A null entry records a file that failed to open,
    // and answers at once without asking the fallbacks or trying the file again.
    if (own != m_Faces.end())
        return own->second.get();
    // Fallback fonts only offer what they already hold; this search opens nothing in them. The
    // face stays owned by the fallback and is not recorded here, so the pointer is good only as
    // long as that font keeps it.
    for (const DynamicFontData* fallback : fallbacks)
        if (fallback != nullptr)
            if (const DynamicFace* face = fallback->FindOwnFace(ref))
                return face;
    const std::map<FontRef, OSFont>& system = GetSystemFontMap();
    const auto file = system.find(ref);
    if (file == system.end())
        return nullptr;
    // The slot is made before the file is opened, so a failure leaves the null entry tested for
    // above. A ref missing from the system map leaves no entry, and is looked up afresh next time,
    // when the folders may have changed.
    std::unique_ptr<DynamicFace>& slot = m_Faces[ref];
    slot = DynamicFace::FromFile(file->second.path, file->second.index);
    return slot.get();
}

const DynamicFace* DynamicFontData::GetFaceForCharacterIfAvailableInFont(const FontRef& ref,
                                                                         const Fallbacks& fallbacks,
                                                                         uint32_t character)
{
    const DynamicFace* face = GetFaceForFontRef(ref, fallbacks);
    if (face != nullptr && face->HasCharacter(character))
        return face;
    // This also covers a styled face that exists but lacks the character. The face returned may
    // thus have a plainer style than the one requested.
    if (ref.style != 0)
    {
        face = GetFaceForFontRef(FontRef{ref.family, 0}, fallbacks);
        if (face != nullptr && face->HasCharacter(character))
            return face;
    }
    return nullptr;
}

namespace
{
// Removes the first occurrence of word from name; true when there was one.
bool RemoveWord(std::string& name, const char* word)
{
    // The match is case-sensitive, and callers pass the word with its leading space, so a name
    // that starts with "Bold" keeps it.
    const size_t at = name.find(word);
    if (at == std::string::npos)
        return false;
    name.erase(at, std::char_traits<char>::length(word));
    return true;
}
}  // namespace

const DynamicFace* DynamicFontData::GetFaceForCharacter(const std::vector<std::string>& names,
                                                        const Fallbacks& fallbacks, int style, uint32_t character)
{
    for (const std::string& name : names)
    {
        // The name as spelled goes first, so a family whose real name contains " Bold" is found
        // before the name is taken apart.
        if (const DynamicFace* face = GetFaceForCharacterIfAvailableInFont(FontRef{name, style}, fallbacks, character))
            return face;
        // "Family Bold Italic" names a family and a style.
        FontRef derived{name, style};
        // "DejaVu Serif Bold Italic" with style 0 loses " Bold", then " Italic", and ends as
        // "DejaVu Serif" with both style bits set. The bits are added to the requested style,
        // never taken from it.
        if (RemoveWord(derived.family, " Bold"))
            derived.style |= kStyleBold;
        if (RemoveWord(derived.family, " Italic"))
            derived.style |= kStyleItalic;
        if (const DynamicFace* face = GetFaceForCharacterIfAvailableInFont(derived, fallbacks, character))
            return face;
    }
    // The process's families come only after every name of the font has failed, and their names
    // are not split into family and style.
    for (const std::string& name : GetFallbacks())
        if (const DynamicFace* face = GetFaceForCharacterIfAvailableInFont(FontRef{name, style}, fallbacks, character))
            return face;
    return nullptr;
}

bool DynamicFontData::GetFontMetricsForFace(const std::vector<std::string>& names, int size,
                                            const Fallbacks& fallbacks, float& ascent, float& lineSpacing)
{
    // Names are tried only as spelled and in the regular style; neither the split names nor the
    // GetFallbacks families take part here.
    for (const std::string& name : names)
        if (const DynamicFace* face = GetFaceForFontRef(FontRef{name, 0}, fallbacks))
        {
            face->GetMetrics(size, ascent, lineSpacing);
            return true;
        }
    return false;
}

// ---- the font folders and files ----

namespace
{
// Kept apart from the list because an empty choice is valid: it means no system fonts, not a
// return to the environment's folders.
bool gFoldersChosen = false;
std::vector<std::string> gChosenFolders;
// Null means not built yet. A map that was built and came out empty is not null, so the folders
// are not walked again on each request.
std::map<FontRef, OSFont>* gSystemFonts = nullptr;

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsFontFile(const std::filesystem::path& path)
{
    const std::string extension = Lower(path.extension().string());
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf" || extension == ".dfont";
}

void ListFontFiles(const std::filesystem::path& folder, std::vector<std::string>& out, int depth)
{
    // Deep enough for any font tree; a link cycle ends here.
    if (depth > 16)
        return;
    // With an error code the iterator does not throw on failure: an unreadable folder gives no
    // entries, and an error midway keeps those read so far.
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    // The iterator's order is unspecified. Sorting makes the first-found rule in GetSystemFontMap
    // give the same face on each run.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries)
    {
        std::error_code kindError;
        // Both kind checks follow symbolic links, so linked folders and files count; a broken link
        // is neither kind and is skipped.
        if (entry.is_directory(kindError))
            ListFontFiles(entry.path(), out, depth + 1);
        else if (entry.is_regular_file(kindError) && IsFontFile(entry.path()))
            out.push_back(entry.path().string());
    }
}

std::string EnvironmentOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::string(value) : fallback;
}

const char* const kCanonicalStyleNames[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
}  // namespace

std::vector<std::string> GetFontFolders()
{
    if (gFoldersChosen)
        return gChosenFolders;
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    // Without XDG_DATA_HOME and HOME the result is empty, and the user's folder is left out.
    const std::string dataHome =
        EnvironmentOr("XDG_DATA_HOME", home != nullptr && home[0] != '\0' ? std::string(home) + "/.local/share" : "");
    if (!dataHome.empty())
        folders.push_back(dataHome + "/fonts");
    const std::string dataDirs = EnvironmentOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    // Splits at colons and skips empty parts. For "/a::/b" the parts are 0 to 2, an empty one at
    // 3, and 4 to 6; start then becomes 7, past the size of 6, and the loop ends. The min turns
    // "no colon found" into the end of the string.
    for (size_t start = 0; start <= dataDirs.size();)
    {
        const size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
        if (end > start)
            folders.push_back(dataDirs.substr(start, end - start) + "/fonts");
        start = end + 1;
    }
    return folders;
}

void SetFontFolders(const std::vector<std::string>& folders)
{
    gFoldersChosen = true;
    gChosenFolders = folders;
    // References obtained from GetSystemFontMap die here.
    DestroySystemFontMap();
}

std::vector<std::string> GetFontPaths()
{
    std::vector<std::string> paths;
    for (const std::string& folder : GetFontFolders())
        ListFontFiles(folder, paths, 0);
    return paths;
}

// ---- the table of known files ----

void AddMetadataItem(FontMetadataTable& table, const std::string& baseName, int index, const std::string& family,
                     const std::string& styleName, int styleFlags, int faceFlags)
{
    table[baseName][index] = FontInfo{family, styleName, styleFlags, faceFlags};
}

void InitFontMetadataPreset(FontMetadataTable& table)
{
    // Called on each lookup, so the rows are added only once; a table that already has any row is
    // left as it is.
    if (!table.empty())
        return;
    struct Row
    {
        const char* baseName;
        int index;
        const char* family;
        const char* styleName;
        int styleFlags;
        int faceFlags;
    };
    // Files whose faces are known without opening them: the files of the
    // phone's own font folders (a face flag 2137 is scalable, SFNT,
    // horizontal, kerning and hinted).
    static const Row kRows[] = {
        {"AlNile", 0, "Al Nile", "Regular", 0, 2073},
        {"AlNile", 1, "Al Nile", "Bold", 2, 2073},
        {"AlNile", 2, ".Al Nile PUA", "Regular", 0, 2073},
        {"ArialItalic", 0, "Arial", "Italic", 1, 2137},
        {"AppleGothic", 0, "AppleGothic", "Regular", 0, 537},
        {"AppleColorEmoji@2x", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {"Avenir", 10, "Avenir", "Oblique", 1, 2137},
        {"Fallback", 0, ".PhoneFallback", "Regular", 0, 2073},
        {"LastResort", 0, ".LastResort", "Regular", 0, 2073},
    };
    for (const Row& row : kRows)
        AddMetadataItem(table, row.baseName, row.index, row.family, row.styleName, row.styleFlags, row.faceFlags);
}

bool GetFontMetadataPreset(const std::string& baseName, int index, FontFaceMetadata& out, bool& found)
{
    static FontMetadataTable table;
    InitFontMetadataPreset(table);
    found = false;
    const auto file = table.find(baseName);
    if (file == table.end() || file->second.empty())
        return false;
    // The count comes from the highest listed index, not the number of rows: Avenir lists only
    // face 10, so it reports 11 faces. Asking for its face 3 then returns true with found false.
    // The weight is not set from the table in either case.
    out.faceCount = file->second.rbegin()->first + 1;
    const auto face = file->second.find(index);
    if (face != file->second.end())
    {
        found = true;
        out.family = face->second.family;
        out.styleName = face->second.styleName;
        out.styleFlags = face->second.styleFlags;
        out.faceFlags = face->second.faceFlags;
    }
    return true;
}

bool GetFontMetadata(const std::string& path, int index, FontFaceMetadata& out, bool& found)
{
    // Only the base name is compared, whatever the folder or extension, and a listed file is not
    // opened for its metadata.
    if (GetFontMetadataPreset(std::filesystem::path(path).stem().string(), index, out, found))
        return true;
    found = false;
    FontFaceMetadata read;
    if (!DynamicFace::ReadMetadata(path, index, read))
        return false;
    // A face without a family name still reports the count, so that a caller can go on to the
    // file's other faces.
    out.faceCount = read.faceCount;
    if (!read.family.empty())
    {
        found = true;
        out = read;
    }
    return true;
}

const std::map<FontRef, OSFont>& GetSystemFontMap()
{
    if (gSystemFonts != nullptr)
        return *gSystemFonts;
    gSystemFonts = new std::map<FontRef, OSFont>();
    // How far each chosen face is from its style's usual face.
    std::map<FontRef, std::pair<bool, int>> distances;
    for (const std::string& path : GetFontPaths())
    {
        // The count is unknown until the first face is read, so it starts at 1 and is then taken
        // from the metadata. A face that cannot be read ends this file, but faces already taken
        // from it stay in the map.
        for (int index = 0, count = 1; index < count; ++index)
        {
            FontFaceMetadata face;
            bool found = false;
            if (!GetFontMetadata(path, index, face, found))
                break;
            count = face.faceCount;
            // Bit 1 is FreeType's scalable flag, so faces holding only bitmaps are passed over.
            if (!found || (face.faceFlags & 1) == 0)
                continue;
            const FontRef key{face.family, ConvertFreeTypeStyle(face.styleFlags)};
            const OSFont value{path, index};
            // Several files of one family and style (DejaVu Sans's "Book" and
            // "ExtraLight" faces are both plain): the one that calls its style
            // by the style's own name, else the one whose weight is nearest
            // the style's (regular 400, bold 700), first found among equals.
            const bool canonical = key.style >= 0 && key.style < 4 && face.styleName == kCanonicalStyleNames[key.style];
            const int nominal = (key.style & kStyleBold) != 0 ? 700 : 400;
            // Pairs compare their first part first, and false sorts before true. "Regular" at any
            // weight beats "Book" at 400, which is {true, 0}, and that beats an unusual name at
            // 200, which is {true, 200}.
            const std::pair<bool, int> distance{!canonical, std::abs(face.weight - nominal)};
            const auto [it, inserted] = gSystemFonts->emplace(key, value);
            // The inserted test must come first: for a new key distances[key] would create {false,
            // 0}, which no face can beat. The strict comparison keeps the earlier file on a tie.
            if (inserted || distance < distances[key])
            {
                it->second = value;
                distances[key] = distance;
            }
        }
    }
    return *gSystemFonts;
}

// The order is the priority in which GetFaceForCharacter tries the families.
const std::vector<std::string>& GetFallbacks()
{
    static const std::vector<std::string> kFallbacks = {
        "Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "MS Gothic",
        "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic", ".LastResort", "LastResort"};
    return kFallbacks;
}

void DestroySystemFontMap()
{
    delete gSystemFonts;
    // The null makes the next GetSystemFontMap call build the map again from the current folders.
    gSystemFonts = nullptr;
}
}  // namespace TextRenderingPrivate
