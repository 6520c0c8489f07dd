/*
 * Makes a uniquely named directory on construction and deletes its whole tree on destruction,
 * ignoring filesystem errors; the accessors only hand out path strings.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = base + "/qh-test-XXXXXX";
        // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) m_path = buffer.data();
    }
    ~TempDir() {
        std::error_code ec;
        // The path stays empty when mkdtemp failed, and then nothing is removed.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace testing_support
