// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/postgres_store.h"

#include <pqxx/connection>
#include <pqxx/except>
#include <pqxx/transaction>

#include <chrono>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/storage/postgres_migrations.h"
#include "server/storage/postgres_txn.h"

namespace velmora::server {
namespace {

/// Serialization failures and deadlocks are retried this often before the request fails.
constexpr int maxAttempts = 6;

using ReadTxn = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;
using WriteTxn = pqxx::transaction<pqxx::read_committed, pqxx::read_write>;

void pauseBeforeRetry(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    const int millis = (1 << attempt) + static_cast<int>(random() % 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

/// How the change counter follows commit order across instances: every write transaction
/// first locks the counter's row (READ COMMITTED) and holds it until it commits, so writers
/// commit one after another in counter order, and a reader whose snapshot holds counter value V
/// also holds every change stamped up to V. A sync with `since` therefore never skips a change
/// that commits later with a lower stamp. The price: writes of all instances are serialised on
/// one row, as on SQLite, so adding instances scales reads, hashing and HTTP work, not writes;
/// and a write's conflict checks see every earlier write, with no lost updates to retry.
/// Reads run in REPEATABLE READ READ ONLY snapshots and never wait for writers.
class PostgresStore final : public Store {
public:
    PostgresStore(std::string address, Clock clock)
        : _address(std::move(address)), _clock(std::move(clock)) {
        Lease lease(*this);
        migratePostgres(lease.connection());
    }

protected:
    void transact(bool writing, const Work& work) override {
        for (int attempt = 1;; ++attempt) {
            try {
                runOnce(writing, work);
                return;
            } catch (const pqxx::transaction_rollback& e) {
                // Serialization failure or deadlock: the database rolled the transaction back.
                if (attempt == maxAttempts) {
                    throw StoreBusy(e.what());
                }
            } catch (const pqxx::broken_connection& e) {
                // Lost before commit (a lost commit is pqxx::in_doubt_error, not retried).
                if (attempt == maxAttempts) {
                    throw StoreBusy(e.what());
                }
            }
            pauseBeforeRetry(attempt);
        }
    }

private:
    /// A pooled connection for one transaction; back to the pool after it, unless it broke.
    class Lease {
    public:
        explicit Lease(PostgresStore& store) : _store(store), _connection(store.acquire()) {}
        ~Lease() { _store.release(std::move(_connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pqxx::connection& connection() { return *_connection; }

    private:
        PostgresStore& _store;
        std::unique_ptr<pqxx::connection> _connection;
    };

    void runOnce(bool writing, const Work& work) {
        Lease lease(*this);
        if (writing) {
            WriteTxn txn(lease.connection());
            PostgresTxn store(txn, _clock());
            store.lockCounter();
            work(store);
            txn.commit();
        } else {
            ReadTxn txn(lease.connection());
            PostgresTxn store(txn, _clock());
            work(store);
            txn.commit();
        }
    }

    std::unique_ptr<pqxx::connection> acquire() {
        {
            std::lock_guard lock(_poolMutex);
            if (!_idle.empty()) {
                auto connection = std::move(_idle.back());
                _idle.pop_back();
                return connection;
            }
        }
        return std::make_unique<pqxx::connection>(_address);
    }

    void release(std::unique_ptr<pqxx::connection> connection) {
        if (!connection->is_open()) {
            return;
        }
        std::lock_guard lock(_poolMutex);
        _idle.push_back(std::move(connection));
    }

    std::string _address;
    Clock _clock;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<pqxx::connection>> _idle;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& address, Store::Clock clock) {
    try {
        return std::make_unique<PostgresStore>(address, std::move(clock));
    } catch (const pqxx::failure& e) {
        // The message names the host and user but never the address, which may hold a password.
        throw std::runtime_error(std::string("cannot use the PostgreSQL database: ") + e.what());
    }
}

}  // namespace velmora::server
