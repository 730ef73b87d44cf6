// The process-wide FreeType library, allocating through the engine's
// memory manager under the font label.
#pragma once

struct FT_LibraryRec_;

namespace TextRenderingPrivate
{
// Creates the library once; false (with "Could not initialize FreeType"
// logged) when FreeType refuses.
bool Ludra_FT_Init_FreeType();
void Ludra_FT_Done_FreeType();
// Null before Ludra_FT_Init_FreeType succeeded.
FT_LibraryRec_* GetFreeTypeLibrary();
}  // namespace TextRenderingPrivate
