/*
 * Messages go from an InnerLogger to the target it holds, and LudraLogTarget writes them as single
 * lines to the engine's log. LogContext keeps the loggers by name and gives a new one its level
 * from the rules and the default target of that moment; later changes of rules or defaults reach
 * existing loggers through Refresh. Setting a level turns it into five flags, so a message that
 * does not pass costs one test and no formatting. The map, the rules and both defaults are static
 * state, made together on first use.
 */
#include "vask/zuv/Logging.h"

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"

#include <string>

namespace vask::zuv
{
namespace
{
// Indexed by the level's value less one: DEBUG = 1 gives "D", NONE = 6 gives "N". The order must
// follow LogLevel.
constexpr const char* kShortNames[] = {"D", "I", "W", "E", "F", "N"};
constexpr const char* kDefaultLoggerName = "Zuv";
// The line: "[" short name "][" logger name "] " text; "null" for no message.
constexpr const char* kLinePrefix = "[";
constexpr const char* kLineBetween = "][";
constexpr const char* kLineAfterName = "] ";
constexpr const char* kNoMessage = "null";

System::String* Str(const char* text)
{
    return System::String::FromUTF8(text);
}
// An object's text form as formatting gives it: boxed numbers as numbers.
System::String* TextOf(System::Object* o)
{
    // The address of o serves as an argument array of length one, so a boxed 7 becomes "7".
    return Kelto::FormatComposite(Str("{0}"), &o, 1);
}
}  // namespace

System::String* LogLevels::GetShortName(LogLevel level)
{
    const int32_t i = static_cast<int32_t>(level);
    // Tested before the array access: a level of 0 would read index -1 and 7 would read index 6,
    // both outside the six names.
    if (i < static_cast<int32_t>(LogLevel::DEBUG) || i > static_cast<int32_t>(LogLevel::NONE))
        Kelto::Raise<System::ArgumentException>("No short name for log level " + std::to_string(i));
    return Str(kShortNames[i - 1]);
}

void InnerLogger::Ctor(System::String* loggerName, LogLevel loggerLevel, System::Object* target)
{
    name = loggerName;
    Target = target;
    // Set through the setter because that also derives the five flags; assigning level alone would
    // leave them out of step with it.
    set_Level(loggerLevel);
}

void InnerLogger::set_Level(LogLevel value)
{
    level = value;
    UpdateEnable();
}

// Must run after each change of level. With WARN = 3 the flags for WARN, ERROR and FATAL (3, 4, 5)
// become true; with NONE = 6 none does, since FATAL is only 5.
void InnerLogger::UpdateEnable()
{
    // A message kind passes when it is at least the logger's level.
    debugEnabled = LogLevels::IsEnableTo(LogLevel::DEBUG, level);
    infoEnabled = LogLevels::IsEnableTo(LogLevel::INFO, level);
    warnEnabled = LogLevels::IsEnableTo(LogLevel::WARN, level);
    errorEnabled = LogLevels::IsEnableTo(LogLevel::ERROR, level);
    fatalEnabled = LogLevels::IsEnableTo(LogLevel::FATAL, level);
}

void InnerLogger::Send(LogLevel kind, System::Object* message, Kelto::Array<System::Object*>* args)
{
    System::Object* o = Target;
    // The cast gives null both for no target and for an object that is no LogTarget; the message
    // is then dropped without an error.
    if (auto* target = dynamic_cast<LogTarget*>(o))
        target->Log(name, kind, 0, message, args);
}

void InnerLogger::Debug(System::Object* message, Kelto::Array<System::Object*>* args)
{
    if (debugEnabled)
        Send(LogLevel::DEBUG, message, args);
}
void InnerLogger::Info(System::Object* message, Kelto::Array<System::Object*>* args)
{
    if (infoEnabled)
        Send(LogLevel::INFO, message, args);
}
void InnerLogger::Warn(System::Object* message, Kelto::Array<System::Object*>* args)
{
    if (warnEnabled)
        Send(LogLevel::WARN, message, args);
}
void InnerLogger::Error(System::Object* message, Kelto::Array<System::Object*>* args)
{
    if (errorEnabled)
        Send(LogLevel::ERROR, message, args);
}
void InnerLogger::Fatal(System::Object* message, Kelto::Array<System::Object*>* args)
{
    if (fatalEnabled)
        Send(LogLevel::FATAL, message, args);
}

void Rule::Ctor(System::String* prefix, LogLevel ruleLevel)
{
    Name = Kelto::NotNull(prefix);
    Level = ruleLevel;
    // "a.b" gets 3 and is asked before "a" with 1; an empty prefix gets 0 and stays behind every
    // longer one.
    Pripority = prefix->get_Length();
}

void LogContext::EnsureInitialized()
{
    // The map alone tells whether the set-up has run. Reset clears just the map and relies on this
    // test to have the rules and both defaults made anew.
    if (LOGGER_MAP != nullptr)
        return;
    LOGGER_MAP = Kelto::New<System::Collections::Generic::Dictionary<System::String*, InnerLogger*>>();
    RULE_LIST = Kelto::New<System::Collections::Generic::List<Rule*>>();
    defaultLevel = LogLevel::DEBUG;
    defaultTarget = Kelto::New<LudraLogTarget>();
}

void LogContext::Reset()
{
    LOGGER_MAP = nullptr;
    EnsureInitialized();
}

Kelto::Ref<InnerLogger> LogContext::GetLogger(System::Object* name)
{
    EnsureInitialized();
    // A string is its own key. Other objects go by their text, so a boxed 7 shares the logger of
    // the string "7".
    System::String* key = dynamic_cast<System::String*>(name);
    if (key == nullptr)
        key = TextOf(Kelto::NotNull(name));
    InnerLogger* logger = nullptr;
    if (LOGGER_MAP->TryGetValue(key, logger))
        return logger;
    logger = Kelto::New<InnerLogger>(key, GetLevelByName(key), static_cast<System::Object*>(defaultTarget));
    LOGGER_MAP->Add(key, logger);
    return logger;
}

Kelto::Ref<InnerLogger> LogContext::GetLogger()
{
    return GetLogger(Str(kDefaultLoggerName));
}

void LogContext::AddRule(System::String* prefix, LogLevel level)
{
    EnsureInitialized();
    Rule* rule = Kelto::New<Rule>(prefix, level);
    // Kept ordered by priority, highest first: the first prefix that matches
    // is the longest.
    int32_t at = RULE_LIST->get_Count();
    // The comparison is strict, so a new rule goes behind those of equal length, and of two rules
    // with the same prefix the one added first decides. With priorities 3 and 1 in the list, a new
    // 2 stops at index 1.
    while (at > 0 && RULE_LIST->get_Item(at - 1)->Pripority < rule->Pripority)
        --at;
    // This only makes the list one longer. The loop then moves the entries from the insertion
    // point up by one, starting at the end so that none is overwritten before it is copied.
    RULE_LIST->Add(rule);
    for (int32_t i = RULE_LIST->get_Count() - 1; i > at; --i)
        RULE_LIST->set_Item(i, RULE_LIST->get_Item(i - 1));
    RULE_LIST->set_Item(at, rule);
}

void LogContext::Refresh()
{
    EnsureInitialized();
    for (auto entry : *LOGGER_MAP)
    {
        // Loggers are changed in place, so references that callers keep stay current. A level or
        // target set directly on a logger is replaced here.
        entry.Value->set_Level(GetLevelByName(entry.Key));
        entry.Value->set_Target(defaultTarget);
    }
}

LogLevel LogContext::GetLevelByName(System::String* name)
{
    EnsureInitialized();
    for (int32_t i = 0; i < RULE_LIST->get_Count(); ++i)
    {
        Rule* rule = RULE_LIST->get_Item(i);
        // The match is on characters, not on dotted parts: "a" also matches "abc". An empty prefix
        // matches every name, so with such a rule the default level is no longer reached.
        if (Kelto::NotNull(name)->StartsWith(rule->Name))
            return rule->Level;
    }
    return defaultLevel;
}

System::String* LudraLogTarget::FormatLine(System::String* name, LogLevel level, System::Object* message,
                                           Kelto::Array<System::Object*>* args)
{
    System::String* shortName = LogLevels::GetShortName(level);
    System::String* text = nullptr;
    if (message == nullptr)
        text = Str(kNoMessage);
    else if ((text = dynamic_cast<System::String*>(message)) == nullptr)
        text = TextOf(message);
    // Without arguments the text is not formatted, so braces in it are written as they stand.
    if (args != nullptr && args->m_Length > 0)
        text = Kelto::FormatComposite(text, args->Values(), args->m_Length);
    System::String* line = System::String::Concat(Str(kLinePrefix), shortName);
    line = System::String::Concat(line, Str(kLineBetween));
    line = System::String::Concat(line, name);
    line = System::String::Concat(line, Str(kLineAfterName));
    return System::String::Concat(line, text);
}

void LudraLogTarget::Log(System::String* name, LogLevel level, int64_t, System::Object* message,
                         Kelto::Array<System::Object*>* args)
{
    // The line is built before a log is chosen, so a formatting error leaves nothing written.
    System::String* line = FormatLine(name, level, message, args);
    if (level == LogLevel::ERROR || level == LogLevel::FATAL)
        LudraEngine::Debug::LogError(line);
    else if (level == LogLevel::WARN)
        LudraEngine::Debug::LogWarning(line);
    else
        LudraEngine::Debug::Log(line);
}
}  // namespace vask::zuv

namespace vask::zuv
{
KELTO_DEFINE_ENUM(LogLevel, ::Kelto::kGameAssembly, "vask.zuv", "LogLevel")
}

KELTO_DEFINE(vask::zuv::LogLevels)
KELTO_DEFINE(vask::zuv::LogTarget)
KELTO_DEFINE(vask::zuv::Logger)
KELTO_DEFINE(vask::zuv::InnerLogger)
KELTO_DEFINE(vask::zuv::Rule)
KELTO_DEFINE(vask::zuv::LogContext)
KELTO_DEFINE(vask::zuv::LudraLogTarget)
