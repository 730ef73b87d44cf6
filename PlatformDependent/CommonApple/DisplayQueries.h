// The shell's answers about its displays (a screen handle, null for none),
// installed by the shell and read by the script-facing display bindings and
// the cameras. Without them every size reads 0, every buffer null, a
// rendering resolution request does nothing, and there is one display.
#pragma once

struct DisplayQueries
{
    void (*systemResolution)(void* display, int* width, int* height) = nullptr;
    void (*renderingBuffers)(void* display, void** color, void** depth) = nullptr;
    void (*setRenderingResolution)(void* display, int width, int height) = nullptr;
    int (*displayCount)() = nullptr;
};
void SetDisplayQueries(const DisplayQueries& queries);
const DisplayQueries& GetDisplayQueries();
// The connected displays: the installed answer, else 1 (the main screen).
int GetConnectedDisplayCount();
