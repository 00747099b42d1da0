// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_quick_add.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>

#include "core/widgets/flow_layout.h"
#include "core/widgets/growing_text_edit.h"
#include "core/widgets/icons.h"
#include "todo/features/preferences/date_style.h"

namespace velmora {

namespace {

// Finds due dates and repeats typed into a task's name, marks them in the field and shows a
// removable chip for each. Every text change runs _read, which parses the whole text apart from
// the kept ranges and stores the result in _recognised; highlights are redrawn each time, chips
// only when the result differs. _kept holds the phrases that count as plain words: the constructor
// fills it before the first _read, and keepAsWords adds to it later.
const char* const kChipStyle =
    "QFrame#quick-add-due, QFrame#quick-add-repeat { border: 1px solid palette(highlight);"
    " border-radius: 8px; background: transparent; }"
    "QToolButton { border: 2px solid transparent; border-radius: 12px; padding: 0px; }"
    "QToolButton:hover { background: palette(midlight); }"
    "QToolButton:focus { border-color: palette(highlight); }";

// The selectors in kChipStyle use these same names, so the two must be changed together. _chip
// also derives the names of a chip's label and button from them.
QString keyOf(QuickAddKind kind) {
    return kind == QuickAddKind::due ? QStringLiteral("quick-add-due")
                                     : QStringLiteral("quick-add-repeat");
}

}  // namespace

EditorQuickAdd::EditorQuickAdd(GrowingTextEdit* field, Clock clock, QLocale locale,
                               std::optional<DateStyle> dateStyle, QWidget* parent)
    : QWidget(parent),
      _field(field),
      _clock(std::move(clock)),
      _locale(std::move(locale)),
      _dateStyle(dateStyle) {
    setObjectName(QStringLiteral("quick-add"));
    setStyleSheet(QString::fromLatin1(kChipStyle));
    auto* flow = new FlowLayout(this, 6);
    flow->setContentsMargins(0, 2, 0, 2);
    // Must come before the first _read, or phrases already in the name would be taken as newly
    // typed.
    _keepAllPhrases();
    connect(_field, &QPlainTextEdit::textChanged, this, &EditorQuickAdd::_read);
    _read();
}

void EditorQuickAdd::_keepAllPhrases() {
    // Whatever the name held at opening was written as words: only what the user types now is
    // read. Each pass takes the phrases that win, until none is left.
    const QString text = _field->toPlainText();
    // Phrases kept in one pass are left out of the next, which lets those they had beaten come
    // forward. If three dates compete and each pass takes one, the fourth pass finds nothing and
    // returns. The limit ends the loop in any case.
    for (int pass = 0; pass < 32; ++pass) {
        const QuickAdd found = parseQuickAdd(text, _clock(), _locale, _keptRanges());
        if (found.isEmpty()) {
            return;
        }
        for (const QuickAddSpan& span : found.spans) {
            _keep(span);
        }
    }
}

// The cursors follow the document: a phrase at 4 to 12 moves to 6 to 14 when two characters are
// typed before it. The text is stored too, so that _keptRanges can tell whether the phrase itself
// was edited.
void EditorQuickAdd::_keep(const QuickAddSpan& span) {
    QTextCursor start(_field->document());
    start.setPosition(int(span.start));
    QTextCursor end(_field->document());
    end.setPosition(int(span.end()));
    end.setKeepPositionOnInsert(true);
    _kept.append({start, end, _field->toPlainText().mid(span.start, span.length)});
}

QList<QuickAddRange> EditorQuickAdd::_keptRanges() {
    QList<QuickAddRange> ranges;
    // A kept phrase the user has since changed is read again like any other words.
    const QString text = _field->toPlainText();
    _kept.removeIf([&text](const Kept& kept) {
        // A deleted phrase leaves both cursors in one place, giving length 0. Removing a letter
        // from a kept "tomorrow" leaves 7 characters that no longer equal the stored 8, so that
        // entry is dropped as well.
        const int length = kept.end.position() - kept.start.position();
        return length <= 0 || text.mid(kept.start.position(), length) != kept.text;
    });
    for (const Kept& kept : std::as_const(_kept)) {
        ranges.append({kept.start.position(), kept.end.position() - kept.start.position()});
    }
    return ranges;
}

// _keep leaves _recognised alone, so the loop runs over a stable list; the closing _read replaces
// it and rebuilds the chips.
void EditorQuickAdd::keepAsWords(QuickAddKind kind) {
    for (const QuickAddSpan& span : std::as_const(_recognised.spans)) {
        if (span.kind == kind) {
            _keep(span);
        }
    }
    _read();
}

void EditorQuickAdd::_read() {
    const QuickAdd found = parseQuickAdd(_field->toPlainText(), _clock(), _locale, _keptRanges());
    // The due date is compared as well as the spans because parsing depends on the clock: the same
    // words can mean another day after midnight.
    const bool changed = found.spans != _recognised.spans || found.due != _recognised.due ||
                         found.repeat != _recognised.repeat;
    // Stored before the steps below, since highlights, chips and listeners to the signal read it
    // from here.
    _recognised = found;
    _highlight();
    if (changed) {
        _showChips();
        emit recognisedChanged();
    }
}

// Extra selections are drawn over the text and are not part of the document, so setting them
// neither triggers textChanged, and with it _read again, nor adds an undo step.
void EditorQuickAdd::_highlight() {
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(60);
    QList<QTextEdit::ExtraSelection> selections;
    for (const QuickAddSpan& span : std::as_const(_recognised.spans)) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(_field->document());
        selection.cursor.setPosition(int(span.start));
        // Keeping the anchor at the start makes the cursor select the whole phrase.
        selection.cursor.setPosition(int(span.end()), QTextCursor::KeepAnchor);
        selection.format.setBackground(shade);
        selection.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        selection.format.setUnderlineColor(palette().color(QPalette::Highlight));
        selections.append(selection);
    }
    _field->setExtraSelections(selections);
}

void EditorQuickAdd::_showChips() {
    for (QWidget* chip : std::as_const(_chips)) {
        // Out of the editor at once, so look-ups by key find only current chips; deleted later,
        // as its button may be mid-click.
        chip->hide();
        chip->setParent(nullptr);
        chip->deleteLater();
    }
    _chips.clear();
    for (const QuickAddSpan& span : std::as_const(_recognised.spans)) {
        QWidget* chip = _chip(span);
        layout()->addWidget(chip);
        _chips.append(chip);
    }
    // Without chips the whole row is hidden and takes no room below the name.
    setVisible(!_chips.isEmpty());
    // Shown now rather than at the layout's next turn, so the chips follow each keystroke.
    for (QWidget* chip : std::as_const(_chips)) {
        chip->show();
    }
}

QWidget* EditorQuickAdd::_chip(const QuickAddSpan& span) {
    const QString words = _field->toPlainText().mid(span.start, span.length);
    const QString text = (span.kind == QuickAddKind::due ? tr("Due: ") : tr("Repeats: ")) + words;
    auto* chip = new QFrame(this);
    chip->setObjectName(keyOf(span.kind));
    chip->setAccessibleName(text);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 1, 2, 1);
    row->setSpacing(2);
    auto* label = new QLabel(text, chip);
    label->setObjectName(keyOf(span.kind) + QStringLiteral("-text"));
    // The label repeats what the user typed, which must appear literally even if it looks like
    // markup.
    label->setTextFormat(Qt::PlainText);
    if (span.due) {
        label->setToolTip(fullDate(defaultDateLocale(), _dateStyle, *span.due));
    }
    row->addWidget(label);
    auto* remove = new QToolButton(chip);
    remove->setObjectName(keyOf(span.kind) + QStringLiteral("-remove"));
    // The words stay in the name; only their meaning as a date or repeat goes.
    remove->setToolTip(tr("Remove"));
    remove->setAccessibleName(tr("Remove") + u' ' + text);
    remove->setIcon(themedIcon(QStringLiteral("close"), palette().color(QPalette::ButtonText), 16));
    remove->setIconSize(QSize(16, 16));
    // A target of 24 by 24 with room for the focus ring around the icon.
    remove->setFixedSize(24, 24);
    remove->setFocusPolicy(Qt::StrongFocus);
    // Copied because `span` refers into _recognised, which is replaced by the time the button is
    // clicked.
    const QuickAddKind kind = span.kind;
    connect(remove, &QToolButton::clicked, this, [this, kind] {
        // This discards the chip whose button was just clicked, so the focus then goes to the name
        // field.
        keepAsWords(kind);
        _field->setFocus(Qt::OtherFocusReason);
    });
    row->addWidget(remove);
    return chip;
}

// The pointers hold only until the chips are next rebuilt, so the list has to be fetched again
// after that.
QList<QWidget*> EditorQuickAdd::focusOrder() const {
    QList<QWidget*> buttons;
    for (QWidget* chip : _chips) {
        buttons.append(chip->findChild<QToolButton*>());
    }
    return buttons;
}

// Highlights and chip icons take their colours from the palette when they are made, so both are
// made again.
void EditorQuickAdd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        _highlight();
        _showChips();
    }
}

}  // namespace velmora
