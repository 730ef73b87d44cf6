/*
 * Puts threads to sleep and wakes them through a POSIX semaphore. The capped variant settles each
 * call on its atomic count first and goes to the inner semaphore when the old count shows that
 * somebody sleeps or has to.
 */
#include "Runtime/Threads/Semaphore.h"

#include <time.h>

#include <cerrno>

void PlatformSemaphore::Create()
{
    sem_init(&m_Semaphore, 0, 0);
    m_Created = true;
}

void PlatformSemaphore::Destroy()
{
    if (!m_Created)
        return;
    sem_destroy(&m_Semaphore);
    m_Created = false;
}

void PlatformSemaphore::WaitForSignal()
{
    // A signal handler interrupting the wait is not a wake-up.
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

bool PlatformSemaphore::WaitForSignal(double seconds)
{
    // Against the monotonic clock: a change of the wall clock neither ends
    // nor stretches the wait.
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const double whole = seconds > 0 ? seconds : 0;
    until.tv_sec += time_t(whole);
    until.tv_nsec += long((whole - double(time_t(whole))) * 1e9);
    // Carry into the seconds: 10.6 s plus 0.75 s gives 1350000000 ns, which becomes 11 s and
    // 350000000 ns.
    if (until.tv_nsec >= 1000000000L)
    {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    for (;;)
    {
        if (sem_clockwait(&m_Semaphore, CLOCK_MONOTONIC, &until) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

void PlatformSemaphore::Signal()
{
    sem_post(&m_Semaphore);
}

void PlatformSemaphore::Reset()
{
    Destroy();
    Create();
}

bool CappedSemaphore::Signal()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    int32_t count = m_Count.load();
    do
    {
        if (count == m_Cap)
            return false;  // enough wake-ups are stored already
    } while (!m_Count.compare_exchange_weak(count, count + 1));
    // count is the value before the increment: -1 means one waiter to wake, 0 or more that the
    // signal was just stored.
    if (count >= 0)
        return false;
    m_Semaphore.Signal();
    return true;
}

bool CappedSemaphore::WaitForSignal()
{
    int32_t count = m_Count.load();
    do
    {
        if (count == -2147483647)
            return false;
    } while (!m_Count.compare_exchange_weak(count, count - 1));
    // Again the old count: 1 was a stored signal, 0 means wait.
    const bool slept = count <= 0;
    if (slept)
        m_Semaphore.WaitForSignal();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return slept;
}
