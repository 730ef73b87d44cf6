/*
 * Forwards a text asset's two content queries to engine functions named by signature strings, so
 * the string and the byte array are not built or cached here.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TextAsset.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
System::String* TextAsset::get_text()
{
    LUDRA_ICALL(fn, System::String* (*)(TextAsset*), "LudraEngine.TextAsset::get_text()");
    return fn(this);
}

Kelto::Array<uint8_t>* TextAsset::get_bytes()
{
    LUDRA_ICALL(fn, Kelto::Array<uint8_t>* (*)(TextAsset*), "LudraEngine.TextAsset::get_bytes()");
    return fn(this);
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::TextAsset)
