// The internal calls of the script-facing graphics classes.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations.
void RegisterGraphicsInternalCalls();
// Each area alone (RegisterGraphicsInternalCalls includes them).
void RegisterResourcesInternalCalls();
void RegisterMaterialInternalCalls();
void RegisterTextureInternalCalls();
void RegisterMeshInternalCalls();
void RegisterSpriteInternalCalls();
// Also installs the camera module's callbacks into Camera.FireOnPreCull, FireOnPreRender and FireOnPostRender.
void RegisterCameraInternalCalls();
// Also installs the fonts' notice of a rebuilt texture into Font.InvokeTextureRebuilt_Internal.
void RegisterFontInternalCalls();
void RegisterTextGeneratorInternalCalls();
