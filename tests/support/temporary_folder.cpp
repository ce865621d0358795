/*
 * Makes a uniquely named folder, lists its direct entries and deletes it with its contents.
 */
#include "tests/support/temporary_folder.h"

#include <cstdlib>

namespace zanvio::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanvio-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a modifiable buffer.
    path_ = ::mkdtemp(pattern.data());
}

TemporaryFolder::~TemporaryFolder() {
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFolder::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        found.push_back(entry.path().filename().string());
    }
    return found;
}

}  // namespace zanvio::testing
