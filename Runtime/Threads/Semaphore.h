// Counting semaphores. A signal wakes one waiter or is remembered for the
// next wait; CappedSemaphore remembers at most a fixed number of signals.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdint>

class PlatformSemaphore
{
public:
    // Count 0.
    void Create();
    void Destroy();
    void WaitForSignal();
    // Waits at most `seconds`; false when no signal came in that time.
    bool WaitForSignal(double seconds);
    void Signal();
    // Releases the semaphore and creates a fresh one with count 0.
    void Reset();

private:
    sem_t m_Semaphore {};
    bool m_Created = false;
};

class Semaphore
{
public:
    Semaphore() { m_Platform.Create(); }
    ~Semaphore() { m_Platform.Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void WaitForSignal() { m_Platform.WaitForSignal(); }
    bool WaitForSignal(double seconds) { return m_Platform.WaitForSignal(seconds); }
    void Signal() { m_Platform.Signal(); }
    void Reset() { m_Platform.Reset(); }

private:
    PlatformSemaphore m_Platform;
};

// Lock-free on its count: a positive count is the number of stored signals, a
// negative one minus the number of waiting threads. The inner semaphore is
// touched only when a waiter exists or must block.
class CappedSemaphore
{
public:
    explicit CappedSemaphore(int32_t cap) : m_Count(0), m_Cap(cap) {}
    CappedSemaphore(const CappedSemaphore&) = delete;
    CappedSemaphore& operator=(const CappedSemaphore&) = delete;

    // True when the signal woke a sleeping waiter (a system call), false
    // when it was stored or dropped at the cap.
    bool Signal();
    // True when the call slept until a signal came, false when it took one
    // stored before.
    bool WaitForSignal();
    int32_t GetCount() const { return m_Count.load(); }
    int32_t GetCap() const { return m_Cap; }

private:
    std::atomic<int32_t> m_Count;
    int32_t m_Cap;
    Semaphore m_Semaphore;
};
