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

// A task sent again unchanged after an earlier request went unanswered: that request may be the
// one that reached the server, so the server showing the copy says nothing about this batch. Its
// other task, whose id another device's task took meanwhile, tells that it was not taken.
TEST(SentEvidence, ACopyAnEarlierRequestMayHaveBroughtLeavesTheBatchToItsOtherTasks) {
    const Task sent = newTask("Sow seeds", {{"origin", "laptop"}});
    const Task server = withModified(sent, 4);
    const struct {
        const char* label;
        QList<Task> late;
        SentEvidence expected;
    } rows[] = {
        {"no earlier request", {}, SentEvidence::Taken},
        {"an earlier request with the same copy", {sent}, SentEvidence::None},
        {"an earlier request with another copy", {sent.withName("Sow")}, SentEvidence::Taken},
    };
    const SentEvidence otherTask =
        sentEvidence(std::nullopt, newTask("Buy pots"), newTask("Call Ann"), true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const SentEvidence evidence = sentEvidence(std::nullopt, sent, server, true, row.late);
        EXPECT_EQ(evidence, row.expected);
        EXPECT_EQ(batchTaken({evidence, otherTask}), row.expected == SentEvidence::Taken);
    }
}

}  // namespace
}  // namespace velmora
