// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSet>
#include <iterator>

#include "core/base/errors.h"
#include "todo/features/offline/list_record.h"
#include "todo/features/offline/task_ids.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/task_record.h"
#include "todo/features/offline/tests/task_printing.h"

namespace velmora {
namespace {

// Checks the small values that offline editing stores: task keys, task records, list records and
// the source of new task ids. A task record holds the current task beside the base and the copy
// sent to the server, and most tests here take such a record through JSON and back. Reading is
// strict, so a wrongly typed field throws a TypeError instead of being guessed at. This task, with
// its notes and its modified stamp of 42, is the shared starting point; variants are made from it
// through its with methods.
const Task kTask(1700000000123, "list-1", "Buy milk", 42, std::nullopt, 1.5, {{"notes", "two"}});

TEST(TaskKey, IsTheListAndCreatedWrittenAsListIdSlashDecimal) {
    EXPECT_EQ(taskKey("list-1", 1700000000123).text(), "list-1/1700000000123");
    EXPECT_EQ(taskKey("local:ab", -5).text(), "local:ab/-5");
    EXPECT_EQ(TaskRecord(std::nullopt, kTask).key(), taskKey("list-1", 1700000000123));
    // Neither part alone tells tasks apart; a list id ending like a number changes nothing.
    const TaskKey keys[] = {taskKey("a", 12), taskKey("a", 1), taskKey("a1", 2), taskKey("b", 12),
                            taskKey("a/1", 2)};
    // The five pairs are chosen to run together if the parts were joined carelessly: without the
    // slash, a with 12 and a1 with 2 would both read a12.
    QSet<TaskKey> distinct;
    for (const TaskKey& key : keys) {
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), std::size(keys));
    // The list id is put together at run time, so the lookup must go by the content of the text.
    EXPECT_TRUE(distinct.contains(taskKey(QString("a") + "1", 2)));
}

TEST(TaskRecord, WritesFromGuestOnlyWhenTrue) {
    const Json json = TaskRecord(kTask, kTask.withName("Buy oat milk")).toJson();
    // Searching the whole dump shows that the flag is absent, not merely written as false. A
    // missing base or sent copy, by contrast, is written as null.
    EXPECT_EQ(json.dump().find("fromGuest"), std::string::npos);
    EXPECT_EQ(json["sent"], nullptr);
    EXPECT_EQ(json["base"]["name"], "Buy milk");
    EXPECT_FALSE(TaskRecord::fromJson(json).fromGuest());

    const TaskRecord guest(std::nullopt, kTask, kTask, true);
    const Json guestJson = guest.toJson();
    EXPECT_EQ(guestJson["fromGuest"], true);
    EXPECT_EQ(guestJson["base"], nullptr);
    const TaskRecord read = TaskRecord::fromJson(guestJson);
    EXPECT_TRUE(read.fromGuest());
    EXPECT_EQ(read.base(), std::nullopt);
    EXPECT_EQ(read.sent(), kTask);
    EXPECT_EQ(read.current(), kTask);
}

// The number tells apart requests marked as sent by one write; it means nothing without a copy.
TEST(TaskRecord, KeepsTheNumberOfTheRequestItsSentCopyBelongsTo) {
    TaskRecord record(std::nullopt, kTask);
    record.setSent(kTask, 3);
    const Json json = record.toJson();
    EXPECT_EQ(json["sentBatch"], 3);
    EXPECT_EQ(TaskRecord::fromJson(json).sentBatch(), 3u);

    // A stored record without the number still reads, and its sent copy counts as belonging to
    // request 0.
    Json unnumbered = json;
    unnumbered.erase("sentBatch");
    EXPECT_EQ(TaskRecord::fromJson(unnumbered).sentBatch(), 0u);
    // The number 3 is still in this JSON, but without a sent copy it is dropped on reading.
    Json unsent = json;
    unsent["sent"] = nullptr;
    EXPECT_EQ(TaskRecord::fromJson(unsent).sentBatch(), 0u);

    // Turning the sent copy into a late one clears the number, which is then left out of the JSON
    // too.
    record.makeSentLate();
    EXPECT_EQ(record.sentBatch(), 0u);
    EXPECT_FALSE(record.toJson().contains("sentBatch"));
    record.setSent(kTask, 4);
    record.setSent(std::nullopt, 5);
    EXPECT_EQ(record.sentBatch(), 0u);
}

TEST(TaskRecord, ReadingRejectsEveryOtherShape) {
    const Json task = kTask.toJson();
    // Each shape breaks one rule: the record must be an object, current must be a complete task,
    // and an optional field that is present must have its own type. A batch number of 2.5 or the
    // text 2 is refused, and late must be an array of tasks.
    const Json shapes[] = {
        Json::array(),
        {{"base", nullptr}},
        {{"current", nullptr}},
        {{"current", "task"}},
        {{"current", task}, {"base", Json::array()}},
        {{"current", task}, {"sent", 5}},
        {{"current", task}, {"fromGuest", "yes"}},
        {{"current", task}, {"sent", task}, {"sentBatch", "2"}},
        {{"current", task}, {"sent", task}, {"sentBatch", 2.5}},
        {{"current", {{"created", 1}}}},
        {{"current", task}, {"late", task}},
        {{"current", task}, {"late", Json::array({1})}},
    };
    for (const Json& shape : shapes) {
        SCOPED_TRACE(shape.dump());
        EXPECT_THROW(TaskRecord::fromJson(shape), TypeError);
    }
    // A null flag reads as false, whereas the text yes above is an error.
    EXPECT_FALSE(TaskRecord::fromJson({{"current", task}, {"fromGuest", nullptr}}).fromGuest());
}

// Copies sent without an answer may still reach the server: the newest few are kept and stored,
// so that the task is recognised when one arrives, also after another device changed it.
TEST(TaskRecord, KeepsTheNewestLateCopiesAndRecognisesWhatTheServerBuiltOnThem) {
    TaskRecord record(std::nullopt, kTask);
    EXPECT_EQ(record.toJson().dump().find("late"), std::string::npos);
    // Six copies with the notes 1 to 6 go through sent to late, one after another. Four are kept,
    // so 1 and 2 drop out and the order from oldest to newest remains.
    for (int i = 1; i <= 6; ++i) {
        record.setSent(kTask.withNotes(QString::number(i)));
        record.makeSentLate();
    }
    EXPECT_EQ(record.sent(), std::nullopt);
    QStringList notes;
    for (const Task& copy : record.late()) {
        notes.append(*copy.notes());
    }
    EXPECT_EQ(notes, QStringList({"3", "4", "5", "6"}));
    EXPECT_EQ(TaskRecord::fromJson(record.toJson()).late(), record.late());

    // A server task need not equal a late copy to be recognised: equal notes under a new name are
    // enough. Notes of 2 match no kept copy, yet the unchanged name still leads to the oldest one,
    // 3. Sharing just the id and the list gives no match.
    const struct {
        const char* label;
        Task server;
        std::optional<QString> lateNotes;
    } rows[] = {
        {"the same", kTask.withNotes("5"), "5"},
        {"renamed on another device", kTask.withNotes("4").withName("Buy oat milk"), "4"},
        {"an older copy", kTask.withNotes("2"), "3"},
        {"another task under the same id", Task(kTask.created(), "list-1", "Call Ann"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Task* late = record.lateLike(row.server);
        // All the kept copies have notes, so an empty optional here can only mean that no late
        // copy was found.
        EXPECT_EQ(late ? late->notes() : std::nullopt, row.lateNotes);
    }
}

TEST(TaskRecord, EveryNewCurrentGetsANewRevisionEvenWhenEqual) {
    TaskRecord record(std::nullopt, kTask);
    // The revision lets a caller see whether current was set again since it looked, which
    // comparing the tasks would miss when both are equal. Setting the sent copy or the base leaves
    // it alone.
    const quint64 sentAt = record.revision();
    record.setCurrent(kTask);
    EXPECT_NE(record.revision(), sentAt);
    EXPECT_EQ(record.current(), kTask);
    const quint64 before = record.revision();
    record.setSent(kTask);
    record.setBase(kTask);
    EXPECT_EQ(record.revision(), before);
}

TEST(ListRecord, RoundTripsAndWritesAllFourKeys) {
    const ListRecord creation("local:00ff00ff00ff00ff", "Groceries", "00ff00ff00ff00ff");
    // Compares the exact text, so the order of the keys is fixed along with their values, and
    // baseVersion is written even when it is 0.
    EXPECT_EQ(creation.toJson().dump(), R"({"listId":"local:00ff00ff00ff00ff","name":"Groceries",)"
                                        R"("clientId":"00ff00ff00ff00ff","baseVersion":0})");
    EXPECT_EQ(ListRecord::fromJson(creation.toJson()), creation);
    const ListRecord rename("list-1", "Chores", std::nullopt, 7);
    // A rename of an existing list has no client id; the key is still written, as null.
    EXPECT_EQ(rename.toJson()["clientId"], nullptr);
    EXPECT_EQ(ListRecord::fromJson(rename.toJson()), rename);
    EXPECT_FALSE(rename.isCreation());
}

struct ListRecordShape {
    const char* what;
    Json json;
    bool readable;
};

// The two readable shapes show that a null or absent base version becomes 0 and an absent client
// id stays empty. The number beyond 64 bits is 9223372036854775808, one more than a signed 64-bit
// integer can hold.
const ListRecordShape kListRecordShapes[] = {
    {"base version null", {{"listId", "l"}, {"name", "n"}, {"baseVersion", nullptr}}, true},
    {"no client id or base version", {{"listId", "l"}, {"name", "n"}}, true},
    {"base version written as a decimal",
     {{"listId", "l"}, {"name", "n"}, {"baseVersion", 3.0}},
     false},
    {"base version as text", {{"listId", "l"}, {"name", "n"}, {"baseVersion", "3"}}, false},
    {"base version beyond 64 bits",
     {{"listId", "l"}, {"name", "n"}, {"baseVersion", Json(quint64(1) << 63)}},
     false},
    {"client id a number", {{"listId", "l"}, {"name", "n"}, {"clientId", 5}}, false},
    {"no name", {{"listId", "l"}}, false},
    {"list id a number", {{"listId", 1}, {"name", "n"}}, false},
};

TEST(ListRecord, ReadsOnlyItsStoredForm) {
    for (const ListRecordShape& c : kListRecordShapes) {
        SCOPED_TRACE(c.what);
        if (c.readable) {
            const ListRecord record = ListRecord::fromJson(c.json);
            EXPECT_EQ(record.baseVersion(), 0);
            EXPECT_EQ(record.clientId(), std::nullopt);
        } else {
            EXPECT_THROW(ListRecord::fromJson(c.json), TypeError);
        }
    }
}

TEST(TaskIds, AlwaysIncreaseEvenWhenTheClockStandsStillOrGoesBack) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000);
    TaskIds ids;
    EXPECT_EQ(ids.next(now), 1700000000000);
    EXPECT_EQ(ids.next(now), 1700000000001);
    EXPECT_EQ(ids.next(now), 1700000000002);
    // With the clock an hour back, the next id is the last one plus one, so ids neither repeat nor
    // decrease.
    EXPECT_EQ(ids.next(now.addSecs(-3600)), 1700000000003);
    // The clock is now ahead of the last id again, 10 against 3 in the final digits, so its time
    // is used as it is and the ids between are skipped.
    EXPECT_EQ(ids.next(now.addMSecs(10)), 1700000000010);
    EXPECT_EQ(ids.last(), 1700000000010);
}

}  // namespace
}  // namespace velmora
