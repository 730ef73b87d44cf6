// Repeats an operation that may fail for a moment (a file another process
// still holds) a given number of times with a pause between attempts.
#pragma once

class RetriableOperation
{
public:
    virtual ~RetriableOperation() = default;
    // One attempt; true on success.
    virtual bool Execute() = 0;

    // Tries once, then while attempts remain: count down, give up below 1,
    // otherwise sleep for the delay and try again.
    static bool Perform(RetriableOperation& operation, int retryCount, double delaySeconds);
};
