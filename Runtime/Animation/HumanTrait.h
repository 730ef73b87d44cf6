// The names of the human description: 54 bones (24 body bones, then 15
// finger bones of each hand) and 92 muscles (52 body muscles, then 20
// finger muscles of each hand), in the order the human arrays use.
#pragma once

#include <cstdint>
#include <string>

namespace HumanTrait
{
inline constexpr uint32_t kBoneCount = 54;
inline constexpr uint32_t kMuscleCount = 92;

// Built with the animator class and released with it.
void InitializeClass();
void CleanupClass();

// Empty outside the tables, or before they are built.
const std::string& GetBoneName(uint32_t bone);
const std::string& GetMuscleName(uint32_t muscle);

// "Left " or "Right ", the finger, a space and the phalange (finger bone
// k of 15) or the finger motion (finger muscle k of 20); the prefix alone
// when k is outside.
std::string GetFingerName(uint32_t k, bool left);
std::string GetFingerMuscleName(uint32_t k, bool left);
}  // namespace HumanTrait
