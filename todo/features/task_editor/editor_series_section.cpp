// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_series_section.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "todo/features/model_base/field_values.h"
#include "todo/features/task_editor/editor_parts.h"

namespace velmora {

// Keeps a column of name fields that grows as the user types and gives their texts back in order.
// The constructor makes one field per entry and adds no spare one, so `entries` must already hold
// an empty text if there is to be a field to type into. Fields are added but not removed, so a
// cleared one stays in entries() as an empty string.
EditorSeriesSection::EditorSeriesSection(const QStringList& entries, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = columnOf(this, 8);
    auto* intro = new QLabel(
        tr("Tasks to do after this one. Each appears when the one before is completed."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    _grid = new QGridLayout();
    _grid->setHorizontalSpacing(12);
    _grid->setVerticalSpacing(6);
    _grid->setColumnStretch(1, 1);
    layout->addLayout(_grid);
    for (const QString& entry : entries) {
        _addField(entry);
    }
}

QStringList EditorSeriesSection::entries() const {
    QStringList texts;
    for (const QLineEdit* field : _fields) {
        texts.append(field->text());
    }
    return texts;
}

void EditorSeriesSection::_addField(const QString& text) {
    // The count before adding is the new row: the first field gets row 0, the name
    // "editor-series-0" and the caption "Then 1".
    const int row = int(_fields.size());
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("editor-series-%1").arg(row));
    // Names made elsewhere may be longer than the limit; they are left whole.
    field->setMaxLength(text.size() <= kMaxNameLength ? int(kMaxNameLength) : int(text.size()));
    // Must follow setMaxLength(), whose limit already has room for this text.
    field->setText(text);
    field->setCursorPosition(0);
    auto* caption = new QLabel(tr("Then %1").arg(row + 1), this);
    caption->setBuddy(field);
    field->setAccessibleName(caption->text());
    _grid->addWidget(caption, row, 0);
    _grid->addWidget(field, row, 1);
    _fields.append(field);
    // Connected after setText(), so filling in an entry neither counts as typing nor adds a
    // further field.
    connect(field, &QLineEdit::textChanged, this, [this, field] { _typed(field); });
}

void EditorSeriesSection::_typed(QLineEdit* field) {
    // Always one empty field to type the next name into, up to the longest series.
    if (field == _fields.last() && !field->text().isEmpty() && _fields.size() < kMaxSeriesLength) {
        _addField(QString());
    }
    // Emitted after a field may have been added, so listeners that walk fields() see it.
    emit changed();
}

}  // namespace velmora
