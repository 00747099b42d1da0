// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/merge_rules.h"

namespace velmora {

namespace {

// Compares JSON values and tasks by meaning, and merges a task changed both on this device and on
// the server. mergeTask settles deletions first, then sends every field, the name, the priority
// and the completion time through one Picker, which compares with sameValue and remembers whether
// a local change lost. sameValue and the map and list helpers call each other to reach nested
// values. Missing values travel as JSON null throughout, so adding, changing and removing a value
// all follow the same rule.
bool sameNumber(const Json& a, const Json& b) {
    // One float makes both sides doubles, so 2 equals 2.0. Large integers may round here:
    // 9007199254740993 equals 9007199254740992.0.
    if (a.is_number_float() || b.is_number_float()) {
        return a.get<double>() == b.get<double>();
    }
    // Exact for the whole 64-bit range, where doubles would round.
    if (a.is_number_unsigned() != b.is_number_unsigned()) {
        const Json& signedOne = a.is_number_unsigned() ? b : a;
        const Json& unsignedOne = a.is_number_unsigned() ? a : b;
        // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
        return signedOne.get<qint64>() >= 0 &&
               quint64(signedOne.get<qint64>()) == unsignedOne.get<quint64>();
    }
    return a.is_number_unsigned() ? a.get<quint64>() == b.get<quint64>()
                                  : a.get<qint64>() == b.get<qint64>();
}

bool sameMap(const Json& a, const Json& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // With equal sizes, finding each key of `a` in `b` proves that `b` has no others.
    for (const auto& [key, value] : a.items()) {
        const auto other = b.find(key);
        if (other == b.end() || !sameValue(value, *other)) {
            return false;
        }
    }
    return true;
}

bool sameList(const Json& a, const Json& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameValue(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

Json jsonOf(std::optional<qint64> value) {
    return value ? Json(*value) : Json(nullptr);
}

Json jsonOf(std::optional<double> value) {
    return value ? Json(*value) : Json(nullptr);
}

Json fieldOf(const Task& task, const std::string& key) {
    const auto found = task.fields().find(key);
    return found == task.fields().end() ? Json(nullptr) : *found;
}

// Chooses one value of a three-way merge; a both-sided difference goes to the server.
class Picker {
public:
    // With base 1, mine 2 and theirs 1, the result is 2; with theirs 3 it is 3, and the loss is
    // recorded unless `quiet`. When mine and theirs are equal, the server's form is returned, such
    // as 2.0 for 2.
    Json pick(const Json& base, const Json& mine, const Json& theirs, bool quiet) {
        if (sameValue(mine, base) || sameValue(mine, theirs)) {
            return theirs;
        }
        if (sameValue(theirs, base)) {
            return mine;
        }
        if (!quiet) {
            _overwritten = true;
        }
        return theirs;
    }

    bool overwritten() const { return _overwritten; }

private:
    // Never reset, so each merge needs a Picker of its own.
    bool _overwritten = false;
};

// Removing a link does not count, nor does keeping the one from base.
bool startedFollowUp(const Task& base, const Task& side) {
    return side.next().has_value() && side.next() != base.next();
}

// Walks the keys of base, then mine, then theirs, so a key's first appearance sets its place. A
// lost "next" is quiet because mergeTask reports it through dropFollowers.
Json mergedFields(Picker& picker, const Task& base, const Task& mine, const Task& theirs) {
    Json fields = Json::object();
    for (const Task* side : {&base, &mine, &theirs}) {
        for (const auto& [key, value] : side->fields().items()) {
            if (fields.contains(key)) {
                continue;
            }
            Json merged = picker.pick(fieldOf(base, key), fieldOf(mine, key), fieldOf(theirs, key),
                                      key == "next");
            // Keeps the key's place even when it ends up absent; dropped below.
            fields[key] = std::move(merged);
        }
    }
    // A null means the chosen side lacks the field. If base and theirs hold 1 and this device
    // removed it, the pick is null and the field goes.
    for (auto it = fields.begin(); it != fields.end();) {
        it = it->is_null() ? fields.erase(it) : std::next(it);
    }
    return fields;
}

}  // namespace

bool sameValue(const Json& a, const Json& b) {
    // Must precede the type check, since signed, unsigned and floating numbers have different
    // types.
    if (a.is_number() && b.is_number()) {
        return sameNumber(a, b);
    }
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_object()) {
        return sameMap(a, b);
    }
    if (a.is_array()) {
        return sameList(a, b);
    }
    return a == b;
}

bool sameContent(const Task& a, const Task& b) {
    if (a.deleted() || b.deleted()) {
        return a.deleted() && b.deleted();
    }
    // A priority that is not a number (NaN) never equals anything.
    return a.name() == b.name() &&
           a.storedPriority().value_or(kDefaultPriority) ==
               b.storedPriority().value_or(kDefaultPriority) &&
           a.completed() == b.completed() && sameValue(a.fields(), b.fields());
}

Merged mergeTask(const Task& base, const Task& mine, const Task& theirs) {
    const bool mineStartedFollowUp = startedFollowUp(base, mine);
    // Must come before the next check, which would let the server's deletion win over the restored
    // task.
    if (base.deleted() && theirs.deleted() && !mine.deleted()) {
        // Both started from the deletion and only this device brought the task back.
        return {Task(theirs.created(), theirs.listId(), mine.name(), theirs.modified(),
                     mine.completed(), mine.storedPriority(), mine.fields()),
                false, false};
    }
    // Nothing is lost if both sides deleted the task, but a follow-up started here is still
    // dropped.
    if (theirs.deleted()) {
        return {theirs, !mine.deleted(), mineStartedFollowUp};
    }
    if (mine.deleted()) {
        // The deletion is undone. A follow-up started here before deleting stays linked, so that
        // checking the task off again makes no second one; one started elsewhere replaces it.
        if (!mineStartedFollowUp) {
            return {theirs, true, false};
        }
        if (startedFollowUp(base, theirs)) {
            return {theirs, true, true};
        }
        return {theirs.withNext(mine.next()), true, false};
    }
    Picker picker;
    Json fields = mergedFields(picker, base, mine, theirs);
    const Json name = picker.pick(toStdString(base.name()), toStdString(mine.name()),
                                  toStdString(theirs.name()), false);
    // Compares the stored values, so no priority and an explicit default differ here, although
    // sameContent treats them as equal.
    const Json priority = picker.pick(jsonOf(base.storedPriority()), jsonOf(mine.storedPriority()),
                                      jsonOf(theirs.storedPriority()), false);
    // If both sides completed the task at different times, the server's time stands and does not
    // count as an overwritten change.
    const Json completed =
        picker.pick(jsonOf(base.completed()), jsonOf(mine.completed()), jsonOf(theirs.completed()),
                    mine.isCompleted() && theirs.isCompleted());
    // Identity, list and stamp come from the server, so the result stands on its newer version.
    const Task merged(
        theirs.created(), theirs.listId(), toQString(name.get_ref<const std::string&>()),
        theirs.modified(),
        completed.is_null() ? std::nullopt : std::optional<qint64>(completed.get<qint64>()),
        priority.is_null() ? std::nullopt : std::optional<double>(priority.get<double>()), fields,
        false);
    return {merged, picker.overwritten(), mineStartedFollowUp && startedFollowUp(base, theirs)};
}

}  // namespace velmora
