/*
 * Builds the engine's own script exception: every constructor here runs the matching base
 * constructor first and sets kHResult afterwards, so the engine's code replaces whatever the base
 * class stored.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/LudraException.h"

namespace LudraEngine
{
void LudraException::Ctor()
{
    System::Exception::Ctor(System::String::FromUTF8("A Ludra engine error occurred."));
    set_HResult(kHResult);
}
void LudraException::Ctor(System::String* message)
{
    System::Exception::Ctor(message);
    set_HResult(kHResult);
}
void LudraException::Ctor(System::String* message, System::Exception* innerException)
{
    System::Exception::Ctor(message, innerException);
    set_HResult(kHResult);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::LudraException)
