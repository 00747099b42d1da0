// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "todo/features/task_editor/editor_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora {

class ChipGroup;

/// The "Repeat" section of the editor: the interval, its basis, the allowed days and the preview
/// of the next due date.
class EditorRepeatSection : public QWidget {
    Q_OBJECT
public:
    EditorRepeatSection(const EditorForm& opened, QWidget* parent = nullptr);

    /// Writes the repeat values into `form` (all but the series).
    void fill(EditorForm& form) const;
    /// Shows the controls that apply to the switches' states.
    void refresh();
    void setPreview(const QString& text);
    /// Shows the repeat values of `values` (all but the series), as if the user had set them.
    void setValues(const EditorForm& values);
    QList<QWidget*> focusOrder() const;

signals:
    void changed();

private:
    void _changed();

    QCheckBox* _repeats;
    QWidget* _details;
    QLineEdit* _days;
    QComboBox* _after;
    QCheckBox* _specific;
    QWidget* _chips;
    ChipGroup* _months;
    ChipGroup* _monthdays;
    ChipGroup* _weekdays;
    QLabel* _preview;
};

}  // namespace velmora
