// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "todo/features/task_editor/editor_form.h"

class QLabel;

namespace velmora {

class GrowingTextEdit;

/// The "Task" section of the editor: the name and the notes.
class EditorTaskSection : public QWidget {
    Q_OBJECT
public:
    EditorTaskSection(const EditorForm& opened, QWidget* parent = nullptr);

    /// Writes the name and notes into `form`.
    void fill(EditorForm& form) const;
    void refresh();
    QList<QWidget*> focusOrder() const;
    GrowingTextEdit* nameField() const { return _name; }
    /// Places `widget` right below the name field.
    void addBelowName(QWidget* widget);

signals:
    void changed();
    /// Enter in the name field, with the modifiers held.
    void enterPressed(Qt::KeyboardModifiers modifiers);

private:
    struct Text {
        QString opened;
        // What the field showed at opening; a field can write some characters differently.
        QString shown;
    };

    static QString _valueOf(const GrowingTextEdit* field, const Text& text);
    GrowingTextEdit* _field(const QString& key, const QString& caption, const QString& text,
                            qsizetype limit, int minLines, int maxLines, bool singleParagraph);
    static void _count(QLabel* counter, const GrowingTextEdit* field);

    GrowingTextEdit* _name = nullptr;
    GrowingTextEdit* _notes = nullptr;
    QLabel* _nameCounter = nullptr;
    QLabel* _notesCounter = nullptr;
    Text _nameText;
    Text _notesText;
};

}  // namespace velmora
