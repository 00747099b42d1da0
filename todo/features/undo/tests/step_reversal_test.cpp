// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/step_reversal.h"

#include <gtest/gtest.h>

#include <QHash>

#include "todo/features/offline/merge_rules.h"

namespace velmora {
namespace {

// Checks the plan reverseStep makes for taking a step back or making it again. Each row of the
// table gives a step, the side to bring it to and the tasks held now; the first test loads those
// tasks into a Store, hands its lookup to reverseStep and compares the planned saves, restores and
// blocked name with the row. The plan is not carried out, so the Store stays as it was filled.
// Tasks are compared as text without their modification stamp, which is why a second test looks at
// the stamp alone.
Task task(qint64 created, const QString& name, Json fields = Json::object()) {
    return Task(created, "list", name, 5, std::nullopt, std::nullopt, std::move(fields));
}

const Task kRent = task(1, "Pay rent", {{"notes", "by the 1st"}});
// Points forward to the task with id 2, while kFollowUp points back to 1 through "prev". The rows
// for a check-off rely on this pair of links.
const Task kRentDone = kRent.withCompleted(1000).withNext(2);
const Task kFollowUp = task(2, "Pay rent", {{"notes", "by the 1st"}, {"prev", 1}});

// The store as another device may have left it: only the tasks given, by id.
struct Store {
    QHash<qint64, Task> tasks;

    CurrentTask lookup() const {
        // The lambda holds `this`, so the Store must outlive the lookup. The list id can be
        // ignored because the tasks here share one list and differ by id.
        return [this](const QString&, qint64 created) -> std::optional<Task> {
            const auto found = tasks.constFind(created);
            return found == tasks.cend() ? std::nullopt : std::optional<Task>(*found);
        };
    }
};

// The id, name, deletion, fields and whether a task is completed take part in the comparison; the
// completion time, priority and stamp do not. The order of the tasks counts too, since the lists
// of lines are compared as they stand. kRentDone, for example, starts with "1 Pay rent" and ends
// with " done".
QStringList render(const QList<Task>& tasks) {
    QStringList lines;
    for (const Task& t : tasks) {
        lines.append(QStringLiteral("%1 %2%3 %4")
                         .arg(t.created())
                         .arg(t.name(), t.deleted() ? QStringLiteral(" (deleted)") : QString(),
                              QString::fromStdString(t.fields().dump())) +
                     (t.completed() ? QStringLiteral(" done") : QString()));
    }
    return lines;
}

struct ReversalCase {
    const char* what;
    // One pair per task, before and after the step. An empty first half means the step made the
    // task, an empty second half that it deleted it.
    QList<StepChange> step;
    // `before` is what an undo asks for, `after` what a redo asks for.
    StepSide side;
    QList<Task> storeNow;
    QList<Task> saves;
    // Kept apart from the saves because ChangeStep hands the two lists to different engine calls;
    // in these rows they are tasks the store no longer holds.
    QList<Task> restores;
    // The name the store holds now, such as "Rent!", or the name the step left when the task is
    // gone, such as "Pay the rent". It can be set while there are saves as well, when only part of
    // the step is held up.
    std::optional<QString> blockedName;
    Blocked blocked = Blocked::changedElsewhere;
};

// The linked pair is the subtle part. With an untouched follow-up, undoing deletes task 2 and
// brings task 1 back without a link. Once the follow-up has other notes, it stays, task 1 is still
// unchecked, and its next link stays at 2. Redoing restores the same task 2 instead of making
// another one.
const ReversalCase kCases[] = {
    {"an untouched rename is taken back",
     {{kRent, kRent.withName("Pay the rent")}},
     StepSide::before,
     {kRent.withName("Pay the rent")},
     {kRent},
     {},
     std::nullopt},
    {"a field changed elsewhere stays",
     {{kRent, kRent.withName("Pay the rent")}},
     StepSide::before,
     {kRent.withName("Pay the rent").withDue(QDateTime(QDate(2026, 3, 1), QTime(12, 0)))},
     {kRent.withDue(QDateTime(QDate(2026, 3, 1), QTime(12, 0)))},
     {},
     std::nullopt},
    {"the same field changed elsewhere blocks it",
     {{kRent, kRent.withName("Pay the rent")}},
     StepSide::before,
     {kRent.withName("Rent!")},
     {},
     {},
     QStringLiteral("Rent!")},
    {"a task deleted elsewhere is not edited back",
     {{kRent, kRent.withName("Pay the rent")}},
     StepSide::before,
     {},
     {},
     {},
     QStringLiteral("Pay the rent"),
     Blocked::deletedElsewhere},
    {"a check-off goes back with its untouched follow-up",
     {{kRent, kRentDone}, {std::nullopt, kFollowUp}},
     StepSide::before,
     {kRentDone, kFollowUp},
     {kFollowUp.withDeleted(), kRent},
     {},
     std::nullopt},
    {"a follow-up changed elsewhere stays, and so does the link to it",
     {{kRent, kRentDone}, {std::nullopt, kFollowUp}},
     StepSide::before,
     {kRentDone, kFollowUp.withNotes("paid early")},
     {kRent.withNext(2)},
     {},
     QStringLiteral("Pay rent")},
    {"a check-off is made again with the same follow-up",
     {{kRent, kRentDone}, {std::nullopt, kFollowUp}},
     StepSide::after,
     {kRent},
     {kRentDone},
     {kFollowUp},
     std::nullopt},
    {"a deleted task comes back",
     {{kRent, std::nullopt}},
     StepSide::before,
     {},
     {},
     {kRent},
     std::nullopt},
    {"a deleted task brought back elsewhere with other content stays so",
     {{kRent, std::nullopt}},
     StepSide::before,
     {kRent.withName("Rent")},
     {},
     {},
     QStringLiteral("Rent")},
    {"a deletion is made again only on an untouched task",
     {{kRent, std::nullopt}},
     StepSide::after,
     {kRent.withNotes("changed")},
     {},
     {},
     QStringLiteral("Pay rent")},
    {"a task already where it should be needs nothing",
     {{kRent, kRent.withName("Pay the rent")}},
     StepSide::before,
     {kRent},
     {},
     {},
     std::nullopt},
    {"a task deleted elsewhere needs no deleting",
     {{std::nullopt, kRent}},
     StepSide::before,
     {},
     {},
     {},
     std::nullopt},
};

TEST(ReverseStep, TakesBackOnlyWhatStillHoldsTheStepsValues) {
    for (const ReversalCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Store store;
        for (const Task& t : c.storeNow) {
            store.tasks.insert(t.created(), t);
        }
        const Reversal reversal = reverseStep(c.step, c.side, store.lookup());
        EXPECT_EQ(render(reversal.saves), render(c.saves));
        EXPECT_EQ(render(reversal.restores), render(c.restores));
        EXPECT_EQ(reversal.blockedName, c.blockedName);
        // The reason means something only together with a name, so it is not compared in the other
        // rows.
        if (c.blockedName) {
            EXPECT_EQ(reversal.blocked, c.blocked);
        }
    }
}

TEST(ReverseStep, KeepsTheStampOfTheVersionItBuildsOn) {
    Store store;
    // The same name and fields as the step's result, but stamped 42 where kRent has 5. A 42 in the
    // plan can therefore only come from the store's version.
    const Task renamed =
        Task(1, "list", "Pay the rent", 42, std::nullopt, std::nullopt, kRent.fields());
    store.tasks.insert(1, renamed);
    const Reversal reversal =
        reverseStep({{kRent, kRent.withName("Pay the rent")}}, StepSide::before, store.lookup());
    // Ends the test here if the plan is empty, since first() must not be called on an empty list.
    ASSERT_EQ(reversal.saves.size(), 1);
    EXPECT_EQ(reversal.saves.first().modified(), 42);
    EXPECT_TRUE(sameContent(reversal.saves.first(), kRent));
}

}  // namespace
}  // namespace velmora
