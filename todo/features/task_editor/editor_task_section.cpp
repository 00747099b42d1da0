// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_task_section.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/widgets/growing_text_edit.h"
#include "todo/features/model_base/field_values.h"
#include "todo/features/task_editor/editor_parts.h"

namespace velmora {

// Edits a task's name and notes and gives the opened texts back unaltered as long as the fields
// still show what they showed at the start. _field() builds each field with its caption and
// counter in the layout that columnOf() has to set up first. The shown texts are then recorded
// beside the opened ones for fill() to compare with. A later text change updates the counters
// before changed() is emitted.
EditorTaskSection::EditorTaskSection(const EditorForm& opened, QWidget* parent) : QWidget(parent) {
    columnOf(this);
    _name = _field(QStringLiteral("editor-name"), tr("Write task here"), opened.name,
                   kMaxNameLength, 1, 4, true);
    _notes = _field(QStringLiteral("editor-notes"), tr("Notes"), opened.notes, kMaxNotesLength, 2,
                    8, false);
    _nameText = {opened.name, _name->toPlainText()};
    _notesText = {opened.notes, _notes->toPlainText()};
    connect(_name, &GrowingTextEdit::enterPressed, this, &EditorTaskSection::enterPressed);
    refresh();
}

GrowingTextEdit* EditorTaskSection::_field(const QString& key, const QString& caption,
                                           const QString& text, qsizetype limit, int minLines,
                                           int maxLines, bool singleParagraph) {
    auto* field = new GrowingTextEdit(minLines, maxLines, singleParagraph, this);
    field->setObjectName(key);
    field->setPlainText(text);
    field->moveCursor(QTextCursor::End);
    // A text already longer than the limit (made elsewhere) is left whole.
    if (text.size() <= limit) {
        field->setMaxLength(limit);
    }
    auto* counter = new QLabel(this);
    counter->setAlignment(Qt::AlignRight);
    counter->setForegroundRole(QPalette::PlaceholderText);
    // A field without a limit has nothing to count against, so its counter stays hidden.
    counter->setVisible(field->maxLength().has_value());
    counter->setObjectName(key + QStringLiteral("-counter"));
    auto* box = layout();
    box->addWidget(fieldCaption(caption, field, this));
    box->addWidget(field);
    box->addWidget(counter);
    (singleParagraph ? _nameCounter : _notesCounter) = counter;
    // Connected after the text is set, so opening a task is not reported as a change.
    connect(field, &QPlainTextEdit::textChanged, this, [this] {
        refresh();
        emit changed();
    });
    return field;
}

void EditorTaskSection::addBelowName(QWidget* widget) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The widget lands between the name field and its counter.
    box->insertWidget(box->indexOf(_name) + 1, widget);
}

void EditorTaskSection::fill(EditorForm& form) const {
    form.name = _valueOf(_name, _nameText);
    form.notes = _valueOf(_notes, _notesText);
}

QString EditorTaskSection::_valueOf(const GrowingTextEdit* field, const Text& text) {
    const QString current = field->toPlainText();
    // Comparing with the shown text keeps a mere open and save from altering the task. Typing
    // something and taking it back also gives the opened text.
    return current == text.shown ? text.opened : current;
}

void EditorTaskSection::refresh() {
    _count(_nameCounter, _name);
    _count(_notesCounter, _notes);
}

void EditorTaskSection::_count(QLabel* counter, const GrowingTextEdit* field) {
    // The length is in UTF-16 units, the same measure the limit is checked with in _field(); an
    // emoji outside the basic plane counts as 2.
    if (counter && field && field->maxLength()) {
        counter->setText(
            QStringLiteral("%1/%2").arg(field->toPlainText().size()).arg(*field->maxLength()));
    }
}

QList<QWidget*> EditorTaskSection::focusOrder() const {
    // The name must come first: TaskEditor::_chainFocus() splits this list after its first entry.
    return {_name, _notes};
}

}  // namespace velmora
