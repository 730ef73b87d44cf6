// The application's information dictionary: the file "Info.txt" in the
// application folder, one "Key = value" a line ("#" starts a comment line).
// A list is its items separated by commas. Read once per application folder.
#pragma once

#include <string>
#include <vector>

class InfoDictionary
{
public:
    // Limits on what is read; longer files, lines or lists are refused or cut.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr size_t kMaxValueBytes = 4096;
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxListItems = 64;

    // Parses the text; malformed lines are skipped with a warning naming the source.
    void Parse(const std::string& text, const char* source);
    bool Has(const std::string& key) const;
    const std::string* Find(const std::string& key) const;
    // The integer value, or the default when absent or not a number.
    int GetInt(const std::string& key, int defaultValue) const;
    // "YES", "true" or "1" are true; "NO", "false" or "0" false; else the default.
    bool GetBool(const std::string& key, bool defaultValue) const;
    std::vector<std::string> GetList(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
};

// The main bundle's dictionary, read from LudraApplicationDir().
const InfoDictionary& GetMainBundleInfo();
// Reads it again on next use (tests that rewrite the file).
void ReloadMainBundleInfo();
