#include "media/plain_file.h"

#include <string>

#include "media/media_error.h"

namespace zanvio {
namespace {

// FFmpeg reads a name whose part before the first slash holds a ':' as a protocol ("concat:",
// "subfile,,start,0,end,0,,:"); a path that starts with "/" or "./" never does.
bool readsAsProtocol(const std::string& name) {
    return name.substr(0, name.find('/')).find(':') != std::string::npos;
}

}  // namespace

void requirePlainFile(const std::filesystem::path& path, FileUse use) {
    const std::string name = path.string();
    if (readsAsProtocol(name)) {
        throw MediaError("'" + name + "' reads as a protocol, not a file name (write ./" + name + " for a file)");
    }
    if (auto problem = regularFileProblem(path, use)) {
        throw MediaError(*problem);
    }
}

}  // namespace zanvio
