// The internal calls of the script-facing WWW, AssetBundle and
// AssetBundleRequest: downloads and the bundles made from them.
#pragma once

// Adds them to the runtime's internal-call table; call once the script
// runtime is initialised, beside the other internal-call registrations. It
// also puts the native messages' delivery into the frame.
void RegisterWebInternalCalls();
