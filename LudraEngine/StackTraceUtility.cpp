/*
 * Writes script stacks and exception chains as text and cleans raw traces for display. Stack
 * frames, whether from a StackTrace object or from bare addresses, pass through AppendTraceFrame,
 * and raw text passes through CleanTrace, so script callers and the log writer get the same
 * format. The project folder is the one piece of shared state; it must be set before a trace is
 * made for its paths to be shortened. RegisterLogTraceTexts hands the log writer its three
 * functions, two of which take the folder as an argument instead of reading the script static.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/StackTraceUtility.h"

#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoStackTrace.h"
#include "Runtime/Kelto/Runtime/KeltoTraceText.h"
#include "Runtime/Kelto/System/Diagnostics/StackTrace.h"
#include "Runtime/Scripting/Backend/ScriptingStackTrace.h"

namespace LudraEngine
{

namespace
{
// The texts of the formatted trace.
constexpr std::string_view kNamespaceSeparator = ".";
// Stands between class and method and again between file and line.
constexpr std::string_view kMemberSeparator = ":";
constexpr std::string_view kArgumentsOpener = "(";
constexpr std::string_view kArgumentSeparator = ", ";
constexpr std::string_view kCloser = ")";
constexpr std::string_view kLineBreak = "\n";
// Shared by AppendTraceFrame and CleanTrace, so a cleaned raw line shows its location just as a
// formatted frame does.
constexpr std::string_view kLocationOpener = " (at ";
constexpr std::string_view kTypeMessageSeparator = ": ";
constexpr std::string_view kRethrowPrefix = "Rethrow as ";
// Frames of the logging class itself carry no location.
constexpr std::string_view kUnlocatedClass = "Debug";
constexpr std::string_view kUnlocatedNamespace = "LudraEngine";

// The cleaner's markers. The frame prefix, the address opener and closer
// and the in-file marker are those of the runtime's raw traces.
constexpr std::string_view kSystemPrefixes[] = {"System.", "LudraEngine.", "LudraEngineInternal.",
                                                "LudraEditor.", "Kelto.", "KeltoCore."};
constexpr std::string_view kHiddenFramePrefix = "(hidden)";
constexpr std::string_view kEndOfTracePrefix = "--- End of";
constexpr std::string_view kSystemArgumentsMarker = "(";
// Looked for anywhere in a line, not just at its start. The text ending in "Log" also matches
// longer method names such as LogException.
constexpr std::string_view kDroppedTexts[] = {"LudraEngine.Debug:Internal_Log", "LudraEngine.Debug:Log",
                                              "LudraEngine.StackTraceUtility:"};
constexpr std::string_view kInternalFrameOpener = "[native";
constexpr std::string_view kBracketCloser = Kelto::kRawAddressCloser;
constexpr std::string_view kFramePrefix = Kelto::kRawFramePrefix;
constexpr std::string_view kAddressOpener = Kelto::kRawAddressOpener;
constexpr std::string_view kInFileMarker = Kelto::kRawInFileMarker;
constexpr std::string_view kWrapperText = "(wrapper) ";
// Ties the cleaner to the raw trace format: if either marker changes length in the runtime, the
// build stops here.
static_assert(kFramePrefix.size() == 3 && kInFileMarker.size() == 5, "the cleaner removes exactly that many characters");

// Null becomes empty text, so an unset folder, a missing message or a missing trace needs no check
// by the callers.
std::string TraceUtf8(System::String* s)
{
    return s ? s->ToUTF8() : std::string();
}

bool TraceStartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool IsTraceWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string TraceTrim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsTraceWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsTraceWhiteSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

void TraceRemoveAll(std::string& text, std::string_view what)
{
    // An empty text is found at every position and erasing it removes nothing, so the loop below
    // would never end. The folder is empty whenever none is set.
    if (what.empty())
        return;
    // After an erase the rest has moved up to the same index, so the search resumes there.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

bool IsSystemLine(std::string_view line)
{
    for (std::string_view prefix : kSystemPrefixes)
        if (TraceStartsWith(line, prefix))
            return true;
    return false;
}

// One frame of a formatted trace: "Ns.Class:Method(Type, Type) (at file:line)";
// `file` null when the frame has none.
void AppendTraceFrame(std::string& text, const Kelto::ScriptMethod* m, const char* file, int32_t line,
                      const std::string& folder)
{
    // A frame without a method or class adds nothing, not even an empty line.
    if (m == nullptr || m->klass == nullptr)
        return;
    const Kelto::ScriptClass* c = m->klass;
    if (!c->nameSpace.empty())
        text.append(c->nameSpace.c_str()).append(kNamespaceSeparator);
    text.append(c->name.c_str()).append(kMemberSeparator).append(m->name.c_str()).append(kArgumentsOpener);
    for (size_t p = 0; p < m->parameters.size(); ++p)
    {
        if (p > 0)
            text.append(kArgumentSeparator);
        text.append(Kelto::ParameterTypeName(m->parameters[p]).c_str());
    }
    text.append(kCloser);
    // Without a location the line ends after the arguments, as in "LudraEngine.Debug:Log(Object)".
    if (file == nullptr ||
        (std::string_view(c->name.c_str()) == kUnlocatedClass && std::string_view(c->nameSpace.c_str()) == kUnlocatedNamespace))
    {
        text.append(kLineBreak);
        return;
    }
    std::string_view shown = file;
    // Cuts the folder just at the start of the path: with "LudraEngine/" set,
    // "LudraEngine/Sprite.cpp" is shown as "Sprite.cpp".
    if (!folder.empty() && TraceStartsWith(shown, folder))
        shown.remove_prefix(folder.size());
    text.append(kLocationOpener).append(shown).append(kMemberSeparator);
    text.append(std::to_string(line)).append(kCloser).append(kLineBreak);
}

// Declared ahead because PostprocessStacktrace calls it before its definition in the reopened
// namespace below.
std::string CleanTrace(const std::string& old, bool strip, const std::string& folder);
}  // namespace

void StackTraceUtility::SetProjectFolder(System::String* folder)
{
    // Null is accepted and means no folder; paths are then shown whole.
    projectFolder = folder;
}

// The trace skips one frame, meant to be this method's own. If it were inlined there would be no
// such frame, and the caller would be skipped instead.
__attribute__((noinline)) System::String* StackTraceUtility::ExtractStackTrace()
{
    System::String* text = ExtractFormattedStackTrace(Kelto::New<System::Diagnostics::StackTrace>(1, true));
    asm volatile("");  // keeps this frame on the stack the trace skips
    return text;
}

System::String* StackTraceUtility::ExtractFormattedStackTrace(System::Diagnostics::StackTrace* stackTrace)
{
    std::string text;
    text.reserve(255);
    std::string folder = TraceUtf8(projectFolder);
    int32_t count = Kelto::NotNull(stackTrace)->get_FrameCount();
    for (int32_t i = 0; i < count; ++i)
    {
        System::Diagnostics::StackFrame* frame = stackTrace->GetFrame(i);
        if (frame == nullptr)
            continue;
        System::String* fileName = frame->GetFileName();
        // The temporary made by ToUTF8 lives until this whole call ends, so the pointer into it
        // stays valid. Storing the c_str() result in a variable first would leave it dangling.
        AppendTraceFrame(text, frame->GetMethod(), fileName != nullptr ? fileName->ToUTF8().c_str() : nullptr,
                         frame->GetFileLineNumber(), folder);
    }
    return System::String::FromUTF8(text);
}

// Joins both parts with a line break, which is there even when the trace is empty.
System::String* StackTraceUtility::ExtractStringFromException(System::Object* exception)
{
    System::String* message = System::String::Empty();
    System::String* trace = System::String::Empty();
    ExtractStringFromExceptionInternal(exception, message, trace);
    return System::String::FromUTF8(TraceUtf8(message) + std::string(kLineBreak) + TraceUtf8(trace));
}

// Must not be inlined, for the same reason as ExtractStackTrace: the stack appended at the end
// skips exactly one frame.
__attribute__((noinline)) void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptiono,
                                                                                   System::String*& message,
                                                                                   System::String*& stackTrace)
{
    // Both checks come before any output is written, so a refused argument leaves message and
    // stackTrace as the caller set them.
    if (exceptiono == nullptr)
        Kelto::Raise<System::ArgumentException>("ExtractStringFromException called with null exception");
    auto* e = dynamic_cast<System::Exception*>(exceptiono);
    if (e == nullptr)
        Kelto::Raise<System::ArgumentException>("ExtractStringFromException called with an object that is not an exception");

    System::String* firstTrace = e->get_StackTrace();
    std::string buffer;
    // A starting capacity, not a limit: twice the outer trace's length, or 512 when it has none.
    buffer.reserve(firstTrace ? 2 * static_cast<size_t>(firstTrace->get_Length()) : 512);
    std::string messageText;
    std::string trace;
    // Walks from the outermost exception inward and puts each trace in front of those gathered so
    // far. For an outer B with an inner A, the first pass gives "Rethrow as B: ..." above B's
    // trace, and the second puts A's trace above that. messageText is overwritten on each pass, so
    // the innermost exception's text remains.
    for (; e != nullptr; e = e->get_InnerException())
    {
        std::string own = TraceUtf8(e->get_StackTrace());
        trace = trace.empty() ? own : own + std::string(kLineBreak) + trace;
        std::string typeText = e->GetKeltoClass()->name.c_str();
        std::string exceptionMessage = TraceUtf8(e->get_Message());
        // A message of nothing but white space counts as none, leaving the bare type name without
        // a colon.
        if (!TraceTrim(exceptionMessage).empty())
            typeText += std::string(kTypeMessageSeparator) + exceptionMessage;
        messageText = typeText;
        // Only an exception that wraps another gets this heading; the innermost one is described
        // by the message instead.
        if (e->get_InnerException() != nullptr)
            trace = std::string(kRethrowPrefix) + typeText + std::string(kLineBreak) + trace;
    }
    buffer.append(trace).append(kLineBreak);
    // Skips this method's frame alone. When ExtractStringFromException is the caller, its frame
    // stays in the text; PostprocessStacktrace drops such lines by their class name.
    buffer.append(TraceUtf8(ExtractFormattedStackTrace(Kelto::New<System::Diagnostics::StackTrace>(1, true))));
    message = System::String::FromUTF8(messageText);
    stackTrace = System::String::FromUTF8(buffer);
    asm volatile("");
}

bool StackTraceUtility::IsSystemStacktraceType(System::String* name)
{
    // Tests the start of the name, so a whole trace line such as "LudraEngine.Debug:Log" works as
    // well as a type name.
    return IsSystemLine(TraceUtf8(Kelto::NotNull(name)));
}

System::String* StackTraceUtility::PostprocessStacktrace(System::String* oldString, bool stripEngineInternalInformation)
{
    if (oldString == nullptr)
        return System::String::Empty();
    return System::String::FromUTF8(CleanTrace(oldString->ToUTF8(), stripEngineInternalInformation, TraceUtf8(projectFolder)));
}

namespace
{
// Trims each line, decides whether to keep it, then rewrites it. "  at Game.A:B(Int32) [0x1f] in:
// Game/A.cpp:12" loses its indent, its frame prefix and its address, then has its file marker
// replaced, giving "Game.A:B(Int32) (at Game/A.cpp:12)". With strip false, engine lines and
// end-of-trace markers are kept, but hidden frames and the logging calls are still dropped.
std::string CleanTrace(const std::string& old, bool strip, const std::string& folder)
{
    std::vector<std::string> lines;
    // All lines are split and trimmed first because the loop below looks one line ahead. The piece
    // after the last break is added too; if it is empty, it is skipped later.
    for (size_t start = 0;;)
    {
        size_t end = old.find('\n', start);
        lines.push_back(TraceTrim(std::string_view(old).substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string buffer;
    buffer.reserve(old.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        if (line.empty() || line[0] == '\n')
            continue;
        if (TraceStartsWith(line, kHiddenFramePrefix))
            continue;
        // Ends the whole output, not just this line: what follows the marker is dropped as well.
        if (strip && TraceStartsWith(line, kEndOfTracePrefix))
            break;
        // A run of system lines shrinks to its last one, which also loses its arguments:
        // "System.X:Y(Int32)", "System.X:Z()", "Game.A:B()" become "System.X:Z", "Game.A:B()". The
        // trace's final line has no successor to compare with and is left alone.
        if (strip && i + 1 < lines.size() && IsSystemLine(line))
        {
            if (IsSystemLine(lines[i + 1]))
                continue;
            size_t at = line.find(kSystemArgumentsMarker);
            if (at != std::string::npos)
                line.erase(at);
        }
        bool dropped = false;
        for (std::string_view text : kDroppedTexts)
            dropped = dropped || line.find(text) != std::string::npos;
        if (dropped)
            continue;
        // The size check keeps the subtraction from wrapping below zero. The closing bracket must
        // end the line, so a line with further text after it is kept.
        if (strip && TraceStartsWith(line, kInternalFrameOpener) && line.size() >= kBracketCloser.size() &&
            line.compare(line.size() - kBracketCloser.size(), kBracketCloser.size(), kBracketCloser) == 0)
            continue;
        if (TraceStartsWith(line, kFramePrefix))
            line.erase(0, kFramePrefix.size());
        if (size_t p = line.find(kAddressOpener); p != std::string::npos)
        {
            // Without a closing bracket after the opener the line is left as it is.
            size_t q = line.find(kBracketCloser, p + 1);
            if (q != std::string::npos)
                line.erase(p, q - p + kBracketCloser.size());
        }
        TraceRemoveAll(line, kWrapperText);
        // Must run before the slashes are turned, since the folder is matched as it was set:
        // "C:\proj\" would no longer be found in "C:/proj/Game/A.cpp".
        TraceRemoveAll(line, folder);
        for (char& c : line)
            if (c == '\\')
                c = '/';
        // Takes the last marker, as the file stands at the end of the line. The opener goes in
        // where the marker was, and the closer follows the line number.
        if (size_t p = line.rfind(kInFileMarker); p != std::string::npos)
        {
            line.erase(p, kInFileMarker.size());
            line.insert(p, kLocationOpener);
            line.append(kCloser);
        }
        // Each kept line gets a break, the last one included.
        buffer.append(line).append(kLineBreak);
    }
    return buffer;
}

// The log writer's texts: the same as the methods above make, from a trace's
// addresses, without script objects.
std::string LogTraceContext()
{
    // Reads the script static once and returns a plain string, which the caller can then pass to
    // the two functions below.
    return TraceUtf8(StackTraceUtility::projectFolder);
}

std::string LogRawTrace(void* const* addresses, int count, const std::string& folder)
{
    std::string text;
    // An empty file name becomes null, which is how AppendTraceFrame knows to leave the location
    // out.
    for (const Kelto::ScriptStackFrame& frame : Kelto::ResolveScriptFrames(addresses, count))
        AppendTraceFrame(text, frame.method, frame.file.empty() ? nullptr : frame.file.c_str(), frame.line, folder);
    return text;
}

std::string LogCleanTrace(const std::string& raw, const std::string& folder)
{
    // Log traces are cleaned with engine lines stripped, the same as PostprocessStacktrace with
    // true.
    return CleanTrace(raw, true, folder);
}
}  // namespace

void RegisterLogTraceTexts()
{
    // Static because its address is handed over and has to stay valid after this function returns.
    static const ScriptLogTraceTexts texts = {&LogTraceContext, &LogRawTrace, &LogCleanTrace};
    SetScriptLogTraceTexts(&texts);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::StackTraceUtility)
