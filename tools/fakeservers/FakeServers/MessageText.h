// Messages and request parameters written as text, for scenario files:
//
//   GameDTO(unionID=7, unionWar=true, player=PlayerDTO(playerID=5L, name="Ann",
//           openFuncSyses=[1, 2]), vip=(level=3))
//
// A message is its class name (a class of the message catalogue) and its
// members by name in brackets, separated by commas; a member that holds a
// message may leave out the class name. Values: integers (a trailing L makes
// a 64-bit one where the type does not say), decimals, true and false, texts
// in double quotes (\" \\ \n \t escapes, UTF-8 as it stands), lists in square
// brackets, messages. A member's declared type decides the value's kind; a
// value that does not fit it is refused. Nesting is bounded (32 levels) and
// every reader stops at the first fault with its offset in the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"

namespace System
{
class Object;
}

namespace fakeservers
{
inline constexpr int kMaxTextDepth = 32;

struct TextError
{
    size_t offset = 0;
    std::string message;
};

// Reads one message from text[at...]; at moves past it (and past blanks).
// Null with the error set on a fault. The message classes must be registered.
System::Object* ReadMessageText(std::string_view text, size_t& at, TextError& error);

// Reads request parameters until the end of the text: values separated by
// blanks, each boxed as the request's parameter list holds them (texts,
// 32-bit integers, 64-bit ones with L, decimals as 64-bit floats, flags,
// messages). With `any`, a lone * stands for whatever the request holds in
// its place (a time the client takes from its clock): a null value, its
// place added to `any`. False with the error set on a fault.
bool ReadParameterText(std::string_view text, Kelto::TracedVector<System::Object*>& values, TextError& error,
                       std::vector<size_t>* any = nullptr);

// Hexadecimal digits (blanks between pairs allowed) into bytes; false on a
// fault.
bool ReadHex(std::string_view text, std::vector<uint8_t>& bytes, TextError& error);

// The message class of the catalogue with that name, or null.
System::Object* NewMessageOfClass(std::string_view name);

// Sets the alteration-block member with that field tag on a message; false
// when its class has no such member or the value does not fit it.
bool SetMemberByTag(System::Object* message, int32_t tag, System::Object* value);
}  // namespace fakeservers
