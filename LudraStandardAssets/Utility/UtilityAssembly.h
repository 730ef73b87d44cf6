// The standard utility behaviours belong to the game's assembly, where scene
// and bundle data name them; DeclareStandardAssetClasses enters them there
// (a front calls it inside its game assembly's declaration).
#pragma once

#include "Runtime/Kelto/Runtime/KeltoDeclare.h"

namespace LudraStandardAssets
{
using Kelto::Game::kKeltoAssembly;
void DeclareStandardAssetClasses();
}  // namespace LudraStandardAssets
