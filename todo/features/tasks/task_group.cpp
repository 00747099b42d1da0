// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_group.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "core/base/errors.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/task_group_days.h"

namespace velmora {

namespace {

// Sorts a to-do list into urgency groups for display and works out new priorities when a task is
// dropped elsewhere. A group's index selects its row in the table below, so the rows, the enum and
// values() must keep one order. groupTasks reduces the tasks it keeps to small integer records,
// gathers them by group with a counting pass, sorts each stretch and copies the tasks out.
// compareTasks gives the same order for one pair directly, so both orderings must change together.
// reorder relies on that order and on an open level being the whole part of the priority.
struct GroupInfo {
    const char* name;
    const char* label;
    int level;    // -1: none
    int ageDays;  // -1: none
};

constexpr GroupInfo kGroups[TaskGroup::kCount] = {
    {"completedThisYear", "Completed earlier this year", -1, 365},
    {"completedThisMonth", "Completed earlier this month", -1, 30},
    {"completedThisWeek", "Completed earlier this week", -1, 7},
    {"recentlyCompleted", "Recently completed", -1, 1},
    {"overdue", "Overdue", 0, -1},
    {"now", "Now", 1, -1},
    {"next", "Next", 2, -1},
    {"soon", "Soon", 3, -1},
    {"sometime", "Sometime", 4, -1},
    {"eventually", "Eventually", 5, -1},
    {"future", "Future", 6, -1},
    {"underConsideration", "Under consideration", 7, -1},
    {"unavailable", "Unavailable", 8, -1},
};

// The level is the whole part of the priority, held within 0 to 7: 2.7 gives 2, -3.5 gives 0 and
// 12 gives 7. Level 8, the unavailable group, therefore cannot come from a priority.
int openLevelOf(double priority) {
    // Tested before the conversion below, since turning a NaN into an int is undefined.
    if (std::isnan(priority)) {
        return 7;  // NaN sorts after every number
    }
    return int(std::clamp(std::floor(priority), 0.0, 7.0));
}

qint64 daysToDueOf(const Task& task, qint64 today) {
    return task.due() ? daysFromDay(*task.due(), today) : 0;
}

// The task must have a check-off time, as it is dereferenced without a test.
std::optional<TaskGroup> completedGroupOf(const Task& task, qint64 today) {
    const qint64 age = -daysFromDay(*task.completed(), today);
    // The bounds shrink as the index grows, so going backwards tries the tightest first. An age of
    // 0 days gives recentlyCompleted, 7 misses the bound of 7 and gives completedThisMonth, and
    // 365 fits none. A check-off on a later day than today has a negative age and counts as
    // recent.
    for (int i = TaskGroup::kCount - 1; i >= 0; --i) {
        if (kGroups[i].ageDays >= 0 && age < kGroups[i].ageDays) {
            return TaskGroup::values()[i];
        }
    }
    return std::nullopt;
}

std::optional<TaskGroup> groupOnDay(const Task& task, qint64 today) {
    if (task.completed()) {
        return completedGroupOf(task, today);
    }
    return openGroupOf(task, daysToDueOf(task, today));
}

// The sort keys of one task for `compareTasks`.
struct SortKey {
    qint64 completed;
    double priority;
    qint64 created;
};

// Open tasks carry 0 as their completed key, which puts them before positive check-off times.
int compareKeys(const SortKey& a, const SortKey& b, bool aOpen) {
    if (a.completed != b.completed) {
        return a.completed < b.completed ? -1 : 1;
    }
    if (aOpen) {
        if (const int byPriority = compareDoubles(a.priority, b.priority)) {
            return byPriority;
        }
    }
    return a.created < b.created ? -1 : (a.created > b.created ? 1 : 0);
}

// A double as an unsigned integer in the order of `compareDoubles`: -0.0 below 0.0, every NaN
// equal and above infinity.
quint64 orderedBits(double value) {
    if (std::isnan(value)) {
        return std::numeric_limits<quint64>::max();
    }
    const auto bits = std::bit_cast<quint64>(value);
    constexpr quint64 kSign = quint64(1) << 63;
    // Negative values have all bits inverted, so a larger magnitude becomes a smaller integer; the
    // others get the top bit and land above them. Thus -0.0 becomes 0x7FFF... and 0.0 the next
    // integer, 0x8000...
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

quint64 orderedBits(qint64 value) {
    // Flipping the sign bit keeps signed order in unsigned form: -1 lands just below 0.
    return quint64(value) ^ (quint64(1) << 63);
}

// One shown task: its group and its place in the group's order, as plain integers so that the
// sort never looks at the task itself. In an open group the first key is the priority, in a
// completed group the check-off time; the input position keeps equal keys in their order.
struct Placed {
    quint64 first;
    qint64 created;
    quint32 index;
    quint32 group;

    bool operator<(const Placed& other) const {
        if (first != other.first) {
            return first < other.first;
        }
        if (created != other.created) {
            return created < other.created;
        }
        // No two records share an index, so std::sort, which may swap equal elements, still gives
        // a repeatable order.
        return index < other.index;
    }
};

// Grouping runs on every redraw of lists of up to 100,000 tasks: its working buffers are kept
// per thread, so fresh memory is not touched anew each time.
std::vector<Placed>& scratch(int which) {
    // The next user of the same buffer on this thread overwrites it, so its content must not be
    // relied on after a groupTasks call.
    thread_local std::array<std::vector<Placed>, 2> buffers;
    return buffers[which];
}

// Asks for a task's record ahead of its use: the records lie all over the heap, and grouping
// reads the first three cache lines of each. A prefetch never faults, even past the record.
void prefetch(const Task& task) {
    const char* record = reinterpret_cast<const char*>(&task.listId());
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
    __builtin_prefetch(record + 128);
}

// Counting one more holder of a record writes to its first cache line.
void prefetchForCopy(const Task& task) {
    __builtin_prefetch(&task.listId(), 1);
}

constexpr qsizetype kPrefetchAhead = 16;

// The index is the task's position in the input list, by which groupTasks later finds the task to
// copy. Looking up a due day may fill a slot in `days`, hence the non-const reference.
std::optional<Placed> placedOf(const Task& task, TaskGroupDays& days, quint32 index) {
    if (task.deleted()) {
        return std::nullopt;
    }
    if (task.completed()) {
        const std::optional<int> group = days.completedGroup(*task.completed());
        if (!group) {
            return std::nullopt;
        }
        return Placed{orderedBits(*task.completed()), task.created(), index, quint32(*group)};
    }
    // One day distance per task: the group and the sort key share it.
    const qint64 daysToDue = task.due() ? days.toDue(*task.due()) : 0;
    return Placed{orderedBits(task.priorityInDays(daysToDue)), task.created(), index,
                  quint32(openGroupOf(task, daysToDue).index())};
}

}  // namespace

const std::array<TaskGroup, TaskGroup::kCount>& TaskGroup::values() {
    static const std::array<TaskGroup, kCount> all = {completedThisYear,
                                                      completedThisMonth,
                                                      completedThisWeek,
                                                      recentlyCompleted,
                                                      overdue,
                                                      now,
                                                      next,
                                                      soon,
                                                      sometime,
                                                      eventually,
                                                      future,
                                                      underConsideration,
                                                      unavailable};
    return all;
}

TaskGroup TaskGroup::_open(int level) {
    for (const TaskGroup group : values()) {
        if (kGroups[group.index()].level == level) {
            return group;
        }
    }
    throw StateError(QStringLiteral("No open group has the level %1").arg(level));
}

QString TaskGroup::name() const {
    return QString::fromLatin1(kGroups[index()].name);
}

QString TaskGroup::label() const {
    return QString::fromLatin1(kGroups[index()].label);
}

// The unavailable group has a level too, 8, although no priority range belongs to it; reorder has
// to exclude it by name.
std::optional<int> TaskGroup::level() const {
    const int level = kGroups[index()].level;
    return level >= 0 ? std::optional<int>(level) : std::nullopt;
}

std::optional<int> TaskGroup::ageDays() const {
    const int age = kGroups[index()].ageDays;
    return age >= 0 ? std::optional<int>(age) : std::nullopt;
}

int compareDoubles(double a, double b) {
    if (a < b) {
        return -1;
    }
    if (a > b) {
        return 1;
    }
    // The two zeros compare equal, so only their sign bits can tell them apart.
    if (a == b) {
        if (a == 0 && std::signbit(a) != std::signbit(b)) {
            return std::signbit(a) ? -1 : 1;
        }
        return 0;
    }
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
}

TaskGroup openGroupOf(const Task& task, qint64 daysToDue) {
    // The bound itself is still available: with 3 available days, a task due in 3 days is ranked
    // by priority and one due in 4 is unavailable.
    if (task.due() && task.availableDays() && daysToDue > *task.availableDays()) {
        return TaskGroup::unavailable;
    }
    return TaskGroup::_open(openLevelOf(task.priorityInDays(daysToDue)));
}

std::optional<TaskGroup> groupOf(const Task& task, const QDateTime& now) {
    return groupOnDay(task, localDayOf(now));
}

GroupedTasks groupTasks(const QList<Task>& tasks, const QDateTime& now) {
    const CalendarBatch batch;
    TaskGroupDays days(localDayOf(now));
    std::vector<Placed>& placed = scratch(0);
    placed.clear();
    placed.reserve(size_t(tasks.size()));
    std::array<qsizetype, TaskGroup::kCount + 1> starts{};
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (i + kPrefetchAhead < tasks.size()) {
            prefetch(tasks[i + kPrefetchAhead]);
        }
        if (const std::optional<Placed> one = placedOf(tasks[i], days, quint32(i))) {
            placed.push_back(*one);
            // Counted one place further on, so that the running sum below turns counts into start
            // positions.
            ++starts[one->group + 1];
        }
    }
    for (int g = 0; g < TaskGroup::kCount; ++g) {
        // With 2 tasks in group 4, 3 in group 5 and none before, starts[5] becomes 2 and starts[6]
        // becomes 5, so group 5 takes places 2 to 4.
        starts[g + 1] += starts[g];
    }
    // Spread the tasks over their groups in input order, then sort each group's stretch.
    std::vector<Placed>& byGroup = scratch(1);
    byGroup.resize(placed.size());
    std::array<qsizetype, TaskGroup::kCount> ends{};
    // The write positions advance while the tasks are spread, so they need a copy; `starts` is
    // still read afterwards to find each stretch.
    std::copy_n(starts.begin(), TaskGroup::kCount, ends.begin());
    for (const Placed& one : placed) {
        byGroup[size_t(ends[one.group]++)] = one;
    }
    GroupedTasks grouped;
    for (const TaskGroup group : TaskGroup::values()) {
        const auto first = byGroup.begin() + starts[group.index()];
        const auto last = byGroup.begin() + starts[group.index() + 1];
        std::sort(first, last);
        QList<Task>& out = grouped[group];
        out.reserve(last - first);
        for (auto it = first; it != last; ++it) {
            // Keeps the look-ahead inside this group's stretch, so `it + kPrefetchAhead` stays
            // before `last`.
            if (last - it > kPrefetchAhead) {
                prefetchForCopy(tasks[(it + kPrefetchAhead)->index]);
            }
            out.append(tasks[it->index]);
        }
    }
    return grouped;
}

int compareTasks(const Task& a, const Task& b, const QDateTime& now) {
    const qint64 today = localDayOf(now);
    const bool aOpen = !a.completed();
    // Priorities are worked out only when `a` is open, because compareKeys ignores them otherwise.
    const SortKey keyA{a.completed().value_or(0), aOpen ? a.priorityOnDay(today) : 0, a.created()};
    const SortKey keyB{b.completed().value_or(0), aOpen ? b.priorityOnDay(today) : 0, b.created()};
    return compareKeys(keyA, keyB, aOpen);
}

// A drop changes stored priorities only. reorder does not test the dragged task for a due date, so
// that has to be settled here beforehand.
bool canDrag(const Task& task, const QDateTime& now) {
    return !task.completed() && !task.due() && groupOf(task, now) != TaskGroup::unavailable;
}

// Expects the list as it looks after the drop, with the dragged task already at `index` between
// its new neighbours.
QList<Task> reorder(TaskGroup group, const QList<Task>& tasks, qsizetype index,
                    const QDateTime& now) {
    const std::optional<int> level = group.level();
    if (!level || group == TaskGroup::unavailable) {
        throw StateError(QStringLiteral("Tasks can only be dropped on an open group"));
    }
    // Also refuses an empty list, for which no index is in range.
    if (index < 0 || index >= tasks.size()) {
        throw StateError(QStringLiteral("The dropped task is not in the list"));
    }
    const qint64 today = localDayOf(now);
    const qsizetype last = tasks.size() - 1;
    // The group's priorities run from its level up to, but not including, the next whole number. A
    // lone task dropped on level 2 gets 2.5, the middle of 2 and 3.
    const double bottom = *level;
    const double top = *level + 1;
    const auto priority = [&](qsizetype i) { return tasks[i].priorityOnDay(today); };
    const Task& dragged = tasks[index];

    const double prev = index == 0 ? bottom : priority(index - 1);
    const double next = index == last ? top : priority(index + 1);
    // The task already belongs here and sorts strictly between its neighbours, so nothing needs
    // saving. A tie with a neighbour does not count as in place.
    if (groupOnDay(dragged, today) == group &&
        (index == 0 || compareTasks(tasks[index - 1], dragged, now) < 0) &&
        (index == last || compareTasks(dragged, tasks[index + 1], now) < 0)) {
        return {};
    }
    // With room between the neighbours only the dragged task changes: between 2.25 and 2.75 it
    // gets 2.5.
    if (prev < next) {
        return {dragged.withStoredPriority((prev + next) / 2)};
    }
    // Neighbours share one priority: spread the undated tasks of that priority around the drop.
    qsizetype first = index;
    // A dated task ends the run, so its stored priority is left alone. The dragged task itself is
    // part of the run whatever its old priority was.
    while (first > 0 && !tasks[first - 1].due() && priority(first - 1) == prev) {
        --first;
    }
    qsizetype end = index;
    while (end < last && !tasks[end + 1].due() && priority(end + 1) == prev) {
        ++end;
    }
    // The nearest priorities outside the run, or the group's own limits at the ends of the list,
    // bound the space to share.
    const double low = first == 0 ? bottom : priority(first - 1);
    const double high = end == last ? top : priority(end + 1);
    // Dated tasks of the same priority on both sides leave no space. The dragged task then takes
    // that priority, and creation time decides among equals. The negated test also catches NaN.
    if (!(low < high)) {
        return {dragged.withStoredPriority(prev)};
    }
    // The run's n tasks need n + 1 gaps to stay clear of both bounds. Three tasks filling the
    // whole list of level 2 get a step of 0.25 and the priorities 2.25, 2.5 and 2.75.
    const double step = (high - low) / double(end - first + 2);
    QList<Task> changed;
    for (qsizetype k = first; k <= end; ++k) {
        changed.append(tasks[k].withStoredPriority(low + step * double(k - first + 1)));
    }
    return changed;
}

}  // namespace velmora
