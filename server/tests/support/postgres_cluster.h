// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velmora::server::testing {

/// A PostgreSQL cluster of the tests' own: initdb in a temporary folder, started with pg_ctl on
/// a free port of 127.0.0.1 (as the unprivileged "postgres" system user when the tests run as
/// root, since PostgreSQL refuses to run as root), stopped and removed when destroyed. No
/// running database service is needed.
class PostgresCluster {
public:
    /// The cluster of this test executable, started on first use and stopped at exit.
    static PostgresCluster& shared();

    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// Makes a new empty database and gives its libpq address.
    std::string createDatabase();
    /// Drops a database made by createDatabase, closing the connections to it.
    void dropDatabase(const std::string& address);
    /// The libpq address of a database of this cluster.
    std::string address(const std::string& database) const;
    int port() const { return _port; }

private:
    void run(const std::string& program, const std::vector<std::string>& arguments) const;

    std::string _folder;
    std::string _binFolder;
    int _port = 0;
    bool _asPostgresUser = false;
    bool _started = false;
    int _databases = 0;
};

}  // namespace velmora::server::testing
