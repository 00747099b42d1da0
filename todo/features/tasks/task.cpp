// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "core/base/errors.h"
#include "core/base/json_reader.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/model_base/field_values.h"
#include "todo/features/tasks/task_members.h"

namespace velmora {

namespace {

// Keeps each task as a pointer to shared data and makes a changed version by copying that data
// only when another task still holds it. Optional values live in a JSON map that versions share in
// the same way, and _readFields copies the often-needed ones out of it, so it must run after a map
// is replaced or edited. The && setters go through _copy or _withField, which detach before they
// write; the const& setters copy the task and call the && form. List ids are kept once per text
// and shared by pointer.
constexpr double kLn2 = 0.6931471805599453;

// Needs a list to be present, since it reads the optional without a test; optionalJson makes that
// test first.
Json jsonOf(const std::optional<QList<qint64>>& numbers) {
    Json list = Json::array();
    for (const qint64 number : *numbers) {
        list.push_back(number);
    }
    return list;
}

Json jsonOf(const QStringList& texts) {
    Json list = Json::array();
    for (const QString& text : texts) {
        list.push_back(toStdString(text));
    }
    return list;
}

std::optional<Json> optionalJson(const std::optional<QList<qint64>>& numbers) {
    return numbers ? std::optional<Json>(jsonOf(numbers)) : std::nullopt;
}

}  // namespace

// Most tasks have no optional values: they all hold this one empty map, which a change copies
// first like any map another version shares.
QExplicitlySharedDataPointer<Task::FieldMap> Task::_sharedFieldMap(Json fields) {
    // The static pointer holds a reference of its own, so a task using this map is never its sole
    // owner. A detach therefore copies it, and the shared empty map stays empty.
    static const QExplicitlySharedDataPointer<FieldMap> empty(new FieldMap{{}, Json::object()});
    if (!fields.is_object() || fields.empty()) {
        return empty;
    }
    return QExplicitlySharedDataPointer<FieldMap>(new FieldMap{{}, std::move(fields)});
}

// A task's list id: the one kept copy of its text. Tasks are made on worker threads too.
const QString* Task::_internedListId(const QString& listId) {
    // Equal ids must give the same pointer, because Task::operator== compares list ids by address.
    struct Hash {
        size_t operator()(const QString& text) const { return qHash(text); }
    };
    // Set nodes never move, and none is ever removed; never destroyed, so that tasks that outlive
    // the program's statics keep their text.
    static auto* const ids = new std::unordered_set<QString, Hash>();
    // The lock covers the set alone. `last` belongs to one thread, and the text it points to
    // neither moves nor changes, so the quick test below needs no lock.
    static std::mutex guard;
    // Tasks of one list tend to come one after another.
    thread_local const QString* last = nullptr;
    if (last && *last == listId) {
        return last;
    }
    const std::lock_guard lock(guard);
    // An insert of a text already present returns the existing node, so both cases give the one
    // kept copy.
    last = &*ids->insert(listId).first;
    return last;
}

namespace {

// An absent value is stored as T(), so a stored 0 may be real or absent and only the flag tells
// which. T is deduced from both the value and the source, so their types have to match exactly.
template <class T>
void setOptional(bool& given, T& value, std::optional<T> source) {
    given = source.has_value();
    value = source.value_or(T());
}

}  // namespace

Task::Task(qint64 created, QString listId, QString name, std::optional<qint64> modified,
           std::optional<qint64> completed, std::optional<double> storedPriority, Json fields,
           bool deleted)
    : _d(new Data) {
    _d->listId = _internedListId(listId);
    _d->created = created;
    setOptional(_d->hasModified, _d->modified, modified);
    setOptional(_d->hasCompleted, _d->completed, completed);
    setOptional(_d->hasStoredPriority, _d->storedPriority, storedPriority);
    _d->name = std::move(name);
    _d->fields = _sharedFieldMap(std::move(fields));
    _d->deleted = deleted;
    // Comes last because it reads the map set just above.
    _readFields();
}

// Only called on data this task alone holds.
void Task::_readFields() {
    Data& d = *_d;
    const Json& map = d.fields->json;
    const auto due = toInt(memberOf(map, "due"));
    // A due value of 0 counts as no due date, just as an absent entry does.
    setOptional(d.hasDue, d.due, due == 0 ? std::nullopt : due);
    // The fallback of 1 keeps the window above zero, which priorityInDays relies on when it
    // divides by it.
    d.nowDays = int(toInt(memberOf(map, "nowDays"), 1, 1000).value_or(1));
    const auto available = toInt(memberOf(map, "availabledays"), 0, 1000);
    // Narrowed to int here because setOptional needs the same type as availableDays.
    setOptional(d.hasAvailableDays, d.availableDays,
                available ? std::optional<int>(int(*available)) : std::nullopt);
    const Json& notes = memberOf(map, "notes");
    // Empty text counts as no notes. The flag also promises `notes` that the entry exists and is a
    // string.
    d.hasNotes = notes.is_string() && !notes.get_ref<const std::string&>().empty();
}

std::optional<QString> Task::notes() const {
    if (!_d->hasNotes) {
        return std::nullopt;
    }
    // No check is needed for a missing entry or another type: hasNotes is set only for a non-empty
    // string.
    return toQString(fields().find("notes")->get_ref<const std::string&>());
}

std::optional<qint64> Task::_link(const char* key) const {
    const auto id = toInt(memberOf(fields(), key));
    // An id of 0 means no link, which matches withNext and withPrev, where 0 removes the entry.
    return id == 0 ? std::nullopt : id;
}

RepeatRule Task::repeat() const {
    RepeatRule rule;
    const Json& map = memberOf(fields(), "repeat");
    // Without a repeat object the task gets the default rule.
    if (!map.is_object()) {
        return rule;
    }
    rule.days = toInt(memberOf(map, "days"), 1, 3650);
    const Json& after = memberOf(map, "after");
    // Only the exact text "due" selects the due date; a missing or other value means completed.
    rule.after = after.is_string() && after.get_ref<const std::string&>() == "due"
                     ? RepeatAfter::due
                     : RepeatAfter::completed;
    // The limits given to toIntList here and in withRepeat must stay the same, so that a list that
    // was written is read back by the same rule.
    rule.months = toIntList(memberOf(map, "months"), 12);
    rule.monthDays = toIntList(withLastMonthDayNumbered(memberOf(map, "monthdays")), kLastMonthDay);
    rule.weekdays = toIntList(memberOf(map, "weekdays"), 7);
    rule.series = toTextList(memberOf(map, "series"));
    return rule;
}

bool Task::isRecurring() const {
    // The rule is parsed from the map again on each call. Months or weekdays alone do not make a
    // task recurring.
    const RepeatRule rule = repeat();
    return rule.days.has_value() || rule.series.has_value();
}

double Task::priorityAt(const QDateTime& now) const {
    return priorityOnDay(localDayOf(now));
}

double Task::priorityOnDay(qint64 today) const {
    const std::optional<qint64> dueMillis = due();
    // The 0 passed without a due date is a filler that priorityInDays does not read.
    return priorityInDays(dueMillis ? daysFromDay(*dueMillis, today) : 0);
}

double Task::priorityInDays(qint64 days) const {
    const Data& d = *_d;
    if (!d.hasDue) {
        // A stored priority of 0 counts as none and gives the default of 1.5.
        return d.hasStoredPriority && d.storedPriority != 0 ? d.storedPriority : kDefaultPriority;
    }
    if (days < 0) {
        // Overdue tasks fall between 0 and 0.5, the longest overdue lowest: one day gives 1 /
        // 2.01, about 0.498, and ten days give 1 / 11.01, about 0.091.
        return -1.0 / (double(days) - 1.01);
    }
    // Inside the window the value rises evenly from 1 to 2, and beyond it by the base-2 logarithm.
    // With nowDays 7, due today gives 1, 7 days give 2 where both branches meet, and 21 days give
    // ratio 4 and so 3.
    const double ratio = double(days) / double(d.nowDays) + 1;
    return ratio < 2 ? ratio : std::log(ratio) / kLn2 + 1;
}

Json Task::takeFields() && {
    // The detach leaves the map of any other version alone. The values read out of the map are not
    // refreshed, so the task must not be used afterwards.
    return std::move(_mutableFields());
}

Task::Data& Task::_mutable() {
    // This pointer type does not detach by itself on write access, so every write to a finished
    // task has to pass through here.
    _d.detach();
    return *_d;
}

Json& Task::_mutableFields() {
    // The task data is detached first, because its copy still points to the same map. Detaching
    // the map alone would swap it inside data that other versions hold.
    Data& d = _mutable();
    d.fields.detach();
    return d.fields->json;
}

Task Task::_copy(Changes changes) && {
    Data& d = _mutable();
    if (changes.completed) {
        // The outer optional says whether to change the member, the inner one holds the new value.
        // An inner none therefore reopens the task, while an outer none leaves it alone.
        setOptional(d.hasCompleted, d.completed, *changes.completed);
    }
    if (changes.deleted) {
        d.deleted = *changes.deleted;
    }
    if (changes.listId) {
        d.listId = _internedListId(*changes.listId);
    }
    if (changes.name) {
        d.name = std::move(*changes.name);
    }
    if (changes.storedPriority) {
        setOptional(d.hasStoredPriority, d.storedPriority, *changes.storedPriority);
    }
    if (changes.fields) {
        d.fields = _sharedFieldMap(std::move(*changes.fields));
        // Due date, windows and the notes flag come from the map and would otherwise still
        // describe the old one.
        _readFields();
    }
    // Moving hands the pointer on without adding a reference, so the next && call in a chain finds
    // the data unshared and changes it in place.
    return std::move(*this);
}

Task Task::_withField(const char* key, std::optional<Json> value) && {
    Json& map = _mutableFields();
    if (value) {
        map[key] = std::move(*value);
    } else {
        map.erase(key);
    }
    // Runs for every key, since the changed entry may be one whose value is also held in the data.
    _readFields();
    return std::move(*this);
}

Task Task::_withRepeatEntry(const char* key, std::optional<Json> value) && {
    const Json& current = memberOf(fields(), "repeat");
    // Works on a copy, because `current` refers into the very map that _withField is about to
    // change.
    Json map = current.is_object() ? current : Json::object();
    if (value) {
        map[key] = std::move(*value);
    } else {
        map.erase(key);
    }
    // A rule left without entries is removed altogether, so no empty "repeat" object stays behind.
    return std::move(*this)._withField(
        "repeat", map.empty() ? std::nullopt : std::optional<Json>(std::move(map)));
}

Task Task::withName(const QString& name) && {
    return std::move(*this)._copy({.name = limitLength(name, kMaxNameLength)});
}

Task Task::withNotes(const std::optional<QString>& notes) && {
    // Empty text removes the entry, just as none does.
    if (!notes || notes->isEmpty()) {
        return std::move(*this)._withField("notes", std::nullopt);
    }
    return std::move(*this)._withField("notes",
                                       Json(toStdString(limitLength(*notes, kMaxNotesLength))));
}

Task Task::withDue(const std::optional<QDateTime>& date) && {
    if (!date || !date->isValid()) {
        return std::move(*this)._withField("due", std::nullopt);
    }
    // Only the local day counts: two moments on the same day store the same value.
    return std::move(*this)._withField("due", Json(noonMillisOfDay(localDayOf(*date))));
}

Task Task::withNowDays(const Json& value) && {
    // A value that toInt does not accept removes the entry, and nowDays then reads as 1 again.
    const auto days = toInt(value, 1, 1000);
    return std::move(*this)._withField("nowDays", days ? std::optional<Json>(*days) : std::nullopt);
}

Task Task::withAvailableDays(const Json& value) && {
    // Here 0 is a valid value and is stored; it differs from none, which means no limit.
    const auto days = toInt(value, 0, 1000);
    return std::move(*this)._withField("availabledays",
                                       days ? std::optional<Json>(*days) : std::nullopt);
}

Task Task::withRepeat(const RepeatRule& rule) && {
    const Json& current = memberOf(fields(), "repeat");
    // Starts from the present entries, so keys that RepeatRule does not know are kept.
    Json map = current.is_object() ? current : Json::object();
    const auto set = [&map](const char* key, std::optional<Json> value) {
        if (value) {
            map[key] = std::move(*value);
        } else {
            map.erase(key);
        }
    };
    // An interval outside 1 to 3650 is dropped as if none were given. "after" is then written only
    // for the due mode; leaving it out otherwise loses nothing, as `repeat` reads a missing
    // "after" as completed.
    const bool hasDays = rule.days && *rule.days >= 1 && *rule.days <= 3650;
    set("days", hasDays ? std::optional<Json>(*rule.days) : std::nullopt);
    set("after", rule.after == RepeatAfter::due || hasDays
                     ? std::optional<Json>(toStdString(nameOf(rule.after)))
                     : std::nullopt);
    set("months", optionalJson(toIntList(rule.months, 12)));
    set("monthdays", optionalJson(toIntList(rule.monthDays, kLastMonthDay)));
    set("weekdays", optionalJson(toIntList(rule.weekdays, 7)));
    const auto series = toTextList(rule.series);
    set("series", series ? std::optional<Json>(jsonOf(*series)) : std::nullopt);
    return std::move(*this)._withField(
        "repeat", map.empty() ? std::nullopt : std::optional<Json>(std::move(map)));
}

Task Task::withSeries(const std::optional<QStringList>& series) && {
    const auto names = toTextList(series);
    return std::move(*this)._withRepeatEntry(
        "series", names ? std::optional<Json>(jsonOf(*names)) : std::nullopt);
}

Task Task::withRepeatDays() && {
    // Takes out "days" alone. An "after" entry stays, whereas withRepeat would drop a completed
    // one when there is no interval.
    return std::move(*this)._withRepeatEntry("days", std::nullopt);
}

Task Task::withNext(std::optional<qint64> id) && {
    return std::move(*this)._withField("next",
                                       id && *id != 0 ? std::optional<Json>(*id) : std::nullopt);
}

Task Task::withPrev(std::optional<qint64> id) && {
    return std::move(*this)._withField("prev",
                                       id && *id != 0 ? std::optional<Json>(*id) : std::nullopt);
}

Task Task::withCompleted(std::optional<qint64> time) && {
    return std::move(*this)._copy({.completed = time});
}

Task Task::withDeleted() && {
    // Sets only the flag; name and fields stay and are still written by toJson.
    return std::move(*this)._copy({.deleted = true});
}

Task Task::withStoredPriority(std::optional<double> priority) && {
    return std::move(*this)._copy({.storedPriority = priority});
}

Task Task::withName(const QString& name) const& {
    // The temporary copy shares this task's data, so the && form has to detach, and this version
    // stays unchanged. The const& setters below work the same way.
    return Task(*this).withName(name);
}

Task Task::withNotes(const std::optional<QString>& notes) const& {
    return Task(*this).withNotes(notes);
}

Task Task::withDue(const std::optional<QDateTime>& date) const& {
    return Task(*this).withDue(date);
}

Task Task::withNowDays(const Json& value) const& {
    return Task(*this).withNowDays(value);
}

Task Task::withAvailableDays(const Json& value) const& {
    return Task(*this).withAvailableDays(value);
}

Task Task::withRepeat(const RepeatRule& rule) const& {
    return Task(*this).withRepeat(rule);
}

Task Task::withSeries(const std::optional<QStringList>& series) const& {
    return Task(*this).withSeries(series);
}

Task Task::withRepeatDays() const& {
    return Task(*this).withRepeatDays();
}

Task Task::withNext(std::optional<qint64> id) const& {
    return Task(*this).withNext(id);
}

Task Task::withPrev(std::optional<qint64> id) const& {
    return Task(*this).withPrev(id);
}

Task Task::withCompleted(std::optional<qint64> time) const& {
    return Task(*this).withCompleted(time);
}

Task Task::withDeleted() const& {
    return Task(*this).withDeleted();
}

Task Task::withStoredPriority(std::optional<double> priority) const& {
    return Task(*this).withStoredPriority(priority);
}

Task Task::copyAs(qint64 created) const {
    // Edits a copy of the map, so this task keeps its own links; the constructor then reads due
    // date and windows from the copy.
    Json map = fields();
    map.erase("next");
    map.erase("prev");
    return Task(created, listId(), name(), std::nullopt, std::nullopt, storedPriority(),
                std::move(map), false);
}

Json Task::toJson() const {
    Json json = Json::object();
    const Data& d = *_d;
    json["listId"] = toStdString(*d.listId);
    json["created"] = d.created;
    json["modified"] = d.hasModified ? Json(d.modified) : Json(nullptr);
    json["completed"] = d.hasCompleted ? Json(d.completed) : Json(nullptr);
    // An absent stored priority is written as 1.5, so the JSON does not tell it from a stored 1.5.
    // Absent times are written as null instead.
    json["priority"] = d.hasStoredPriority ? d.storedPriority : kDefaultPriority;
    json["name"] = toStdString(d.name);
    json["fields"] = d.fields->json;
    json["deleted"] = d.deleted;
    return json;
}

Task Task::fromJson(const Json& json, const JsonReader& reader) {
    reader.requireObject(json, "task");
    TaskMembers members;
    for (std::size_t i = 0; i < kTaskMemberCount; ++i) {
        // The members are filled in the order of kTaskMembers, so a value's position tells which
        // member it is.
        members[i] = memberOf(json, kTaskMembers[i].name);
    }
    return taskFromMembers(std::move(members), reader);
}

bool Task::operator==(const Task& other) const {
    const Data& a = *_d;
    const Data& b = *other._d;
    // Cheap tests by address come first, and the maps are compared in depth only when two versions
    // hold different ones. Values read out of the map need no test, as they follow from it.
    return &a == &b ||
           (a.created == b.created && a.listId == b.listId && modified() == other.modified() &&
            completed() == other.completed() && storedPriority() == other.storedPriority() &&
            a.name == b.name && a.deleted == b.deleted &&
            (a.fields == b.fields || a.fields->json == b.fields->json));
}

}  // namespace velmora
