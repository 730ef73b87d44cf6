// Lines and comma-separated rows read from a byte buffer (a text asset's
// bytes): the localisation tables and the older key = value dictionaries.
//
// The bytes come from bundles, so reading is bounded: a physical line longer
// than kMaxLineBytes, a row of more than kMaxRowCells cells or a logical row
// (a quoted cell running over lines) longer than kMaxRowUnits units ends the
// reading, and the reader is marked refused so that its caller can refuse the
// whole table.
#pragma once

#include <cstdint>

#include "LudraEngine/TextAsset.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class ByteReader : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Map = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    KELTO_LITERAL(int32_t, kMaxLineBytes, 1 << 16);
    KELTO_LITERAL(int32_t, kMaxRowCells, 256);
    KELTO_LITERAL(int32_t, kMaxRowUnits, 1 << 20);

    KELTO_MEMBER(Kelto::Array<uint8_t>*, mBuffer, WEXO_STATE);
    KELTO_MEMBER(int32_t, mOffset, WEXO_STATE);
    // A bound was passed: what was read is not the whole text.
    KELTO_MEMBER(bool, mRefused, WEXO_STATE);
    // The one row every ReadCSV call clears, fills and returns.
    KELTO_STATIC_MEMBER(BetterList<System::String*>*, mTemp);

    KELTO_OVERLOAD_DECL(void, Ctor, (Kelto::Array<uint8_t> * bytes)) { mBuffer = bytes; }
    KELTO_OVERLOAD_DECL(void, Ctor, (LudraEngine::TextAsset * asset)) { mBuffer = asset->get_bytes(); }

    // A reader over the whole file; null when it cannot be opened or read.
    KELTO_METHOD_DECL(static ByteReader*, Open, (System::String * path));

    KELTO_PROPERTY_GET_DECL(bool, canRead, const { return mBuffer != nullptr && mOffset < mBuffer->m_Length; })
    KELTO_PROPERTY_GET_DECL(bool, refused, const { return mRefused; })
    KELTO_OVERLOAD_DECL(System::String*, ReadLine, ()) { return ReadLine(true); }
    // The next physical line without its line end, or null at the end.
    KELTO_OVERLOAD_DECL(System::String*, ReadLine, (bool skipEmptyLines));
    KELTO_STATIC_OVERLOAD_DECL(System::String*, ReadLine, (Kelto::Array<uint8_t> * buffer, int32_t start, int32_t count));
    // The rest as key = value lines: comments skipped, a repeated key
    // overwrites.
    KELTO_METHOD_DECL(Map*, ReadDictionary, ());
    // The next logical row (the shared list), or null at the end or past a
    // bound.
    KELTO_METHOD_DECL(BetterList<System::String*>*, ReadCSV, ());

private:
    // The next line's bytes (start, count), false at the end or past a bound.
    bool NextLine(bool skipEmptyLines, int32_t& start, int32_t& count);
};
}  // namespace vask::widgets
