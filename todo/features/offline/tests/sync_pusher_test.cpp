// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/fault_proxy.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::namesIn;

// One change and the request that sends it; `arrived` tells, on an engine that synced since,
// that the change is there.
struct HeldSend {
    const char* name;
    QByteArray method;
    QString path;
    std::function<void(TodoSync& engine)> change;
    std::function<bool(const TodoSync& engine)> arrived;
};

// Whether the engine is destroyed or only closed while the request waits for its answer.
enum class Gone { Destroyed, Closed };

struct HeldCase {
    HeldSend send;
    Gone gone;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.send.name << (c.gone == Gone::Destroyed ? "/destroyed" : "/closed");
}

QList<HeldSend> heldSends() {
    return {
        {"ABatchOfTasks", "POST", "/api/v1/todo/changes",
         [](TodoSync& engine) {
             engine.save({engine.newTask(*engine.defaultListId()).withName("Buy soil")});
         },
         [](const TodoSync& engine) {
             return namesIn(engine, *engine.defaultListId()).contains("Buy soil");
         }},
        {"AListCreation", "POST", "/api/v1/todo/lists",
         [](TodoSync& engine) { engine.createList("Garden"); },
         [](const TodoSync& engine) {
             return engine.lists().size() == 2 && engine.lists().last().name() == "Garden";
         }},
        {"AListRename", "PATCH", "/api/v1/todo/lists/",
         [](TodoSync& engine) { engine.renameList(*engine.defaultListId(), "Errands"); },
         [](const TodoSync& engine) {
             return engine.list(*engine.defaultListId())->name() == "Errands";
         }},
        {"APreferencePatch", "PATCH", "/api/v1/todo/preferences",
         [](TodoSync& engine) {
             engine.changePreferences({{"historydays", 30}});
         },
         [](const TodoSync& engine) { return engine.preferences().historyDays() == 30; }},
    };
}

QList<HeldCase> heldCases() {
    QList<HeldCase> cases;
    for (const HeldSend& send : heldSends()) {
        cases.append({send, Gone::Destroyed});
        cases.append({send, Gone::Closed});
    }
    return cases;
}

// The laptop talks to the server through a proxy that holds back the answer to the request
// under test; the engine goes away before the answer comes.
class HeldAnswerTest : public ::testing::TestWithParam<HeldCase> {
protected:
    HeldAnswerTest() : _proxy(_server.port()) {
        _token = _server.registerUser("ana@example.com");
        _proxy.setDelay(300ms);
    }

    TodoSync& online() { return _laptop.open("ana", _proxy.baseUrl(), _token); }

    bool held(const HeldSend& send) const {
        for (const ProxyRecord& record : _proxy.records()) {
            if (record.method == send.method && record.path.startsWith(send.path) &&
                record.fault == Fault::Delay) {
                return true;
            }
        }
        return false;
    }

    ReferenceServer _server;
    FaultProxy _proxy;
    QString _token;
    Device _laptop;
};

// An answer that comes after the engine was destroyed touches nothing of it, and one that comes
// after it was closed is not taken in; either way the change reaches the server from the next
// start.
TEST_P(HeldAnswerTest, AnAnswerAfterTheEngineWentIsLeftAlone) {
    const HeldCase& c = GetParam();
    TodoSync& laptop = online();
    _proxy.setChooser([&c](const ProxiedRequest& request) {
        return request.method == c.send.method && request.path.startsWith(c.send.path)
                   ? Fault::Delay
                   : Fault::None;
    });
    c.send.change(laptop);
    QCoro::Task<void> run = laptop.sync();
    ASSERT_TRUE(waitUntil([&] { return held(c.send); }));
    const qsizetype pending = laptop.pendingCount();
    ASSERT_GT(pending, 0);

    if (c.gone == Gone::Destroyed) {
        _laptop.engine.reset();
    } else {
        laptop.dispose();
    }
    awaitTask(std::move(run));
    if (c.gone == Gone::Closed) {
        EXPECT_EQ(laptop.pendingCount(), pending) << "a closed engine took the answer in";
        EXPECT_EQ(laptop.notice(), std::nullopt);
        EXPECT_FALSE(laptop.syncing());
    }

    _proxy.clearFaults();
    TodoSync& reopened = online();
    awaitTask(reopened.sync());
    EXPECT_EQ(reopened.pendingCount(), 0);
    EXPECT_EQ(reopened.notice(), std::nullopt);
    EXPECT_TRUE(c.send.arrived(reopened));
}

INSTANTIATE_TEST_SUITE_P(Sends, HeldAnswerTest, ::testing::ValuesIn(heldCases()),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.send.name) +
                                    (info.param.gone == Gone::Destroyed ? "Destroyed" : "Closed");
                         });

}  // namespace
}  // namespace velmora
