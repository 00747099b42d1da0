// SPDX-License-Identifier: GPL-3.0-or-later
// Load figures for the reference server: N simulated devices, several per account, doing what
// devices do (pulls with a cursor, pushes of 1-20 tasks, now and then a full sync) for a while
// against a running server or balancer. Prints requests per second, latency percentiles and
// errors, then checks that every acknowledged change is on the server. Exits 1 on any error or
// lost change. scripts/server-load.sh runs it against SQLite and PostgreSQL set-ups.
//
// Usage: server_load --port PORT [--devices 50] [--seconds 60] [--devices-per-account 5]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/support/api_client.h"

namespace {

using velmora::server::Json;
using namespace velmora::server::testing;
using Clock = std::chrono::steady_clock;

// Puts a server under load from simulated devices and then checks that it kept what it
// acknowledged. main registers the accounts, gives each device a thread with its own client and
// random sequence, and lets all run until a common deadline. A device records its latencies,
// errors and the stamps of acknowledged tasks in its own result, so the threads need no lock.
// Those results are read only after all threads have joined, first for the totals and then by
// lostChanges, which compares the stamps with a full sync of each account.
struct Settings {
    int port = 0;
    int devices = 50;
    int seconds = 60;
    int devicesPerAccount = 5;
};

// Arguments are read in pairs; an unknown name is skipped with its value, and a last name without
// a value is ignored. A value that is not a number becomes 0 and is caught by the check below, as
// is a missing port. Exit code 2 keeps wrong usage apart from a failed run, which exits with 1.
Settings readSettings(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--port") {
            settings.port = value;
        } else if (name == "--devices") {
            settings.devices = value;
        } else if (name == "--seconds") {
            settings.seconds = value;
        } else if (name == "--devices-per-account") {
            settings.devicesPerAccount = value;
        }
    }
    if (settings.port <= 0 || settings.devices <= 0 || settings.seconds <= 0 ||
        settings.devicesPerAccount <= 0) {
        std::fputs(
            "usage: server_load --port PORT [--devices 50] [--seconds 60] "
            "[--devices-per-account 5]\n",
            stderr);
        std::exit(2);
    }
    return settings;
}

/// What one device did: its latencies, failures and the last stamp of every task it pushed.
struct DeviceResult {
    std::vector<double> latenciesMs;
    int errors = 0;
    std::string firstError;
    // Maps a task's created value to the latest modified stamp the server returned, so repeated
    // edits of a task remain one entry.
    std::map<std::int64_t, std::int64_t> acknowledged;
};

class Device {
public:
    // Each index gives a different seed (0 gives 1, 1 gives 7920), so devices act differently from
    // each other but draw the same numbers in the next run.
    Device(int port, const Account& account, int index)
        : _client(port, account.token),
          _listId(account.defaultListId),
          _index(index),
          _random(static_cast<unsigned>(index) * 7919u + 1) {}

    void run(Clock::time_point until) {
        // A full sync comes first to obtain a cursor for the later pulls.
        sync(false);
        while (Clock::now() < until) {
            // Rolls 0-59 pull with the cursor, 60-94 push and 95-99 do a full sync: 60, 35 and 5
            // percent. The deadline is checked only between requests, so a slow last request runs
            // past it.
            const int roll = static_cast<int>(_random() % 100);
            if (roll < 60) {
                sync(true);
            } else if (roll < 95) {
                push();
            } else {
                sync(false);
            }
        }
    }

    DeviceResult& result() { return _result; }

private:
    /// A request that got no answer at all counts as an error with status 0.
    template <class F>
    Reply timed(F&& request) {
        const auto start = Clock::now();
        Reply reply;
        try {
            reply = request();
        } catch (const std::runtime_error& e) {
            reply.text = e.what();
        }
        // Failed requests are timed and counted too, so they are part of the percentiles and of
        // the request total.
        _result.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (reply.status != 200) {
            ++_result.errors;
            if (_result.firstError.empty()) {
                _result.firstError = std::to_string(reply.status) + " " + reply.text;
            }
        }
        return reply;
    }

    void sync(bool withCursor) {
        const auto path =
            withCursor ? "/v1/todo/sync?since=" + std::to_string(_cursor) : "/v1/todo/sync";
        const auto reply = timed([&] { return _client.get(path); });
        if (reply.status == 200) {
            // The cursor moves only on success; after a failed pull the next one asks again from
            // the same version.
            _cursor = reply.body["version"];
        }
    }

    /// New tasks, and edits of this device's own earlier tasks based on their last stamp.
    void push() {
        const int count = 1 + static_cast<int>(_random() % 20);
        Json tasks = Json::array();
        for (int i = 0; i < count; ++i) {
            // Until a push has been acknowledged there is nothing to edit, so all tasks are new;
            // afterwards about one in three is an edit.
            const bool edit = !_result.acknowledged.empty() && _random() % 3 == 0;
            if (edit) {
                auto it = _result.acknowledged.begin();
                std::advance(it, static_cast<long>(_random() % _result.acknowledged.size()));
                // A task may appear only once per push, so a repeated pick is dropped and the push
                // can be smaller than `count`. It is never empty, because the first pick has
                // nothing to clash with.
                if (std::any_of(tasks.begin(), tasks.end(),
                                [&](const Json& t) { return t["created"] == it->first; })) {
                    continue;
                }
                tasks.push_back(taskJson(_listId, it->first, "edited", it->second));
            } else {
                // Each device numbers its tasks in a block of its own, since several devices share
                // a list: the third task of device 0 is 1,000,000,003, and device 1 starts at
                // 2,000,000,001. The number advances even if the push fails, so it is not used
                // again.
                const std::int64_t created = std::int64_t{_index + 1} * 1'000'000'000 + ++_made;
                tasks.push_back(taskJson(_listId, created, "task " + std::to_string(created)));
            }
        }
        const auto reply = timed([&] {
            return _client.post("/v1/todo/changes", {{"tasks", tasks}});
        });
        if (reply.status == 200) {
            // Only an accepted push is recorded. The returned stamp replaces the older one and
            // becomes the base of the next edit.
            for (const auto& task : reply.body["tasks"]) {
                _result.acknowledged[task["created"]] = task["modified"];
            }
        }
    }

    ApiClient _client;
    std::string _listId;
    int _index;
    std::minstd_rand _random;
    std::int64_t _cursor = 0;
    std::int64_t _made = 0;
    DeviceResult _result;
};

// Reorders `values`, which is why it takes them by non-const reference. The rank is rounded down:
// for 10 values and a share of 0.5, 4.5 becomes index 4.
double percentile(std::vector<double>& values, double share) {
    if (values.empty()) {
        return 0;
    }
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(rank), values.end());
    return values[rank];
}

/// Acknowledged changes missing from the server's full answers, or stored with another stamp.
int lostChanges(int port, const std::vector<Account>& accounts, const std::vector<Device*>& devices,
                int devicesPerAccount) {
    int lost = 0;
    for (std::size_t a = 0; a < accounts.size(); ++a) {
        std::map<std::int64_t, std::int64_t> stored;
        const auto answer = ApiClient(port, accounts[a].token).get("/v1/todo/sync");
        for (const auto& task : answer.body["tasks"]) {
            stored[task["created"]] = task["modified"];
        }
        // Devices were assigned to accounts in consecutive groups. With 12 devices and 5 per
        // account, account 1 covers 5 to 9 and account 2 only 10 and 11, where the minimum stops
        // the loop.
        for (std::size_t d = a * devicesPerAccount;
             d < std::min(devices.size(), (a + 1) * devicesPerAccount); ++d) {
            for (const auto& [created, modified] : devices[d]->result().acknowledged) {
                const auto found = stored.find(created);
                // An exact match can be demanded because a device edits only its own tasks, so no
                // other device moves the stamp on.
                lost += found == stored.end() || found->second != modified ? 1 : 0;
            }
        }
    }
    return lost;
}

}  // namespace

int main(int argc, char** argv) {
    const auto settings = readSettings(argc, argv);
    // Rounds up so that a partly filled group still gets an account: 12 devices at 5 each need 3.
    const int accountCount =
        (settings.devices + settings.devicesPerAccount - 1) / settings.devicesPerAccount;
    // Makes the addresses differ between runs, so the tool can be run repeatedly against the same
    // server.
    const auto runId = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::vector<Account> accounts;
    for (int a = 0; a < accountCount; ++a) {
        accounts.push_back(registerAccount(
            settings.port, "load-" + runId + "-" + std::to_string(a) + "@example.com"));
    }
    std::vector<std::unique_ptr<Device>> devices;
    std::vector<Device*> devicePointers;
    for (int d = 0; d < settings.devices; ++d) {
        devices.push_back(
            std::make_unique<Device>(settings.port, accounts[d / settings.devicesPerAccount], d));
        devicePointers.push_back(devices.back().get());
    }

    const auto start = Clock::now();
    const auto until = start + std::chrono::seconds(settings.seconds);
    std::vector<std::thread> threads;
    for (auto& device : devices) {
        threads.emplace_back([&device, until] { device->run(until); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Taken after the joins, so it includes requests that finished past the deadline and the rate
    // is not overstated.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> latencies;
    int errors = 0;
    std::string firstError;
    std::size_t changes = 0;
    for (auto& device : devices) {
        auto& result = device->result();
        latencies.insert(latencies.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        errors += result.errors;
        // Counts distinct tasks, not pushes or edits.
        changes += result.acknowledged.size();
        if (firstError.empty()) {
            firstError = result.firstError;
        }
    }
    const auto requests = latencies.size();
    const int lost =
        lostChanges(settings.port, accounts, devicePointers, settings.devicesPerAccount);
    std::printf(
        "devices %d, %.0f s: %zu requests, %.1f requests/s, p50 %.1f ms, p99 %.1f ms, "
        "errors %d, tasks acknowledged %zu, lost %d\n",
        settings.devices, elapsed, requests, static_cast<double>(requests) / elapsed,
        percentile(latencies, 0.50), percentile(latencies, 0.99), errors, changes, lost);
    if (!firstError.empty()) {
        std::printf("first error: %s\n", firstError.substr(0, 300).c_str());
    }
    return errors == 0 && lost == 0 ? 0 : 1;
}
