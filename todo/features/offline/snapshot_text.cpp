// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/snapshot_text.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/base/errors.h"
#include "core/base/json_reader.h"
#include "todo/features/tasks/task_members.h"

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

    // The text must equal a dump of `toJson()`, so a member renamed, added or moved there has to
    // change here too.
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
    // No pretty printing and no ASCII escaping, so the indent of 0 goes unused and UTF-8 passes
    // through as it is.
    void _value(const Json& value) { _json.dump(value, false, false, 0); }

    void _integer(qint64 value) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room. No terminator is written, hence the append up to `end`.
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
            // This test comes first because nothing from 0x80 up is ever escaped. In "né!" the n
            // is copied, é forms a run of one unit that becomes two bytes, and the loop goes on at
            // the exclamation mark. An empty text skips the loop and leaves just the two quotes.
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
        // A task without a stored priority is written with the default one, not with null. The
        // number goes through the serializer so that it is formatted as in a dump.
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
        // The number is written only beside a sent copy, and a sent copy with number 0 goes
        // without it.
        if (record.sent() && record.sentBatch() != 0) {
            _out += ",\"sentBatch\":";
            _out += std::to_string(record.sentBatch());
        }
        if (!record.late().isEmpty()) {
            _out += ",\"late\":";
            _array(record.late(), [this](const Task& task) { _task(task); });
        }
        // Like `late` above, this member is left out when it has nothing to tell, so the closing
        // brace comes with either branch.
        _out += record.fromGuest() ? ",\"fromGuest\":true}" : "}";
    }

    template <class Values, class Append>
    void _array(const Values& values, Append append) {
        // The comma goes before each element but the first, so an empty sequence gives `[]`.
        // `append` writes to `_out` itself and returns nothing.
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

// Reads the snapshot document in one pass. The tasks, nearly all of it, become Tasks straight
// from the parser's values, without a JSON tree for each; list ids are shared between the tasks
// of a list. Everything else is built as a JSON document for CacheSnapshot::fromJson, with the
// tasks array left empty.
class SnapshotReader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    // Both parsers keep references to values in this same object, so a reader must stay where it
    // was built while parsing runs.
    SnapshotReader() : _dom(_document), _memberDom(_memberValue) {}

    Json& document() { return _document; }
    // Moves the tasks out, so call it once, after parsing.
    SharedSequence<Task> takeTasks() { return std::move(_tasks); }

    // This and the other plain-value handlers work alike: a direct member of a task goes into its
    // slot, anything else to the parser in charge. A repeated member overwrites the earlier value,
    // and returning true tells the parser to go on.
    bool null() {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = nullptr, true) : _parser().null();
    }
    bool boolean(bool value) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = value, true) : _parser().boolean(value);
    }
    bool number_integer(Json::number_integer_t value) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = value, true) : _parser().number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = value, true) : _parser().number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = value, true) : _parser().number_float(value, text);
    }
    bool string(std::string& value) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = std::move(value), true) : _parser().string(value);
    }
    bool binary(Json::binary_t& value) {
        Json* slot = _memberSlot();
        return slot != nullptr ? (*slot = Json::binary(std::move(value)), true)
                               : _parser().binary(value);
    }

    bool start_object(std::size_t size) {
        if (_inTask()) {
            ++_nesting;
            return _memberDom.start_object(size);
        }
        if (_atTaskLevel()) {
            _task.emplace();
            _member = kTaskMemberCount;
            return true;
        }
        ++_depth;
        return _dom.start_object(size);
    }

    bool end_object() {
        // With no container open inside the member, this brace closes the task itself.
        if (_inTask() && _nesting == 0) {
            _endTask();
            return true;
        }
        if (_inTask()) {
            // The tree has to be closed before `_endMemberContainer` moves it into its slot.
            return _memberDom.end_object() && _endMemberContainer();
        }
        --_depth;
        return _dom.end_object();
    }

    bool start_array(std::size_t size) {
        if (_inTask()) {
            ++_nesting;
            return _memberDom.start_array(size);
        }
        // Depth 1 is inside the document's own object, so a "tasks" array nested deeper is
        // ordinary data. Opening this one brings the depth to 2, the level `_atTaskLevel` looks
        // for.
        if (_depth == 1 && _keyIsTasks) {
            // The last "tasks" counts, as it would in the parsed document.
            _tasks = SharedSequence<Task>();
            _inTasks = true;
        }
        ++_depth;
        return _dom.start_array(size);
    }

    bool end_array() {
        if (_inTask()) {
            return _memberDom.end_array() && _endMemberContainer();
        }
        // Going from 2 to 1 closes an array that is a direct member of the document. An array
        // nested within "tasks" closes from 3 to 2 and leaves the flag set.
        if (--_depth == 1) {
            _inTasks = false;
        }
        return _dom.end_array();
    }

    bool key(std::string& key) {
        if (_inTask() && _nesting == 0) {
            _member = taskMemberOf(key);
            return true;
        }
        if (_inTask()) {
            return _memberDom.key(key);
        }
        if (_depth == 1) {
            _keyIsTasks = key == "tasks";
        }
        return _dom.key(key);
    }

    // Throwing here ends the parse at once, so `sax_parse` never returns after a syntax error.
    [[noreturn]] bool parse_error(std::size_t, const std::string&,
                                  const nlohmann::detail::exception& error) {
        throw FormatException(QString::fromUtf8(error.what()));
    }

private:
    bool _inTask() const { return _task.has_value(); }
    // Directly within the tasks array; what lies deeper is left to CacheSnapshot::fromJson.
    bool _atTaskLevel() const { return _inTasks && _depth == 2; }

    [[noreturn]] static void _notTaskObjects() {
        throw TypeError(
            QStringLiteral("In the saved snapshot, \"tasks\" must be an array of objects."));
    }

    // Where a plain value read now goes when it is a member of the task being read.
    Json* _memberSlot() { return _inTask() && _nesting == 0 ? &_slotOf(_member) : nullptr; }
    Json& _slotOf(TaskMember member) {
        return member == kTaskMemberCount ? _otherMember : (*_task)[member];
    }

    // The parser that builds the tree a value read now belongs to.
    Dom& _parser() {
        // Reached only after `_memberSlot` gave null, so within a task this value lies inside a
        // member's array or object.
        if (_inTask()) {
            return _memberDom;
        }
        if (_atTaskLevel()) {
            _notTaskObjects();
        }
        return _dom;
    }

    bool _endMemberContainer() {
        if (--_nesting == 0) {
            _slotOf(_member) = std::move(_memberValue);
        }
        return true;
    }

    void _endTask() {
        TaskMembers& members = *_task;
        std::optional<QString> listId;
        if (members[kListId].is_string()) {
            listId = _listId(members[kListId].get_ref<const std::string&>());
        }
        _tasks.append(taskFromMembers(std::move(members), storedJson, std::move(listId)));
        _task.reset();
    }

    // One shared text for each list id.
    QString _listId(const std::string& id) {
        // Looked up by its UTF-8 bytes, so each distinct id is converted once: a thousand tasks in
        // three lists share three texts, as copies of a QString share their data.
        const auto found = _listIds.find(id);
        if (found != _listIds.end()) {
            return found->second;
        }
        return _listIds.emplace(id, toQString(id)).first->second;
    }

    Json _document;
    Dom _dom;
    // Containers open outside the tasks, the document's own one included.
    int _depth = 0;
    bool _keyIsTasks = false;
    bool _inTasks = false;
    SharedSequence<Task> _tasks;
    // The members of the task being read, missing ones null.
    std::optional<TaskMembers> _task;
    // Takes the values of members a task does not have.
    Json _otherMember;
    TaskMember _member = kTaskMemberCount;
    // Containers open within the current member's value.
    int _nesting = 0;
    Json _memberValue;
    Dom _memberDom;
    std::unordered_map<std::string, QString> _listIds;
};

}  // namespace

void appendSnapshotText(std::string& out, const CacheSnapshot& snapshot) {
    SnapshotWriter(out).snapshot(snapshot);
}

CacheSnapshot readSnapshotText(std::string_view text) {
    SnapshotReader reader;
    // The result needs no check, because `parse_error` throws.
    Json::sax_parse(text.begin(), text.end(), &reader);
    // Runs before the tasks are taken, so a document it rejects throws here and no snapshot is
    // built.
    const CacheSnapshot read = CacheSnapshot::fromJson(reader.document());
    return CacheSnapshot(read.lists(), reader.takeTasks(), read.records(), read.listRecords(),
                         read.defaultListId(), read.owner(), read.preferences(),
                         read.preferencePatch());
}

}  // namespace velmora
