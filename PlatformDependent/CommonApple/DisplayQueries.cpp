/*
 * Keeps one process-wide copy of the shell's display callbacks, without a lock, and substitutes an
 * answer only for the count.
 */
#include "PlatformDependent/CommonApple/DisplayQueries.h"

namespace
{
DisplayQueries gDisplayQueries;
}

void SetDisplayQueries(const DisplayQueries& queries)
{
    gDisplayQueries = queries;
}

const DisplayQueries& GetDisplayQueries()
{
    return gDisplayQueries;
}

int GetConnectedDisplayCount()
{
    return gDisplayQueries.displayCount != nullptr ? gDisplayQueries.displayCount() : 1;
}
