// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/batch_planner.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

namespace velmora {
namespace {

using RecordPtr = BatchPlanner::RecordPtr;

// A record set written as text: "n1" a new task 1, "e2" an edit of task 2, "n3>4" a new task 3
// whose follow-up is 4 (and "n4<3" its back link); "B:" before an entry puts it in list B.
struct Records {
    // Keeps the entries' order, because the planner's result depends on which record waits first.
    // Each record is held here and in `byName` through the same pointer.
    QList<RecordPtr> waiting;
    // Keyed by the entry up to its link sign, list prefix included: "e1>2" is found as "e1" and
    // "B:n2" as "B:n2". Two entries with the same key would leave only the later one findable.
    QHash<QString, RecordPtr> byName;

    explicit Records(const QStringList& entries) {
        for (const QString& entry : entries) {
            QString spec = entry;
            QString list = QStringLiteral("A");
            if (spec.contains(QLatin1Char(':'))) {
                list = spec.section(QLatin1Char(':'), 0, 0);
                spec = spec.section(QLatin1Char(':'), 1);
            }
            const bool isNew = spec.startsWith(QLatin1Char('n'));
            const qsizetype link = spec.indexOf(QRegularExpression(QStringLiteral("[<>]")));
            // For "n3>4" the link sign is at index 2, so one character is taken from index 1 and
            // the id is 3. Without a link, the length -1 takes the rest of the text.
            const qint64 id = spec.mid(1, link < 0 ? -1 : link - 1).toLongLong();
            Task task(id, list, QStringLiteral("Task %1").arg(id));
            if (link >= 0) {
                const qint64 other = spec.mid(link + 1).toLongLong();
                // The link is written on one side only, so a series needs both entries: "n1>2"
                // sets the next task of 1, and "n2<1" is needed to set the previous task of 2.
                task = spec[link] == QLatin1Char('>') ? task.withNext(other) : task.withPrev(other);
            }
            // A record counts as new by having no base. An edit gets the same task as base and
            // current, so it is the presence of a base that marks it, not a difference in content.
            auto record = std::make_shared<TaskRecord>(
                isNew ? std::nullopt : std::optional<Task>(task), task);
            waiting.append(record);
            byName.insert(entry.section(QRegularExpression(QStringLiteral("[<>]")), 0, 0), record);
        }
    }

    // A misspelt name isn't reported: the lookup gives a null pointer, which goes into the set and
    // matches no waiting record.
    BatchPlanner::RecordSet set(const QStringList& names) const {
        BatchPlanner::RecordSet chosen;
        for (const QString& name : names) {
            chosen.insert(byName.value(name));
        }
        return chosen;
    }

    // Looks names up by pointer, so a batch has to carry the very records that were passed in; a
    // copy would come out as an empty name. The batch's order is kept, so comparing names also
    // checks the order.
    QStringList namesOf(const QList<RecordPtr>& records) const {
        QStringList names;
        for (const RecordPtr& record : records) {
            names.append(byName.key(record));
        }
        return names;
    }
};

struct PlanCase {
    const char* label;
    QStringList waiting;
    // Names of records that already went in this push; `next` receives them as its second
    // argument.
    QStringList done;
    // Names of records that must not share a request; `next` receives them as its third argument.
    QStringList alone;
    QStringList batch;
    bool packed;
    bool allNew;
};

// googletest finds this by its name and parameter type, and shows the label in a failure instead
// of the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << c.label;
}

class BatchPlannerTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BatchPlannerTest, PlansTheNextRequest) {
    const PlanCase& c = GetParam();
    const Records records(c.waiting);
    const BatchPlanner::Batch batch =
        BatchPlanner::next(records.waiting, records.set(c.done), records.set(c.alone));
    EXPECT_EQ(records.namesOf(batch.records), c.batch);
    EXPECT_EQ(batch.packed, c.packed);
    EXPECT_EQ(batch.allNew, c.allNew);
}

// The flags are separate. A lone new task has `allNew` true but `packed` false, as with "n3" after
// "e1" went, while a new task marked to go alone has both false. A series stays together even when
// another record waits between its parts: "n1>2", "n3", "n2<1" comes out as n1, n2, n3. If one
// part of a series has already gone, the rest is held back, so "n2<1" waits once "e1" is done.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchPlannerTest,
    ::testing::Values(
        PlanCase{"NothingWaiting", {}, {}, {}, {}, false, false},
        PlanCase{"AnEditGoesAlone", {"e1", "n2"}, {}, {}, {"e1"}, false, false},
        PlanCase{"NewTasksOfOneListGoTogether",
                 {"n1", "n2", "n3"},
                 {},
                 {},
                 {"n1", "n2", "n3"},
                 true,
                 true},
        PlanCase{"AnEditAmongNewTasksWaitsItsTurn",
                 {"n1", "e2", "n3"},
                 {},
                 {},
                 {"n1", "n3"},
                 true,
                 true},
        PlanCase{"ARequestNeverMixesLists", {"n1", "B:n2", "n3"}, {}, {}, {"n1", "n3"}, true, true},
        PlanCase{
            "ASeriesGoesAsOneGroup", {"e1>2", "n3", "n2<1"}, {}, {}, {"e1", "n2"}, false, false},
        PlanCase{"ANewSeriesPacksWithNewTasks",
                 {"n1>2", "n3", "n2<1"},
                 {},
                 {},
                 {"n1", "n2", "n3"},
                 true,
                 true},
        PlanCase{"WhatWentThisPushIsNotSentAgain", {"e1", "e2"}, {"e1"}, {}, {"e2"}, false, false},
        PlanCase{"AGroupLinkedToWhatWentWaitsForTheNextPush",
                 {"e1>2", "n2<1", "n3"},
                 {"e1"},
                 {},
                 {"n3"},
                 false,
                 true},
        PlanCase{"ANewTaskThatMustGoAloneIsNotPacked",
                 {"n1", "n2", "n3"},
                 {},
                 {"n1"},
                 {"n1"},
                 false,
                 false},
        PlanCase{"PackingPassesOverOneThatMustGoAlone",
                 {"n1", "n2", "n3"},
                 {},
                 {"n2"},
                 {"n1", "n3"},
                 true,
                 true}));

TEST(BatchPlannerLimit, ARequestCarriesAtMostTheLimit) {
    QStringList entries;
    // The entries are unlinked new tasks of one list, so nothing but the limit can end the batch,
    // and 20 of them have to stay behind.
    for (int i = 1; i <= BatchPlanner::batchLimit + 20; ++i) {
        entries.append(QStringLiteral("n%1").arg(i));
    }
    const Records records(entries);
    const BatchPlanner::Batch batch = BatchPlanner::next(records.waiting, {}, {});
    EXPECT_EQ(batch.records.size(), BatchPlanner::batchLimit);
    EXPECT_EQ(records.namesOf(batch.records).first(), QStringLiteral("n1"));
}

}  // namespace
}  // namespace velmora
