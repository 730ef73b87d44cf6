// Flags the physics classes share: the stored-field flag of fields shown in
// the simple editor, and the transform-change flags a collider's own setter sends.
#pragma once

#include "Runtime/Serialize/SerializationMetaFlags.h"

inline constexpr TransferMetaFlags kSimpleEditorMask = TransferMetaFlags(0x800);
// Position and rotation changed, by the collider itself.
inline constexpr int kColliderSetterMoved = int(0x80000003u);
