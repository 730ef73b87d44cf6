#include "Runtime/cobrel/human/Human.h"

namespace cobrel
{
namespace human
{
namespace
{
const char* const kBoneNames[kLastBone] = {
    "Hips",          "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",         "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm",  "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",      "RightToes",     "LeftEye",      "RightEye",      "Jaw",
};

const float kBoneMass[kLastBone] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
                                    0.5f,  2.0f,  2.0f,  1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f,  0.0f, 0.0f, 0.0f};

const char* const kMuscleNames[kMuscleCount] = {
    "Spine Front-Back",           "Spine Left-Right",           "Spine Twist Left-Right",
    "Chest Front-Back",           "Chest Left-Right",           "Chest Twist Left-Right",
    "Neck Nod Down-Up",           "Neck Tilt Left-Right",       "Neck Turn Left-Right",
    "Head Nod Down-Up",           "Head Tilt Left-Right",       "Head Turn Left-Right",
    "Left Eye Down-Up",           "Left Eye In-Out",            "Right Eye Down-Up",
    "Right Eye In-Out",           "Jaw Close",                  "Jaw Left-Right",
    "Left Upper Leg Front-Back",  "Left Upper Leg In-Out",      "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",     "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out",     "Left Toes Up-Down",          "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",     "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down",        "Right Foot Twist In-Out",
    "Right Toes Up-Down",         "Left Shoulder Down-Up",      "Left Shoulder Front-Back",
    "Left Arm Down-Up",           "Left Arm Front-Back",        "Left Arm Twist In-Out",
    "Left Forearm Stretch",       "Left Forearm Twist In-Out",  "Left Hand Down-Up",
    "Left Hand In-Out",           "Right Shoulder Down-Up",     "Right Shoulder Front-Back",
    "Right Arm Down-Up",          "Right Arm Front-Back",       "Right Arm Twist In-Out",
    "Right Forearm Stretch",      "Right Forearm Twist In-Out", "Right Hand Down-Up",
    "Right Hand In-Out",
};

float MassSum()
{
    float sum = 0.0f;
    for (float mass : kBoneMass)
        sum += mass;
    return sum;
}
}  // namespace

Human::Human()
{
    const float sum = MassSum();
    for (uint32_t i = 0; i < kLastBone; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        m_HumanBoneMass[i] = kBoneMass[i] / sum;
        m_ColliderIndex[i] = -1;
    }
}

float BoneDefaultMass(uint32_t bone)
{
    return kBoneMass[bone];
}

const char* BoneName(uint32_t bone)
{
    return kBoneNames[bone];
}

const char* MuscleName(uint32_t muscle)
{
    return kMuscleNames[muscle];
}
}  // namespace human
}  // namespace cobrel
