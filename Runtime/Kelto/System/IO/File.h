// Whole files by path: read, write, test and delete. What fails raises
// IOException with the system's reason; a missing argument raises
// ArgumentNullException.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System::IO
{
class File : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // False for a folder, a missing file or a null path.
    KELTO_METHOD_DECL(static bool, Exists, (String * path));
    // A missing file is no error.
    KELTO_METHOD_DECL(static void, Delete, (String * path));
    KELTO_METHOD_DECL(static Kelto::Array<uint8_t>*, ReadAllBytes, (String * path));
    // The bytes go to a file beside the target first, which then takes the
    // target's place: a failed write leaves the old content as it was.
    KELTO_METHOD_DECL(static void, WriteAllBytes, (String * path, Kelto::Array<uint8_t>* bytes));
};
}  // namespace System::IO
