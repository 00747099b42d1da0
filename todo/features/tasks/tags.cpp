// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/tags.h"

#include <QHash>
#include <algorithm>

namespace velmora {

namespace {

// The white space of "\s" in the common regular expression dialect.
bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// Only lower-case ASCII letters and digits pass, so callers lower-case their text first; "é" or
// "A" counts as a character outside a word.
bool isWordCharacter(QChar c) {  // [a-z0-9]
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

bool isTagCharacter(QChar c) {  // [a-z0-9/_-]
    const char16_t u = c.unicode();
    return isWordCharacter(c) || u == '/' || u == '_' || u == '-';
}

// Calls `visit` with each non-empty piece of the text split at runs of white space ("\s+");
// stops early when it returns false.
template <typename Visit>
bool forEachWord(QStringView text, Visit&& visit) {
    qsizetype start = -1;
    // The loop runs one step past the last character and treats that step as a space, so a word
    // that ends the text is reported too. The size test must come before the read of text[i].
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || isSpace(text[i]);
        if (space && start >= 0) {
            if (!visit(text.mid(start, i - start))) {
                return false;
            }
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return true;
}

// The whole word has to fit, so "#home," with its comma is no tag. The size test rejects a lone
// "#", for which all_of over an empty range would be true.
bool isHashtag(QStringView word) {  // ^#[0-9a-z/_-]+$
    return word.size() >= 2 && word[0] == u'#' &&
           std::all_of(word.begin() + 1, word.end(), isTagCharacter);
}

// The leading label with its colon ("^[a-z0-9/_-]+:(?=\s|$)"), or an empty view.
QStringView prefixOf(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isTagCharacter(text[i])) {
        ++i;
    }
    if (i == 0 || i >= text.size() || text[i] != u':') {
        return {};
    }
    // The colon must end the word: "work: call" gives "work:", but "10:30 call" gives nothing
    // because a digit follows the colon.
    if (i + 1 < text.size() && !isSpace(text[i + 1])) {
        return {};
    }
    return text.first(i + 1);
}

bool isDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Calls `visit` with "a", "a/b", "a/b/c" for the raw tag "#a/b/c" (or "a/b/c:"), skipping
// empty pieces and tags made of digits only; stops early when it returns false.
template <typename Visit>
bool forEachTagOf(QStringView raw, Visit&& visit) {
    qsizetype mark = -1;
    // Only the first "#" or ":" is taken out, which is the leading mark of a hashtag or the
    // closing colon of a label.
    for (qsizetype i = 0; i < raw.size() && mark < 0; ++i) {
        if (raw[i] == u'#' || raw[i] == u':') {
            mark = i;
        }
    }
    QString rest = raw.toString();
    if (mark >= 0) {
        rest.remove(mark, 1);
    }
    QString path;
    for (const QStringView piece : QStringView(rest).split(u'/')) {
        if (piece.isEmpty()) {
            continue;
        }
        if (!path.isEmpty()) {
            path.append(u'/');
        }
        path.append(piece);
        // The test covers the whole path so far, not the last piece: "#2024/work" skips "2024" but
        // reports "2024/work", and "#1/2" reports "1/2" because of its slash.
        if (!isDigits(path) && !visit(path)) {
            return false;
        }
    }
    return true;
}

// Calls `visit` with every tag found in a name or notes, repeats included.
template <typename Visit>
bool forEachTagIn(const QString& source, Visit&& visit) {
    if (source.isEmpty()) {
        return true;
    }
    const QString text = source.toLower();
    const bool complete = forEachWord(
        text, [&visit](QStringView word) { return !isHashtag(word) || forEachTagOf(word, visit); });
    // A false result means the visitor has stopped, so it is passed on and the label is not
    // visited.
    if (!complete) {
        return false;
    }
    // The word loop above cannot find a label, since it has no "#". Text that starts with a space
    // has no label, because the label must begin at the first character.
    const QStringView prefix = prefixOf(text);
    return prefix.isEmpty() || forEachTagOf(prefix, visit);
}

// Calls `visit` with every tag of the task, or "untagged"; stops early when it returns false.
template <typename Visit>
void forEachTag(const Task& task, Visit&& visit) {
    bool any = false;
    const auto seen = [&any, &visit](const QString& tag) {
        any = true;
        return visit(tag);
    };
    if (!forEachTagIn(task.name(), seen)) {
        return;
    }
    const std::optional<QString> notes = task.notes();
    if (notes && !forEachTagIn(*notes, seen)) {
        return;
    }
    if (!any) {
        visit(QStringLiteral("untagged"));
    }
}

// Whether `word` with its first character outside [a-z0-9] removed equals `query`.
bool equalsWithoutFirstNonWord(QStringView word, QStringView query) {
    // The length test also keeps the cuts below in range: `at` is at most query.size(). With
    // "don't" and "dont", `at` is 3, and "don" and "t" are compared on both sides.
    if (word.size() != query.size() + 1) {
        return false;
    }
    const auto found = std::find_if_not(word.begin(), word.end(), isWordCharacter);
    if (found == word.end()) {
        return false;
    }
    const qsizetype at = found - word.begin();
    return word.first(at) == query.first(at) && word.mid(at + 1) == query.mid(at);
}

}  // namespace

QStringList tagsOf(const Task& task) {
    QStringList tags;
    forEachTag(task, [&tags](const QString& tag) {
        // The visitor gets repeats: "#home/garden #home" reports "home" twice, and the first one
        // sets its place in the list.
        if (!tags.contains(tag)) {
            tags.append(tag);
        }
        return true;
    });
    return tags;
}

SearchQuery::SearchQuery(const QString& text) : _text(text.toLower()) {
    // The words are cut from the lower-cased _text, which is declared before _words and so is
    // ready here.
    forEachWord(_text, [this](QStringView word) {
        _words.append(word.toString());
        return true;
    });
}

bool SearchQuery::matches(const Task& task) const {
    const QString name = task.name().toLower();
    // An empty search text is contained in every name, so it matches every task. Text of white
    // space alone has no words, and all_of below then matches as well.
    if (name.contains(_text)) {
        return true;
    }
    return std::all_of(_words.begin(), _words.end(), [&name](const QString& query) {
        // forEachWord returns false when the visitor stopped, which here means a word was found,
        // hence the negation. "garden home" finds "Home: water garden", since "home:" without its
        // colon equals "home".
        return !forEachWord(name, [&query](QStringView word) {
            return word != query && !equalsWithoutFirstNonWord(word, query);
        });
    });
}

bool matchesSearch(const Task& task, const QString& text) {
    return SearchQuery(text).matches(task);
}

QList<TagCount> tagCounts(const QList<Task>& tasks, const QStringList& selected) {
    QHash<QString, int> counts;
    // Selected tags start at zero, so they stay in the list when no open task carries them.
    for (const QString& tag : selected) {
        counts.insert(tag, 0);
    }
    for (const Task& task : tasks) {
        if (task.completed() || task.deleted()) {
            continue;
        }
        // A tag found twice in one task counts once.
        for (const QString& tag : tagsOf(task)) {
            // A tag seen for the first time is inserted with 0 and then raised to 1; "untagged" is
            // counted like a real tag.
            ++counts[tag];
        }
    }
    QList<TagCount> result;
    result.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        result.append({it.key(), it.value()});
    }
    // The hash gives its entries in no fixed order. Each tag occurs once, so the tie-break by text
    // makes the result the same on each call.
    std::sort(result.begin(), result.end(), [](const TagCount& a, const TagCount& b) {
        return a.count != b.count ? a.count > b.count : a.tag < b.tag;
    });
    return result;
}

TagFilter TagFilter::parse(const QString& text) {
    TagFilter filter;
    const QString lower = text.toLower();
    qsizetype start = -1;
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        // Every character outside a tag separates, including "!", "," and "#", so "!work, #home"
        // gives "work" and "home".
        const bool separator = i == lower.size() || !isTagCharacter(lower[i]);
        if (separator && start >= 0) {
            const QString tag = lower.mid(start, i - start);
            if (!filter.tags.contains(tag)) {
                filter.tags.append(tag);
            }
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    // Only a "!" as the very first character turns the filter round; after a leading space it is a
    // mere separator.
    filter.exclude = text.startsWith(u'!');
    return filter;
}

// For a filter made by `parse`, parsing this text again gives an equal filter.
QString TagFilter::toString() const {
    return (exclude ? QStringLiteral("!") : QString()) + tags.join(u',');
}

bool TagFilter::matches(const Task& task) const {
    // Without tags every task is kept, even when `exclude` is set.
    if (tags.isEmpty()) {
        return true;
    }
    bool any = false;
    forEachTag(task, [this, &any](const QString& tag) {
        // The visit stops at the first hit, so `any` keeps it. The filter "home" also finds
        // "#home/garden", because the parent tag is visited too.
        any = tags.contains(tag);
        return !any;
    });
    return exclude ? !any : any;
}

}  // namespace velmora
