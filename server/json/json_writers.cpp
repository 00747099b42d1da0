// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/json/json_writers.h"

namespace velmora::server {
namespace {

// Turns model values into the JSON of the API's answers. Small records become Json values, while
// tasks are appended straight to a string, so that their stored field text is copied without being
// parsed. The larger answers mix both ways: they write their own braces, keys and commas and
// insert dumped Json for the parts that need quoting. Absent optional values are written as null,
// so the keys of an answer are the same whatever it holds.
template <class T>
Json optionalJson(const std::optional<T>& value) {
    // The parentheses matter when T is itself Json: braces could wrap the value in an array.
    return value ? Json(*value) : Json(nullptr);
}

template <class T>
Json arrayOf(const std::vector<T>& values) {
    // Starting from an explicit array makes an empty vector come out as [] and not null.
    Json array = Json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

void appendTasks(std::string& out, const std::vector<Task>& tasks) {
    out += '[';
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendJson(out, tasks[i]);
    }
    out += ']';
}

}  // namespace

Json toJson(const User& user) {
    // A braced list of pairs that each start with a string becomes an object, in the order
    // written.
    return Json{
        {"id", user.id}, {"email", user.email}, {"displayName", optionalJson(user.displayName)}};
}

Json toJson(const ListAccess& list) {
    return Json{{"id", list.list.id},
                {"name", list.list.name},
                {"role", list.role},
                {"version", list.list.version}};
}

Json toJson(const Member& member) {
    return Json{{"userId", member.userId},
                {"email", member.email},
                {"role", member.role},
                {"displayName", optionalJson(member.displayName)}};
}

// Goes through the text form, so both forms share one layout. It throws JsonSyntaxError if the
// stored fields don't parse.
Json toJson(const Task& task) {
    std::string text;
    appendJson(text, task);
    return parseJson(text);
}

void appendJson(std::string& out, const Task& task) {
    out += "{\"listId\":";
    // Strings go through dumpJson for their quotes and escapes; a raw append would break on a name
    // holding a quote.
    out += dumpJson(task.listId);
    out += ",\"created\":";
    out += std::to_string(task.created);
    out += ",\"modified\":";
    out += std::to_string(task.modified);
    out += ",\"completed\":";
    out += task.completed ? std::to_string(*task.completed) : "null";
    out += ",\"priority\":";
    out += dumpJson(optionalJson(task.priority));
    out += ",\"name\":";
    out += dumpJson(task.name);
    out += ",\"fields\":";
    // Copied unchecked, so fields must already be valid JSON or the whole answer is malformed.
    out += task.fields;
    out += ",\"deleted\":";
    out += task.deleted ? "true" : "false";
    out += '}';
}

std::string tasksAnswer(const std::vector<Task>& tasks) {
    std::string out = "{\"tasks\":";
    appendTasks(out, tasks);
    out += '}';
    return out;
}

std::string syncAnswer(const SyncAnswer& answer) {
    std::string out;
    // A rough guess to avoid repeated growth: 10 tasks reserve 2,816 bytes. Longer answers still
    // grow as needed.
    out.reserve(256 + answer.tasks.size() * 256);
    out += "{\"version\":";
    out += std::to_string(answer.version);
    out += ",\"full\":";
    out += answer.full ? "true" : "false";
    out += ",\"defaultListId\":";
    out += dumpJson(answer.defaultListId);
    out += ",\"lists\":";
    out += dumpJson(arrayOf(answer.lists));
    out += ",\"tasks\":";
    appendTasks(out, answer.tasks);
    out += ",\"removedListIds\":";
    out += dumpJson(answer.removedListIds);
    out += ",\"preferences\":";
    out += dumpJson(optionalJson(answer.preferences));
    out += '}';
    return out;
}

}  // namespace velmora::server
