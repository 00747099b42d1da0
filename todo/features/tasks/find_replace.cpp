// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/find_replace.h"

#include "core/base/errors.h"
#include "todo/features/model_base/field_values.h"

namespace velmora {

namespace {

// Bounds the backtracking of one match attempt, so that a pattern such as (a+)+$ gives up in
// about a millisecond instead of running for minutes.
const QString kMatchLimit = QStringLiteral("(*LIMIT_MATCH=200000)(*LIMIT_DEPTH=10000)");

// Searches only the original text, so inserted text is never matched again. With "rent" replaced
// by "lease" in "rent, rent", `copied` goes from 0 to 4 to 10, and the ", " between the matches is
// copied unchanged.
QString replaceAll(const QString& text, const QRegularExpression& pattern,
                   const FindReplace& request) {
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    if (!matches.hasNext()) {
        return text;
    }
    QString result;
    qsizetype copied = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result.append(QStringView(text).mid(copied, match.capturedStart() - copied));
        result.append(request.apply(match));
        copied = match.capturedEnd();
    }
    result.append(QStringView(text).mid(copied));
    return result;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

QRegularExpression FindReplace::pattern() const {
    // Start-of-pattern settings could lift the match limit; no common dialect has them.
    if (regex && find.startsWith(QStringLiteral("(*"))) {
        throw FormatException(QStringLiteral("nothing to repeat"));
    }
    // Outside regex mode the search text is escaped, so "a.b" finds a real dot and not any
    // character.
    const QString source = regex ? find : QRegularExpression::escape(find);
    // The limits go in front because PCRE accepts such settings only at the very start of a
    // pattern.
    const QRegularExpression compiled(kMatchLimit + source,
                                      caseSensitive ? QRegularExpression::NoPatternOption
                                                    : QRegularExpression::CaseInsensitiveOption);
    if (!compiled.isValid()) {
        throw FormatException(compiled.errorString());
    }
    compiled.optimize();
    return compiled;
}

QString FindReplace::apply(const QRegularExpressionMatch& match) const {
    return regex ? _expand(match) : replace;
}

QString FindReplace::_expand(const QRegularExpressionMatch& match) const {
    const int groups = match.regularExpression().captureCount();
    QString result;
    qsizetype i = 0;
    while (i < replace.size()) {
        const QChar c = replace[i];
        // A "$" at the very end has nothing to refer to and is kept as it is.
        if (c != u'$' || i + 1 >= replace.size()) {
            result.append(c);
            ++i;
            continue;
        }
        const QChar kind = replace[i + 1];
        if (kind == u'$') {
            result.append(u'$');
            i += 2;
            continue;
        }
        if (kind == u'&') {
            result.append(match.captured(0));
            i += 2;
            continue;
        }
        // Only the "$" is written here; the character after it is handled by the next turn of the
        // loop.
        if (!isDigit(kind)) {
            result.append(c);
            ++i;
            continue;
        }
        // Reads at most two digits and tries the longer number first. With three groups, "$12"
        // fails as group 12, then becomes group 1 followed by a literal "2".
        const qsizetype digits = i + 2 < replace.size() && isDigit(replace[i + 2]) ? 2 : 1;
        const QStringView written = QStringView(replace).mid(i, digits + 1);
        bool expanded = false;
        for (qsizetype used = digits; used >= 1 && !expanded; --used) {
            const int group = written.mid(1, used).toInt();
            if (group > 0 && groups >= group) {
                result.append(match.captured(group));
                result.append(written.mid(1 + used));
                expanded = true;
            }
        }
        // No usable group, as with "$0" or with "$7" when there are three groups: the reference
        // stays in the result as written.
        if (!expanded) {
            result.append(written);
        }
        i += digits + 1;
    }
    return result;
}

FindReplaceResult findAndReplace(const QList<Task>& tasks, const FindReplace& request) {
    FindReplaceResult result;
    // An empty pattern would match at every position and insert the replacement between all
    // characters.
    if (request.find.isEmpty()) {
        return result;
    }
    // Throws FormatException for an invalid pattern, before a single task is looked at.
    const QRegularExpression pattern = request.pattern();
    for (const Task& task : tasks) {
        if (task.deleted() || (task.completed() && !request.includeCompleted)) {
            continue;
        }
        Task changed = task;
        QList<TextChange> changes;

        const QString name = replaceAll(task.name(), pattern, request);
        // A replacement that would leave the name blank is dropped, but the notes and series of
        // the same task can still change.
        if (name != task.name() && !name.trimmed().isEmpty()) {
            changed = changed.withName(name);
            // Compares the name the task really holds after withName(), so an edit that has no
            // effect in the end is not reported.
            if (changed.name() != task.name()) {
                changes.append({changed.name(), task.name()});
            }
        }

        if (const std::optional<QString> notes = task.notes()) {
            const QString replaced = replaceAll(*notes, pattern, request);
            if (replaced != *notes) {
                changed = changed.withNotes(replaced);
                // Notes that are absent after the edit are reported as an empty string.
                const QString after = changed.notes().value_or(QString());
                if (after != *notes) {
                    changes.append({after, *notes});
                }
            }
        }

        if (const std::optional<QStringList> series = task.repeat().series) {
            QStringList replaced;
            for (const QString& step : *series) {
                // Steps are replaced one by one and none is left out, so both lists have equal
                // length and can be compared by index below.
                replaced.append(replaceAll(step, pattern, request));
            }
            if (replaced != *series) {
                changed = changed.withSeries(replaced);
                for (qsizetype i = 0; i < series->size(); ++i) {
                    if (replaced[i] != (*series)[i]) {
                        changes.append({replaced[i], (*series)[i]});
                    }
                }
            }
        }

        // Tasks without a reported change are left out. Both lists grow together, so the entry at
        // an index in `changes` belongs to the task at the same index in `tasks`.
        if (!changes.isEmpty()) {
            result.tasks.append(changed);
            result.changes.append(changes);
        }
    }
    return result;
}

}  // namespace velmora
