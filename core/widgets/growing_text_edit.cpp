// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/growing_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>

namespace velmora {

// Derives the field's height from its wrapped line count and trims text beyond the limit. On an
// edit, the document's contentsChange first records where the insertion ended; textChanged then
// cuts the excess at that point and checks the height. The cut comes before the measuring, so the
// height fits the text that remains.
GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, bool singleParagraph, QWidget* parent)
    : QPlainTextEdit(parent),
      _minLines(minLines),
      _maxLines(maxLines),
      _singleParagraph(singleParagraph) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document(), &QTextDocument::contentsChange, this, &GrowingTextEdit::_noteChange);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        _enforceLimit();
        _fitHeight();
    });
}

void GrowingTextEdit::setMaxLength(std::optional<qsizetype> limit) {
    // Text already in the field is not cut here; the limit applies from the next text change.
    _maxLength = limit;
}

QSize GrowingTextEdit::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(),
            _heightFor(std::clamp(_visualLines(), _minLines, _maxLines))};
}

QSize GrowingTextEdit::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), _heightFor(_minLines)};
}

void GrowingTextEdit::keyPressEvent(QKeyEvent* event) {
    if (_singleParagraph && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit enterPressed(event->modifiers());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!_singleParagraph || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // One paragraph: pasted lines are joined with spaces rather than breaking the text.
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    // The pattern tries "\r\n" before the single characters, so a Windows line end becomes one
    // space rather than two.
    insertPlainText(source->text().replace(lineBreaks, QStringLiteral(" ")));
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A new width can wrap the text into a different number of lines.
    _fitHeight();
}

void GrowingTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        _fitHeight();
    }
}

void GrowingTextEdit::_noteChange(int position, int /*removed*/, int added) {
    _insertedEnd = position + added;
}

void GrowingTextEdit::_enforceLimit() {
    // The cut below changes the text and so comes back here; the flag stops that second pass.
    if (_cutting || !_maxLength) {
        return;
    }
    const QString text = toPlainText();
    const qsizetype excess = text.size() - *_maxLength;
    if (excess <= 0) {
        return;
    }
    // Drop the end of what was just typed or pasted, never half of a surrogate pair.
    const qsizetype end = std::clamp<qsizetype>(_insertedEnd, excess, text.size());
    // With a limit of 10, a text of 12 and an insertion that ended at 5, the excess is 2 and
    // positions 3 to 5 go. Clamping `end` to at least the excess keeps `start` from going below
    // zero.
    qsizetype start = end - excess;
    // A cut that would begin between the halves of a pair moves back one unit, which can leave the
    // text one unit under the limit.
    if (start > 0 && text.at(start - 1).isHighSurrogate()) {
        --start;
    }
    _cutting = true;
    QTextCursor cursor(document());
    // Joining the previous edit block makes one undo step of the typing and its cut.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    _cutting = false;
}

void GrowingTextEdit::_fitHeight() {
    const int wanted = sizeHint().height();
    if (wanted != height()) {
        // This only tells the parent layout that the hint changed; the layout does the resizing.
        updateGeometry();
    }
}

int GrowingTextEdit::_visualLines() const {
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * document()->documentMargin());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    int lines = 0;
    // Each paragraph is laid out on its own at the usable width and its wrapped lines are counted.
    // An empty paragraph still yields one line.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return std::max(lines, 1);
}

int GrowingTextEdit::_heightFor(int lines) const {
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().height() + int(2 * document()->documentMargin()) + margins.top() +
           margins.bottom() + 2 * frameWidth();
}

}  // namespace velmora
