// Which FreeType face serves a character of a dynamic font: the faces opened
// from the font's own bytes, those its fallback fonts have opened, and the
// system's font files, listed once per process from the font folders.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/TextRendering/DynamicFace.h"

namespace TextRenderingPrivate
{
// A family and a style (kStyleBold | kStyleItalic), ordered by name, then style.
struct FontRef
{
    std::string family;
    int style = 0;

    friend bool operator<(const FontRef& a, const FontRef& b)
    {
        return a.family != b.family ? a.family < b.family : a.style < b.style;
    }
    friend bool operator==(const FontRef& a, const FontRef& b) = default;
};

// A face of a system font file.
struct OSFont
{
    std::string path;
    int index = 0;
    friend bool operator==(const OSFont& a, const OSFont& b) = default;
};

// FreeType's style flags (italic 1, bold 2) as a FontRef style.
int ConvertFreeTypeStyle(int styleFlags);

// The faces one dynamic font has opened, owned by it.
class DynamicFontData
{
public:
    using Fallbacks = std::vector<const DynamicFontData*>;

    // The first face, by the font's names and then the process's fallback
    // families, that maps the character to a glyph; null when none does.
    const DynamicFace* GetFaceForCharacter(const std::vector<std::string>& names, const Fallbacks& fallbacks,
                                           int style, uint32_t character);
    // The face of ref when it has the character, else (for a styled ref)
    // the regular face of the family when that has it.
    const DynamicFace* GetFaceForCharacterIfAvailableInFont(const FontRef& ref, const Fallbacks& fallbacks,
                                                            uint32_t character);
    // This font's face of ref, a fallback font's already opened one, or the
    // system file's, opened now and kept (a file that fails to open keeps
    // answering null).
    const DynamicFace* GetFaceForFontRef(const FontRef& ref, const Fallbacks& fallbacks);
    // Ascent and line spacing at a pixel size from the regular face of the
    // first name that has one; false, outputs unchanged, when none has.
    bool GetFontMetricsForFace(const std::vector<std::string>& names, int size, const Fallbacks& fallbacks,
                               float& ascent, float& lineSpacing);

    // Registers a face opened from the font's own bytes.
    void AddFace(const FontRef& ref, std::unique_ptr<DynamicFace> face);
    bool HasFaces() const { return !m_Faces.empty(); }
    // The face stored under ref (null for none or a failed open).
    const DynamicFace* FindOwnFace(const FontRef& ref) const;

private:
    std::map<FontRef, std::unique_ptr<DynamicFace>> m_Faces;
};

// The font folders: the "fonts" folder of $XDG_DATA_HOME (~/.local/share)
// and of each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share),
// unless SetFontFolders chose others.
std::vector<std::string> GetFontFolders();
// Replaces the folders (and forgets the system font map built from them).
void SetFontFolders(const std::vector<std::string>& folders);
// Every font file (extension ttf, ttc, otf or dfont in any case) in the
// folders and their subfolders, each folder's entries in sorted order.
std::vector<std::string> GetFontPaths();

// A row of the table of known system font files.
struct FontInfo
{
    std::string family;
    std::string styleName;
    int styleFlags = 0;
    int faceFlags = 0;
};
using FontMetadataTable = std::map<std::string, std::map<int, FontInfo>>;
void AddMetadataItem(FontMetadataTable& table, const std::string& baseName, int index, const std::string& family,
                     const std::string& styleName, int styleFlags, int faceFlags);
void InitFontMetadataPreset(FontMetadataTable& table);
// The table's answer for a file's base name (its file name without folder
// and extension): found tells whether it lists the face; false when the
// table does not know the file.
bool GetFontMetadataPreset(const std::string& baseName, int index, FontFaceMetadata& out, bool& found);
// The table's answer, else the file's own; found as above.
bool GetFontMetadata(const std::string& path, int index, FontFaceMetadata& out, bool& found);

// The system font map, built on first use from the font files.
const std::map<FontRef, OSFont>& GetSystemFontMap();
// The families asked for when a font's own names have no face.
const std::vector<std::string>& GetFallbacks();
// Forgets the system font map (process end, or new folders).
void DestroySystemFontMap();
}  // namespace TextRenderingPrivate
