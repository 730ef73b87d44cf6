// Reads arbitrary bytes as the user defaults file (first byte even) or the
// keychain file (odd). A text the decoder takes loads into the store as
// decoded and survives a write and a fresh read unchanged; one it refuses
// is set aside, byte for byte, and the store starts empty.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlatformDependent/CommonApple/Keychain.h"
#include "PlatformDependent/CommonApple/UserDefaults.h"

namespace
{
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ludra_stores_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    return folder;
}

void Write(const std::string& path, const std::string& text)
{
    std::remove((path + ".damaged").c_str());
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Defaults(const std::string& text)
{
    const std::string path = Folder() + "/UserDefaults";
    Write(path, text);
    NSUserDefaults::UseFile(path);
    NSUserDefaults& defaults = NSUserDefaults::StandardUserDefaults();
    std::vector<userdefaults::Entry> entries;
    const bool decoded = text.size() <= NSUserDefaults::kMaxFileBytes && userdefaults::Decode(text, entries);
    Check(defaults.Count() == (decoded ? entries.size() : 0));
    if (!decoded)
    {
        Check(Read(path + ".damaged") == text);
        return;
    }
    for (const userdefaults::Entry& entry : entries)
        Check(defaults.ObjectForKey(entry.key) == entry.value);
    // A change makes the next write rewrite the whole file.
    const bool written = defaults.SetBool(true, "fuzz written");
    Check(defaults.Synchronize());
    defaults.DiscardMemory();
    for (const userdefaults::Entry& entry : entries)
    {
        if (entry.key != "fuzz written")
            Check(defaults.ObjectForKey(entry.key) == entry.value);
    }
    Check(!written || defaults.BoolForKey("fuzz written"));
    // Re-encoding what was decoded decodes to the same.
    std::vector<userdefaults::Entry> again;
    Check(userdefaults::Decode(userdefaults::Encode(entries), again) && again.size() == entries.size());
}

void KeychainFile(const std::string& text)
{
    const std::string path = Folder() + "/Keychain";
    Write(path, text);
    Keychain::UseFile(path);
    Keychain& keychain = Keychain::Default();
    std::vector<KeychainItem> items;
    const bool decoded = text.size() <= Keychain::kMaxFileBytes && keychainfile::Decode(text, items);
    Check(keychain.Count() == (decoded ? items.size() : 0));
    if (!decoded)
    {
        Check(Read(path + ".damaged") == text);
        return;
    }
    for (const KeychainItem& item : items)
        Check(keychain.Find(item.service, item.account) == item.value);
    // Every change is written at once.
    keychain.Add("fuzz", "written", "1");
    keychain.DiscardMemory();
    for (const KeychainItem& item : items)
        Check(keychain.Find(item.service, item.account) == item.value);
    std::vector<KeychainItem> again;
    Check(keychainfile::Decode(keychainfile::Encode(items), again) && again == items);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        Defaults(text);
    else
        KeychainFile(text);
    return 0;
}
