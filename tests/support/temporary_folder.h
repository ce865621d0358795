#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zanvio::testing {

// A fresh folder, removed with everything in it at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Every name in the folder, hidden ones included.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

}  // namespace zanvio::testing
