#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zanvio {

// What the engine asks of the operating system. Every answer can be replaced for tests.
struct OsEnvironment {
    std::filesystem::path home;       // the user's Zanvio folder (ZANVIO_HOME)
    std::filesystem::path resources;  // the bundle
    std::string machineIdentifier;    // hardware machine identifier
    int coreCount = 1;                // hardware core count
    std::filesystem::path videos{};   // the user's videos folder; empty when there is none
    // An errno every folder write check answers with instead of the disk (tests: a full disk, a
    // read-only folder, which a test running as root cannot make); 0 asks the disk.
    int folderWriteError = 0;
};

class OperatingSystem {
public:
    // The environment in force: the installed override, or the machine's own.
    static OsEnvironment environment();
    // Replaces the environment (tests); nullopt returns to the machine's own.
    static void override(std::optional<OsEnvironment> environment);
    // The machine's own answers, read from the environment variables and the kernel.
    static OsEnvironment detect();

    // The bundle of a program at that path: PREFIX/share/zanvio beside an installed PREFIX/bin,
    // else the checkout's bundle.
    static std::filesystem::path bundleBeside(const std::filesystem::path& executable,
                                              const std::filesystem::path& checkoutBundle);

    static std::string machineIdentifier() { return environment().machineIdentifier; }
    static int coreCount() { return environment().coreCount; }
    static std::filesystem::path resourcesDirectory() { return environment().resources; }
    // The user's own videos folder (not created here); nothing when there is none.
    static std::optional<std::filesystem::path> videosDirectory();
    // XDG_VIDEOS_DIR from the text of a user-dirs.dirs file, with $HOME expanded; empty when the
    // text names none or names the home folder itself (the desktop's way of turning it off).
    static std::filesystem::path userDirsVideosFolder(std::string_view userDirs, const std::filesystem::path& home);

    // Creates the folder and every missing one above it private (mode 0700), whatever the umask
    // allows others; an existing folder keeps its mode. False when it cannot be made.
    static bool createPrivateFolders(const std::filesystem::path& folder);

    // The folders below the Zanvio home, created private with the home and the folders above it
    // on first use. Empty when the folder cannot be created.
    static std::optional<std::filesystem::path> documentsDirectory();
    static std::optional<std::filesystem::path> preferencesDirectory();
    static std::optional<std::filesystem::path> temporaryDirectory();
    static std::optional<std::filesystem::path> logsDirectory();
    // The user's private runtime folder (XDG_RUNTIME_DIR when it is the user's own, else our tmp/).
    static std::optional<std::filesystem::path> runtimeDirectory();

    // Why a file cannot be made in the folder ("cannot write FOLDER: reason"), or nothing when it can.
    static std::optional<std::string> folderWriteProblem(const std::filesystem::path& folder);

    // The bytes of a regular file of at most maxBytes; nothing, with the reason in whyNot, for a
    // missing or unreadable file, a larger one, or anything not a regular file (a named pipe or a
    // device is never waited on).
    static std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                                      std::string* whyNot = nullptr);
};

// Sets an environment for the lifetime of the object (tests).
class ScopedOsEnvironment {
public:
    explicit ScopedOsEnvironment(OsEnvironment environment);
    ~ScopedOsEnvironment();
    ScopedOsEnvironment(const ScopedOsEnvironment&) = delete;
    ScopedOsEnvironment& operator=(const ScopedOsEnvironment&) = delete;
};

}  // namespace zanvio
