// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

class NamesTest : public ServerTest {
protected:
    void SetUp() override { ann = signUp("ann"); }

    // Null notes are left out of the task altogether. The task number is fixed at 1, so repeated
    // calls in a test push the same task instead of adding more.
    Reply pushTask(const std::string& name, const Json& notes = nullptr) {
        auto task = taskJson(ann.defaultListId, 1, name);
        if (!notes.is_null()) {
            task["fields"]["notes"] = notes;
        }
        return client(ann).post("/v1/todo/changes", Json{{"tasks", Json::array({task})}});
    }

    Account ann;
};

// The first entry needs its explicit length of 3: built from the literal alone, the string would
// end at the zero byte and be a harmless "a".
const std::string spoofing[] = {
    std::string("a\0b", 3),
    "tab\there",
    "two\nlines",
    "escape \x1b[2J",
    "C1 \xC2\x9B",
    "invoice\xE2\x80\xAEgpj.exe",
    "\xE2\x81\xA7isolated\xE2\x81\xA9",
};

TEST_P(NamesTest, TaskNamesWithControlOrDirectionCharactersAreRefused) {
    for (const auto& name : spoofing) {
        const auto reply = pushTask(name);
        EXPECT_EQ(reply.status, 400) << name;
        EXPECT_EQ(reply.errorCode(), "invalid_task") << name;
    }
    EXPECT_TRUE(sync(ann)["tasks"].empty());
    // Letters outside ASCII are still accepted, so the check picks out certain characters and does
    // not refuse every byte above 0x7F.
    EXPECT_EQ(pushTask("Caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D").status, 200);
}

TEST_P(NamesTest, NotesKeepTabsAndLineBreaksButNoOtherControls) {
    // The tab and line break accepted here are refused in a task's name, where "tab\there" and
    // "two\nlines" are among the bad examples.
    EXPECT_EQ(pushTask("a", "first line\n\tsecond line").status, 200);
    for (const char* notes : {"bell\x07", "carriage\rreturn", "C1 \xC2\x85"}) {
        const auto reply = pushTask("a", notes);
        EXPECT_EQ(reply.errorCode(), "invalid_task") << notes;
    }
}

TEST_P(NamesTest, ListNamesWithControlOrDirectionCharactersAreRefused) {
    const auto list = createList(ann, "Work");
    for (const auto& name : spoofing) {
        const auto created = client(ann).post("/v1/todo/lists", Json{{"name", name}});
        EXPECT_EQ(created.status, 400) << name;
        // The code is `invalid_list` here, whereas a blank or overlong list name gives
        // `invalid_name`.
        EXPECT_EQ(created.errorCode(), "invalid_list") << name;
        // The version sent is current, so only the name can be the reason for the refusal.
        const auto renamed = client(ann).patch("/v1/todo/lists/" + list["id"].get<std::string>(),
                                               Json{{"name", name}, {"version", list["version"]}});
        EXPECT_EQ(renamed.errorCode(), "invalid_list") << name;
    }
    // The default list and "Work": no refused creation left a list behind.
    EXPECT_EQ(sync(ann)["lists"].size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Stores, NamesTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
