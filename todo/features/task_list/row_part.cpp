// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/row_part.h"

#include <array>

namespace velmora {

namespace {

// Translates between row parts and string keys, in both directions, through one table. A key is a
// prefix followed by the task's created stamp or the group's name, and the prefix alone tells a
// task part from a heading part. partKey looks a prefix up by part and kind, while parsePartKey
// finds it by the start of the key.
struct Prefix {
    const char* text;
    RowPart part;
    bool heading;
};

// No prefix is the start of another, so the order does not matter; a new entry must keep that.
// RowPart::row is listed twice, told apart by the heading flag.
constexpr std::array<Prefix, 9> kPrefixes = {{
    {"task-", RowPart::row, false},
    {"check-", RowPart::check, false},
    {"when-", RowPart::when, false},
    {"notes-", RowPart::notes, false},
    {"repeat-", RowPart::repeat, false},
    {"drag-", RowPart::drag, false},
    {"group-", RowPart::row, true},
    {"count-", RowPart::count, true},
    {"add-", RowPart::add, true},
}};

QString prefixOf(RowPart part, bool heading) {
    for (const Prefix& prefix : kPrefixes) {
        if (prefix.part == part && prefix.heading == heading) {
            return QString::fromLatin1(prefix.text);
        }
    }
    // A pair without an entry, such as RowPart::link, gets no prefix, and its key cannot be told
    // from a bare id.
    return {};
}

}  // namespace

QString partKey(RowPart part, const Task& task) {
    return prefixOf(part, false) + QString::number(task.created());
}

QString partKey(RowPart part, TaskGroup group) {
    return prefixOf(part, true) + group.name();
}

std::optional<ParsedPartKey> parsePartKey(const QString& key) {
    for (const Prefix& prefix : kPrefixes) {
        const QLatin1String text(prefix.text);
        // Something must follow the prefix: "task-12" gives row and "12", while "task-" alone
        // gives nothing. The id itself is not checked.
        if (key.startsWith(text) && key.size() > text.size()) {
            return ParsedPartKey{prefix.part, prefix.heading, key.mid(text.size())};
        }
    }
    return std::nullopt;
}

}  // namespace velmora
