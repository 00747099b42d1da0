// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "todo/features/tasks/quick_add.h"
#include "todo/features/tasks/quick_add_phrases.h"

namespace velmora {

// The quick-add parser's view of a line: its words, and the phrase table indexed by first word.

/// What a phrase of the table stands for.
enum class Lex {
    relativeDay,
    weekday,
    month,
    unit,
    number,
    ordinal,
    cue,
    in,
    thisWord,
    next,
    nextUnit,
    endOfMonth,
    weekend,
    every,
    after,
    other,
    andWord,
    on,
    of,
    workday,
    weekendDays,
    lastDay,
    adverb,
};

struct LexEntry {
    Lex kind;
    QStringList words;
    /// Days, weekday, month, unit, count or ordinal, by kind.
    int value = 0;
    /// The count of an adverb ("fortnightly": 2).
    int count = 0;
    bool needsCue = false;
    bool plural = false;
};

/// A phrase table indexed by first word, built once per table.
class QuickAddLexicon {
public:
    static const QuickAddLexicon& of(const QuickAddPhrases& phrases);

    const QuickAddPhrases& phrases() const { return *_phrases; }
    const QList<LexEntry>* startingWith(const QString& word) const;

private:
    explicit QuickAddLexicon(const QuickAddPhrases& phrases);
    void _add(Lex kind, const QString& phrase, int value = 0, int count = 0, bool needsCue = false,
              bool plural = false);

    const QuickAddPhrases* _phrases;
    QHash<QString, QList<LexEntry>> _byFirstWord;
};

/// One word, number or punctuation mark of the line.
struct QuickAddToken {
    qsizetype start = 0;
    qsizetype end = 0;
    /// Lower case.
    QString text;
    bool word = false;
    bool digits = false;
    /// White space between it and the token before.
    bool spaced = false;
    /// Inside quotes, a tag or an ignored range: no phrase may touch it.
    bool blocked = false;
    /// The table's phrases that start with this token, looked up once.
    const QList<LexEntry>* entries = nullptr;
};

/// A phrase found at a token: what it is and the token after it.
struct LexMatch {
    const LexEntry* entry = nullptr;
    qsizetype end = 0;
};

/// The tokens of one line with the look-ups the grammar needs.
class QuickAddWords {
public:
    QuickAddWords(const QString& line, const QuickAddLexicon& lexicon,
                  const QList<QuickAddRange>& ignored);

    qsizetype size() const { return _tokens.size(); }
    const QuickAddToken& at(qsizetype i) const { return _tokens[i]; }
    const QuickAddPhrases& phrases() const { return _lexicon.phrases(); }

    /// Whether token `i` exists and may be part of a phrase.
    bool usable(qsizetype i) const { return i >= 0 && i < size() && !_tokens[i].blocked; }
    /// Whether token `i` is the punctuation `mark` written right after the token before.
    bool markAt(qsizetype i, QChar mark) const;
    /// The longest phrase of `kind` starting at token `i`.
    std::optional<LexMatch> match(qsizetype i, Lex kind) const;
    /// A whole number written in digits at token `i`.
    std::optional<int> digitsAt(qsizetype i) const;

private:
    void _tokenize(const QString& line);
    void _block(const QString& line, const QList<QuickAddRange>& ignored);

    const QuickAddLexicon& _lexicon;
    QList<QuickAddToken> _tokens;
};

}  // namespace velmora
