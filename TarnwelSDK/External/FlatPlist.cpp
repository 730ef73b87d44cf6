/*
 * Reads and writes an XML property list that holds one dictionary of texts. ReadFile loads a
 * bounded number of bytes for Parse, which moves a Cursor forward through the tags and returns
 * nullopt at the first thing it doesn't expect, so a caller gets a whole dictionary or none.
 * WriteFile goes the other way: Format builds the complete text, which goes to a temporary file
 * that then replaces the old one.
 */
#include "TarnwelSDK/External/FlatPlist.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "TarnwelSDK/External/Encodings.h"

namespace tarnwel
{
namespace flatplist
{
namespace
{
// A forward-only reader over text it doesn't own, so the viewed characters must outlive it. `at`
// never passes text.size(), because it moves only over characters that were compared or found;
// substr would throw past that point.
struct Cursor
{
    std::string_view text;
    size_t at = 0;

    void SkipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            ++at;
    }
    // Skips the XML declaration, comments and the document type.
    void SkipProlog()
    {
        for (;;)
        {
            SkipSpace();
            if (text.substr(at, 2) == "<?" || text.substr(at, 2) == "<!")
            {
                size_t end = text.find('>', at);
                if (end == std::string_view::npos)
                {
                    at = text.size();
                    return;
                }
                at = end + 1;
                continue;
            }
            return;
        }
    }
    bool Take(std::string_view tag)
    {
        // A failed Take still moves past the blanks but not past the tag, so Parse can try one tag
        // after another at the same place.
        SkipSpace();
        if (text.substr(at, tag.size()) != tag)
            return false;
        at += tag.size();
        return true;
    }
    // The characters up to the closing tag, entities decoded.
    std::optional<std::string> Content(std::string_view close)
    {
        // No blanks are skipped here, so a text keeps its leading and trailing spaces. A nested
        // element ends up in raw, where Unescape refuses it for its "<".
        size_t end = text.find(close, at);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view raw = text.substr(at, end - at);
        at = end + close.size();
        return Unescape(raw);
    }

    // XML's five named references and numeric ones; anything else, a raw
    // "<" or a control character other than white space makes the text
    // damaged.
    static std::optional<std::string> Unescape(std::string_view raw)
    {
        static const std::pair<std::string_view, char> kNamed[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t i = 0; i < raw.size();)
        {
            unsigned char c = static_cast<unsigned char>(raw[i]);
            if (c == '<' || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
                return std::nullopt;
            if (c != '&')
            {
                out += raw[i++];
                continue;
            }
            size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos)
                return std::nullopt;
            // The reference with its "&" and ";", as kNamed spells them. Decoded output isn't read
            // again, so "&amp;lt;" becomes "&lt;" and not "<".
            std::string_view ref = raw.substr(i, semi - i + 1);
            bool named = false;
            for (const auto& [text, ch] : kNamed)
                if (ref == text)
                {
                    out += ch;
                    named = true;
                }
            if (!named)
            {
                // "&#NN;" or "&#xHH;", ASCII only (the files hold no more).
                if (ref.size() < 4 || ref[1] != '#')
                    return std::nullopt;
                bool hex = ref[2] == 'x' || ref[2] == 'X';
                unsigned value = 0;
                // Cuts off "&#" or "&#x" in front and ";" behind. "&#x41;" has 6 characters, so 2
                // are taken from index 3, and "41" becomes 4 * 16 + 1 = 65, an "A". The limit of
                // six digits below keeps value from overflowing.
                std::string_view digits = ref.substr(hex ? 3 : 2, ref.size() - (hex ? 4 : 3));
                if (digits.empty() || digits.size() > 6)
                    return std::nullopt;
                for (char d : digits)
                {
                    int v = d >= '0' && d <= '9' ? d - '0' : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10 : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
                    if (v < 0)
                        return std::nullopt;
                    value = value * (hex ? 16 : 10) + static_cast<unsigned>(v);
                }
                if (value == 0 || value > 0x7F || (value < 0x20 && value != '\t' && value != '\n' && value != '\r'))
                    return std::nullopt;
                out += static_cast<char>(value);
            }
            i = semi + 1;
        }
        return out;
    }
};

// Checks the form only: an optional sign, then digits, at most 20 characters with the sign. "-7"
// passes; an empty text, a lone "-" and " 7" fail. No number is made, as the dictionary keeps the
// text.
bool IsInteger(const std::string& s)
{
    size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size() || s.size() > 20)
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}
}  // namespace

std::optional<FlatDictionary> Parse(std::string_view text)
{
    if (text.size() > kMaxBytes)
        return std::nullopt;
    Cursor c {text};
    c.SkipProlog();
    if (!c.Take("<plist") )
        return std::nullopt;
    // The tag was matched without its end, so attributes such as the version are passed over here
    // unread.
    size_t close = text.find('>', c.at);
    if (close == std::string_view::npos)
        return std::nullopt;
    c.at = close + 1;
    FlatDictionary dictionary;
    if (c.Take("<dict/>"))
    {
        if (!c.Take("</plist>"))
            return std::nullopt;
        return dictionary;
    }
    if (!c.Take("<dict>"))
        return std::nullopt;
    for (;;)
    {
        if (c.Take("</dict>"))
            break;
        if (!c.Take("<key>"))
            return std::nullopt;
        std::optional<std::string> key = c.Content("</key>");
        if (!key)
            return std::nullopt;
        // Stays empty when no known value tag follows or the content is damaged; the check below
        // refuses both.
        std::optional<std::string> value;
        if (c.Take("<string>"))
            value = c.Content("</string>");
        else if (c.Take("<string/>"))
            value = std::string();
        else if (c.Take("<integer>"))
        {
            value = c.Content("</integer>");
            if (value && !IsInteger(*value))
                return std::nullopt;
        }
        if (!value || !IsValidUtf8(*key) || !IsValidUtf8(*value))
            return std::nullopt;
        // A key met again overwrites the earlier value.
        dictionary[*key] = *value;
    }
    if (!c.Take("</plist>"))
        return std::nullopt;
    c.SkipSpace();
    if (c.at != text.size())
        return std::nullopt;
    return dictionary;
}

// Keys come out in the map's sorted order, so equal dictionaries give equal texts. An integer read
// by Parse goes back out as a string element with the same digits.
std::string Format(const FlatDictionary& dictionary)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : dictionary)
        out += "\t<key>" + NSStringEncode::xmlEncodeString(key) + "</key>\n\t<string>" +
               NSStringEncode::xmlEncodeString(value) + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

std::optional<FlatDictionary> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    // The last read comes up short and sets the fail state, but gcount still counts its bytes;
    // without the second test the tail of the file would be lost. Checking the size after each
    // block stops a huge file early.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxBytes)
            return std::nullopt;
    }
    return Parse(text);
}

bool WriteFile(const std::string& path, const FlatDictionary& dictionary)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << Format(dictionary);
        // Flushing before the test brings out write errors that buffering would hide, and leaving
        // the block closes the file before it is renamed. On a failure here the old file stays as
        // it was.
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
}  // namespace flatplist
}  // namespace tarnwel
