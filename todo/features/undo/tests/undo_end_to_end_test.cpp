// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of task change a user makes, taken back, made again, and taken back after another
// device changed the same tasks: against the real engine, two devices and the reference server.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "todo/features/offline/tests/sync_devices.h"
#include "todo/features/tasks/find_replace.h"
#include "todo/features/tasks/repeating_tasks.h"
#include "todo/features/tasks/task_group.h"
#include "todo/features/undo/task_edits.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {
namespace {

using testing::Device;
using testing::namesIn;
using testing::syncAll;

// Runs every row of a table through the same course: setup makes tasks on the laptop, step records
// a change through TaskEdits, the test undoes and redoes it, remote changes something on the
// phone, and a second undo is checked by its message and by expect. World carries the engines, the
// current stack and the two list ids into these callbacks, and the test refills the stack and ids
// for each row. Whole states are compared as text, on the laptop right after an undo and on the
// phone after a sync.
const Json kWeekly = {{"repeat", {{"days", 7}}}};
// Within the history the server sends.
const qint64 kDoneAt = QDateTime::currentMSecsSinceEpoch() - 3'600'000;

// The creation stamp is also the id, so a later occurrence of a repeating task sorts after an
// earlier one. The expectations that pick tasks by position rely on that.
QList<Task> byAge(QList<Task> tasks) {
    std::sort(tasks.begin(), tasks.end(),
              [](const Task& a, const Task& b) { return a.created() < b.created(); });
    return tasks;
}

// One account on a laptop (where the steps are made) and a phone.
struct World {
    // World owns none of the three objects it points to: the engines come from the test's devices,
    // and the stack lives for one pass of its loop.
    TodoSync* laptop = nullptr;
    TodoSync* phone = nullptr;
    TaskUndoStack* stack = nullptr;
    QString inbox;
    QString work;

    // Built on each call, so it uses whichever stack the current row has set.
    TaskEdits edits() const { return TaskEdits(*laptop, stack); }

    // Saves through the engine and not through TaskEdits, so that setup leaves the undo stack
    // empty. The test counts on the row's step being the only one there.
    Task add(const QString& name, Json fields = Json::object(), std::optional<double> priority = {},
             std::optional<qint64> completed = {}) const {
        // Used only for its unused id; the task itself is built anew so that it can carry a
        // completion time and fields.
        const Task fresh = laptop->newTask(inbox, priority);
        const Task task(fresh.created(), inbox, name, std::nullopt, completed, priority, fields);
        laptop->save({task});
        return task;
    }

    /// The laptop's current version of the task of that name in the list.
    Task on(TodoSync& engine, const QString& name, const QString& listId = {}) const {
        for (const Task& task : engine.tasksFor(listId.isEmpty() ? inbox : listId)) {
            if (task.name() == name) {
                return task;
            }
        }
        ADD_FAILURE() << "no task named " << name.toStdString();
        return Task(0, inbox, name);
    }
    Task here(const QString& name, const QString& listId = {}) const {
        return on(*laptop, name, listId);
    }
    Task there(const QString& name, const QString& listId = {}) const {
        return on(*phone, name, listId);
    }

    void sync() const { syncAll({laptop, phone}); }

    QString undo() const { return awaitTask(stack->undo()); }
    QString redo() const { return awaitTask(stack->redo()); }
};

// Both lists as one engine shows them: ids, names, completion and fields, in a fixed order, so
// two states can be compared whole. Stamps are left out: every edit makes new ones.
QStringList render(const TodoSync& engine, const World& world) {
    QStringList lines;
    for (const QString& listId : {world.inbox, world.work}) {
        QList<Task> tasks = engine.tasksFor(listId);
        // Sorting by id makes the text independent of the order in which an engine keeps its
        // tasks.
        std::sort(tasks.begin(), tasks.end(),
                  [](const Task& a, const Task& b) { return a.created() < b.created(); });
        for (const Task& t : tasks) {
            // Parsing into nlohmann::json sorts the keys, so equal fields written in a different
            // order give the same text.
            const nlohmann::json fields = nlohmann::json::parse(t.fields().dump());
            // A task without a stored priority prints p=-1, and one that is not completed prints
            // done=0.
            lines.append(QStringLiteral("%1 %2 %3 %4 p=%5 done=%6")
                             .arg(listId == world.inbox ? "inbox" : "work")
                             .arg(t.created())
                             .arg(t.name(), QString::fromStdString(fields.dump()))
                             .arg(t.storedPriority().value_or(-1))
                             .arg(t.completed().value_or(0)));
        }
    }
    return lines;
}

// The message and `dropped` are separate because a step can be undone in part. It then reports the
// task it could not take back, yet still counts as undone and stays on the stack for a redo. Only
// a step with nothing taken back leaves.
struct StepCase {
    const char* what;
    /// Tasks the step starts from, made on the laptop.
    std::function<void(World&)> setup;
    /// The step, made on the laptop through `TaskEdits`.
    std::function<void(World&)> step;
    /// The phone's change after the step was made again; it syncs first when it needs to see it.
    std::function<void(World&)> remote;
    /// What undoing the step then says; empty when it goes through whole.
    QString message;
    /// Nothing of the step could be taken back, so it left the stack.
    bool dropped;
    /// What the laptop shows after that undo.
    std::function<void(World&)> expect;
};

const StepCase kCases[] = {
    {"add", [](World&) {},
     [](World& w) {
         const Task task = w.laptop->newTask(w.inbox).withName("Pay rent");
         w.edits().add(task);
     },
     [](World& w) {
         // The phone needs the redone task before it can change it. Undoing an add would delete
         // the task, and the phone's notes would be lost with it, so the undo is refused.
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Pay rent").withNotes("from the phone")});
     },
     "Could not undo: “Pay rent” was changed on another device.", true,
     [](World& w) { EXPECT_EQ(w.here("Pay rent").notes(), "from the phone"); }},
    {"edit",
     [](World& w) {
         w.add("Pay rent", {{"notes", "by the 1st"}});
     },
     [](World& w) {
         w.edits().edit(w.here("Pay rent").withName("Pay the rent").withNotes("soon"));
     },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save(
             {w.there("Pay the rent").withDue(QDateTime(QDate(2027, 1, 1), QTime(12, 0)))});
     },
     "", false,
     [](World& w) {
         // The step changed the name and the notes, and both go back. The due date was never part
         // of it, so the phone's value survives.
         const Task task = w.here("Pay rent");
         EXPECT_EQ(task.notes(), "by the 1st");
         EXPECT_TRUE(task.due());
     }},
    {"edit, the same field changed elsewhere", [](World& w) { w.add("Pay rent"); },
     [](World& w) { w.edits().edit(w.here("Pay rent").withName("Pay the rent")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         // This touches the very field the step set. The name no longer reads "Pay the rent", so
         // writing the old one back would overwrite the phone's change.
         w.phone->save({w.there("Pay the rent").withName("Rent")});
     },
     "Could not undo: “Rent” was changed on another device.", true,
     [](World& w) { EXPECT_EQ(w.here("Rent").name(), "Rent"); }},
    {"edit, the task deleted elsewhere", [](World& w) { w.add("Pay rent"); },
     [](World& w) { w.edits().edit(w.here("Pay rent").withName("Pay the rent")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         // The message names the task as the step left it, since there is no current version to
         // take a name from.
         w.phone->deleteTask(w.there("Pay the rent"));
     },
     "Could not undo: “Pay the rent” was deleted on another device.", true,
     [](World& w) { EXPECT_TRUE(w.laptop->tasksFor(w.inbox).isEmpty()); }},
    {"check-off", [](World& w) { w.add("Pay rent"); },
     [](World& w) { w.edits().checkOff(w.here("Pay rent")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Pay rent").withNotes("paid by card")});
     },
     "", false,
     [](World& w) {
         EXPECT_FALSE(w.here("Pay rent").isCompleted());
         EXPECT_EQ(w.here("Pay rent").notes(), "paid by card");
     }},
    {"check-off of a repeating task", [](World& w) { w.add("Water plants", kWeekly); },
     [](World& w) { w.edits().checkOff(w.here("Water plants")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         // After the check-off two tasks have this name, so a lookup by name alone could pick the
         // wrong one. Completion tells them apart; this row changes the one that was checked off.
         for (const Task& task : w.phone->tasksFor(w.inbox)) {
             if (task.isCompleted()) {
                 w.phone->save({task.withNotes("the ferns too")});
             }
         }
     },
     "", false,
     [](World& w) {
         const QList<Task> tasks = w.laptop->tasksFor(w.inbox);
         // The untouched follow-up is deleted by the undo. What is left is the first task, open,
         // without a link to a next one, and with the phone's notes.
         ASSERT_EQ(tasks.size(), 1);
         EXPECT_FALSE(tasks.first().isCompleted());
         EXPECT_FALSE(tasks.first().next());
         EXPECT_EQ(tasks.first().notes(), "the ferns too");
     }},
    {"check-off of a repeating task whose follow-up changed since",
     [](World& w) { w.add("Water plants", kWeekly); },
     [](World& w) { w.edits().checkOff(w.here("Water plants")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         for (const Task& task : w.phone->tasksFor(w.inbox)) {
             // This time the open task, the follow-up, is the one changed, and that keeps it from
             // being deleted.
             if (!task.isCompleted()) {
                 w.phone->save({task.withNotes("moved to Friday")});
             }
         }
     },
     "Could not undo: “Water plants” was changed on another device.", false,
     [](World& w) {
         // The undo goes through in part: the first task is unchecked while the follow-up is kept.
         // That is why this row has a message and is still not dropped.
         const QList<Task> tasks = byAge(w.laptop->tasksFor(w.inbox));
         ASSERT_EQ(tasks.size(), 2);
         EXPECT_FALSE(tasks[0].isCompleted());
         // The follow-up stays, and the task keeps its link to it, so a new check-off makes
         // no second one.
         EXPECT_EQ(tasks[0].next(), tasks[1].created());
         EXPECT_EQ(tasks[1].notes(), "moved to Friday");
     }},
    {"uncheck", [](World& w) { w.add("Pay rent", Json::object(), std::nullopt, kDoneAt); },
     [](World& w) { w.edits().uncheck(w.here("Pay rent")); },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Pay rent").withNotes("twice")});
     },
     "", false,
     [](World& w) {
         // The undo has to bring back the recorded completion time itself and not the time of the
         // undo.
         EXPECT_EQ(w.here("Pay rent").completed(), kDoneAt);
         EXPECT_EQ(w.here("Pay rent").notes(), "twice");
     }},
    {"delete of a task with a rule, a series and a history",
     [](World& w) {
         w.add("Water plants",
               {{"notes", "ferns"}, {"repeat", {{"days", 7}, {"series", {"Repot"}}}}});
         // Checked off through the engine, so that only the removal below becomes a step.
         w.laptop->checkOffTask(w.here("Water plants"));
     },
     [](World& w) {
         // The next occurrence, whose history is the checked-off task before it.
         for (const Task& task : w.laptop->tasksFor(w.inbox)) {
             // The name alone is not enough, as the checked-off occurrence has the same one.
             if (!task.isCompleted() && task.name() == "Water plants") {
                 w.edits().remove(task);
             }
         }
     },
     [](World& w) {
         // The phone still has it, changes it, and loses that change to the deletion.
         for (const Task& task : w.phone->tasksFor(w.inbox)) {
             if (!task.isCompleted() && task.name() == "Water plants") {
                 w.phone->save({task.withNotes("changed on the phone")});
             }
         }
     },
     "", false,
     [](World& w) {
         const QList<Task> tasks = byAge(w.laptop->tasksFor(w.inbox));
         // The undo brings the list back to the three tasks that setup left. The restored one has
         // the highest id and so comes last.
         ASSERT_EQ(tasks.size(), 3);
         const Task& back = tasks.last();
         EXPECT_EQ(back.name(), "Water plants");
         EXPECT_FALSE(back.isCompleted());
         EXPECT_EQ(back.notes(), "ferns");
         EXPECT_TRUE(back.repeat().days);
         // The earlier occurrence is found through a lookup by id, so the restored task has kept
         // its link back to it.
         EXPECT_EQ(historyOf(back, [&w](qint64 id) { return w.laptop->task(w.inbox, id); }).size(),
                   1);
     }},
    {"move", [](World& w) { w.add("Report"); },
     [](World& w) { awaitTask(w.edits().move(w.here("Report"), w.work)); },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Report", w.work).withNotes("with figures")});
     },
     "", false,
     [](World& w) {
         EXPECT_TRUE(w.laptop->tasksFor(w.work).isEmpty());
         // A move looks up the task as it is now and carries that version over, so the phone's
         // notes come along.
         EXPECT_EQ(w.here("Report").notes(), "with figures");
     }},
    {"reorder",
     [](World& w) {
         w.add("First", Json::object(), 1.2);
         w.add("Second", Json::object(), 1.4);
         w.add("Third", Json::object(), 1.6);
     },
     [](World& w) {
         const QDateTime now = QDateTime::currentDateTime();
         QList<Task> group = groupTasks(w.laptop->tasksFor(w.inbox), now)[TaskGroup::now];
         // In a lambda this returns from the lambda only. The step would then change nothing, and
         // the test's comparison of the states before and after would stop the run.
         ASSERT_EQ(group.size(), 3);
         // Puts the third entry first; reorder() is then told the position, 0, where it landed.
         group.move(2, 0);
         w.edits().reorder(reorder(TaskGroup::now, group, 0, now));
     },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Third").withName("Third, renamed")});
     },
     "", false,
     [](World& w) {
         // The stored priorities must come back exactly as setup gave them, while the phone's new
         // name stays.
         EXPECT_EQ(w.here("Third, renamed").storedPriority(), 1.6);
         EXPECT_EQ(w.here("First").storedPriority(), 1.2);
     }},
    {"import", [](World&) {},
     [](World& w) {
         QList<Task> tasks;
         for (const char* name : {"Milk", "Bread", "Eggs"}) {
             tasks.append(w.laptop->newTask(w.inbox).withName(name));
         }
         // The three tasks make one step. A single undo therefore removes Milk and Eggs, and only
         // Bread, which the phone changed, is held back.
         w.edits().import(tasks);
     },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Bread").withNotes("wholemeal")});
     },
     "Could not undo: “Bread” was changed on another device.", false,
     [](World& w) { EXPECT_EQ(namesIn(*w.laptop, w.inbox), QStringList({"Bread"})); }},
    {"find and replace",
     [](World& w) {
         w.add("Call mum", {{"notes", "Call after six"}});
         w.add("Call dad");
         // Does not contain the search text, so it should read the same after the replacement and
         // after each undo.
         w.add("Write to Ann");
     },
     [](World& w) {
         FindReplace request;
         request.find = "Call";
         request.replace = "Phone";
         w.edits().replace(findAndReplace(w.laptop->tasksFor(w.inbox), request).tasks);
     },
     [](World& w) {
         awaitTask(w.phone->sync());
         w.phone->save({w.there("Phone dad").withName("Ring dad")});
     },
     "Could not undo: “Ring dad” was changed on another device.", false,
     [](World& w) {
         // Each task of the step is judged on its own: the phone's rename holds back one, while
         // the other gets its old name again.
         EXPECT_EQ(namesIn(*w.laptop, w.inbox),
                   QStringList({"Call mum", "Ring dad", "Write to Ann"}));
         EXPECT_EQ(w.here("Call mum").notes(), "Call after six");
     }},
};

class UndoEndToEndTest : public ::testing::Test {
protected:
    ReferenceServer _server;
};

// All rows share one test, one account and one pair of devices. A failed ASSERT in the loop
// therefore ends the rows after it too, while a failed EXPECT lets them run.
TEST_F(UndoEndToEndTest, EveryStepUndoesRedoesAndUndoesAfterAnotherDevicesChange) {
    const QString email = QStringLiteral("ana@example.com");
    const QString token = _server.registerUser(email);
    Device laptop;
    Device phone;
    World w;
    w.laptop = &laptop.open(email, _server.baseUrl(), token);
    w.phone = &phone.open(email, _server.baseUrl(), token);
    int row = 0;
    // Each case on lists of its own, with a stack of its own.
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ++row;
        // Lives for this pass only, and w.stack points to it, so nothing may use that pointer once
        // the pass is over.
        TaskUndoStack stack(w.laptop);
        w.stack = &stack;
        w.inbox = *w.laptop->createList(QStringLiteral("Inbox %1").arg(row));
        w.work = *w.laptop->createList(QStringLiteral("Work %1").arg(row));
        w.sync();
        // The sync can replace the id a list was created with. Both ids are looked up again before
        // setup files tasks under them.
        w.inbox = w.laptop->currentListId(w.inbox);
        w.work = w.laptop->currentListId(w.work);
        c.setup(w);
        w.sync();
        const QStringList before = render(*w.laptop, w);

        c.step(w);
        const QStringList after = render(*w.laptop, w);
        // A step that did nothing would make the comparison after the undo pass without proving
        // anything.
        ASSERT_NE(before, after);
        ASSERT_TRUE(stack.canUndo());
        w.sync();

        EXPECT_EQ(w.undo(), "");
        // Compared before the next sync, so the undo has to show on the laptop without waiting for
        // the server.
        EXPECT_EQ(render(*w.laptop, w), before) << "undo";
        w.sync();
        EXPECT_EQ(render(*w.phone, w), before) << "undo, on the phone";
        EXPECT_TRUE(stack.canRedo());

        EXPECT_EQ(w.redo(), "");
        EXPECT_EQ(render(*w.laptop, w), after) << "redo";
        // Only the laptop syncs. The phone still shows the undone state, and each remote callback
        // decides whether to fetch the redone step first.
        awaitTask(w.laptop->sync());

        c.remote(w);
        // Brings the phone's change to the laptop before the second undo, which judges each task
        // by what the laptop holds.
        w.sync();
        EXPECT_EQ(w.undo(), c.message) << "undo after the phone's change";
        c.expect(w);
        w.sync();
        EXPECT_EQ(render(*w.phone, w), render(*w.laptop, w)) << "both devices agree";
        // Checks that no change of the laptop is still waiting to be sent before the next row
        // starts.
        EXPECT_EQ(w.laptop->pendingCount(), 0);
        // A step that nothing of could be taken back leaves the stack.
        EXPECT_EQ(stack.count(), c.dropped ? 0 : 1);
    }
}

}  // namespace
}  // namespace velmora
