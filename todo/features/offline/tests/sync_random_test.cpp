// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <random>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/fault_proxy.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/tests/sync_convergence.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::expectConverged;
using testing::syncAll;

constexpr int kDevices = 3;
constexpr int kEditsPerRound = 300;
// A fault strikes about one request in eight.
constexpr double kFaultChance = 0.12;

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

/// A fresh server, or with VELMORA_SYNC_SERVER_PORT one already running on 127.0.0.1
/// (scripts/sync-through-balancer.sh: several instances behind a load balancer).
std::unique_ptr<ReferenceServer> syncServer() {
    const int port = fromEnvironment("VELMORA_SYNC_SERVER_PORT", 0);
    return port > 0 ? std::make_unique<ReferenceServer>(port) : std::make_unique<ReferenceServer>();
}

QString originOf(const Task& task) {
    const auto found = task.fields().find("origin");
    return found != task.fields().end() && found->is_string() ? toQString(*found) : QString();
}

// Which task this is, whatever its id: the test's origin, and for a follow-up the task it follows.
QString identityOf(const Task& task) {
    return task.prev() ? originOf(task) + QStringLiteral(" after %1").arg(*task.prev())
                       : originOf(task);
}

/// Three devices of one account making random edits, syncing now and then through a proxy that
/// breaks random requests. Remembers what each device made and deleted and which notices it
/// showed, so that a missing task can be told from one reported lost.
class RandomSyncRound {
public:
    explicit RandomSyncRound(unsigned seed)
        : _random(seed),
          _faultRandom(seed ^ 0x5eed),
          _server(syncServer()),
          _proxy(_server->port()) {
        _proxy.setDelay(1000ms);
        // One account per seed: a running server may already know earlier rounds' accounts.
        const QString token = _server->registerUser(QStringLiteral("ana-%1@example.com").arg(seed));
        for (Device& device : _devices) {
            _engines.append(&device.open("ana", _proxy.baseUrl(), token, 700ms));
        }
        // Every notice counts, including those a background run replaces before the next edit.
        for (int device = 0; device < kDevices; ++device) {
            QObject::connect(_engines[device], &TodoSync::changed,
                             [this, device] { _noteNotice(device); });
        }
        _proxy.setChooser([this](const ProxiedRequest&) { return _randomFault(); });
    }

    void run(int edits) {
        for (int i = 0; i < edits; ++i) {
            const int device = _pick(kDevices);
            _edit(device, *_engines[device]);
            _noteNotice(device);
        }
        _proxy.clearFaults();
        // A request held up on the way may still change the server; the check starts after it.
        EXPECT_TRUE(waitUntil([this] { return _proxy.lateWaiting() == 0; }, 20000));
        syncAll(_engines, 12);
        for (int device = 0; device < kDevices; ++device) {
            _noteNotice(device);
        }
    }

    void check() const {
        expectConverged(_engines);
        QHash<QString, int> copies;
        QSet<QString> present;
        QHash<TaskKey, QString> originAt;
        for (const TodoList& list : _engines.first()->lists()) {
            for (const Task& task : _engines.first()->tasksFor(list.id())) {
                // A follow-up carries the origin of the task it follows, and follows that task.
                ++copies[identityOf(task)];
                present.insert(originOf(task));
                originAt.insert(taskKey(list.id(), task.created()), originOf(task));
            }
        }
        // A second follow-up is a deleted one brought back by another device's edit after a new
        // one was made: allowed only with a notice naming it.
        for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy) {
            const QString origin = copy.key().section(QLatin1Char(' '), 0, 0);
            const bool followUp = copy.key() != origin;
            EXPECT_TRUE(copy.value() == 1 || (followUp && _reportedAnywhere(origin)))
                << "task " << copy.key().toStdString() << " is there " << copy.value() << " times";
        }
        for (auto made = _madeBy.cbegin(); made != _madeBy.cend(); ++made) {
            const bool accounted = present.contains(made.key()) ||
                                   _deletedOrigins.contains(made.key()) ||
                                   _reported(made.value(), made.key());
            EXPECT_TRUE(accounted)
                << "task " << made.key().toStdString() << " vanished without a notice";
        }
        // Another device's change to it may undo a deletion, with a notice where it was deleted.
        for (const Deletion& deleted : _deleted) {
            const bool back = (deleted.root && copies.contains(deleted.origin)) ||
                              originAt.value(deleted.key) == deleted.origin;
            EXPECT_TRUE(!back || _reported(deleted.device, deleted.origin))
                << "task " << deleted.origin.toStdString() << " came back after its deletion";
        }
    }

private:
    // A notice of the device names the task (its origin, with the marks of its renames).
    bool _reported(int device, const QString& origin) const {
        const QRegularExpression named(
            QStringLiteral("\"%1'*\"").arg(QRegularExpression::escape(origin)));
        return std::any_of(_notices[device].cbegin(), _notices[device].cend(),
                           [&named](const QString& notice) { return notice.contains(named); });
    }

    bool _reportedAnywhere(const QString& origin) const {
        for (int device = 0; device < kDevices; ++device) {
            if (_reported(device, origin)) {
                return true;
            }
        }
        return false;
    }

    int _pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(_random); }

    Fault _randomFault() {
        static constexpr Fault faults[] = {
            Fault::DropBeforeServer, Fault::DropAfterServer, Fault::Status500,   Fault::Status503,
            Fault::CutBody,          Fault::Delay,           Fault::LateToServer};
        if (std::uniform_real_distribution<double>(0, 1)(_faultRandom) >= kFaultChance) {
            return Fault::None;
        }
        return faults[std::uniform_int_distribution<int>(0,
                                                         int(std::size(faults)) - 1)(_faultRandom)];
    }

    void _noteNotice(int device) {
        if (_engines[device]->notice()) {
            _notices[device].append(*_engines[device]->notice());
            _engines[device]->dismissNotice();
        }
    }

    std::optional<Task> _anyTask(const TodoSync& engine, const QString& listId) {
        const QList<Task> tasks = engine.tasksFor(listId);
        return tasks.isEmpty() ? std::nullopt : std::optional<Task>(tasks[_pick(tasks.size())]);
    }

    void _edit(int device, TodoSync& engine) {
        const QList<TodoList> lists = engine.lists();
        if (lists.isEmpty()) {
            awaitTask(engine.sync());
            return;
        }
        const QString listId = lists[_pick(lists.size())].id();
        const std::optional<Task> task = _anyTask(engine, listId);
        const int choice = _pick(100);
        if (choice < 25 || !task) {
            _add(device, engine, listId);
        } else if (choice < 45) {
            engine.save({_pick(2) ? task->withName(task->name() + "'")
                                  : task->withNotes(QStringLiteral("note %1").arg(++_serial))});
        } else if (choice < 55) {
            engine.checkOffTask(*task);
        } else if (choice < 60) {
            engine.uncheckTask(*task);
        } else if (choice < 67) {
            _deleted.append(
                {originOf(*task), taskKey(task->listId(), task->created()), !task->prev(), device});
            _deletedOrigins.insert(originOf(*task));
            engine.deleteTask(*task);
        } else if (choice < 75) {
            engine.save({task->withStoredPriority(0.5 + _pick(4))});
        } else if (choice < 79) {
            engine.createList(QStringLiteral("List %1").arg(++_serial));
        } else if (choice < 83) {
            engine.renameList(listId, QStringLiteral("Renamed %1").arg(++_serial));
        } else if (choice < 87) {
            engine.changePreferences({{"notify", {{"time", 600 + 100 * _pick(12)}}}});
        } else {
            awaitTask(engine.sync());
        }
    }

    void _add(int device, TodoSync& engine, const QString& listId) {
        const QString origin = QStringLiteral("d%1-%2").arg(device).arg(++_serial);
        Json fields = {{"origin", toStdString(origin)}};
        if (_pick(5) == 0) {
            fields["repeat"] = {{"days", 1 + _pick(7)}};
        }
        const Task fresh = engine.newTask(listId);
        engine.save({Task(fresh.created(), fresh.listId(), origin, std::nullopt, std::nullopt,
                          std::nullopt, fields)});
        _madeBy.insert(origin, device);
    }

    std::mt19937 _random;
    std::mt19937 _faultRandom;
    std::unique_ptr<ReferenceServer> _server;
    FaultProxy _proxy;
    Device _devices[kDevices];
    QList<TodoSync*> _engines;
    int _serial = 0;
    QHash<QString, int> _madeBy;
    // A deleted task: its origin, its key, whether the test made it (rather than a check-off),
    // and the device that deleted it.
    struct Deletion {
        QString origin;
        TaskKey key;
        bool root;
        int device;
    };
    QList<Deletion> _deleted;
    QSet<QString> _deletedOrigins;
    QStringList _notices[kDevices];
};

// VELMORA_SYNC_ROUNDS raises the number of rounds; VELMORA_SYNC_SEED replays a failing one.
TEST(RandomSyncTest, DevicesConvergeAndLoseNothingSilently) {
    const int rounds = fromEnvironment("VELMORA_SYNC_ROUNDS", 1);
    const unsigned firstSeed = unsigned(fromEnvironment("VELMORA_SYNC_SEED", 20261216));
    for (int round = 0; round < rounds; ++round) {
        const unsigned seed = firstSeed + unsigned(round);
        SCOPED_TRACE("VELMORA_SYNC_SEED=" + std::to_string(seed));
        RandomSyncRound test(seed);
        test.run(kEditsPerRound);
        test.check();
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace velmora
