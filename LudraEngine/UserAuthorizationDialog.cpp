/*
 * Builds the menu attribute that the header's class options attach to the dialog, and defines the
 * class for the runtime.
 */
#include "LudraEngine/UserAuthorizationDialog.h"

#include "LudraEngine/Attributes.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Kelto/Runtime/Kelto.h"

LudraEngine::AddComponentMenu* LudraEngine::UserAuthorizationDialog::HiddenFromMenu()
{
    return Kelto::New<AddComponentMenu>(Kelto::Str(""));
}

KELTO_DEFINE(LudraEngine::UserAuthorizationDialog)
