// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/cache_snapshot.h"

#include <gtest/gtest.h>

#include "core/base/errors.h"
#include "todo/features/offline/snapshot_text.h"

namespace velmora {
namespace {

// Fills every part of the document. The first task record has a base, a changed current task and a
// sent copy; the second has no base and comes from the guest, so both forms go through each test
// that uses this.
CacheSnapshot sample() {
    const Task server(1000, "list-1", "Server task", 7, std::nullopt, 2.5, {{"due", 5}});
    const Task mine = server.withName("Changed here");
    return CacheSnapshot(
        {TodoList("list-1", "Todo", "owner", 3), TodoList("list-2", "Shared", "editor", 9)},
        {server},
        {TaskRecord(server, mine, mine), TaskRecord(std::nullopt, mine, std::nullopt, true)},
        {ListRecord("list-2", "Renamed", std::nullopt, 9)}, QString("list-1"), QString("user-1"),
        {{"historydays", 30}}, {{"dateformat", nullptr}});
}

TEST(CacheSnapshot, WritesItsDocumentInOrder) {
    const Json json = sample().toJson();
    // The keys are collected in the order the document gives them. The expected order isn't
    // alphabetical, so a JSON type that sorts its keys would fail here.
    QStringList keys;
    for (const auto& [key, value] : json.items()) {
        keys.append(QString::fromStdString(key));
    }
    EXPECT_EQ(keys, QStringList({"version", "owner", "defaultListId", "lists", "tasks", "records",
                                 "listRecords", "preferences", "preferencePatch"}));
    EXPECT_EQ(json["version"], 1);
    // Compares dumped text rather than values, which also pins the order of the keys inside a list
    // entry.
    EXPECT_EQ(json["lists"][1].dump(),
              R"({"id":"list-2","name":"Shared","role":"editor","version":9})");
    // The null has to be written out, since a patch without the key would be a different patch.
    EXPECT_EQ(json["preferencePatch"].dump(), R"({"dateformat":null})");
    EXPECT_EQ(CacheSnapshot().toJson()["owner"], nullptr);
}

TEST(CacheSnapshot, ReadsBackWhatItWrote) {
    const CacheSnapshot original = sample();
    std::string text;
    appendSnapshotText(text, original);
    const CacheSnapshot read = readSnapshotText(text);
    EXPECT_EQ(read.lists(), original.lists());
    EXPECT_EQ(read.tasks().toList(), original.tasks().toList());
    // Stops the test on a wrong count, because the next lines index into the records.
    ASSERT_EQ(read.records().size(), 2);
    EXPECT_EQ(read.records()[0].sent(), original.records()[0].sent());
    EXPECT_EQ(read.records()[0].base(), original.records()[0].base());
    EXPECT_TRUE(read.records()[1].fromGuest());
    EXPECT_EQ(read.listRecords(), original.listRecords());
    EXPECT_EQ(read.defaultListId(), "list-1");
    EXPECT_EQ(read.owner(), "user-1");
    EXPECT_EQ(read.preferences(), original.preferences());
    EXPECT_EQ(read.preferencePatch(), original.preferencePatch());
    // Covers what isn't compared one by one above, such as the current task of each record.
    EXPECT_EQ(read.toJson(), original.toJson());
}

// `appendSnapshotText` writes the text without going through `toJson` here, so the two ways must
// agree byte for byte, including escapes and number formats.
TEST(CacheSnapshot, WrittenTextIsExactlyTheDumpedDocument) {
    // Mixes characters with a short escape, control characters without one, 0x7f, text of two to
    // four UTF-8 bytes, and a lone high surrogate. The last has no valid UTF-8 form, so both
    // writers must put the same replacement in its place.
    const QString awkward = QString::fromUtf8("quote \" back \\ tab \t nl \n cr \r ") +
                            QChar(0x01) + QChar(0x1f) + QChar(0x7f) + QString::fromUtf8(" é € 😀 ") +
                            QChar(0xd800) + QStringLiteral(" end \b\f");
    QList<TaskRecord> records;
    SharedSequence<Task> tasks;
    // Each value takes another path through number formatting: a whole number that stays a
    // decimal, small and large exponents, a negative fraction, and 0.1 + 0.2, which needs 17
    // digits (0.30000000000000004).
    const double priorities[] = {2.0, 1e-7, 1e20, -0.25, 0.1 + 0.2};
    for (const double priority : priorities) {
        // Also covers a negative creation time, a missing modification stamp, the largest signed
        // 64-bit completion time and the deleted flag.
        const Task task(-5, awkward, awkward, std::nullopt, 9223372036854775807LL, priority,
                        {{"notes", toStdString(awkward)}, {"due", 1.5e3}, {"x", {1, nullptr}}},
                        true);
        tasks.append(task);
        records.append(TaskRecord(std::nullopt, task, task, true));
    }
    // Late copies, one and two of them.
    for (int copies = 1; copies <= 2; ++copies) {
        for (int i = 0; i < copies; ++i) {
            records[copies].makeSentLate();
            records[copies].setSent(records[i].current(), copies);
        }
    }
    const CacheSnapshot snapshot({TodoList(awkward, awkward, "owner", -1)}, tasks, records,
                                 {ListRecord(awkward, awkward, awkward, 3)}, awkward, std::nullopt,
                                 {{"k", awkward.toStdString()}}, {{"n", nullptr}});
    // The empty snapshot matters as much as the full one: it shows that both writers treat missing
    // ids and empty lists alike.
    for (const CacheSnapshot& each : {snapshot, sample(), CacheSnapshot()}) {
        std::string text;
        appendSnapshotText(text, each);
        EXPECT_EQ(text, dumpJson(each.toJson()).toStdString());
    }
}

TEST(CacheSnapshot, LenientWhereAllowed) {
    // The four arrays are given, as a document without one of them may be refused. What is
    // tolerated lies around them: no owner or default list, a version that isn't a number, and
    // preferences of the wrong type, which are read as empty objects.
    const Json json = {{"lists", Json::array()},   {"tasks", Json::array()},
                       {"records", Json::array()}, {"listRecords", Json::array()},
                       {"preferences", nullptr},   {"preferencePatch", Json::array({1})},
                       {"version", "whatever"}};
    const CacheSnapshot read = CacheSnapshot::fromJson(json);
    EXPECT_EQ(read.owner(), std::nullopt);
    EXPECT_EQ(read.defaultListId(), std::nullopt);
    EXPECT_EQ(read.preferences(), Json::object());
    EXPECT_EQ(read.preferencePatch(), Json::object());
}

TEST(CacheSnapshot, AnyUnreadablePartFailsTheWholeRead) {
    const Json good = sample().toJson();
    // Starts from a fresh copy of the good document each time, so a shape differs from it in one
    // part and a throw can only come from that part.
    const auto with = [&good](const char* key, Json value) {
        Json json = good;
        json[key] = std::move(value);
        return json;
    };
    Json withoutListRecords = good;
    withoutListRecords.erase("listRecords");
    Json decimalVersion = good;
    // 3.0 equals a whole number but is stored as a decimal, and the reader wants an integer. The
    // dump writes it as "3.0", so the text reader meets the same type.
    decimalVersion["listRecords"][0]["baseVersion"] = 3.0;
    Json taskWithoutList = good;
    taskWithoutList["tasks"][0].erase("listId");
    const Json shapes[] = {
        withoutListRecords,
        decimalVersion,
        taskWithoutList,
        with("lists", Json::object()),
        with("tasks", Json::array({1})),
        with("records", Json::array({{{"base", nullptr}}})),
        with("lists", Json::array({{{"id", "x"}}})),
        with("owner", 5),
        with("defaultListId", Json::array()),
        Json::array(),
    };
    for (const Json& shape : shapes) {
        SCOPED_TRACE(shape.dump().substr(0, 200));
        EXPECT_THROW(CacheSnapshot::fromJson(shape), TypeError);
        // The text reader has to refuse the same shapes with the same error type, so a caller
        // needn't know which reader was used.
        EXPECT_THROW(readSnapshotText(shape.dump()), TypeError);
    }
}

TEST(CacheSnapshot, ReadingTextChecksTheTasksAsItGoes) {
    // Each text is valid JSON with the wrong shape. Where a key is repeated the last value
    // decides, so a good `listId` followed by an object fails, and so does the name "a" followed
    // by 7.
    const std::string shapes[] = {
        R"({"lists":[],"tasks":[{"listId":"l","created":1},7],"records":[],"listRecords":[]})",
        R"({"lists":[],"tasks":[[{"listId":"l","created":1}]],"records":[],"listRecords":[]})",
        R"({"lists":[],"tasks":{"a":{"listId":"l","created":1}},"records":[],"listRecords":[]})",
        R"({"lists":[],"tasks":[{"listId":"l","created":"1"}],"records":[],"listRecords":[]})",
        R"({"lists":[],"tasks":[{"listId":"l","listId":{"a":1},"created":1}],"records":[],)"
        R"("listRecords":[]})",
        R"({"lists":[],"tasks":[{"listId":"l","name":"a","name":7,"created":1}],"records":[],)"
        R"("listRecords":[]})",
        R"([{"tasks":[{"listId":"l","created":1}]}])",
    };
    for (const std::string& shape : shapes) {
        SCOPED_TRACE(shape);
        EXPECT_THROW(readSnapshotText(shape), TypeError);
    }
    // Text that breaks off, or is empty, isn't JSON at all and gives another exception than a
    // document of the wrong shape.
    EXPECT_THROW(readSnapshotText(R"({"lists":[],"tasks":[{"listId":)"), FormatException);
    EXPECT_THROW(readSnapshotText(""), FormatException);

    // Puts "tasks" inside a task's fields, and objects with a `listId` under "records" and
    // "extra". Only the two entries of the outermost "tasks" array may be taken as tasks, hence
    // the count of 2 below.
    const std::string good =
        R"({"lists":[],"tasks":[{"listId":"l","created":1,"fields":{"tasks":[1]}},)"
        R"({"listId":"l","created":2}],"records":[{"current":{"listId":"l","created":3}}],)"
        R"("listRecords":[],"extra":[{"listId":"x"}]})";
    const CacheSnapshot read = readSnapshotText(good);
    EXPECT_EQ(read.toJson(), CacheSnapshot::fromJson(Json::parse(good)).toJson());
    EXPECT_EQ(read.tasks().size(), 2);
}

// Tasks read straight from the text are the tasks of the parsed document, in every shape the
// document reader accepts.
TEST(CacheSnapshot, ReadingTextGivesTheTasksOfTheParsedDocument) {
    // The parsed document is the reference here. A repeated key takes its last value, so `listId`
    // "a" then "b" gives "b", an unusable [1] is forgiven when "l" follows, and a name followed by
    // null ends as null. The number 18446744073709551615 lies beyond the signed 64-bit range, and
    // both readers must turn it into the same value.
    const char* const tasks[] = {
        R"({"listId":"l","created":1})",
        R"({"listId":"l","created":2,"modified":null,"completed":null,"priority":null,)"
        R"("name":null,"fields":null,"deleted":null})",
        R"({"listId":"l","created":18446744073709551615,"modified":-9.5e30,"completed":3.9})",
        R"({"created":4,"listId":"a","listId":"b","name":"first","name":"second"})",
        R"({"other":{"listId":5,"fields":[1]},"listId":"l","created":5,"x":[[{}]],)"
        R"("fields":{"due":7,"nested":{"a":[1,{"b":null}]}},"deleted":true,"priority":2})",
        R"({"listId":"l","created":6,"fields":{},"name":"é 😀 \"\\\n\u0001"})",
        R"({"listId":[1],"listId":"l","created":7,"name":{"a":1},"name":"back","x":"y"})",
        R"({"listId":"l","created":8,"name":"gone","name":null})",
    };
    for (const char* task : tasks) {
        SCOPED_TRACE(task);
        const std::string text =
            std::string(R"({"lists":[],"tasks":[)") + task + R"(],"records":[],"listRecords":[]})";
        const CacheSnapshot read = readSnapshotText(text);
        const CacheSnapshot parsed = CacheSnapshot::fromJson(Json::parse(text));
        ASSERT_EQ(read.tasks().size(), 1);
        // Compares the tasks as objects and then, on the next line, as written JSON, so a
        // difference that one comparison passes over can still show in the other.
        EXPECT_EQ(read.tasks().toList(), parsed.tasks().toList());
        EXPECT_EQ(read.toJson(), parsed.toJson());
    }
}

TEST(CacheSnapshot, ReadingTextSharesOneListIdTextBetweenTheTasksOfAList) {
    const CacheSnapshot read = readSnapshotText(
        R"({"lists":[],"tasks":[{"listId":"list-1","created":1},{"listId":"list-2","created":2},)"
        R"({"listId":"list-1","created":3}],"records":[],"listRecords":[]})");
    const QList<Task> tasks = read.tasks().toList();
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[0].listId(), "list-1");
    // Equal addresses mean the two strings share one buffer; comparing the text alone would also
    // pass with a separate copy for each task.
    EXPECT_EQ(tasks[0].listId().constData(), tasks[2].listId().constData());
    EXPECT_NE(tasks[0].listId().constData(), tasks[1].listId().constData());
}

TEST(CacheSnapshot, HasContentOnlyWithTasksOrRecords) {
    const QList<TodoList> lists = {TodoList("list-1", "Todo", "owner")};
    const Task task(1, "list-1", "t");
    // Lists alone don't count as content, whereas a single task, task record or list record is
    // enough.
    EXPECT_FALSE(CacheSnapshot(lists, {}, {}, {}).hasContent());
    EXPECT_TRUE(CacheSnapshot({}, {task}, {}, {}).hasContent());
    EXPECT_TRUE(CacheSnapshot({}, {}, {TaskRecord(std::nullopt, task)}, {}).hasContent());
    EXPECT_TRUE(CacheSnapshot({}, {}, {}, {ListRecord("l", "n")}).hasContent());
}

}  // namespace
}  // namespace velmora
