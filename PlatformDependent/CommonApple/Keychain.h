// The keychain's generic-password items: at most one UTF-8 value per
// (service, account), listed per service in the order they were added. The
// items live in memory (tests) or in one file in the data folder (the
// product), readable by its owner only (mode 0600) and rewritten through a
// temporary file renamed over the old one at every change. A file that is
// damaged or larger than kMaxFileBytes is set aside with a warning and the
// keychain starts empty. Values are secrets: nothing here logs them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct KeychainItem
{
    std::string service;
    std::string account;
    std::string value;
    bool operator==(const KeychainItem&) const = default;
};

class Keychain
{
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    static Keychain& Default();
    // Where the items live: in memory only, or the file (empty: the data
    // folder's "Keychain"). Changing it forgets the items in memory.
    static void UseMemory();
    static void UseFile(const std::string& path = {});
    static std::string FilePath();

    std::optional<std::string> Find(const std::string& service, const std::string& account) const;
    std::vector<KeychainItem> List(const std::string& service) const;
    // Does nothing (false) when the service, the account or the value is
    // empty, the item exists already, or the file would grow too large.
    bool Add(const std::string& service, const std::string& account, const std::string& value);
    // False when there was no such item.
    bool Delete(const std::string& service, const std::string& account);
    size_t Count() const;
    // Forgets the items in memory; the next use reads the file again.
    void DiscardMemory();
};

// The file's text of a list of items and back (the readers of the fuzz
// target and the tests); false, with nothing decoded, for a damaged text.
namespace keychainfile
{
std::string Encode(const std::vector<KeychainItem>& items);
bool Decode(const std::string& text, std::vector<KeychainItem>& items);
size_t EncodedSize(const KeychainItem& item);
}  // namespace keychainfile
