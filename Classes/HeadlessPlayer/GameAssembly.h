// The game's assembly with the classes its first scene and bundles carry,
// the battle stage's among them: declared once the script runtime starts.
#pragma once

void DeclareGameAssembly();
