#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

#include "todo/features/preferences/date_style.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The sections of the task editor, in the order they are shown.
enum class EditorSection { task, due, repeat, series };

/// What a saved editor hands back.
struct EditorResult {
    /// Turns any copy of the task into the edited one, replacing only the fields the user changed.
    /// It holds values, not widgets, so it stays usable after the dialog is gone.
    std::function<Task(const Task&)> apply;
    /// The user asked to write one more new task right after this one.
    bool another = false;
};

/// Shows the editor window-modally (openDialog, no nested loop); nothing when cancelled.
QCoro::Task<std::optional<EditorResult>> showTaskEditor(
    QWidget* parent, std::optional<DateStyle> dateStyle, bool isNew, Task task,
    EditorSection section = EditorSection::task);

/// The dialog in which the user writes a new task or changes one. It stores nothing: saving
/// closes it with an `EditorResult`.
class TaskEditor : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    /// `clock` gives "now" for the due texts and the repeat preview; the system clock when empty.
    TaskEditor(std::optional<DateStyle> dateStyle, bool isNew, Task task,
               EditorSection section = EditorSection::task, QWidget* parent = nullptr,
               Clock clock = {});

    /// The result once saved; none while open or after cancelling.
    const std::optional<EditorResult>& result() const { return _result; }

    /// Sizes the dialog for the window of `parent`: 560 by 720 in a window at least 600 wide,
    /// the whole window in a narrower one.
    void fitTo(QWidget* parent);

private:
    std::optional<EditorResult> _result;
};

}  // namespace velmora
