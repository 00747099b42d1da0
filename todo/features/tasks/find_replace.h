// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include "todo/features/tasks/task.h"

namespace velmora {

/// One changed text of a task: a name, the notes or one series name.
struct TextChange {
    QString after;
    QString before;
    bool operator==(const TextChange&) const = default;
};

/// A find-and-replace request over the tasks of a list.
struct FindReplace {
    /// A literal text, or a regular expression when `regex` is set.
    QString find;
    /// The replacement; with `regex` set it may hold the references $1, $&, $$.
    QString replace;
    bool caseSensitive = true;
    bool includeCompleted = false;
    bool regex = false;

    /// The compiled pattern; throws FormatException with the engine's message when `find` is not
    /// a valid regular expression. Matching gives up (as no match) on catastrophic backtracking.
    QRegularExpression pattern() const;
    /// The text that replaces one match.
    QString apply(const QRegularExpressionMatch& match) const;
    /// The replacement with its references filled in from the match.
    QString _expand(const QRegularExpressionMatch& match) const;
};

/// The changed tasks (copies, in input order) and every single text change, in the same order.
struct FindReplaceResult {
    QList<Task> tasks;
    QList<TextChange> changes;
};

/// Replaces in the names, notes and series names of the tasks; completed tasks only when the
/// request includes them, deleted tasks never. Throws FormatException before changing anything
/// when the pattern is not valid.
FindReplaceResult findAndReplace(const QList<Task>& tasks, const FindReplace& request);

}  // namespace velmora
