// The libcurl functions downloads call, forwarded to libcurl opened at the
// first download (Runtime/Utilities/DynamicLibrary.h): a start that downloads
// nothing never loads libcurl or the TLS, Kerberos and LDAP libraries it
// needs, nor initialises them. curl_global_init only records its flags; the
// library's own runs, once, before the first other call. Without the library
// (or when its initialisation fails) each function answers with libcurl's
// failure value, so a download fails at its start. A new libcurl call in the
// downloads needs its forwarder here (the program does not link libcurl).
// The declarations as functions: curl.h otherwise makes the option setter a
// type-checking macro, which a definition cannot have.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

#include "Runtime/Utilities/DynamicLibrary.h"

namespace
{
std::atomic<long> gGlobalFlags{CURL_GLOBAL_DEFAULT};

// The library, opened and initialised with the recorded flags; null when
// either failed.
DynamicLibrary* Curl()
{
    static DynamicLibrary library("libcurl.so.4");
    static std::once_flag initialised;
    static bool ready = false;
    std::call_once(initialised, [] {
        auto* init = library.Function<decltype(curl_global_init)>("curl_global_init");
        ready = init != nullptr && init(gGlobalFlags.load()) == CURLE_OK;
    });
    return ready ? &library : nullptr;
}

// The library's function of the same name and type as `Declared`.
template <class Declared>
Declared* Real(const char* name)
{
    DynamicLibrary* library = Curl();
    return library != nullptr ? library->Function<Declared>(name) : nullptr;
}
}  // namespace

extern "C" {
CURLcode curl_global_init(long flags)
{
    gGlobalFlags.store(flags);
    return CURLE_OK;
}

// One argument follows the option; its type is given by the option's range.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    static auto* real = Real<decltype(curl_easy_setopt)>("curl_easy_setopt");
    if (real == nullptr)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(args, curl_off_t));
    else
        result = real(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every query writes through the one pointer that follows it.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    static auto* real = Real<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    if (real == nullptr)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode result = real(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

void curl_easy_cleanup(CURL* handle)
{
    static auto* real = Real<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
    if (real != nullptr)
        real(handle);
}

CURL* curl_easy_init(void)
{
    static auto* real = Real<decltype(curl_easy_init)>("curl_easy_init");
    return real != nullptr ? real() : nullptr;
}

CURLcode curl_easy_pause(CURL* handle, int bitmask)
{
    static auto* real = Real<decltype(curl_easy_pause)>("curl_easy_pause");
    return real != nullptr ? real(handle, bitmask) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
    static auto* real = Real<decltype(curl_easy_strerror)>("curl_easy_strerror");
    return real != nullptr ? real(code) : "libcurl cannot be loaded";
}

void curl_free(void* p)
{
    static auto* real = Real<decltype(curl_free)>("curl_free");
    if (real != nullptr)
        real(p);
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    static auto* real = Real<decltype(curl_multi_add_handle)>("curl_multi_add_handle");
    return real != nullptr ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    static auto* real = Real<decltype(curl_multi_info_read)>("curl_multi_info_read");
    return real != nullptr ? real(multi, queued) : nullptr;
}

CURLM* curl_multi_init(void)
{
    static auto* real = Real<decltype(curl_multi_init)>("curl_multi_init");
    return real != nullptr ? real() : nullptr;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    static auto* real = Real<decltype(curl_multi_perform)>("curl_multi_perform");
    return real != nullptr ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    static auto* real = Real<decltype(curl_multi_remove_handle)>("curl_multi_remove_handle");
    return real != nullptr ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

curl_slist* curl_slist_append(curl_slist* list, const char* data)
{
    static auto* real = Real<decltype(curl_slist_append)>("curl_slist_append");
    return real != nullptr ? real(list, data) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    static auto* real = Real<decltype(curl_slist_free_all)>("curl_slist_free_all");
    if (real != nullptr)
        real(list);
}

CURLU* curl_url(void)
{
    static auto* real = Real<decltype(curl_url)>("curl_url");
    return real != nullptr ? real() : nullptr;
}

void curl_url_cleanup(CURLU* handle)
{
    static auto* real = Real<decltype(curl_url_cleanup)>("curl_url_cleanup");
    if (real != nullptr)
        real(handle);
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags)
{
    static auto* real = Real<decltype(curl_url_get)>("curl_url_get");
    return real != nullptr ? real(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags)
{
    static auto* real = Real<decltype(curl_url_set)>("curl_url_set");
    return real != nullptr ? real(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
}  // extern "C"
