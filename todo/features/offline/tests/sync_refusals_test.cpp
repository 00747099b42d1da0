// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "core/tests/api_test_server.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/fault_proxy.h"
#include "todo/features/offline/tests/sync_convergence.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::expectConverged;
using testing::namesIn;
using testing::syncAll;

// Nothing listens there: an engine pointed at it works offline.
const QString kNowhere = QStringLiteral("http://127.0.0.1:9/api");

// Ana's laptop, which makes the change the server refuses (offline, through a proxy, or against
// a canned server), and her phone, which talks to the reference server directly.
class TwoDevices {
protected:
    // `_proxy` needs the server's port, so `_server` has to stay declared before it. The token is
    // shared by both devices, which makes them one account.
    TwoDevices() : _proxy(_server.port()) { _token = _server.registerUser("ana@example.com"); }

    // Opens the laptop again on every call, unlike `phone()`. Tests switch between online and
    // offline this way and go on with the reference from the latest call.
    TodoSync& laptopOnline() { return _laptop.open("ana", _proxy.baseUrl(), _token); }
    TodoSync& laptopOffline() { return _laptop.open("ana", kNowhere, _token); }
    TodoSync& phone() {
        // The phone is opened on first use and then kept, so repeated calls return the same engine
        // with its state.
        if (!_phone.engine) {
            _phone.open("ana", _server.baseUrl(), _token);
        }
        return *_phone.engine;
    }
    // Opens the phone if it is not open yet. The id is dereferenced unchecked, so the phone must
    // already know its default list.
    QString inbox() { return *phone().defaultListId(); }

    /// Straight to the server, as another program of Ana's (or of whoever `token` is) would.
    std::shared_ptr<TodoRepository> repository(const QString& token = {}) {
        // Built on the server's own address, so these requests bypass the proxy and do not show up
        // in `requests()`. An empty token stands for Ana.
        return std::make_shared<TodoRepository>(std::make_shared<ApiClient>(
            _server.baseUrl(),
            std::make_shared<MemoryTokenStore>(token.isEmpty() ? _token : token)));
    }

    /// The requests through the proxy whose method and path (after "/api") start so.
    QStringList requests(const QByteArray& method, const QString& path) const {
        QStringList found;
        for (const ProxyRecord& record : _proxy.records()) {
            // The "/api" prefix is added here, so callers pass "/v1/..." only. The match is on the
            // start of the path, and the whole path is returned, so a test can look for "since="
            // in the query.
            if (record.method == method && record.path.startsWith("/api" + path)) {
                found.append(record.path);
            }
        }
        return found;
    }

    // The order matters at the end too: members are destroyed in reverse, so both devices go
    // before the proxy and the server they talk to.
    ReferenceServer _server;
    FaultProxy _proxy;
    QString _token;
    Device _laptop;
    Device _phone;
};

// One refusal: what the laptop does offline, the notice it shows once it is back (a pattern),
// and what both devices show afterwards.
struct RefusalCase {
    const char* name;
    // Receives the base class because `Refusals` is defined further down. Cases that need its
    // members cast back to it, which holds as long as the test passes itself.
    std::function<void(TwoDevices& devices, TodoSync& offline)> change;
    // A regular expression that must match the whole notice, so literal dots are escaped, while
    // ".+" leaves the server's own wording open.
    QString notice;
    std::function<void(TwoDevices& devices, TodoSync& laptop)> after;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// The using-declarations make the protected members public: the lambdas in the case tables are not
// members of the class and could not reach them otherwise.
class Refusals : public TwoDevices, public ::testing::TestWithParam<RefusalCase> {
public:
    using TwoDevices::_laptop;
    using TwoDevices::_server;
    using TwoDevices::inbox;
    using TwoDevices::laptopOffline;
    using TwoDevices::laptopOnline;
    using TwoDevices::phone;
    using TwoDevices::repository;
    using TwoDevices::requests;
};

TEST_P(Refusals, EndInTheirNoticeAndLoseNothingElse) {
    const RefusalCase& c = GetParam();
    // Both devices go online before the change, so that the laptop already holds the account's
    // lists when it is reopened offline. The cases dereference `defaultListId()` without a check.
    phone();
    laptopOnline();
    // Some cases close or reopen the laptop inside `change`, so the engine passed in is not used
    // after this call; the next line opens a new one.
    c.change(*this, laptopOffline());
    TodoSync& laptop = laptopOnline();
    syncAll({&laptop, &phone()});

    // Fatal on purpose, as the next line dereferences the notice.
    ASSERT_TRUE(laptop.notice());
    EXPECT_TRUE(QRegularExpression("^" + c.notice + "$").match(*laptop.notice()).hasMatch())
        << laptop.notice()->toStdString();
    // A refused change must not stay queued, or it would be sent and refused again on later runs.
    EXPECT_EQ(laptop.pendingCount(), 0);
    EXPECT_FALSE(laptop.offline());
    expectConverged({&laptop, &phone()});
    c.after(*this, laptop);
}

// The notice patterns spell this length out as "L{101}", so both have to change together.
const QString kLongListName = QString(101, QLatin1Char('L'));

// Only saves locally and returns; the sending is left to the engine's runs.
void addTo(TodoSync& engine, const QString& listId, const QString& name) {
    engine.save({engine.newTask(listId).withName(name)});
}

std::vector<RefusalCase> taskRefusals() {
    return {
        // The device holds a server version the server no longer has at all.
        {"AChangeToATaskTheServerDoesNotHave",
         [](TwoDevices& d, TodoSync& offline) {
             auto& self = static_cast<Refusals&>(d);
             // Copied by value, because the engine behind `offline` is closed on the next line.
             const QString inbox = *offline.defaultListId();
             // The store is rewritten behind the engine's back, so the engine must be closed
             // first.
             self._laptop.close();
             // What the closing left in the guest slot would be restored instead.
             awaitTask(self._laptop.store->clear());
             CacheSnapshot held = *awaitTask(self._laptop.store->read("ana"));
             SharedSequence<Task> tasks = held.tasks();
             // Id 42 with `modified` 7 looks like a task synced earlier, though the server never
             // had it. The edit below is therefore sent as a change to an existing task, not as a
             // new one.
             tasks.append(Task(42, inbox, "Ghost", 7));
             awaitTask(self._laptop.store->write(
                 "ana", CacheSnapshot(held.lists(), tasks, {}, {}, held.defaultListId(),
                                      std::nullopt, held.preferences())));
             // The rewritten snapshot is read on this opening, still offline, so the edit waits
             // until the test goes online.
             TodoSync& again = self._laptop.open("ana", kNowhere, {});
             again.save({again.task(inbox, 42)->withNotes("Boo")});
         },
         "\"Ghost\" no longer exists, so your change to it was not saved\\.",
         [](TwoDevices& d, TodoSync& laptop) {
             EXPECT_TRUE(namesIn(laptop, static_cast<Refusals&>(d).inbox()).isEmpty());
         }},
        // New tasks go packed in one request; the server refuses it for the pair whose first
        // task carries more details than it takes, so each group is sent again on its own.
        {"APackedBatchWithATaskOverTheSizeLimit",
         [](TwoDevices&, TodoSync& offline) {
             const QString inbox = *offline.defaultListId();
             const Task milk = offline.newTask(inbox).withName("Milk");
             const Task pack = offline.newTask(inbox);
             // `withPrev` ties Travel to Pack, which puts the two in one group. Milk and Bread
             // have no links and form groups of their own.
             const Task travel = offline.newTask(inbox).withName("Travel").withPrev(pack.created());
             const Task bread = offline.newTask(inbox).withName("Bread");
             // Pack's notes are 70,000 bytes, above the 65,536 of 64 KiB. The full constructor is
             // used because it takes the details as fields; the link to Travel is added
             // afterwards.
             offline.save({milk,
                           Task(pack.created(), inbox, "Pack", std::nullopt, std::nullopt,
                                std::nullopt, {{"notes", std::string(70'000, 'n')}})
                               .withNext(travel.created()),
                           travel, bread});
         },
         "Could not save \"Pack\": A task's details can take at most 64 KiB\\.",
         [](TwoDevices& d, TodoSync&) {
             auto& self = static_cast<Refusals&>(d);
             // Travel is within the limit but is missing as well: it shares the refused group with
             // Pack.
             EXPECT_EQ(namesIn(self.phone(), self.inbox()), QStringList({"Milk", "Bread"}));
             // The packed request, then one per group: Milk, Pack with Travel, Bread.
             EXPECT_EQ(self.requests("POST", "/v1/todo/changes").size(), 4);
         }},
    };
}

std::vector<RefusalCase> listRefusals() {
    return {
        {"ACreationOverTheListLimit",
         [](TwoDevices& d, TodoSync& offline) {
             auto& self = static_cast<Refusals&>(d);
             const auto server = self.repository();
             // Makes 99 lists, which with the account's default list comes to 100, so "Groceries"
             // would be the 101st. The ids are the number padded to 16 digits, for example
             // 0000000000000001. The laptop is offline and does not learn of them before it sends.
             for (int i = 1; i < 100; ++i) {
                 awaitTask(server->createList(QStringLiteral("List %1").arg(i),
                                              QStringLiteral("%1").arg(i, 16, 10, QChar('0'))));
             }
             // The task goes into a list that exists on the laptop alone. When the creation is
             // refused, the task must end up in the inbox instead of disappearing with the list.
             addTo(offline, *offline.createList("Groceries"), "Milk");
         },
         "Could not create the list \"Groceries\": .+",
         [](TwoDevices& d, TodoSync&) {
             auto& self = static_cast<Refusals&>(d);
             EXPECT_EQ(namesIn(self.phone(), self.inbox()), QStringList({"Milk"}));
         }},
        {"ACreationWithANameOverTheLimit",
         [](TwoDevices&, TodoSync& offline) {
             addTo(offline, *offline.createList(kLongListName), "Milk");
         },
         "Could not create the list \"L{101}\": .+",
         [](TwoDevices& d, TodoSync& laptop) {
             auto& self = static_cast<Refusals&>(d);
             // The refused list is gone from the laptop too; only the default one is left.
             EXPECT_EQ(laptop.lists().size(), 1);
             EXPECT_EQ(namesIn(self.phone(), self.inbox()), QStringList({"Milk"}));
         }},
        {"ARenameWithANameOverTheLimit",
         [](TwoDevices&, TodoSync& offline) {
             offline.renameList(*offline.defaultListId(), kLongListName);
         },
         "Could not rename the list to \"L{101}\": .+",
         [](TwoDevices& d, TodoSync& laptop) {
             // The laptop drops its own name and shows the server's again.
             EXPECT_EQ(laptop.list(static_cast<Refusals&>(d).inbox())->name(), "Todo");
         }},
        {"ARenameOvertakenByAnotherDevice",
         [](TwoDevices& d, TodoSync& offline) {
             auto& self = static_cast<Refusals&>(d);
             offline.renameList(*offline.defaultListId(), "Inbox");
             self.phone().renameList(self.inbox(), "Home");
             // The phone's rename has to reach the server before the laptop comes back, so that
             // the laptop's is the one that arrives late.
             awaitTask(self.phone().sync());
         },
         "\"Home\" was changed on another device, so your rename to \"Inbox\" was not saved\\.",
         [](TwoDevices& d, TodoSync& laptop) {
             EXPECT_EQ(laptop.list(static_cast<Refusals&>(d).inbox())->name(), "Home");
         }},
        // Only the owner renames a list; Ana edits Bob's.
        {"ARenameOfAListSharedWithUs",
         [](TwoDevices& d, TodoSync&) {
             auto& self = static_cast<Refusals&>(d);
             // Registering Bob yields his token, so this repository acts as him and not as Ana.
             const auto bob = self.repository(self._server.registerUser("bob@example.com"));
             const TodoList shared =
                 awaitTask(bob->createList("Bob's shopping", "00000000000000b0"));
             awaitTask(bob->share(shared.id(), "ana@example.com"));
             // The list was shared after the laptop's last sync. One opening online fetches it;
             // without that the laptop would have nothing to rename offline.
             self.laptopOnline();
             self.laptopOffline().renameList(shared.id(), "Our shopping");
         },
         "Could not rename the list to \"Our shopping\": Only the owner of this list can do "
         "that\\.",
         [](TwoDevices&, TodoSync& laptop) {
             const QList<TodoList> lists = laptop.lists();
             // Found by role, since Ana is the owner of her own list and only an editor of Bob's.
             const auto shared = std::find_if(lists.cbegin(), lists.cend(), [](const auto& list) {
                 return list.role() == "editor";
             });
             ASSERT_NE(shared, lists.cend());
             EXPECT_EQ(shared->name(), "Bob's shopping");
         }},
    };
}

std::vector<RefusalCase> preferenceRefusals() {
    return {
        {"APatchOverTheSizeLimit",
         [](TwoDevices&, TodoSync& offline) {
             // The signature alone is 17,408 bytes. It travels in the same patch as `historydays`,
             // so the refusal takes both back, and the history length shown returns from 30 to
             // 365.
             offline.changePreferences(
                 {{"historydays", 30}, {"signature", std::string(17 * 1024, 's')}});
         },
         "Could not save your settings: .+",
         [](TwoDevices&, TodoSync& laptop) { EXPECT_EQ(laptop.preferences().historyDays(), 365); }},
    };
}

const auto caseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Tasks, Refusals, ::testing::ValuesIn(taskRefusals()), caseName);
INSTANTIATE_TEST_SUITE_P(Lists, Refusals, ::testing::ValuesIn(listRefusals()), caseName);
INSTANTIATE_TEST_SUITE_P(Preferences, Refusals, ::testing::ValuesIn(preferenceRefusals()),
                         caseName);

// How task batches are cut and sent again, against the reference server.
class Batches : public TwoDevices, public ::testing::Test {};

TEST_F(Batches, LinkedTasksNeverSplitAcrossTheRequestLimit) {
    // The order of the three calls counts: the laptop must have been online once before it is
    // opened offline for the edits.
    TodoSync& offline = [&]() -> TodoSync& {
        phone();
        laptopOnline();
        return laptopOffline();
    }();
    const QString list = inbox();
    QList<Task> tasks;
    // 499 single tasks plus Pack make 500, and Travel is the 501st. A cut after 500 tasks would
    // fall exactly between the two linked ones.
    for (int i = 0; i < 499; ++i) {
        tasks.append(offline.newTask(list).withName(QStringLiteral("Task %1").arg(i)));
    }
    const Task pack = offline.newTask(list).withName("Pack");
    const Task travel = offline.newTask(list).withName("Travel").withPrev(pack.created());
    tasks << pack.withNext(travel.created()) << travel;
    offline.save(tasks);

    // Forgets the requests from the first opening, so that the count below covers only the
    // batches.
    _proxy.clearRecords();
    TodoSync& laptop = laptopOnline();
    // There is no explicit sync here: opening the laptop online is expected to send everything
    // that waited.
    EXPECT_EQ(laptop.pendingCount(), 0);
    EXPECT_EQ(requests("POST", "/v1/todo/changes").size(), 2);
    awaitTask(phone().sync());
    EXPECT_EQ(phone().tasksFor(list).size(), 501);
    // The link has to survive on the other device, not just the number of tasks.
    EXPECT_EQ(phone().tasksFor(list).last().prev(), pack.created());
}

// The answer confirms the first edit while the second waits on top of it, sent in the next pass.
TEST_F(Batches, ATaskEditedWhileItsBatchIsOnItsWayIsSentAgainOnTopOfTheAnswer) {
    TodoSync& laptop = laptopOnline();
    addTo(phone(), inbox(), "Water plants");
    syncAll({&laptop, &phone()});
    _proxy.setDelay(500ms);
    // Queued for a single request, so the second edit's request is not held back.
    _proxy.enqueue(Fault::Delay);
    laptop.save({laptop.tasksFor(inbox()).first().withNotes("Weekly")});
    // An empty fault queue shows that a request has taken the delay. Its answer is then still 500
    // ms away, which leaves time for the second edit.
    ASSERT_TRUE(waitUntil([&] { return _proxy.requestCount() > 0 && _proxy.queuedFaults() == 0; }));
    laptop.save({laptop.tasksFor(inbox()).first().withName("Water the plants")});
    awaitTask(laptop.sync());
    syncAll({&laptop, &phone()});

    const Task shown = phone().tasksFor(inbox()).first();
    EXPECT_EQ(shown.name(), "Water the plants");
    // The first edit's notes must not be lost when the rename is sent on top of the answer.
    EXPECT_EQ(shown.notes(), "Weekly");
    EXPECT_EQ(laptop.notice(), std::nullopt);
    // One request for each edit; the phone's requests do not pass the proxy and are not counted.
    EXPECT_EQ(requests("POST", "/v1/todo/changes").size(), 2);
}

// Checked off while its last edit is on its way: the follow-up waits for the task it follows, so
// no other device can see it beside a still open task and check that off again. The request that
// carries it is answered into a broken connection, which ends the laptop's run right there.
TEST_F(Batches, AFollowUpMadeWhileItsTaskIsOnItsWayWaitsToGoWithIt) {
    TodoSync& laptop = laptopOnline();
    const Task weekly = phone().newTask(inbox());
    // Saved with the full constructor to pass the `repeat` field: only a repeating task gets a
    // follow-up when it is checked off.
    phone().save({Task(weekly.created(), inbox(), "Water plants", std::nullopt, std::nullopt,
                       std::nullopt, {{"repeat", {{"days", 7}}}})});
    syncAll({&laptop, &phone()});
    _proxy.setDelay(500ms);
    int changes = 0;
    // Counts only the task batches and lets other requests through. The first batch is delayed,
    // the second reaches the server but loses its answer, and later ones pass.
    _proxy.setChooser([&changes](const ProxiedRequest& request) {
        if (request.method != "POST" || !request.path.startsWith("/api/v1/todo/changes")) {
            return Fault::None;
        }
        ++changes;
        return changes == 1 ? Fault::Delay : changes == 2 ? Fault::DropAfterServer : Fault::None;
    });
    laptop.save({laptop.tasksFor(inbox()).first().withNotes("On the balcony")});
    // The check-off must come after the first batch has left, otherwise both edits could go in one
    // request.
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    laptop.checkOffTask(laptop.tasksFor(inbox()).first());
    awaitTask(laptop.sync());
    _proxy.clearFaults();
    // Two batches and no more: the broken connection ended the run, so what the phone fetches next
    // is exactly what the second one delivered.
    ASSERT_EQ(changes, 2);
    awaitTask(phone().sync());

    const QList<Task> shown = phone().tasksFor(inbox());
    // The link is checked from both sides: the task named by `prev` must be there, be completed,
    // and point back with `next`.
    const auto followed = [&shown](const Task& followUp) {
        return std::any_of(shown.cbegin(), shown.cend(), [&](const Task& task) {
            return task.created() == followUp.prev() && task.isCompleted() &&
                   task.next() == followUp.created();
        });
    };
    for (const Task& task : shown) {
        EXPECT_TRUE(!task.prev() || followed(task)) << task.name().toStdString();
    }
}

TEST_F(Batches, AChangedHistoryLengthFetchesEverythingAgain) {
    TodoSync& laptop = laptopOnline();
    awaitTask(laptop.sync());
    // Shows first that an ordinary pull uses the cursor, so its absence further down is due to the
    // changed setting.
    ASSERT_TRUE(requests("GET", "/v1/todo/sync").last().contains("since="));
    _proxy.clearRecords();
    laptop.changePreferences({{"historydays", 30}});
    awaitTask(laptop.sync());
    const QStringList pulls = requests("GET", "/v1/todo/sync");
    ASSERT_FALSE(pulls.isEmpty());
    // A cursor obtained with the old history length does not cover the new one, so the first pull
    // after the change must ask without it.
    EXPECT_FALSE(pulls.first().contains("since=")) << pulls.first().toStdString();
    EXPECT_TRUE(pulls.first().contains("history=30")) << pulls.first().toStdString();
    awaitTask(laptop.sync());
    // The full answer brought a new cursor for 30 days, and the next pull uses it again.
    EXPECT_TRUE(requests("GET", "/v1/todo/sync").last().contains("since="));
}

// Answers the reference server never gives: a conflict on every send, and a server without
// preferences. The laptop talks to a canned server that keeps one task and one list.
class CannedServer : public TwoDevices, public ::testing::Test {
protected:
    CannedServer() {
        // Set in the constructor's body, when `_task`, `_stamp` and `_conflicts` are initialised,
        // although they are declared after `_canned`.
        _canned.respond([this](const ReceivedRequest& request) { return _answer(request); });
    }

    // Connects straight to the canned server, so `requests()` sees nothing of this laptop; use
    // `count()` instead.
    TodoSync& laptop() { return _laptop.open("ana", _canned.baseUrl(), _token); }

    /// Waits for the run that the last edit started.
    void settle() {
        ASSERT_TRUE(waitUntil([this] { return !_laptop.engine->syncing(); }));
    }

    int count(const QByteArray& method, const QByteArray& path) const {
        // Unlike in `requests()`, the path is compared as given and must include "/api".
        return int(std::count_if(_canned.requests().cbegin(), _canned.requests().cend(),
                                 [&](const ReceivedRequest& r) {
                                     return r.method == method && r.target.startsWith(path);
                                 }));
    }

    static QByteArray json(int status, const Json& body) {
        return ApiTestServer::answer(status, dumpJson(body));
    }

    CannedReply _answer(const ReceivedRequest& request) {
        // The order of the checks decides the answer: any GET is taken for a pull, then anything
        // under preferences gets a 404, and whatever remains is read as a batch of tasks.
        if (request.method == "GET") {
            Json tasks = Json::array({_task.toJson()});
            return {json(
                200,
                {{"version", ++_stamp},
                 {"full", !request.target.contains("since=")},
                 {"defaultListId", "inbox"},
                 {"lists",
                  Json::array(
                      {{{"id", "inbox"}, {"name", "Todo"}, {"role", "owner"}, {"version", 1}}})},
                 {"tasks", tasks},
                 {"removedListIds", Json::array()},
                 {"preferences", Json::object()}})};
        }
        if (request.target.startsWith("/api/v1/todo/preferences")) {
            return {
                json(404, {{"error", {{"code", "not_found"}, {"message", "No settings here."}}}})};
        }
        const Json sent = parseJson(request.body)["tasks"];
        if (_conflicts) {
            // Another device changed the task again just before.
            _task = Task(_task.created(), "inbox", _task.name(), ++_stamp);
            return {json(409, {{"error",
                                {{"code", "todo_conflict"},
                                 {"message", "Changed elsewhere."},
                                 {"conflicts", Json::array({{{"listId", "inbox"},
                                                             {"created", _task.created()},
                                                             {"current", _task.toJson()}}})}}}})};
        }
        Json answered = Json::array();
        // Accepted tasks are echoed with a new `modified` and without `baseModified`, which
        // belongs to the request. They are not stored: a later pull still returns `_task`.
        for (Json task : sent) {
            task["modified"] = ++_stamp;
            task.erase("baseModified");
            answered.push_back(task);
        }
        return {json(200, {{"tasks", answered}})};
    }

    ApiTestServer _canned;
    Task _task = Task(1000, "inbox", "Water plants", 1);
    // One counter serves both the pull versions and `modified`. It starts above the task's initial
    // 1, so every value it hands out is newer.
    qint64 _stamp = 10;
    bool _conflicts = false;
};

TEST_F(CannedServer, TheSixthConflictInARowEndsThePushAndThePullMergesTheTask) {
    TodoSync& engine = laptop();
    // Switched on before the edit, so that the first send already meets a conflict.
    _conflicts = true;
    engine.save({engine.tasksFor("inbox").first().withNotes("Weekly")});
    settle();
    // The first send and five retries; after the sixth conflict the push gives up and leaves the
    // task to the pull.
    EXPECT_EQ(count("POST", "/api/v1/todo/changes"), 6);
    EXPECT_FALSE(engine.offline());
    // The pull after the push merged the server's latest version under the change.
    EXPECT_EQ(engine.tasksFor("inbox").first().notes(), "Weekly");
    // The merged change is still unsent and stays queued for a later run.
    EXPECT_EQ(engine.pendingCount(), 1);
}

TEST_F(CannedServer, APreferencePatchAnswered404StaysWithoutHoldingUpTasks) {
    TodoSync& engine = laptop();
    // Made before the task edit, so the unanswerable patch is already waiting when the task has to
    // go out.
    engine.changePreferences({{"historydays", 30}});
    engine.save({engine.tasksFor("inbox").first().withNotes("Weekly")});
    settle();
    // A lower bound, because the patch stays queued and may be tried again with each run.
    EXPECT_GE(count("PATCH", "/api/v1/todo/preferences"), 1);
    EXPECT_GE(count("POST", "/api/v1/todo/changes"), 1);
    EXPECT_EQ(engine.pendingCount(), 1);  // the patch alone
    EXPECT_EQ(engine.preferences().historyDays(), 30);
    // The 404 is not treated as a refusal: no notice appears, and the laptop keeps showing the 30
    // days it could not save.
    EXPECT_EQ(engine.notice(), std::nullopt);
    EXPECT_FALSE(engine.offline());
}

}  // namespace
}  // namespace velmora
