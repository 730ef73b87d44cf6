/*
 * Implements the parts of the binary table form that do not depend on a row's class: bounds
 * checks, the row count and the conversion of one row. A reader calls ReadCount once and then
 * decodes row by row, and the window passed along is the shared cursor: a successful read moves
 * its offset up and its count down by the bytes used. Classes are registered with the message
 * mapping before a row is converted.
 */
#include "vask/zuv/basal/domain/ModelPackage.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/CorlibClasses.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"

namespace vask::zuv::basal::domain
{
namespace
{
// Callers count on this not returning: FinishRow, for one, moves the window straight after its
// check.
void Refuse(const std::string& what)
{
    Kelto::Raise<System::ArgumentOutOfRangeException>(what);
}

void EnsureRegistered(Kelto::ScriptClass* klass)
{
    if (!vask::core::MessageMapping::Has(klass))
        vask::core::MessageMapping::RegistType(klass);
}
}  // namespace

void ModelBinary::CheckWindow(const vask::core::ArraySegment& window)
{
    vask::core::ByteArray* array = Kelto::NotNull(window.array);
    // The offset is compared with a difference because offset + count could overflow. With count
    // known to be non-negative the subtraction cannot, and a count larger than the array makes the
    // right side negative, which an offset of 0 or more exceeds.
    if (window.offset < 0 || window.count < 0 || window.offset > array->m_Length - window.count)
        Refuse("The window does not lie inside its byte array");
}

void ModelBinary::AddCount(int32_t count, vask::core::BytesList* data)
{
    if (count < 0 || count > kMaxRows)
        Refuse("A table of " + std::to_string(count) + " rows has no binary form");
    auto* scratch = vask::core::ByteArray::New(4);
    int32_t n = 0;
    uint32_t rest = static_cast<uint32_t>(count);
    do
    {
        // Seven bits go out per byte, lowest first, with the high bit set while more follow: 300
        // becomes 0xAC 0x02.
        const uint8_t low = rest & 0x7F;
        rest >>= 7;
        scratch->Elements()[n++] = static_cast<uint8_t>(rest != 0 ? low | 0x80 : low);
    } while (rest != 0);
    Kelto::NotNull(data)->Add(scratch, 0, n);
}

int32_t ModelBinary::ReadCount(vask::core::ArraySegment& window)
{
    CheckWindow(window);
    const uint8_t* bytes = window.array->Elements() + window.offset;
    uint32_t count = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        if (i >= window.count)
            Refuse("The table's row count runs past its bytes");
        // Reverses AddCount: 0xAC 0x02 gives 44, then 2 << 7 = 256, together 300.
        count |= static_cast<uint32_t>(bytes[i] & 0x7F) << (7 * i);
        if ((bytes[i] & 0x80) == 0)
        {
            const int32_t left = window.count - (i + 1);
            if (static_cast<int64_t>(count) > left)
                Refuse("The table declares " + std::to_string(count) + " rows in " + std::to_string(left) + " bytes");
            window.offset += i + 1;
            window.count = left;
            return static_cast<int32_t>(count);
        }
    }
    Refuse("The table's row count is longer than four bytes");
    return 0;
}

vask::core::BytesList* ModelBinary::Serialize(System::Object* row)
{
    EnsureRegistered(Kelto::NotNull(row)->GetKeltoClass());
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(row, data);
    return data;
}

void ModelBinary::Deserialize(System::Object* row, vask::core::ArraySegment& window)
{
    EnsureRegistered(Kelto::NotNull(row)->GetKeltoClass());
    StartRow(window);
    System::Object* read = nullptr;
    FinishRow(vask::core::ProtoEx::Deserialize(window.array, window.offset, row, read), window);
}

void ModelBinary::Register(Kelto::ScriptClass* klass, std::initializer_list<Kelto::ScriptClass*> nested)
{
    for (Kelto::ScriptClass* inner : nested)
        EnsureRegistered(inner);
    EnsureRegistered(klass);
}

void ModelBinary::StartRow(const vask::core::ArraySegment& window)
{
    CheckWindow(window);
    if (window.count == 0)
        Refuse("No bytes are left for a row");
}

// The reader stops at the array's end; a row that reads into the bytes behind
// its window is refused once it is decoded.
void ModelBinary::FinishRow(int32_t used, vask::core::ArraySegment& window)
{
    if (used <= 0 || used > window.count)
        Refuse("A row runs past its window (" + std::to_string(used) + " of " + std::to_string(window.count) +
               " bytes)");
    window.offset += used;
    window.count -= used;
}
}  // namespace vask::zuv::basal::domain
