// Flags the physics classes share: the stored-field flag of fields shown in
// the simple editor, the transform-change flags a collider's own setter sends,
// and the bit of a shape's filter words that turns its collisions off.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/SerializationMetaFlags.h"

inline constexpr TransferMetaFlags kSimpleEditorMask = TransferMetaFlags(0x800);
// Position and rotation changed, by the collider itself.
inline constexpr int kColliderSetterMoved = int(0x80000003u);
// In a shape's third simulation filter word: the collider's collisions are
// off (the collider writes it, the vehicles' wheel queries read it).
inline constexpr uint32_t kCollisionDisabledBit = 0x10;
