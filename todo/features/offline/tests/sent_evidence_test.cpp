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

}  // namespace
}  // namespace velmora
