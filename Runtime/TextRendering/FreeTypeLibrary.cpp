/*
 * Keeps one FreeType library in a file-level pointer and routes its memory through the engine
 * allocator. Init fills the pointer, Done clears it, and the getter returns whatever it holds at
 * that moment.
 */
#include "Runtime/TextRendering/FreeTypeLibrary.h"

#include <ft2build.h>
#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace TextRenderingPrivate
{
namespace
{
FT_Library gLibrary = nullptr;

// A null result reaches FreeType as an out-of-memory error code.
void* FontAlloc(FT_Memory, long size)
{
    return malloc_internal(size_t(size), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
void FontFree(FT_Memory, void* block)
{
    free_alloc_internal(block, kMemFont);
}
void* FontRealloc(FT_Memory, long, long newSize, void* block)
{
    return realloc_internal(block, size_t(newSize), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                            __LINE__);
}
// Must outlive the library, which keeps this pointer and frees through it.
FT_MemoryRec_ gMemory = {nullptr, &FontAlloc, &FontFree, &FontRealloc};
}  // namespace

bool Ludra_FT_Init_FreeType()
{
    if (gLibrary != nullptr)
        return true;
    if (FT_New_Library(&gMemory, &gLibrary) != 0)
    {
        gLibrary = nullptr;
        ErrorString("Could not initialize FreeType");
        return false;
    }
    // FT_New_Library registers no modules, so without this no font could be opened.
    FT_Add_Default_Modules(gLibrary);
    return true;
}

void Ludra_FT_Done_FreeType()
{
    if (gLibrary != nullptr)
        FT_Done_Library(gLibrary);
    // Lets a later Init build a new library.
    gLibrary = nullptr;
}

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return gLibrary;
}
}  // namespace TextRenderingPrivate
