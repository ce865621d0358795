/*
 * Checks where the program looks for its resource bundle, given the path of its executable and the
 * checkout's folder as fallback. Each row lays out a temporary prefix, asks bundleBeside and
 * compares the answer with one of the two places. Only a real folder at share/zanvio beside a
 * known executable counts as installed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/os.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

struct BundleCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* made;  // what exists below the prefix: a folder, or a file when it ends in '~'
    // Relative to the prefix; empty means that the program's own path is unknown.
    const char* executable;
    bool installed;  // the answer is PREFIX/share/zanvio, else the checkout's bundle
};

class BundleLocation : public ::testing::TestWithParam<BundleCase> {};

TEST_P(BundleLocation, IsBesideAnInstalledProgramElseTheCheckouts) {
    const BundleCase& c = GetParam();
    testing::TemporaryFolder prefix;
    std::string made = c.made;
    if (made.ends_with('~')) {
        made.pop_back();
        // The parent folders must exist, or the stream would fail to open without a word and leave
        // no file to test.
        fs::create_directories((prefix / made).parent_path());
        std::ofstream(prefix / made) << "not a folder";
    } else if (!made.empty()) {
        fs::create_directories(prefix / made);
    }
    // This folder need not exist, as the test only compares the path.
    const fs::path checkout = "/checkout/resources";
    const fs::path executable = *c.executable ? prefix / c.executable : fs::path();
    EXPECT_EQ(OperatingSystem::bundleBeside(executable, checkout),
              c.installed ? prefix / "share" / "zanvio" : checkout);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BundleLocation,
    ::testing::Values(BundleCase{"installed", "share/zanvio", "bin/zanvio", true},
                      BundleCase{"build_tree", "share/other", "app/zanvio-app", false},
                      BundleCase{"bundle_is_a_file", "share/zanvio~", "bin/zanvio", false},
                      BundleCase{"executable_unknown", "share/zanvio", "", false}),
    [](const ::testing::TestParamInfo<BundleCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zanvio
