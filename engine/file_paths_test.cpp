/*
 * Checks DirectoryOfPath with absolute, dotted, relative and empty paths.
 */
#include "engine/file_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/files.h"

namespace {

TEST(DirectoryOfPathTest, GivesTheQualifiedDirectoryWithoutItsSeparator) {
    const std::string current = CurrentDirectory().Std();
    // Relative cases build on the directory the test runs in, less its final separator, so they
    // hold wherever it is started.
    const std::string here = current.substr(0, current.size() - 1);
    struct Case {
        std::string path, directory;
    };
    const Case cases[] = {
        {"/logs/comm.log", "/logs"},
        {"/comm.log", ""},  // the root: "/" comes back with "/*.*"
        {"/a/b/../c/x.log", "/a/c"},
        {"comm.log", here},
        {"sub/comm.log", here + "/sub"},
        {"", here},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectoryOfPath(c.path).Std(), c.directory) << c.path;
}

}  // namespace
