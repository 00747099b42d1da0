// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/quick_add_words.h"

#include <QMutex>
#include <map>
#include <memory>

namespace velmora {

namespace {

// U+201C is in both quote tests because it opens an English quotation and closes a German one,
// which opens with U+201E.
bool isOpeningQuote(QChar c) {
    return c == u'"' || c == u'\u201C' || c == u'\u201E';
}

bool isClosingQuote(QChar c) {
    return c == u'"' || c == u'\u201C' || c == u'\u201D';
}

bool isApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019';
}

// Only ASCII digits count. `isLetterOrNumber` also accepts digits of other scripts, so such a
// token is a word but not a number. Empty text is not a number either.
bool allDigits(const QString& text) {
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace

// The address of the table is the key, so a table must stay in place as long as lexicons are used.
// The lexicon sits behind a `unique_ptr` and is never removed, which keeps the returned reference
// valid after the lock is released.
const QuickAddLexicon& QuickAddLexicon::of(const QuickAddPhrases& phrases) {
    // The tables are few and live for the program, so each is indexed once.
    static QMutex mutex;
    static std::map<const QuickAddPhrases*, std::unique_ptr<QuickAddLexicon>> built;
    const QMutexLocker lock(&mutex);
    auto& lexicon = built[&phrases];
    if (!lexicon) {
        lexicon.reset(new QuickAddLexicon(phrases));
    }
    return *lexicon;
}

// Flattens the lists of the table into entries tagged with their kind. Units are stored as
// integers in `value`, and the grammar casts them back to `QuickAddUnit`.
QuickAddLexicon::QuickAddLexicon(const QuickAddPhrases& p) : _phrases(&p) {
    for (const auto& offset : p.relativeDays) {
        _add(Lex::relativeDay, offset.phrase, offset.days);
    }
    for (const auto& day : p.weekdays) {
        _add(Lex::weekday, day.name, day.weekday, 0, day.needsCue, day.plural);
    }
    for (const auto& month : p.months) {
        _add(Lex::month, month.name, month.value);
    }
    for (const auto& unit : p.units) {
        _add(Lex::unit, unit.name, int(unit.unit));
    }
    for (const auto& number : p.numbers) {
        _add(Lex::number, number.name, number.value);
    }
    for (const auto& ordinal : p.ordinals) {
        _add(Lex::ordinal, ordinal.name, ordinal.value);
    }
    for (const auto& unit : p.nextUnits) {
        _add(Lex::nextUnit, unit.name, int(unit.unit));
    }
    for (const auto& adverb : p.adverbs) {
        _add(Lex::adverb, adverb.name, int(adverb.unit), adverb.count);
    }
    // Lists of bare phrases that carry no value. A new list in `QuickAddPhrases` has to be entered
    // here or above, otherwise `match` never finds its phrases.
    const QList<QPair<Lex, const QList<QString>*>> plain = {
        {Lex::cue, &p.dateCues},
        {Lex::in, &p.inWords},
        {Lex::thisWord, &p.thisWords},
        {Lex::next, &p.nextWords},
        {Lex::endOfMonth, &p.endOfMonth},
        {Lex::weekend, &p.weekend},
        {Lex::every, &p.everyWords},
        {Lex::after, &p.afterWords},
        {Lex::other, &p.otherWords},
        {Lex::andWord, &p.andWords},
        {Lex::on, &p.onWords},
        {Lex::of, &p.ofWords},
        {Lex::workday, &p.workdays},
        {Lex::lastDay, &p.lastDay},
        {Lex::weekendDays, &p.weekendDays},
    };
    for (const auto& [kind, list] : plain) {
        for (const QString& phrase : *list) {
            _add(kind, phrase);
        }
    }
}

void QuickAddLexicon::_add(Lex kind, const QString& phrase, int value, int count, bool needsCue,
                           bool plural) {
    // Lower case here and in `_tokenize` is what makes matching ignore case; both sides have to
    // keep it.
    const QStringList words = phrase.toLower().split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        _byFirstWord[words.first()].append({kind, words, value, count, needsCue, plural});
    }
}

// The pointer leads into the hash. Tokens keep it, which works because the index no longer changes
// after construction.
const QList<LexEntry>* QuickAddLexicon::startingWith(const QString& word) const {
    const auto found = _byFirstWord.constFind(word);
    return found == _byFirstWord.constEnd() ? nullptr : &found.value();
}

QuickAddWords::QuickAddWords(const QString& line, const QuickAddLexicon& lexicon,
                             const QList<QuickAddRange>& ignored)
    : _lexicon(lexicon) {
    // The order matters: `_block` sets flags on the tokens that `_tokenize` has created.
    _tokenize(line);
    _block(line, ignored);
}

// Splits the line into runs of letters and digits and single marks: "1st" is one token, "27.1." is
// four. White space yields no token and is only remembered in `spaced`.
void QuickAddWords::_tokenize(const QString& line) {
    const qsizetype size = line.size();
    bool spaced = false;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = line[i];
        if (c.isSpace()) {
            spaced = true;
            ++i;
            continue;
        }
        QuickAddToken token;
        token.start = i;
        token.spaced = spaced;
        if (c.isLetterOrNumber()) {
            // "monday's" is one word, so a possessive never reads as a date.
            while (i < size &&
                   (line[i].isLetterOrNumber() ||
                    (isApostrophe(line[i]) && i + 1 < size && line[i + 1].isLetter()))) {
                ++i;
            }
            token.word = true;
        } else {
            ++i;
        }
        token.end = i;
        // `start` and `end` refer to the line as typed; only the copy is lowered, so ranges can be
        // mapped back to the original text.
        token.text = line.mid(token.start, token.end - token.start).toLower();
        token.digits = token.word && allDigits(token.text);
        token.entries = _lexicon.startingWith(token.text);
        _tokens.append(std::move(token));
        spaced = false;
    }
}

// Collects quoted parts and tags beside the ignored ranges, then flags each token that overlaps
// one of them. The tokens stay in the list, so indexes do not shift and a phrase cannot reach
// across a blocked part.
void QuickAddWords::_block(const QString& line, const QList<QuickAddRange>& ignored) {
    QList<QuickAddRange> blocked = ignored;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (isOpeningQuote(line[i])) {
            // An unclosed quote holds to the end, so text being typed inside it never flashes.
            qsizetype close = i + 1;
            while (close < size && !isClosingQuote(line[close])) {
                ++close;
            }
            blocked.append({i, close - i + 1});
            // The loop's own step then passes the closing mark, which could otherwise open a new
            // quote, as the straight one is both.
            i = close;
        } else if (line[i] == u'#' && (i == 0 || line[i - 1].isSpace())) {
            qsizetype end = i + 1;
            while (end < size && !line[end].isSpace()) {
                ++end;
            }
            blocked.append({i, end - i});
            i = end;
        }
    }
    for (QuickAddToken& token : _tokens) {
        for (const QuickAddRange& range : blocked) {
            // Both ranges exclude their end, so touching is not overlapping: a range over 0 to 3
            // leaves a token that starts at 3 usable.
            if (token.start < range.start + range.length && range.start < token.end) {
                token.blocked = true;
                break;
            }
        }
    }
}

bool QuickAddWords::markAt(qsizetype i, QChar mark) const {
    return usable(i) && !_tokens[i].word && !_tokens[i].spaced && _tokens[i].text[0] == mark;
}

// The entries already share the first word, so comparing starts at the second. A comma is a token
// of its own and therefore breaks a phrase. With "on" and "on the" both listed, "on the 5th"
// yields the longer one and an end of `i + 2`; entries of equal length keep the first.
std::optional<LexMatch> QuickAddWords::match(qsizetype i, Lex kind) const {
    if (!usable(i)) {
        return std::nullopt;
    }
    const QList<LexEntry>* entries = _tokens[i].entries;
    if (!entries) {
        return std::nullopt;
    }
    std::optional<LexMatch> best;
    for (const LexEntry& entry : *entries) {
        if (entry.kind != kind) {
            continue;
        }
        qsizetype k = 1;
        while (k < entry.words.size() && usable(i + k) && _tokens[i + k].text == entry.words[k]) {
            ++k;
        }
        if (k == entry.words.size() && (!best || i + k > best->end)) {
            best = LexMatch{&entry, i + k};
        }
    }
    return best;
}

std::optional<int> QuickAddWords::digitsAt(qsizetype i) const {
    // At most four digits, enough for a year such as 2025; longer runs are not read as numbers,
    // and `toInt` cannot overflow.
    if (!usable(i) || !_tokens[i].digits || _tokens[i].text.size() > 4) {
        return std::nullopt;
    }
    return _tokens[i].text.toInt();
}

}  // namespace velmora
