// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_parts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

// Builds the labels, fields and layouts that the editor's sections are put together from, each
// owned by the parent passed in. captioned combines columnOf and fieldCaption to make one box that
// can be shown or hidden as a whole.
QLabel* sectionHeading(const QString& text, QWidget* parent) {
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    heading->setFont(font);
    heading->setAccessibleName(text);
    return heading;
}

QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    // Without this, QLabel would guess the format and could render a text that looks like markup.
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setBuddy(field);
    field->setAccessibleName(text);
    return caption;
}

QLineEdit* numberField(const QString& key, const QString& text, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(key);
    // Only a hint to on-screen keyboards; other text can still be entered, so readers of the field
    // must cope with it.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMaximumWidth(160);
    return field;
}

QCheckBox* switchBox(const QString& key, const QString& text, bool on, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(key);
    box->setChecked(on);
    box->setAccessibleName(text);
    return box;
}

QVBoxLayout* columnOf(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* layout = columnOf(box);
    layout->addWidget(fieldCaption(caption, field, box));
    // The field may arrive as a child of the whole section; only as a child of the box is it
    // hidden along with it.
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

}  // namespace velmora
