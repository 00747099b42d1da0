// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "todo/features/offline/sent_evidence.h"
#include "todo/features/offline/task_copies.h"

namespace velmora {
namespace {

Task newTask(const QString& name, Json fields = Json::object()) {
    return Task(1700000000000, "list-1", name, std::nullopt, std::nullopt, std::nullopt,
                std::move(fields));
}

// A new task whose answer never came, against the server's task under its id: another device's
// edit of it, or another device's own task made at the same moment.
TEST(SentEvidence, ANewTaskIsTakenForTheServersOnlyWhenTheyShareText) {
    const Json repeating = {{"repeat", {{"days", 3}}}, {"due", 1700100000000}};
    const Task sent = newTask(
        "Water plants", {{"notes", "Weekly"}, {"repeat", {{"days", 3}}}, {"due", 1700100000000}});
    const struct {
        const char* label;
        Task server;
        SentEvidence expected;
    } rows[] = {
        {"the very copy", withModified(sent, 4), SentEvidence::Taken},
        {"renamed elsewhere, notes kept", withModified(sent.withName("Water the plants"), 4),
         SentEvidence::LikelyTaken},
        {"notes changed elsewhere, name kept", withModified(sent.withNotes("Daily"), 4),
         SentEvidence::LikelyTaken},
        {"another task with the same rule and due date", newTask("Call Ann", repeating),
         SentEvidence::LikelyNotTaken},
        {"another task with empty notes", newTask("Call Ann", {{"notes", ""}}),
         SentEvidence::LikelyNotTaken},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(sentEvidence(std::nullopt, sent, row.server, true), row.expected);
    }
}

// A deletion whose answer never came, against a tombstone under its id: every tombstone is alike
// to the merge, but what it kept of its task tells the sent one from another device's.
TEST(SentEvidence, ADeletionIsTakenForATombstoneOnlyWhenTheTombstoneHoldsWhatWasSent) {
    const Task made = newTask("Pack", {{"origin", "laptop"}});
    const Task base = withModified(made, 2);
    const struct {
        const char* label;
        std::optional<Task> base;
        Task server;
        SentEvidence expected;
    } rows[] = {
        {"a new task's own tombstone", std::nullopt, withModified(made.withDeleted(), 4),
         SentEvidence::Taken},
        {"another device's new task deleted under the same id", std::nullopt,
         withModified(newTask("Travel", {{"origin", "phone"}}).withDeleted(), 4),
         SentEvidence::LikelyNotTaken},
        {"the task's own tombstone", base, withModified(base.withDeleted(), 4),
         SentEvidence::Taken},
        {"deleted elsewhere after a rename", base,
         withModified(base.withName("Pack bags").withDeleted(), 4), SentEvidence::LikelyTaken},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Task sent = (row.base ? *row.base : made).withDeleted();
        EXPECT_EQ(sentEvidence(row.base, sent, row.server, true), row.expected);
    }
    // A batch with another new task whose id another device's task took was not taken.
    const SentEvidence otherTask =
        sentEvidence(std::nullopt, newTask("Buy pots"), newTask("Call Ann"), true);
    EXPECT_FALSE(batchTaken(
        {sentEvidence(std::nullopt, made.withDeleted(), rows[1].server, true), otherTask}));
}

// A task sent again unchanged after an earlier request went unanswered: that request may be the
// one that reached the server, so the server showing the copy says nothing about this batch, and
// its other task (whose id another device's task took meanwhile) tells that it was not taken. A
// server not showing the copy still tells that neither request arrived.
TEST(SentEvidence, ACopyAnEarlierRequestMayHaveBroughtLeavesTheBatchToItsOtherTasks) {
    const Task base = withModified(newTask("Sow seeds", {{"origin", "laptop"}}), 2);
    const Task deleted = base.withName("Sow the seeds").withDeleted();
    const struct {
        const char* label;
        std::optional<Task> base;
        Task sent;
        Task server;
        QList<Task> late;
        SentEvidence expected;
    } rows[] = {
        {"no earlier request", std::nullopt, base, withModified(base, 4), {}, SentEvidence::Taken},
        {"an earlier request with the same copy",
         std::nullopt,
         base,
         withModified(base, 4),
         {base},
         SentEvidence::None},
        {"an earlier request with another copy",
         std::nullopt,
         base,
         withModified(base, 4),
         {base.withName("Sow")},
         SentEvidence::Taken},
        {"another device's edit of the base, the same copy sent before",
         base,
         deleted,
         withModified(base.withStoredPriority(3), 5),
         {deleted},
         SentEvidence::LikelyNotTaken},
    };
    const SentEvidence otherTask =
        sentEvidence(std::nullopt, newTask("Buy pots"), newTask("Call Ann"), true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SentEvidence evidence = sentEvidence(row.base, row.sent, row.server, true, row.late);
        EXPECT_EQ(evidence, row.expected);
        EXPECT_EQ(batchTaken({evidence, otherTask}), row.expected == SentEvidence::Taken);
    }
}

// A batch of a rename and a deletion whose answer never came. A server stamps one request's tasks
// alike, so a renamed copy identical to the sent one is another device's identical rename when
// the other task shows, under the same stamp, a version the batch did not send.
TEST(SentEvidence, AnIdenticalCopyTellsNothingWhenItsStampWroteAnotherVersionOfTheBatch) {
    const Task water = withModified(newTask("Water", {{"origin", "laptop"}}), 2);
    const Task pack = withModified(newTask("Pack", {{"origin", "phone"}}), 2);
    const Task renamed = water.withName("Water plants");
    const Task deleted = pack.withDeleted();
    const struct {
        const char* label;
        std::optional<Task> packOnServer;
        QList<SentEvidence> expected;
        bool taken;
    } rows[] = {
        {"the other task edited in the same request",
         withModified(pack.withName("Pack bags"), 5),
         {SentEvidence::None, SentEvidence::LikelyNotTaken},
         false},
        {"the other task edited in a later request",
         withModified(pack.withName("Pack bags"), 6),
         {SentEvidence::Taken, SentEvidence::LikelyNotTaken},
         true},
        {"both copies as sent",
         withModified(deleted, 5),
         {SentEvidence::Taken, SentEvidence::Taken},
         true},
        {"the other task not shown",
         std::nullopt,
         {SentEvidence::Taken, SentEvidence::LikelyNotTaken},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QList<SentEvidence> evidence = batchEvidence(
            {{water, renamed, withModified(renamed, 5), {}}, {pack, deleted, row.packOnServer, {}}},
            false);
        EXPECT_EQ(evidence, row.expected);
        EXPECT_EQ(batchTaken(evidence), row.taken);
    }
}

// A batch of a rename and a new task whose answer never came; another device made the very same
// rename since. The server's task under the new task's id carries the stamp of the rename's base,
// so it was there before the batch left, and the batch, had it been taken, would have written it.
TEST(SentEvidence, AVersionUnderABaseStampWasThereBeforeTheBatchLeft) {
    const Task water = withModified(newTask("Water", {{"origin", "laptop"}}), 3);
    const Task renamed = water.withName("Water plants");
    const Task made = Task(1700000000001, "list-1", "Call Ann", std::nullopt, std::nullopt,
                           std::nullopt, Json::object());
    const Task theirs =
        Task(1700000000001, "list-1", "Travel", 3, std::nullopt, std::nullopt, Json::object());
    const struct {
        const char* label;
        Task madeOnServer;
        QList<SentEvidence> expected;
        bool taken;
    } rows[] = {
        {"another device's task under the base's stamp",
         theirs,
         {SentEvidence::Taken, SentEvidence::NotTaken},
         false},
        {"another device's task under a later stamp",
         withModified(theirs, 6),
         {SentEvidence::Taken, SentEvidence::LikelyNotTaken},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QList<SentEvidence> evidence =
            batchEvidence({{water, renamed, withModified(renamed, 7), {}},
                           {std::nullopt, made, row.madeOnServer, {}}},
                          false);
        EXPECT_EQ(evidence, row.expected);
        EXPECT_EQ(batchTaken(evidence), row.taken);
    }
}

// A batch of a checked-off task and a new task; the base of the checked-off task links to its
// follow-up, or follows another task. A new task under a linked id, other than the linked task
// itself, took an id the server held: however alike the rest, the batch was not taken.
TEST(SentEvidence, ANewTaskUnderAnIdABaseLinksToShowsTheBatchWasNotTaken) {
    const qint64 linked = 1700000000005;
    const Task base = withModified(newTask("Water", {{"next", linked}}), 3);
    const struct {
        const char* label;
        Task base;
        Task made;
        SentEvidence expected;
    } rows[] = {
        {"another task under the follow-up's id", base,
         Task(linked, "list-1", "Call Ann", std::nullopt, std::nullopt, std::nullopt,
              Json::object()),
         SentEvidence::NotTaken},
        {"the follow-up itself", base,
         Task(linked, "list-1", "Water", std::nullopt, std::nullopt, std::nullopt,
              {{"prev", base.created()}}),
         SentEvidence::LikelyNotTaken},
        {"another task under the id the base follows",
         withModified(newTask("Water", {{"prev", linked}}), 3),
         Task(linked, "list-1", "Call Ann", std::nullopt, std::nullopt, std::nullopt,
              Json::object()),
         SentEvidence::NotTaken},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Task renamed = row.base.withName("Water plants");
        const QList<SentEvidence> evidence =
            batchEvidence({{row.base, renamed, withModified(renamed, 7), {}},
                           {std::nullopt, row.made, std::nullopt, {}}},
                          false);
        EXPECT_EQ(evidence[1], row.expected);
        EXPECT_EQ(batchTaken(evidence), row.expected != SentEvidence::NotTaken);
    }
}

}  // namespace
}  // namespace velmora
