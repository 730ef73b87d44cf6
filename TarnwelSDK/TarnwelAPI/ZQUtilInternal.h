// Shared by the two halves of ZQUtil.
#pragma once

namespace tarnwel
{
// Writes the missing-bundle line once, when the SDK bundle is not in the
// application folder.
void EnsureBundleChecked();
}  // namespace tarnwel
