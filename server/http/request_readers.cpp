// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/request_readers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "server/api_error.h"
#include "server/rules/preference_rules.h"
#include "server/rules/task_rules.h"
#include "server/rules/text_rules.h"

namespace velmora::server {
namespace {

// Turns request bodies and query text into typed values, or throws an ApiError that names the
// problem. The body readers parse the whole text first, then fetch members through member, which
// makes a missing member look like null, and convert them with text or wholeNumber. Checks run in
// order and the first failure ends the reading, so a caller gets either a complete value or an
// exception. Task errors also carry the position of the task in the array, so the client can tell
// which one was refused.
constexpr std::size_t maxIdLength = 200;

ApiError invalidRequest(const std::string& message) {
    return badRequest("invalid_request", message);
}

Json readObject(std::string_view body) {
    // Anything but an object is refused before a tree is built for it.
    const auto text = trimmed(body);
    // An empty body passes this check on purpose of order: it is left to readJson, which judges it
    // as JSON text.
    if (!text.empty() && text.front() != '{') {
        throw invalidRequest("The request must be a JSON object.");
    }
    auto value = readJson(body);
    if (!value.is_object()) {
        throw invalidRequest("The request must be a JSON object.");
    }
    return value;
}

/// The member, or null when it is missing.
const Json& member(const Json& object, const char* key) {
    // One shared null serves all missing members, so a reference can be returned in both cases. A
    // found member is a reference into the object, which must therefore outlive it.
    static const Json missing;
    const auto it = object.find(key);
    return it != object.end() ? *it : missing;
}

/// A whole number held by a JSON number (1.0 counts, 1.5 does not).
std::optional<std::int64_t> wholeNumber(const Json& value) {
    // Unsigned values also count as integers for the JSON library, so they are kept out here and
    // get their own range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The largest int64 is 9223372036854775807; a body holding 9223372036854775808 gets
        // nullopt instead of wrapping round to a negative number.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
        return std::nullopt;
    }
    // The range is tested before the cast because converting a double that doesn't fit is
    // undefined behaviour. The lower bound is inclusive, as -2^63 itself fits. NaN fails the first
    // comparison and the infinities fail the range.
    if (value.is_number_float()) {
        const auto number = value.get<double>();
        // 2^63 is the first double beyond the range of int64.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

// A missing member arrives as null and is refused like any other value that isn't a string. The
// code lets each caller report the error under the field it concerns.
std::string text(const Json& value, const char* what, const char* code = "invalid_request") {
    if (!value.is_string()) {
        throw badRequest(code, std::string(what) + " must be text.");
    }
    return value.get<std::string>();
}

// The index counts from 0 and goes into the error's JSON details, apart from the message.
ApiError invalidTask(std::size_t index, const std::string& problem) {
    return ApiError(400, "invalid_task", problem, Json{{"index", index}});
}

// Null or missing gives nullopt, but a present value of the wrong kind is an error: 5.0 gives 5,
// while "5" and 5.5 throw.
std::optional<std::int64_t> optionalWhole(const Json& value, std::size_t index,
                                          const char* problem) {
    if (value.is_null()) {
        return std::nullopt;
    }
    auto number = wholeNumber(value);
    if (!number) {
        throw invalidTask(index, problem);
    }
    return number;
}

/// Notes may run over several lines and hold tabs, but no other control characters.
void checkNotes(const Json& notes, std::size_t index) {
    // Notes that aren't a string pass unchecked; this looks at characters, not at the type.
    if (notes.is_string() && hasControlCharacter(notes.get_ref<const std::string&>(), "\t\n")) {
        throw invalidTask(index, "A task's notes can't hold control characters.");
    }
}

// Reads one element of the "tasks" array. Only listId and created are required; an optional member
// that is missing or null leaves the default of Task in place.
TaskChange readTaskChange(const Json& item, std::size_t index) {
    if (!item.is_object()) {
        throw invalidTask(index, "Each task must be a JSON object.");
    }
    TaskChange change;
    Task& task = change.task;
    const Json& listId = member(item, "listId");
    if (!listId.is_string() || listId.get_ref<const std::string&>().empty()) {
        throw invalidTask(index, "A task has no list.");
    }
    task.listId = listId.get<std::string>();
    const auto created = wholeNumber(member(item, "created"));
    // Zero and negative times are refused, so a task's created is at least 1. Together with listId
    // it forms the key by which readTaskChanges finds duplicates.
    if (!created || *created < 1) {
        throw invalidTask(index, "A task has no valid creation time.");
    }
    task.created = *created;
    task.completed = optionalWhole(member(item, "completed"), index,
                                   "A task's completion time must be a whole number.");
    const Json& priority = member(item, "priority");
    if (!priority.is_null() && !priority.is_number()) {
        throw invalidTask(index, "A task's priority must be a number.");
    }
    if (priority.is_number()) {
        task.priority = priority.get<double>();
    }
    const Json& name = member(item, "name");
    if (!name.is_null() && !name.is_string()) {
        throw invalidTask(index, "A task's name must be text.");
    }
    if (name.is_string()) {
        task.name = name.get<std::string>();
    }
    // Runs for a missing name as well, on the default one. The length is counted in UTF-16 units,
    // so a character outside the basic plane takes two of the 256.
    if (utf16Length(task.name) > maxTaskNameLength) {
        throw invalidTask(index, "A task's name can have at most 256 characters.");
    }
    if (!isPlainName(task.name)) {
        throw invalidTask(index,
                          "A task's name can't hold control characters or text-direction marks.");
    }
    const Json& fields = member(item, "fields");
    if (!fields.is_null() && !fields.is_object()) {
        throw invalidTask(index, "A task's details must be a JSON object.");
    }
    if (fields.is_object()) {
        checkNotes(member(fields, "notes"), index);
        // Details are kept as JSON text, and the size limit applies to this rewritten text, not to
        // the bytes the client sent.
        task.fields = dumpJson(fields);
        if (task.fields.size() > maxFieldsBytes) {
            throw invalidTask(index, "A task's details can take at most 64 KiB.");
        }
    }
    const Json& deleted = member(item, "deleted");
    if (!deleted.is_null() && !deleted.is_boolean()) {
        throw invalidTask(index, "A task's deleted flag must be true or false.");
    }
    task.deleted = deleted.is_boolean() && deleted.get<bool>();
    // The base version belongs to the change, not to the task: it stays beside the task's own
    // values, and nullopt means the client named none.
    change.baseModified = optionalWhole(member(item, "baseModified"), index,
                                        "A task's base version must be a whole number.");
    return change;
}

}  // namespace

Json readJson(std::string_view body) {
    try {
        return parseJson(body);
    } catch (const JsonSyntaxError& e) {
        // The parser's own message is passed on to the client. Exceptions of other types go
        // through unchanged.
        throw badRequest("invalid_json",
                         std::string("The request is not valid JSON (") + e.what() + ").");
    }
}

Credentials readCredentials(std::string_view body) {
    const auto object = readObject(body);
    // Braced initialisers are evaluated left to right, so a bad email is reported before a bad
    // password. Only the type is checked here; an empty string passes.
    return Credentials{text(member(object, "email"), "The email address", "invalid_email"),
                       text(member(object, "password"), "The password", "weak_password")};
}

PasswordChange readPasswordChange(std::string_view body) {
    const auto object = readObject(body);
    return PasswordChange{
        text(member(object, "oldPassword"), "The current password", "wrong_password"),
        text(member(object, "newPassword"), "The new password", "weak_password")};
}

std::vector<TaskChange> readTaskChanges(std::string_view body) {
    const auto object = readObject(body);
    const Json& tasks = member(object, "tasks");
    if (!tasks.is_array()) {
        throw invalidRequest("The request must hold a \"tasks\" array.");
    }
    // Tested before the loop, so an oversized push costs no per-task work. This error concerns the
    // whole array and carries no index.
    if (tasks.size() > maxTasksPerRequest) {
        throw badRequest("invalid_task", "At most 500 tasks can be sent at once.");
    }
    std::vector<TaskChange> changes;
    changes.reserve(tasks.size());
    std::set<std::pair<std::string, std::int64_t>> keys;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        changes.push_back(readTaskChange(tasks[i], i));
        const auto& task = changes.back().task;
        // The second of two equal keys is the one reported: if tasks 0 and 2 share a list and
        // creation time, the error has index 2. Since wholeNumber reads 5 and 5.0 alike, they make
        // the same key.
        if (!keys.emplace(task.listId, task.created).second) {
            throw invalidTask(i, "The same task was sent twice.");
        }
    }
    return changes;
}

NewList readNewList(std::string_view body) {
    const auto object = readObject(body);
    NewList list{text(member(object, "name"), "The list name", "invalid_name"), std::nullopt};
    const Json& clientId = member(object, "clientId");
    if (!clientId.is_null()) {
        list.clientId = text(clientId, "The client id");
        // Counts bytes, not characters: 200 pass and 201 are refused.
        if (list.clientId->size() > maxIdLength) {
            throw invalidRequest("The client id is too long.");
        }
    }
    return list;
}

ListRename readListRename(std::string_view body) {
    const auto object = readObject(body);
    // Read before the name, so a body with both wrong reports the version. Unlike the base version
    // in readMove, this one is required.
    const auto version = wholeNumber(member(object, "version"));
    if (!version) {
        throw invalidRequest("The list version must be a whole number.");
    }
    return ListRename{text(member(object, "name"), "The list name", "invalid_name"), *version};
}

std::string readShareEmail(std::string_view body) {
    const auto object = readObject(body);
    return text(member(object, "email"), "The email address", "invalid_email");
}

MoveRequest readMove(std::string_view body) {
    const auto object = readObject(body);
    MoveRequest move{text(member(object, "targetListId"), "The target list"), std::nullopt};
    const Json& base = member(object, "baseModified");
    if (!base.is_null()) {
        move.baseModified = wholeNumber(base);
        // A base that is present but unusable, such as 1.5, is refused rather than treated as if
        // none had been sent.
        if (!move.baseModified) {
            throw invalidRequest("The base version must be a whole number.");
        }
    }
    return move;
}

Json readPreferencesPatch(std::string_view body) {
    // Far more than any patch needs, even written with generous spacing.
    constexpr std::size_t maxPatchText = 64 * maxPreferencesBytes;
    if (body.size() > maxPatchText) {
        throw badRequest("invalid_preferences", "Settings can take at most 16 KiB.");
    }
    // Uses readJson instead of readObject, which leaves the shape of the patch to checkPreferences
    // and its own rules.
    auto patch = readJson(body);
    checkPreferences(patch);
    return patch;
}

std::optional<std::int64_t> readInteger(const std::optional<std::string>& text,
                                        std::string_view name) {
    if (!text) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character that doesn't fit, so "12a" leaves last short of end
    // and is refused. It takes a leading '-', but no '+' or spaces, and reports numbers beyond
    // int64 through error.
    if (text->empty() || error != std::errc() || last != end) {
        throw invalidRequest(std::string(name) + " must be a whole number.");
    }
    return value;
}

}  // namespace velmora::server
