#include "todo/features/tasks/task_transfer.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/base/errors.h"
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

Json parseArray(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (nestsDeeperThan(utf8, kMaxImportDepth)) {
        unrecognized();
    }
    Json json = Json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
    if (!json.is_array()) {
        unrecognized();  // also text that is not JSON at all
    }
    if (!json.empty() && std::none_of(json.begin(), json.end(),
                                      [](const Json& element) { return element.is_object(); })) {
        unrecognized();
    }
    return json;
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
        const double number = value.get<double>();
        if (number == 0 || !std::isfinite(number)) {
            return std::nullopt;
        }
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            return value.get<qint64>();
        }
        const double whole = std::trunc(number);
        if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) {
            return std::nullopt;
        }
        return qint64(whole);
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

// The map with the keys that `order` has first, in its order, then the others.
Json inOrderOf(Json map, const Json& order) {
    Json result = Json::object();
    for (const auto& [key, value] : order.items()) {
        if (const auto found = map.find(key); found != map.end()) {
            result[key] = std::move(*found);
        }
    }
    for (auto& [key, value] : map.items()) {
        if (!result.contains(key)) {
            result[key] = std::move(value);
        }
    }
    return result;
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

struct ReadTask {
    bool shortened;
    QString name;
    std::optional<qint64> completed;
    std::optional<double> storedPriority;
    Json fields;
};

// One element of the array: the optional values may stand at the top level, in "fields" or,
// for the parts of the rule, in the "repeat" object.
std::optional<ReadTask> _read(const Json& element, const QString& listId, const QDateTime& now) {
    const Json& nameValue = memberOf(element, "name");
    if (!nameValue.is_string() || textOf(nameValue).trimmed().isEmpty()) {
        return std::nullopt;
    }
    const Json& status = memberOf(element, "status");
    if (status.is_string() && textOf(status).toUpper() == QStringLiteral("DELETED")) {
        return std::nullopt;
    }
    const QString name = textOf(nameValue);
    const Json& givenFields = memberOf(element, "fields");
    Json fields = givenFields.is_object() ? givenFields : Json::object();

    const auto lookUp = [&](const char* key) -> const Json* {
        if (const Json* value = _given(memberOf(element, key))) {
            return value;
        }
        return _given(memberOf(givenFields, key));
    };
    const Json* repeat = lookUp("repeat");
    const Json repeatObject = repeat != nullptr && repeat->is_object() ? *repeat : Json();
    const auto lookUpRule = [&](const char* key) -> const Json* {
        if (const Json* value = lookUp(key)) {
            return value;
        }
        return _given(memberOf(repeatObject, key));
    };
    const Json* notes = lookUp("notes");
    const Json* series = lookUpRule("series");
    const Json* days = lookUpRule("days");
    const Json* after = lookUpRule("after");
    const Json* months = lookUpRule("months");
    const Json* monthDays = lookUpRule("monthdays");
    const Json* weekdays = lookUpRule("weekdays");
    const Json* due = lookUp("due");
    const Json* nowDays = lookUp("nowDays");
    const Json* availableDays = lookUp("availabledays");
    const Json* prev = lookUp("prev");
    const Json* next = lookUp("next");
    static const Json absent;
    const auto valueOf = [](const Json* value) -> const Json& {
        return value != nullptr ? *value : absent;
    };
    // None of these point into `fields`, which is changed below.
    const Json& notesValue = valueOf(notes);
    const Json& seriesValue = valueOf(series);
    const Json& daysValue = valueOf(days);
    const Json& afterValue = valueOf(after);
    const Json& monthsValue = valueOf(months);
    const Json& monthDaysValue = valueOf(monthDays);
    const Json& weekdaysValue = valueOf(weekdays);
    const Json& dueValue = valueOf(due);
    const Json& nowDaysValue = valueOf(nowDays);
    const Json& availableValue = valueOf(availableDays);
    const Json& prevValue = valueOf(prev);
    const Json& nextValue = valueOf(next);

    for (const char* key : {"notes", "due", "nowDays", "availabledays", "prev", "next", "repeat",
                            "days", "after", "months", "monthdays", "weekdays", "series"}) {
        fields.erase(key);
    }
    if (repeatObject.is_object()) {
        fields["repeat"] = repeatObject;
    }

    const std::optional<qint64> dueAt = _timestamp(dueValue, now);
    Task task =
        Task(0, listId, QString(), std::nullopt, std::nullopt, std::nullopt, std::move(fields))
            .withName(name)
            .withNotes(notesValue.is_string() ? std::optional<QString>(textOf(notesValue))
                                              : std::nullopt)
            .withDue(dueAt ? std::optional<QDateTime>(fromMillis(*dueAt)) : std::nullopt)
            .withNowDays(nowDaysValue)
            .withAvailableDays(availableValue)
            .withPrev(toInt(prevValue, 1))
            .withNext(toInt(nextValue, 1));

    if (task.name().trimmed().isEmpty()) {
        return std::nullopt;  // a name whose first 256 code units are blank would be stored blank
    }

    RepeatRule rule;
    rule.days = toInt(daysValue);
    rule.after = afterValue.is_string() && textOf(afterValue).toLower() == QStringLiteral("due")
                     ? RepeatAfter::due
                     : RepeatAfter::completed;
    rule.months = _numbers(&monthsValue, 1, 12);
    if (monthDaysValue.is_array()) {
        const Json withLast = withLastMonthDayNumbered(monthDaysValue);
        rule.monthDays = _numbers(&withLast, 1, kLastMonthDay);
    }
    rule.weekdays = _numbers(&weekdaysValue, 0, 6);
    bool longSeries = false;
    if (seriesValue.is_array()) {
        QStringList names;
        for (const Json& step : seriesValue) {
            if (step.is_string()) {
                names.append(textOf(step));
                longSeries = longSeries || names.last().size() > kMaxNameLength;
            }
        }
        longSeries = longSeries || seriesValue.size() > size_t(kMaxSeriesLength);
        rule.series = names;
    }
    task = std::move(task).withRepeat(rule);

    const Json& priority = memberOf(element, "priority");
    std::optional<double> storedPriority;
    if (priority.is_number()) {
        storedPriority = priority.get<double>();
    } else if (priority.is_string()) {
        storedPriority = parsePriority(textOf(priority));
    }
    if (storedPriority && std::isfinite(*storedPriority)) {
        task = std::move(task).withStoredPriority(storedPriority);
    }
    if (const auto completed = _timestamp(memberOf(element, "completed"), now)) {
        task = std::move(task).withCompleted(completed);
    }

    const bool shortened =
        task.name() != name ||
        (notesValue.is_string() && textOf(notesValue) != task.notes().value_or(QString())) ||
        longSeries;
    const QString storedName = task.name();
    const std::optional<qint64> completed = task.completed();
    const std::optional<double> placed = task.storedPriority();
    // Entries that came in "fields" keep their places there.
    Json storedFields = std::move(task).takeFields();
    if (!givenFields.empty()) {
        storedFields = inOrderOf(std::move(storedFields), givenFields);
    }
    return ReadTask{shortened, storedName, completed, placed, std::move(storedFields)};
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

ImportResult parseImport(const QString& text, const TaskExists& exists, const QString& listId,
                         const NewTaskId& newId, const QDateTime& now) {
    const Json elements = parseArray(text);
    const CalendarBatch batch;
    ImportResult result;
    QSet<qint64> seen;
    for (const Json& element : elements) {
        if (!element.is_object()) {
            ++result.skipped;
            continue;
        }
        std::optional<ReadTask> read = _read(element, listId, now);
        if (!read) {
            ++result.skipped;
            continue;
        }
        std::optional<qint64> created = _timestamp(memberOf(element, "created"), now);
        if (created && *created < 1) {
            created.reset();
        }
        if (created) {
            if (seen.contains(*created) || exists(*created)) {
                ++result.skipped;
                continue;
            }
            seen.insert(*created);
        }
        Task task(created ? *created : newId(), listId, read->name, std::nullopt, read->completed,
                  read->storedPriority, std::move(read->fields));
        task = withDefaultDue(task, now);
        if (jsonSize(task.fields()) > std::size_t(kMaxImportedFieldsBytes)) {
            ++result.skipped;
            continue;
        }
        result.added.append(task);
        if (read->shortened) {
            ++result.shortened;
        }
    }
    return result;
}

}  // namespace velmora
