// Figures that need a process of their own: the script runtime's collection
// mode is chosen before it starts and holds for the process, so a benchmark
// that compares the modes measures each in a child.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

namespace bench
{
// Runs `measure(figures)` in a child process and reads its figures back into
// `out` through a pipe; false when the child failed or wrote short.
template <size_t N, class Measure>
bool MeasureInChild(Measure measure, double (&out)[N])
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        double figures[N];
        measure(figures);
        bool written = write(fds[1], figures, sizeof(figures)) == static_cast<ssize_t>(sizeof(figures));
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(out);
    while (got < sizeof(out))
    {
        ssize_t n = read(fds[0], bytes + got, sizeof(out) - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == sizeof(out) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace bench
