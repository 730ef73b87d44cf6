/*
 * Answers finger, phalange and finger degree of freedom names from constant tables; each index
 * must be below the count of its enum.
 */
#include "Runtime/cobrel/human/Hand.h"

namespace cobrel
{
namespace hand
{
namespace
{
const char* const kFingerNames[kFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalangeNames[kPhalangeCount] = {"Proximal", "Intermediate", "Distal"};
// In FingerDoF order: "1 Stretched" is kProximalDownUp, "Spread" is kProximalInOut.
const char* const kFingerDoFNames[kFingerDoFCount] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
}  // namespace

const char* FingerName(uint32_t finger)
{
    return kFingerNames[finger];
}

const char* PhalangeName(uint32_t phalange)
{
    return kPhalangeNames[phalange];
}

const char* FingerDoFName(uint32_t dof)
{
    return kFingerDoFNames[dof];
}
}  // namespace hand
}  // namespace cobrel
