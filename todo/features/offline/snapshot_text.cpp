#include "todo/features/offline/snapshot_text.h"

#include <charconv>

#include "core/base/errors.h"

namespace velmora {

namespace {

// JSON text exactly as nlohmann writes it, so both ways of encoding give the same document.
void appendJson(std::string& out, const Json& value) {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendInteger(std::string& out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendText(std::string& out, const QString& text) {
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xf];
                    out += hex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendOptionalInteger(std::string& out, std::optional<qint64> value) {
    if (value) {
        appendInteger(out, *value);
    } else {
        out += "null";
    }
}

// The form of Task::toJson.
void appendTask(std::string& out, const Task& task) {
    out += "{\"listId\":";
    appendText(out, task.listId());
    out += ",\"created\":";
    appendInteger(out, task.created());
    out += ",\"modified\":";
    appendOptionalInteger(out, task.modified());
    out += ",\"completed\":";
    appendOptionalInteger(out, task.completed());
    out += ",\"priority\":";
    appendJson(out, Json(task.storedPriority().value_or(kDefaultPriority)));
    out += ",\"name\":";
    appendText(out, task.name());
    out += ",\"fields\":";
    appendJson(out, task.fields());
    out += task.deleted() ? ",\"deleted\":true}" : ",\"deleted\":false}";
}

void appendOptionalTask(std::string& out, const std::optional<Task>& task) {
    if (task) {
        appendTask(out, *task);
    } else {
        out += "null";
    }
}

// The form of TaskRecord::toJson.
void appendRecord(std::string& out, const TaskRecord& record) {
    out += "{\"base\":";
    appendOptionalTask(out, record.base());
    out += ",\"current\":";
    appendTask(out, record.current());
    out += ",\"sent\":";
    appendOptionalTask(out, record.sent());
    if (!record.late().isEmpty()) {
        out += ",\"late\":[";
        for (const Task& task : record.late()) {
            appendTask(out, task);
            out += ',';
        }
        out.back() = ']';
    }
    out += record.fromGuest() ? ",\"fromGuest\":true}" : "}";
}

void appendOptionalText(std::string& out, const std::optional<QString>& text) {
    if (text) {
        appendText(out, *text);
    } else {
        out += "null";
    }
}

template <class Values, class Append>
void appendArray(std::string& out, const Values& values, Append append) {
    out += '[';
    bool first = true;
    for (const auto& value : values) {
        if (!first) {
            out += ',';
        }
        first = false;
        append(out, value);
    }
    out += ']';
}

}  // namespace

void appendSnapshotText(std::string& out, const CacheSnapshot& snapshot) {
    out += "{\"version\":1,\"owner\":";
    appendOptionalText(out, snapshot.owner());
    out += ",\"defaultListId\":";
    appendOptionalText(out, snapshot.defaultListId());
    out += ",\"lists\":";
    appendArray(out, snapshot.lists(),
                [](std::string& o, const TodoList& list) { appendJson(o, list.toJson()); });
    out += ",\"tasks\":";
    appendArray(out, snapshot.tasks(), appendTask);
    out += ",\"records\":";
    appendArray(out, snapshot.records(), appendRecord);
    out += ",\"listRecords\":";
    appendArray(out, snapshot.listRecords(),
                [](std::string& o, const ListRecord& record) { appendJson(o, record.toJson()); });
    out += ",\"preferences\":";
    appendJson(out, snapshot.preferences());
    out += ",\"preferencePatch\":";
    appendJson(out, snapshot.preferencePatch());
    out += '}';
}

CacheSnapshot readSnapshotText(std::string_view text) {
    SharedSequence<Task> tasks;
    QString topKey;
    bool inTasks = false;
    const auto takeTasks = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        if (depth == 1 && event == Event::key) {
            topKey = toQString(parsed.get_ref<const std::string&>());
        } else if (depth == 1 && event == Event::array_start && topKey == QLatin1String("tasks")) {
            // The last "tasks" counts, as it would in the parsed document.
            tasks = SharedSequence<Task>();
            inTasks = true;
        } else if (depth == 1 && event == Event::array_end) {
            inTasks = false;
        } else if (inTasks && depth == 2 && event == Event::value) {
            throw TypeError(
                QStringLiteral("In the saved snapshot, \"tasks\" must be an array of objects."));
        } else if (inTasks && depth == 2 && event == Event::object_end) {
            tasks.append(Task::fromJson(parsed));
            return false;
        }
        return true;
    };
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), takeTasks);
    } catch (const Json::parse_error& e) {
        throw FormatException(QString::fromUtf8(e.what()));
    }
    const CacheSnapshot read = CacheSnapshot::fromJson(document);
    return CacheSnapshot(read.lists(), std::move(tasks), read.records(), read.listRecords(),
                         read.defaultListId(), read.owner(), read.preferences(),
                         read.preferencePatch());
}

}  // namespace velmora
