/*
 * Builds two name tables, one for bones and one for muscles, and hands out references into them by
 * index. The order of filling fixes the indices: body names, then the left hand's fingers, then
 * the right hand's. Cleaning up frees the tables, so references obtained earlier must not be used
 * after it.
 */
#include "Runtime/Animation/HumanTrait.h"

#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/cobrel/human/Hand.h"
#include "Runtime/cobrel/human/Human.h"

namespace HumanTrait
{
namespace
{
std::vector<std::string>* gBoneNames = nullptr;
std::vector<std::string>* gMuscleNames = nullptr;
const std::string kNoName;

const char* Prefix(bool left)
{
    return left ? "Left " : "Right ";
}
}  // namespace

std::string GetFingerName(uint32_t k, bool left)
{
    std::string name = Prefix(left);
    // Bones run finger by finger: k = 14 gives finger 14 / 3 = 4 and phalange 14 % 3 = 2, "Little
    // Distal".
    if (k < cobrel::hand::kHandBoneCount)
        name = name + cobrel::hand::FingerName(k / cobrel::hand::kPhalangeCount) + " " +
               cobrel::hand::PhalangeName(k % cobrel::hand::kPhalangeCount);
    return name;
}

std::string GetFingerMuscleName(uint32_t k, bool left)
{
    std::string name = Prefix(left);
    // The same split with four motions per finger: k = 19 gives finger 4 and motion 3, "Little 3
    // Stretched".
    if (k < cobrel::hand::kHandDoFCount)
        name = name + cobrel::hand::FingerName(k / cobrel::hand::kFingerDoFCount) + " " +
               cobrel::hand::FingerDoFName(k % cobrel::hand::kFingerDoFCount);
    return name;
}

void InitializeClass()
{
    // Each table is checked separately, so a repeated call adds no duplicate names.
    if (gMuscleNames == nullptr)
    {
        gMuscleNames = NewWithLabel<std::vector<std::string>>(kMemAnimation);
        gMuscleNames->reserve(kMuscleCount);
        for (uint32_t i = 0; i < cobrel::human::kMuscleCount; ++i)
            gMuscleNames->push_back(cobrel::human::MuscleName(i));
        for (bool left : {true, false})
            for (uint32_t k = 0; k < cobrel::hand::kHandDoFCount; ++k)
                gMuscleNames->push_back(GetFingerMuscleName(k, left));
    }
    if (gBoneNames == nullptr)
    {
        gBoneNames = NewWithLabel<std::vector<std::string>>(kMemAnimation);
        gBoneNames->reserve(kBoneCount);
        for (uint32_t i = 0; i < cobrel::human::kLastBone; ++i)
            gBoneNames->push_back(cobrel::human::BoneName(i));
        // The left hand must come first: its bones take 24 to 38 and the right hand's 39 to 53.
        for (bool left : {true, false})
            for (uint32_t k = 0; k < cobrel::hand::kHandBoneCount; ++k)
                gBoneNames->push_back(GetFingerName(k, left));
    }
}

void CleanupClass()
{
    // The global is nulled before the delete, so lookups fall back to the empty name and
    // InitializeClass can build again.
    if (gMuscleNames != nullptr)
        DeleteWithLabel(std::exchange(gMuscleNames, nullptr), kMemAnimation);
    if (gBoneNames != nullptr)
        DeleteWithLabel(std::exchange(gBoneNames, nullptr), kMemAnimation);
}

const std::string& GetBoneName(uint32_t bone)
{
    return gBoneNames != nullptr && bone < gBoneNames->size() ? (*gBoneNames)[bone] : kNoName;
}

const std::string& GetMuscleName(uint32_t muscle)
{
    return gMuscleNames != nullptr && muscle < gMuscleNames->size() ? (*gMuscleNames)[muscle] : kNoName;
}
}  // namespace HumanTrait
