// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

namespace fs = std::filesystem;

// A failed `stat` is recorded without ending the test; the zeroed struct then gives mode 0, which
// cannot pass for 0600. The mask drops the file type bits.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

TEST(DatabaseFiles, AnExistingDatabaseReadableByOthersIsMadeOwnerOnly) {
    const auto folder = ServerProcess::temporaryFolder();
    const auto database = folder + "/server.db";
    {
        ServerProcess first(database);
        registerAccount(first.port(), "ann@example.com");
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // Append mode creates a file that is missing and leaves the contents of an existing one
        // alone, so all three names exist before their modes are widened.
        std::ofstream(database + suffix, std::ios::app).flush();
        chmod((database + suffix).c_str(), 0644);
    }
    ServerProcess server(database);
    registerAccount(server.port(), "bob@example.com");
    // The modes are read while the server still runs, since SQLite may remove the two side files
    // when its last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(database + suffix), 0600u) << suffix;
    }
    server.stop();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora::server::testing
