#include <gtest/gtest.h>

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

// Short enough that a held answer times out without slowing the tests down much.
constexpr auto kLimit = 700ms;
constexpr auto kHeldFor = 1000ms;

struct FaultCase {
    const char* name;
    Fault fault;
    // The request that breaks: method and the start of its path after "/api".
    QByteArray method;
    QString path;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// One account on two devices; the first talks through the proxy, the second directly.
class SyncFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    SyncFaultTest() : _proxy(_server.port()) {
        _proxy.setDelay(kHeldFor);
        _token = _server.registerUser("ana@example.com");
    }

    TodoSync& throughProxy() { return _laptop.open("ana", _proxy.baseUrl(), _token, kLimit); }
    TodoSync& direct() { return _phone.open("ana", _server.baseUrl(), _token); }

    /// Breaks the first request that matches, once.
    void breakFirst(const FaultCase& c) {
        auto used = std::make_shared<bool>(false);
        _proxy.setChooser([c, used](const ProxiedRequest& request) {
            if (*used || request.method != c.method ||
                !request.path.startsWith(QStringLiteral("/api") + c.path)) {
                return Fault::None;
            }
            *used = true;
            return c.fault;
        });
    }

    ReferenceServer _server;
    FaultProxy _proxy;
    QString _token;
    Device _laptop;
    Device _phone;
};

TEST_P(SyncFaultTest, EveryChangeArrivesOnceTheFaultsStop) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    phone.save({phone.newTask(inbox).withName("Shared")});
    syncAll({&laptop, &phone});

    breakFirst(GetParam());
    const std::optional<QString> errands = laptop.createList("Errands");
    laptop.renameList(inbox, "Inbox");
    laptop.save({laptop.tasksFor(inbox).first().withNotes("Edited on the laptop"),
                 laptop.newTask(inbox).withName("New on the laptop"),
                 laptop.newTask(*errands).withName("Post office")});
    laptop.changePreferences({{"historydays", 90}});
    awaitTask(laptop.sync());
    ASSERT_TRUE(std::any_of(_proxy.records().cbegin(), _proxy.records().cend(),
                            [](const ProxyRecord& record) { return record.fault != Fault::None; }))
        << "the fault never struck";
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(namesIn(phone, inbox), QStringList({"Shared", "New on the laptop"}));
    EXPECT_EQ(phone.tasksFor(inbox).first().notes(), "Edited on the laptop");
    EXPECT_EQ(phone.list(inbox)->name(), "Inbox");
    ASSERT_EQ(phone.lists().size(), 2);
    EXPECT_EQ(namesIn(phone, phone.lists()[1].id()), QStringList({"Post office"}));
    EXPECT_EQ(phone.preferences().historyDays(), 90);
    EXPECT_EQ(laptop.notice(), std::nullopt);
    EXPECT_FALSE(laptop.offline());
}

std::vector<FaultCase> faultCases() {
    const struct {
        const char* name;
        QByteArray method;
        QString path;
    } requests[] = {
        {"Changes", "POST", "/v1/todo/changes"},       {"Pull", "GET", "/v1/todo/sync"},
        {"NewList", "POST", "/v1/todo/lists"},         {"Rename", "PATCH", "/v1/todo/lists/"},
        {"Settings", "PATCH", "/v1/todo/preferences"},
    };
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {
        {"DropBefore", Fault::DropBeforeServer},
        {"DropAfter", Fault::DropAfterServer},
        {"Delay", Fault::Delay},
        {"Status500", Fault::Status500},
        {"Status503", Fault::Status503},
        {"CutBody", Fault::CutBody},
    };
    std::vector<FaultCase> cases;
    static std::vector<std::string> names;
    names.reserve(std::size(requests) * std::size(faults));
    for (const auto& request : requests) {
        for (const auto& fault : faults) {
            names.push_back(std::string(fault.name) + "On" + request.name);
            cases.push_back({names.back().c_str(), fault.fault, request.method, request.path});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, SyncFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
