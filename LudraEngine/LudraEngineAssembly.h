// The engine's script assembly ("LudraEngine.dll"): declared once at start-up
// so that the engine finds its classes by name.
#pragma once

void DeclareLudraEngineAssembly();
