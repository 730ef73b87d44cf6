/*
 * Answers the unit-test query with a constant false.
 */
#include "Runtime/Testing/Testing.h"

bool IsExecutingUnitTests()
{
    return false;
}
