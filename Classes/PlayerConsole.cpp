/*
 * Cleans each engine entry, logs it, and then decides how much of it the console shows. Entry
 * compares an entry's place with m_LastPlace and counts matches in m_Repeats instead of printing
 * them. That count is printed only by a later Flush, which Milestone and the next entry shown also
 * call, so a run has to end with Flush or its last count is lost.
 */
#include "Classes/PlayerConsole.h"

#include <cctype>

namespace
{
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Script exceptions reach the console on the log channel; their text names them.
bool NamesAnException(const std::string& line)
{
    if (line.rfind("Unhandled exception", 0) == 0)
        return true;
    size_t end = 0;
    while (end < line.size() && (std::isalpha(static_cast<unsigned char>(line[end])) || line[end] == '.'))
        ++end;
    const std::string name = line.substr(0, end);
    // "NullReferenceException: text" passes, as does a bare name ending the line; "Exception
    // thrown" does not, because a space follows the name.
    return name.size() >= 9 && name.compare(name.size() - 9, 9, "Exception") == 0 &&
           (end == line.size() || line.compare(end, 2, ": ") == 0);
}

// Where an entry comes from: what follows its message (its stack, the file
// and line), blanks aside.
std::string PlaceOf(const std::string& text)
{
    // An entry without a line break has no place, and Entry never folds those.
    const size_t end = text.find('\n');
    if (end == std::string::npos)
        return std::string();
    std::string place;
    for (size_t i = end + 1; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\n')
            place += text[i];
    return place;
}
}  // namespace

std::string PlayerConsole::Readable(const std::string& raw)
{
    std::string text = raw;
    // Searching from the end, and requiring only line breaks after the bracket, spares the same
    // words quoted inside a message.
    const size_t at = text.rfind("(Filename:  Line: ");
    if (at != std::string::npos && text.find(')', at) != std::string::npos &&
        text.find_first_not_of("\n", text.find(')', at) + 1) == std::string::npos)
    {
        size_t cut = at;
        while (cut > 0 && (text[cut - 1] == ' ' || text[cut - 1] == '\n'))
            --cut;
        text = text.substr(0, cut) + "\n";
    }
    for (char& c : text)
    {
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole; the unsigned cast stops
        // them from comparing as negative.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F)
            c = '?';
    }
    return text;
}

void PlayerConsole::ToConsole(const std::string& text)
{
    if (m_Console == nullptr)
        return;
    std::fputs(text.c_str(), m_Console);
    std::fflush(m_Console);
}

void PlayerConsole::ToLog(const std::string& text)
{
    if (m_Log == nullptr)
        return;
    std::fputs(text.c_str(), m_Log);
    std::fflush(m_Log);
}

void PlayerConsole::Entry(LogType channel, const std::string& text)
{
    const std::string readable = Readable(text);
    ToLog(readable);
    if (m_Log == nullptr || m_Verbose)
    {
        ToConsole(readable);
        return;
    }
    const bool error = channel == LogType_Error || channel == LogType_Assert || channel == LogType_Exception ||
                       NamesAnException(FirstLine(readable));
    if (!error && channel != LogType_Warning)
        return;
    // Taken from the raw text, because Readable cuts the "(Filename:  Line: n)" ending that may be
    // all that tells two places apart.
    const std::string place = PlaceOf(text);
    if (!place.empty() && place == m_LastPlace)
    {
        ++m_Repeats;
        return;
    }
    // Must come before the new entry is printed, so the count stands under the entry it belongs
    // to.
    Flush();
    m_LastPlace = place;
    ToConsole(error ? readable : FirstLine(readable) + "\n");
}

void PlayerConsole::Milestone(const std::string& line)
{
    Flush();
    // With the place forgotten, the next error or warning is shown even if it repeats the one
    // before the milestone.
    m_LastPlace.clear();
    ToLog(line + "\n");
    ToConsole(line + "\n");
}

void PlayerConsole::Note(const std::string& line)
{
    ToLog(line + "\n");
    if (m_Log == nullptr || m_Verbose)
        ToConsole(line + "\n");
}

void PlayerConsole::Flush()
{
    if (m_Repeats > 0)
        ToConsole("  (and " + std::to_string(m_Repeats) + " more like it in the player's log)\n");
    m_Repeats = 0;
}
