/*
 * Splits a UTF-8 byte buffer into lines and turns them into plain strings, key = value maps or
 * comma-separated rows. NextLine finds each line's byte range; ReadLine, ReadDictionary and
 * ReadCSV decode that range to UTF-16 and take it apart. They share mOffset, so a call carries on
 * where the one before it stopped. Passing a bound sets mRefused, and nothing here clears it. A
 * null or a short result does not by itself tell the end of the text from a bound, so a caller
 * that needs the whole text asks get_refused after reading.
 */
#include "vask/widgets/localization/ByteReader.h"

#include <string>
#include <string_view>

#include "Runtime/Kelto/System/IO/File.h"
#include "Runtime/Kelto/System/Utf.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using System::String;

namespace
{
// Widens char by char, which holds for ASCII literals; a multi-byte UTF-8 character would come out
// as several units.
std::u16string Units(const char* ascii)
{
    std::u16string out;
    for (; *ascii != 0; ++ascii)
        out += static_cast<char16_t>(*ascii);
    return out;
}

void ReplaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to)
{
    // An empty search text is found at every position, so without this test the loop would not
    // end.
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not expanded again.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void Decode(const uint8_t* bytes, int32_t count, std::u16string& out)
{
    const std::string_view view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    // The call without a target gives the number of units to make room for, the second one fills
    // them. The old content of out is overwritten, so callers can reuse one string for many lines.
    out.resize(Kelto::UTF8ToUTF16(view, nullptr));
    Kelto::UTF8ToUTF16(view, out.data());
}

String* Trimmed(std::u16string_view text)
{
    // Besides the ASCII blanks this cuts the ideographic space (0x3000) and the no-break space
    // (0xA0).
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == 0xA0; };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b]))
        ++b;
    while (e > b && space(text[e - 1]))
        --e;
    return String::FromUTF16(text.data() + b, static_cast<int32_t>(e - b));
}
}  // namespace

bool ByteReader::NextLine(bool skipEmptyLines, int32_t& start, int32_t& count)
{
    if (mBuffer == nullptr)
        return false;
    const uint8_t* b = mBuffer->Elements();
    const int32_t n = mBuffer->m_Length;
    // Every byte up to 31 is skipped, not just line ends: leading tabs go too, while a line of
    // spaces (32) still counts as a line.
    if (skipEmptyLines)
        while (mOffset < n && b[mOffset] <= 31)
            ++mOffset;
    if (mOffset >= n)
    {
        // After a last line without a line end mOffset stands at n + 1; this brings it back to the
        // length.
        mOffset = n;
        return false;
    }
    int32_t end = mOffset;
    // CR and LF each end a line. For CR LF the next call starts at the LF, which is passed over
    // with skipEmptyLines and comes back as an empty line without it.
    while (end < n && b[end] != 10 && b[end] != 13)
        ++end;
    if (end - mOffset > kMaxLineBytes)
    {
        mRefused = true;
        // Moving to the end makes get_canRead false, so no later call resumes in the middle of the
        // refused line.
        mOffset = n;
        return false;
    }
    start = mOffset;
    count = end - mOffset;
    mOffset = end + 1;
    return true;
}

String* ByteReader::ReadLine(bool skipEmptyLines)
{
    int32_t start = 0, count = 0;
    if (!NextLine(skipEmptyLines, start, count))
        return nullptr;
    return ReadLine(mBuffer, start, count);
}

String* ByteReader::ReadLine(Kelto::Array<uint8_t>* buffer, int32_t start, int32_t count)
{
    std::u16string units;
    Decode(buffer->Elements() + start, count, units);
    return String::FromUTF16(units.data(), static_cast<int32_t>(units.size()));
}

ByteReader* ByteReader::Open(System::String* path)
{
    if (path == nullptr || !System::IO::File::Exists(path))
        return nullptr;
    Kelto::Array<uint8_t>* bytes = nullptr;
    try
    {
        bytes = System::IO::File::ReadAllBytes(path);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // Gone or unreadable since the test above: as if it could not be opened.
        if (dynamic_cast<System::IO::IOException*>(e.Get()) == nullptr)
            throw;
        return nullptr;
    }
    return Kelto::New<ByteReader>(bytes);
}

ByteReader::Map* ByteReader::ReadDictionary()
{
    Map* map = Kelto::New<Map>();
    const std::u16string comment = Units(LudraLiterals::kLocalizationCommentPrefix);
    const std::u16string escape = Units(LudraLiterals::kLocalizationLineBreakEscape);
    const std::u16string lineBreak = Units(LudraLiterals::kLocalizationLineBreak);
    std::u16string line;
    while (get_canRead())
    {
        int32_t start = 0, count = 0;
        // Also false when nothing but control bytes is left, although get_canRead was true. The
        // map then holds the entries read so far.
        if (!NextLine(true, start, count))
            break;
        Decode(mBuffer->Elements() + start, count, line);
        // The prefix has to open the line: with a space before it the line is read as an entry.
        if (line.compare(0, comment.size(), comment) == 0)
            continue;
        // At most two parts split at '=', empty parts dropped: a second '='
        // stays in the value.
        size_t b = 0;
        // Runs of '=' count as one separator. For "=a==b=" b is 1, eq is 2 and v is 4, so the key
        // is "a" and the value "b=", which loses its last '=' below and becomes "b".
        while (b < line.size() && line[b] == u'=')
            ++b;
        const size_t eq = line.find(u'=', b);
        if (eq == std::u16string::npos)
            continue;
        size_t v = eq;
        while (v < line.size() && line[v] == u'=')
            ++v;
        // "key=" makes no entry at all, while "key= " stores an empty text, since its blank is
        // trimmed after this test.
        if (v >= line.size())
            continue;
        std::u16string value = line.substr(v);
        while (!value.empty() && value.back() == u'=')
            value.pop_back();
        // Escapes are replaced before the trim, so blanks they produce at either end of the value
        // are cut as well.
        ReplaceAll(value, escape, lineBreak);
        String* key = Trimmed(std::u16string_view(line).substr(b, eq - b));
        map->set_Item(key, Trimmed(value));
    }
    return map;
}

BetterList<String*>* ByteReader::ReadCSV()
{
    if (mTemp == nullptr)
        mTemp = Kelto::New<BetterList<String*>>();
    // The list is shared by all readers, and the next ReadCSV call clears it. A caller has to copy
    // the cells it wants to keep before reading on.
    BetterList<String*>* row = mTemp;
    row->Clear();
    const std::u16string escape = Units(LudraLiterals::kLocalizationLineBreakEscape);
    const std::u16string lineBreak = Units(LudraLiterals::kLocalizationLineBreak);
    const std::u16string quoteEscape = Units(LudraLiterals::kLocalizationQuoteEscape);
    const std::u16string quote = Units(LudraLiterals::kLocalizationQuote);
    bool insideQuotes = false, continuation = false;
    std::u16string line, next;
    size_t cellStart = 0;
    // Adds line[from, to) as a cell. Quoted cells also get their doubled quotes turned into single
    // ones. The cell that would pass kMaxRowCells marks the reader refused and ends the row with
    // null.
    auto addCell = [&](size_t from, size_t to, bool quoted) -> bool {
        if (row->size >= kMaxRowCells)
        {
            mRefused = true;
            return false;
        }
        if (!quoted)
        {
            row->Add(String::FromUTF16(line.data() + from, static_cast<int32_t>(to - from)));
            return true;
        }
        std::u16string cell = line.substr(from, to - from);
        ReplaceAll(cell, quoteEscape, quote);
        row->Add(String::FromUTF16(cell.data(), static_cast<int32_t>(cell.size())));
        return true;
    };
    for (;;)
    {
        if (!get_canRead())
            return nullptr;
        int32_t start = 0, count = 0;
        // Empty lines are skipped between rows but kept inside a quoted cell, where they belong to
        // the text. If the bytes end inside an open quote the result is null, and the unfinished
        // row is dropped.
        if (!NextLine(!continuation, start, count))
            return nullptr;
        Decode(mBuffer->Elements() + start, count, next);
        ReplaceAll(next, escape, lineBreak);
        if (continuation)
        {
            // Tested before appending, so line never grows past the bound however many lines a
            // quoted cell runs over.
            if (line.size() + lineBreak.size() + next.size() > static_cast<size_t>(kMaxRowUnits))
            {
                mRefused = true;
                mOffset = mBuffer->m_Length;
                return nullptr;
            }
            line += lineBreak;
            line += next;
        }
        else
        {
            line.swap(next);
            cellStart = 0;
        }
        // On a continuation the scan starts again at cellStart, the first unit of the open quoted
        // cell, with the quote state still open. Doubled quotes in the earlier lines are thus
        // paired again in the same way.
        insideQuotes = continuation;
        const size_t n = line.size();
        // For k,"a,b",c the comma at 1 ends "k", the quote at 2 moves cellStart to 3, the comma at
        // 4 is text, and the quote at 6 ends "a,b". The comma at 7 is stepped over, so cellStart
        // is 8 and "c" is added after the loop.
        for (size_t i = cellStart; i < n; ++i)
        {
            const char16_t ch = line[i];
            if (ch == u',')
            {
                if (!insideQuotes)
                {
                    if (!addCell(cellStart, i, false))
                        return nullptr;
                    cellStart = i + 1;
                }
            }
            else if (ch == u'"')
            {
                if (!insideQuotes)
                {
                    insideQuotes = true;
                    cellStart = i + 1;
                }
                else if (i + 1 >= n)
                {
                    return addCell(cellStart, i, true) ? row : nullptr;
                }
                else if (line[i + 1] == u'"')
                    ++i;
                else
                {
                    if (!addCell(cellStart, i, true))
                        return nullptr;
                    insideQuotes = false;
                    if (line[i + 1] == u',')
                    {
                        ++i;
                        cellStart = i + 1;
                    }
                }
            }
        }
        // A comma at the very end leaves cellStart at n and adds no empty cell: "k,a," gives two
        // cells, and LoadCSV copes with such short rows.
        if (cellStart < n)
        {
            if (insideQuotes)
            {
                continuation = true;
                continue;
            }
            if (!addCell(cellStart, n, false))
                return nullptr;
        }
        return row;
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::ByteReader)
