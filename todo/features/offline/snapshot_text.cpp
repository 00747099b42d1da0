#include "todo/features/offline/snapshot_text.h"

#include <charconv>

#include "core/base/errors.h"

namespace velmora {

namespace {

void appendEscaped(std::string& out, char16_t c) {
    static constexpr char hex[] = "0123456789abcdef";
    switch (c) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
    }
}

bool needsEscape(char16_t c) {
    return c < 0x20 || c == u'"' || c == u'\\';
}

// Writes the snapshot's JSON into one growing text, exactly as `Json::dump` of its document
// would (compact, UTF-8 as it is, bad UTF-8 replaced), without a string for each value first.
class SnapshotWriter {
public:
    explicit SnapshotWriter(std::string& out)
        : _out(out),
          _json(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                Json::error_handler_t::replace) {}

    void snapshot(const CacheSnapshot& snapshot) {
        _out += "{\"version\":1,\"owner\":";
        _optionalText(snapshot.owner());
        _out += ",\"defaultListId\":";
        _optionalText(snapshot.defaultListId());
        _out += ",\"lists\":";
        _array(snapshot.lists(), [this](const TodoList& list) { _value(list.toJson()); });
        _out += ",\"tasks\":";
        _array(snapshot.tasks(), [this](const Task& task) { _task(task); });
        _out += ",\"records\":";
        _array(snapshot.records(), [this](const TaskRecord& record) { _record(record); });
        _out += ",\"listRecords\":";
        _array(snapshot.listRecords(),
               [this](const ListRecord& record) { _value(record.toJson()); });
        _out += ",\"preferences\":";
        _value(snapshot.preferences());
        _out += ",\"preferencePatch\":";
        _value(snapshot.preferencePatch());
        _out += '}';
    }

private:
    void _value(const Json& value) { _json.dump(value, false, false, 0); }

    void _integer(qint64 value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        _out.append(digits, end);
    }

    void _optionalInteger(std::optional<qint64> value) {
        if (value) {
            _integer(*value);
        } else {
            _out += "null";
        }
    }

    // The UTF-8 of `QString::toUtf8` as a JSON string. Plain ASCII, nearly all of a snapshot, is
    // copied character by character; other characters go through Qt's encoder a run at a time
    // (a surrogate pair always lies within one run).
    void _text(const QString& text) {
        _out += '"';
        const auto* const end = reinterpret_cast<const char16_t*>(text.constData()) + text.size();
        const auto* c = reinterpret_cast<const char16_t*>(text.constData());
        while (c != end) {
            if (*c >= 0x80) {
                const char16_t* run = c;
                while (c != end && *c >= 0x80) {
                    ++c;
                }
                const QByteArray utf8 = QStringView(run, c - run).toUtf8();
                _out.append(utf8.constData(), size_t(utf8.size()));
            } else if (needsEscape(*c)) {
                appendEscaped(_out, *c++);
            } else {
                _out += char(*c++);
            }
        }
        _out += '"';
    }

    void _optionalText(const std::optional<QString>& text) {
        if (text) {
            _text(*text);
        } else {
            _out += "null";
        }
    }

    // The form of Task::toJson.
    void _task(const Task& task) {
        _out += "{\"listId\":";
        _text(task.listId());
        _out += ",\"created\":";
        _integer(task.created());
        _out += ",\"modified\":";
        _optionalInteger(task.modified());
        _out += ",\"completed\":";
        _optionalInteger(task.completed());
        _out += ",\"priority\":";
        _value(Json(task.storedPriority().value_or(kDefaultPriority)));
        _out += ",\"name\":";
        _text(task.name());
        _out += ",\"fields\":";
        _value(task.fields());
        _out += task.deleted() ? ",\"deleted\":true}" : ",\"deleted\":false}";
    }

    void _optionalTask(const std::optional<Task>& task) {
        if (task) {
            _task(*task);
        } else {
            _out += "null";
        }
    }

    // The form of TaskRecord::toJson.
    void _record(const TaskRecord& record) {
        _out += "{\"base\":";
        _optionalTask(record.base());
        _out += ",\"current\":";
        _task(record.current());
        _out += ",\"sent\":";
        _optionalTask(record.sent());
        if (!record.late().isEmpty()) {
            _out += ",\"late\":";
            _array(record.late(), [this](const Task& task) { _task(task); });
        }
        _out += record.fromGuest() ? ",\"fromGuest\":true}" : "}";
    }

    template <class Values, class Append>
    void _array(const Values& values, Append append) {
        _out += '[';
        bool first = true;
        for (const auto& value : values) {
            if (!first) {
                _out += ',';
            }
            first = false;
            append(value);
        }
        _out += ']';
    }

    std::string& _out;
    nlohmann::detail::serializer<Json> _json;
};

}  // namespace

void appendSnapshotText(std::string& out, const CacheSnapshot& snapshot) {
    SnapshotWriter(out).snapshot(snapshot);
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
