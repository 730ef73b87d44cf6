// The state packers of the observed component kinds: each runs one packer
// in its direction and returns the packer's written flag.
#pragma once

class Animation;
class BitstreamPacker;
class Rigidbody;
class Transform;

// Local position (0.00001), rotation (0.0001) and scale (0.00001).
bool PackTransform(Transform& transform, BitstreamPacker& packer);
// Reads the three from zero values and applies them together.
bool UnpackTransform(Transform& transform, BitstreamPacker& packer);
// Position, rotation, velocity and angular velocity through the physics
// interface; false and nothing touched without one.
bool SerializeRigidbody(Rigidbody& body, BitstreamPacker& packer);
// Every state's enabled flag, weight and time (0.01) through the
// animation-state provider; false without a bit when there is none. The
// count is not sent: both ends hold the same animation.
bool SerializeAnimation(Animation& animation, BitstreamPacker& packer);
