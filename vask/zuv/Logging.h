// Named loggers for the game's scripts: a class asks LogContext once for the
// logger of its name and keeps it. A logger's level comes from name-prefix
// rules (the longest matching prefix wins) or the default; a message passes
// when its level is at least the logger's, so DEBUG passes everything and
// NONE nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/LogLevel.h"

namespace vask::zuv
{
class LogLevels : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // ArgumentException for a level outside DEBUG to NONE.
    KELTO_METHOD_DECL(static System::String*, GetShortName, (LogLevel level));
    // True when a passes b: a >= b.
    KELTO_METHOD_DECL(static bool, IsEnableTo, (LogLevel a, LogLevel b)) { return a >= b; }
};

// Where messages go. Implementations derive from System::Object.
class LogTarget
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual void Log(System::String* name, LogLevel level, int64_t timeStamp, System::Object* message,
                     Kelto::Array<System::Object*>* args) = 0;

protected:
    ~LogTarget() = default;
};

class Logger
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_Name() = 0;
    virtual LogLevel get_Level() = 0;
    virtual void set_Level(LogLevel level) = 0;
    virtual System::Object* get_Target() = 0;
    virtual void set_Target(System::Object* target) = 0;
    virtual void Debug(System::Object* message, Kelto::Array<System::Object*>* args) = 0;
    virtual void Info(System::Object* message, Kelto::Array<System::Object*>* args) = 0;
    virtual void Warn(System::Object* message, Kelto::Array<System::Object*>* args) = 0;
    virtual void Error(System::Object* message, Kelto::Array<System::Object*>* args) = 0;
    virtual void Fatal(System::Object* message, Kelto::Array<System::Object*>* args) = 0;
    virtual bool get_DebugEnabled() = 0;
    virtual bool get_InfoEnabled() = 0;
    virtual bool get_WarnEnabled() = 0;
    virtual bool get_ErrorEnabled() = 0;
    virtual bool get_FatalEnabled() = 0;

protected:
    ~Logger() = default;
};

class InnerLogger : public System::Object, public Logger
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::Logger>()))
public:
    // target: a LogTarget, or none (messages then go nowhere).
    void Ctor(System::String* loggerName, LogLevel loggerLevel, System::Object* target);

    KELTO_METHOD_DECL(System::String*, get_Name, ()) override { return name; }
    KELTO_METHOD_DECL(LogLevel, get_Level, ()) override { return level; }
    KELTO_METHOD_DECL(void, set_Level, (LogLevel value)) override;
    System::Object* get_Target() override { return Target; }
    void set_Target(System::Object* target) override { Target = target; }
    KELTO_METHOD_DECL(void, Debug, (System::Object* message, Kelto::Array<System::Object*>* args)) override;
    KELTO_METHOD_DECL(void, Info, (System::Object* message, Kelto::Array<System::Object*>* args)) override;
    KELTO_METHOD_DECL(void, Warn, (System::Object* message, Kelto::Array<System::Object*>* args)) override;
    KELTO_METHOD_DECL(void, Error, (System::Object* message, Kelto::Array<System::Object*>* args)) override;
    KELTO_METHOD_DECL(void, Fatal, (System::Object* message, Kelto::Array<System::Object*>* args)) override;
    KELTO_METHOD_DECL(bool, get_DebugEnabled, ()) override { return debugEnabled; }
    KELTO_METHOD_DECL(bool, get_InfoEnabled, ()) override { return infoEnabled; }
    KELTO_METHOD_DECL(bool, get_WarnEnabled, ()) override { return warnEnabled; }
    KELTO_METHOD_DECL(bool, get_ErrorEnabled, ()) override { return errorEnabled; }
    KELTO_METHOD_DECL(bool, get_FatalEnabled, ()) override { return fatalEnabled; }

    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(LogLevel, level);
    KELTO_MEMBER(bool, debugEnabled);
    KELTO_MEMBER(bool, infoEnabled);
    KELTO_MEMBER(bool, warnEnabled);
    KELTO_MEMBER(bool, errorEnabled);
    KELTO_MEMBER(bool, fatalEnabled);
    KELTO_MEMBER(System::Object*, Target);  // a LogTarget

private:
    void UpdateEnable();
    void Send(LogLevel kind, System::Object* message, Kelto::Array<System::Object*>* args);
};

class Rule : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(System::String* prefix, LogLevel ruleLevel);

    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(LogLevel, Level);
    KELTO_MEMBER(int32_t, Pripority);  // the prefix's length: longer prefixes are asked first
};

class LogContext : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The key is the object when it is a string, else its text form; one
    // logger per key, made on the first request.
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Ref<InnerLogger>, GetLogger, (System::Object* name));
    KELTO_STATIC_OVERLOAD_DECL(Kelto::Ref<InnerLogger>, GetLogger, ());
    // Existing loggers keep their level and target until Refresh.
    KELTO_METHOD_DECL(static void, set_DefaultLevel, (LogLevel level)) { defaultLevel = level; }
    KELTO_METHOD_DECL(static void, set_DefaultLogTarget, (System::Object* target)) { defaultTarget = target; }
    KELTO_METHOD_DECL(static void, AddRule, (System::String* prefix, LogLevel level));
    KELTO_METHOD_DECL(static void, Refresh, ());
    KELTO_METHOD_DECL(static LogLevel, GetLevelByName, (System::String* name));
    // Back to no loggers, no rules, DEBUG and the engine log: for tests.
    static void Reset();

    KELTO_STATIC_MEMBER((System::Collections::Generic::Dictionary<System::String*, InnerLogger*>*), LOGGER_MAP);
    KELTO_STATIC_MEMBER(System::Collections::Generic::List<Rule*>*, RULE_LIST);
    KELTO_STATIC_MEMBER(LogLevel, defaultLevel);
    KELTO_STATIC_MEMBER(System::Object*, defaultTarget);

private:
    static void EnsureInitialized();
};

// Writes each message as one line to the engine's log: errors and fatal
// messages to its error log, warnings to its warning log, the rest plain.
class LudraLogTarget : public System::Object, public LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    KELTO_METHOD_DECL(void, Log, (System::String* name, LogLevel level, int64_t timeStamp, System::Object* message,
             Kelto::Array<System::Object*>* args)) override;
    // The line Log writes; FormatException when the placeholders do not fit.
    KELTO_METHOD_DECL(static System::String*, FormatLine, (System::String* name, LogLevel level, System::Object* message,
                                      Kelto::Array<System::Object*>* args));
};
}  // namespace vask::zuv
