// A shared library opened the first time one of its functions is asked for,
// so that a run which never calls into it never loads it, nor the libraries
// it needs (SDL2 and libcurl each bring some thirty more). Forwarders of the
// library's functions (SdlLibrary.cpp, CurlLibrary.cpp) define the functions
// its header declares and call through Function; the program does not link
// the library itself.
#pragma once

#include <mutex>

class DynamicLibrary
{
public:
    // The library's file name as the loader looks it up ("libSDL2-2.0.so.0").
    explicit DynamicLibrary(const char* fileName) : m_FileName(fileName) {}
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Whether the library could be opened (it is opened by the first call).
    bool IsAvailable();
    // The function of that name with the type F, or null when the library or
    // the name is missing. Safe from any thread.
    template <class F>
    F* Function(const char* name)
    {
        return reinterpret_cast<F*>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    const char* m_FileName;
    void* m_Handle = nullptr;
    std::once_flag m_Opened;
};
