// The shell's answers about one display (a screen handle, null for none),
// installed by the shell and read by the script-facing display bindings.
// Without them every size reads 0, every buffer null, and a rendering
// resolution request does nothing.
#pragma once

struct DisplayQueries
{
    void (*systemResolution)(void* display, int* width, int* height) = nullptr;
    void (*renderingBuffers)(void* display, void** color, void** depth) = nullptr;
    void (*setRenderingResolution)(void* display, int width, int height) = nullptr;
};
void SetDisplayQueries(const DisplayQueries& queries);
const DisplayQueries& GetDisplayQueries();
