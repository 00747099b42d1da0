// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_transfer.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/base/errors.h"
#include "core/base/json_array_elements.h"
#include "core/base/json_reader.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/model_base/field_values.h"

namespace velmora {

namespace {

QString textOf(const Json& value) {
    return toQString(value.get_ref<const std::string&>());
}

[[noreturn]] void unrecognized() {
    throw FormatException(QString::fromLatin1(kUnrecognizedDataFormat));
}

// Whether JSON text nests arrays and objects deeper than `limit`, without parsing it.
bool nestsDeeperThan(const QByteArray& json, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The import text as UTF-8, refused when it nests deeper than an import may.
QByteArray importText(const QString& text) {
    QByteArray utf8 = text.trimmed().toUtf8();
    if (nestsDeeperThan(utf8, kMaxImportDepth)) {
        unrecognized();
    }
    return utf8;
}

// The value itself, or none when it is missing, null, the empty text, the number 0 or false.
const Json* _given(const Json& value) {
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()) ||
        (value.is_number() && value == 0) || (value.is_boolean() && !value.get<bool>())) {
        return nullptr;
    }
    return &value;
}

const QRegularExpression& agoPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,6})( days?)?( ago)?")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& aheadPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("in ([0-9]{1,6}) days")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A moment in milliseconds: a number, or a relative day text ("3 days ago", "in 2 days",
// "yesterday", "tomorrow") counted from now.
std::optional<qint64> _timestamp(const Json& value, const QDateTime& now) {
    if (value.is_number()) {
        // Zero, like anything but a 64-bit number, is no moment.
        const std::optional<qint64> number = toInt(value);
        return number && *number != 0 ? number : std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const QString text = textOf(value);
    std::optional<qint64> days;
    if (text.contains(QStringLiteral("yesterday"), Qt::CaseInsensitive)) {
        days = -1;
    }
    if (text.contains(QStringLiteral("tomorrow"), Qt::CaseInsensitive)) {
        days = 1;
    }
    if (const auto ago = agoPattern().match(text); ago.hasMatch()) {
        days = -ago.captured(1).toLongLong();
    }
    if (const auto ahead = aheadPattern().match(text); ahead.hasMatch()) {
        days = ahead.captured(1).toLongLong();
    }
    if (!days) {
        return std::nullopt;
    }
    return addDays(now, *days).toMSecsSinceEpoch();
}

// The integers of a list within the bounds; none for anything but a list.
std::optional<QList<qint64>> _numbers(const Json* value, qint64 lowest, qint64 highest) {
    if (value == nullptr || !value->is_array()) {
        return std::nullopt;
    }
    QList<qint64> numbers;
    for (const Json& element : *value) {
        if (const auto number = toInt(element, lowest, highest)) {
            numbers.append(*number);
        }
    }
    return numbers;
}

// A decimal number written as text, as Dart's and JavaScript's number parsers read it.
std::optional<double> parsePriority(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QStringLiteral("NaN") || trimmed == QStringLiteral("Infinity") ||
        trimmed == QStringLiteral("+Infinity") || trimmed == QStringLiteral("-Infinity")) {
        return std::nullopt;  // not finite: no priority, but no failure either
    }
    const std::string latin = trimmed.toStdString();
    const bool signedText = !latin.empty() && (latin[0] == '+' || latin[0] == '-');
    const bool doubleSign = signedText && latin.size() > 1 && (latin[1] == '+' || latin[1] == '-');
    const char* first = latin.data() + (signedText && latin[0] == '+' ? 1 : 0);
    const char* last = latin.data() + latin.size();
    const bool hasDigit =
        std::any_of(latin.begin(), latin.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool plain = std::all_of(latin.begin() + (signedText ? 1 : 0), latin.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    });
    double number = 0;
    if (hasDigit && plain && !doubleSign) {
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc() && end == last) {
            return number;
        }
        if (error == std::errc::result_out_of_range && end == last) {
            return std::nullopt;
        }
    }
    throw FormatException(QStringLiteral("Invalid number: \"%1\"").arg(limitLength(text, 40)));
}

// Counts the bytes written, so the size of a value's JSON text is known without allocating it.
class ByteCounter : public nlohmann::detail::output_adapter_protocol<char> {
public:
    void write_character(char) override { ++count; }
    void write_characters(const char*, std::size_t length) override { count += length; }
    std::size_t count = 0;
};

std::size_t jsonSize(const Json& value) {
    const auto counter = std::make_shared<ByteCounter>();
    nlohmann::detail::serializer<Json>(counter, ' ', Json::error_handler_t::replace)
        .dump(value, false, false, 0);
    return counter->count;
}

// Appends compact JSON text of values to a string, as `dumpJson` writes it.
class TextWriter {
public:
    explicit TextWriter(std::string& text)
        : _serializer(std::make_shared<nlohmann::detail::output_string_adapter<char>>(text), ' ',
                      Json::error_handler_t::replace) {}
    void write(const Json& value) { _serializer.dump(value, false, false, 0); }

private:
    nlohmann::detail::serializer<Json> _serializer;
};

// The optional values, which may stand at the top level of an element or in its "fields"; the
// first seven are the field map's own entries, the others the parts of the repeat rule.
enum Slot {
    kNotes,
    kDue,
    kNowDays,
    kAvailableDays,
    kPrev,
    kNext,
    kRepeat,
    kDays,
    kAfter,
    kMonths,
    kMonthDays,
    kWeekdays,
    kSeries,
    kSlots
};
constexpr int kEntrySlots = kRepeat + 1;
constexpr std::array<std::string_view, kSlots> kSlotKeys = {
    "notes", "due",   "nowDays", "availabledays", "prev",     "next",  "repeat",
    "days",  "after", "months",  "monthdays",     "weekdays", "series"};

int slotOf(std::string_view key) {
    return int(std::find(kSlotKeys.begin(), kSlotKeys.end(), key) - kSlotKeys.begin());
}

// The members of one element that the reader uses, found in one pass over it and its "fields".
struct Members {
    const Json* name = nullptr;
    const Json* status = nullptr;
    Json* fields = nullptr;
    const Json* priority = nullptr;
    const Json* completed = nullptr;
    const Json* created = nullptr;
    // The given value of each slot: the top level's, else the one in "fields".
    std::array<Json*, kSlots> given{};
    // The rule's own object, whose parts stand in for those given nowhere else.
    const Json* repeat = nullptr;
};

Json* _given(Json& value) {
    return _given(std::as_const(value)) != nullptr ? &value : nullptr;
}

Members membersOf(Json& element) {
    Members members;
    for (auto& [key, value] : element.get_ref<Json::object_t&>()) {
        if (const int slot = slotOf(key); slot < kSlots) {
            members.given[slot] = _given(value);
        } else if (key == "name") {
            members.name = &value;
        } else if (key == "status") {
            members.status = &value;
        } else if (key == "fields") {
            members.fields = value.is_object() ? &value : nullptr;
        } else if (key == "priority") {
            members.priority = &value;
        } else if (key == "completed") {
            members.completed = &value;
        } else if (key == "created") {
            members.created = &value;
        }
    }
    if (members.fields != nullptr) {
        for (auto& [key, value] : members.fields->get_ref<Json::object_t&>()) {
            const int slot = slotOf(key);
            if (slot < kSlots && members.given[slot] == nullptr) {
                members.given[slot] = _given(value);
            }
        }
    }
    const Json* repeat = members.given[kRepeat];
    members.repeat = repeat != nullptr && repeat->is_object() ? repeat : nullptr;
    for (int slot = kDays; slot < kSlots && members.repeat != nullptr; ++slot) {
        if (members.given[slot] == nullptr) {
            const auto found = members.repeat->find(kSlotKeys[slot]);
            if (found != members.repeat->end() && _given(*found) != nullptr) {
                members.given[slot] = const_cast<Json*>(&*found);
            }
        }
    }
    return members;
}

const Json& valueOf(const Json* value) {
    static const Json absent;
    return value != nullptr ? *value : absent;
}

RepeatRule ruleOf(const Members& members, bool& longSeries) {
    RepeatRule rule;
    rule.days = toInt(valueOf(members.given[kDays]));
    const Json& after = valueOf(members.given[kAfter]);
    rule.after = after.is_string() && textOf(after).toLower() == QStringLiteral("due")
                     ? RepeatAfter::due
                     : RepeatAfter::completed;
    rule.months = _numbers(members.given[kMonths], 1, 12);
    if (const Json& monthDays = valueOf(members.given[kMonthDays]); monthDays.is_array()) {
        const Json withLast = withLastMonthDayNumbered(monthDays);
        rule.monthDays = _numbers(&withLast, 1, kLastMonthDay);
    }
    rule.weekdays = _numbers(members.given[kWeekdays], 0, 6);
    if (const Json& series = valueOf(members.given[kSeries]); series.is_array()) {
        QStringList names;
        for (const Json& step : series) {
            if (step.is_string()) {
                names.append(textOf(step));
                longSeries = longSeries || names.last().size() > kMaxNameLength;
            }
        }
        longSeries = longSeries || series.size() > size_t(kMaxSeriesLength);
        rule.series = names;
    }
    return rule;
}

// The "repeat" entry as the task model writes the rule over the given object, whose other
// entries stay; none when nothing is left.
std::optional<Json> repeatEntry(const Json* object, const RepeatRule& rule) {
    if (object == nullptr && rule == RepeatRule()) {
        return std::nullopt;
    }
    Json fields = Json::object();
    if (object != nullptr) {
        fields["repeat"] = *object;
    }
    Json written =
        Task(0, QString(), QString(), std::nullopt, std::nullopt, std::nullopt, std::move(fields))
            .withRepeat(rule)
            .takeFields();
    const auto found = written.find("repeat");
    return found != written.end() ? std::optional<Json>(std::move(*found)) : std::nullopt;
}

// The notes cut to their limit; `cut` tells whether they had to be.
std::optional<Json> notesEntry(Json* value, bool& cut) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    std::string& text = value->get_ref<std::string&>();
    if (qsizetype(text.size()) <= kMaxNotesLength) {
        return Json(std::move(text));  // no more UTF-16 code units than UTF-8 bytes
    }
    const QString full = toQString(text);
    const QString kept = limitLength(full, kMaxNotesLength);
    cut = kept != full;
    return Json(toStdString(kept));
}

std::optional<Json> numberEntry(std::optional<qint64> number) {
    return number ? std::optional<Json>(*number) : std::nullopt;
}

// The field map built once, in the order the task model would leave it: first the keys of the
// given "fields" in their order, then the entries read from elsewhere.
Json fieldMapOf(const Members& members, std::array<std::optional<Json>, kEntrySlots>& entries) {
    Json map = Json::object();
    std::array<bool, kEntrySlots> placed{};
    if (members.fields != nullptr) {
        for (auto& [key, value] : members.fields->get_ref<Json::object_t&>()) {
            const int slot = slotOf(key);
            if (slot == kSlots) {
                map.emplace(key, std::move(value));
            } else if (slot < kEntrySlots && entries[slot] && !placed[slot]) {
                map.emplace(key, std::move(*entries[slot]));
                placed[slot] = true;
            }
        }
    }
    // A rule object given with the task goes before the other entries, a rule built from loose
    // parts after them.
    static constexpr std::array<int, kEntrySlots + 1> kOrder = {
        kRepeat, kNotes, kDue, kNowDays, kAvailableDays, kPrev, kNext, kRepeat};
    for (std::size_t i = members.repeat != nullptr ? 0 : 1; i < kOrder.size(); ++i) {
        const int slot = kOrder[i];
        if (entries[slot] && !placed[slot]) {
            map.emplace(kSlotKeys[slot], std::move(*entries[slot]));
            placed[slot] = true;
        }
    }
    return map;
}

struct ReadTask {
    bool shortened;
    QString name;
    std::optional<qint64> completed;
    std::optional<double> storedPriority;
    Json fields;
    const Json* created;
};

std::optional<double> priorityOf(const Json* priority) {
    std::optional<double> stored;
    if (priority != nullptr && priority->is_number()) {
        stored = priority->get<double>();
    } else if (priority != nullptr && priority->is_string()) {
        stored = parsePriority(textOf(*priority));
    }
    return stored && std::isfinite(*stored) ? stored : std::nullopt;
}

// One element of the array: the optional values may stand at the top level, in "fields" or,
// for the parts of the rule, in the "repeat" object. The element's field values move into the
// task.
std::optional<ReadTask> _read(Json& element, const QDateTime& now) {
    const Members members = membersOf(element);
    if (members.name == nullptr || !members.name->is_string()) {
        return std::nullopt;
    }
    const QString name = textOf(*members.name);
    if (name.trimmed().isEmpty()) {
        return std::nullopt;
    }
    if (members.status != nullptr && members.status->is_string() &&
        textOf(*members.status).toUpper() == QStringLiteral("DELETED")) {
        return std::nullopt;
    }
    const QString storedName = limitLength(name, kMaxNameLength);
    if (storedName.trimmed().isEmpty()) {
        return std::nullopt;  // a name whose first 256 code units are blank would be stored blank
    }
    bool longSeries = false;
    const RepeatRule rule = ruleOf(members, longSeries);
    std::array<std::optional<Json>, kEntrySlots> entries;
    entries[kRepeat] = repeatEntry(members.repeat, rule);
    bool notesCut = false;
    entries[kNotes] = notesEntry(members.given[kNotes], notesCut);
    if (const auto dueAt = _timestamp(valueOf(members.given[kDue]), now)) {
        entries[kDue] = Json(noonMillisOfDay(localDayOf(*dueAt)));
    }
    entries[kNowDays] = numberEntry(toInt(valueOf(members.given[kNowDays]), 1, 1000));
    entries[kAvailableDays] = numberEntry(toInt(valueOf(members.given[kAvailableDays]), 0, 1000));
    entries[kPrev] = numberEntry(toInt(valueOf(members.given[kPrev]), 1));
    entries[kNext] = numberEntry(toInt(valueOf(members.given[kNext]), 1));

    const std::optional<double> storedPriority = priorityOf(members.priority);
    const std::optional<qint64> completed = _timestamp(valueOf(members.completed), now);
    return ReadTask{storedName != name || notesCut || longSeries,
                    storedName,
                    completed,
                    storedPriority,
                    fieldMapOf(members, entries),
                    members.created};
}

}  // namespace

QString exportTasks(const QList<Task>& tasks) {
    QList<const Task*> live;
    live.reserve(tasks.size());
    for (const Task& task : tasks) {
        if (!task.deleted()) {
            live.append(&task);
        }
    }
    std::stable_sort(live.begin(), live.end(),
                     [](const Task* a, const Task* b) { return a->created() < b->created(); });
    // Written straight into one text, so no task's field map is copied into a JSON tree first.
    std::string text = "[";
    text.reserve(std::size_t(live.size()) * 160);
    TextWriter writer(text);
    for (const Task* task : live) {
        text += text.size() == 1 ? "{\"name\":" : ",{\"name\":";
        writer.write(Json(toStdString(task->name())));
        text += ",\"created\":";
        writer.write(Json(task->created()));
        if (task->modified()) {
            text += ",\"modified\":";
            writer.write(Json(*task->modified()));
        }
        if (task->completed()) {
            text += ",\"completed\":";
            writer.write(Json(*task->completed()));
        }
        if (!task->due()) {
            text += ",\"priority\":";
            writer.write(Json(task->storedPriority().value_or(kDefaultPriority)));
        }
        if (!task->fields().empty()) {
            text += ",\"fields\":";
            writer.write(task->fields());
        }
        text += '}';
    }
    text += ']';
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {

// One import: its elements are read one at a time and become tasks as they come.
struct ImportRun {
    const TaskExists& exists;
    const QString& listId;
    const NewTaskId& newId;
    const QDateTime& now;
    QSet<qint64> seen;
    ImportResult result;
    bool anyElement = false;
    bool anyObject = false;

    void take(Json& element) {
        anyElement = true;
        if (!element.is_object()) {
            ++result.skipped;
            return;
        }
        anyObject = true;
        std::optional<ReadTask> read = _read(element, now);
        if (!read) {
            ++result.skipped;
            return;
        }
        std::optional<qint64> created = _timestamp(valueOf(read->created), now);
        if (created && *created < 1) {
            created.reset();
        }
        if (created) {
            if (seen.contains(*created) || exists(*created)) {
                ++result.skipped;
                return;
            }
            seen.insert(*created);
        }
        Task task(created ? *created : newId(), listId, read->name, std::nullopt, read->completed,
                  read->storedPriority, std::move(read->fields));
        task = withDefaultDue(task, now);
        if (jsonSize(task.fields()) > std::size_t(kMaxImportedFieldsBytes)) {
            ++result.skipped;
            return;
        }
        result.added.append(task);
        if (read->shortened) {
            ++result.shortened;
        }
    }
};

}  // namespace

ImportResult parseImport(const QString& text, const TaskExists& exists, const QString& listId,
                         const NewTaskId& newId, const QDateTime& now) {
    const QByteArray utf8 = importText(text);
    const CalendarBatch batch;
    ImportRun run{exists, listId, newId, now, {}, {}};
    const bool isArray =
        forEachArrayElement(std::string_view(utf8.constData(), size_t(utf8.size())),
                            [&run](Json& element) { run.take(element); });
    // An array of nothing but other values is no import either.
    if (!isArray || (run.anyElement && !run.anyObject)) {
        unrecognized();
    }
    return std::move(run.result);
}

}  // namespace velmora
