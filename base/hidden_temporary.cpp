#include "base/hidden_temporary.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zanvio {
namespace {

constexpr std::string_view kMarker = ".partial-";
constexpr std::string_view kUniqueLetters = "XXXXXX";

}  // namespace

std::filesystem::path reserveHiddenTemporary(const std::filesystem::path& target, std::error_code& error) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string extension = target.extension().string();
    std::string hidden = ".";
    hidden += target.stem().string();
    hidden += kMarker;
    hidden += kUniqueLetters;
    hidden += extension;
    std::string name = (folder / hidden).string();
    const int descriptor = ::mkstemps(name.data(), static_cast<int>(extension.size()));
    if (descriptor < 0) {
        error.assign(errno, std::generic_category());
        return {};
    }
    ::fchmod(descriptor, 0644);
    ::close(descriptor);
    error.clear();
    return name;
}

bool isHiddenTemporaryName(std::string_view name) {
    if (!name.starts_with('.')) {
        return false;
    }
    const size_t marker = name.rfind(kMarker);
    return marker != std::string_view::npos && name.size() >= marker + kMarker.size() + kUniqueLetters.size();
}

}  // namespace zanvio
