// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "todo/features/find_replace/find_replace_preview.h"
#include "todo/features/tasks/find_replace.h"
#include "todo/features/tasks/task.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace velmora {

class BusyButton;
class ErrorLabel;

/// What the user confirmed: the request and the `created` ids of the tasks to change.
struct FindReplaceChoice {
    FindReplace request;
    QSet<qint64> tasks;
};

/// Work shared with the thread that builds a preview: how far it got, and whether to stop.
struct PreviewProgress {
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
};

/// The changes of each task that `request` changes, task by task; throws FormatException for an
/// invalid pattern. Runs on any thread; stops early (with what it has) once cancelled.
QList<PreviewEntry> previewChanges(const QList<Task>& tasks, const FindReplace& request,
                                   PreviewProgress* progress = nullptr);

/// Asks for a find-and-replace request over a list, previews every change off the UI thread,
/// and lets the user untick the tasks to leave alone. Changes nothing itself.
class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    using TasksSource = std::function<QList<Task>()>;

    explicit FindReplaceDialog(TasksSource tasks, QWidget* parent = nullptr);
    ~FindReplaceDialog() override;

    /// The confirmed choice once the dialog was accepted.
    const std::optional<FindReplaceChoice>& choice() const { return _choice; }
    /// The request the form describes now.
    FindReplace request() const;

public slots:
    void reject() override;

private:
    QWidget* _buildForm();
    QWidget* _buildPreview();
    void _showForm();
    QCoro::Task<void> _preview();
    void _showPreview(const FindReplace& request, QList<PreviewEntry> entries);
    void _setComputing(bool computing);
    void _updateButtons();
    void _updateTickAll();

    TasksSource _tasks;
    std::optional<FindReplace> _previewed;
    std::optional<FindReplaceChoice> _choice;
    std::shared_ptr<PreviewProgress> _progress;
    QLabel* _heading;
    QStackedWidget* _faces;
    QLineEdit* _find;
    QLineEdit* _replace;
    ErrorLabel* _error;
    QCheckBox* _caseSensitive;
    QCheckBox* _includeCompleted;
    QCheckBox* _regex;
    QLabel* _status;
    QLabel* _summary;
    QCheckBox* _tickAll;
    QListView* _list;
    FindReplacePreviewModel* _model;
    QPushButton* _cancel;
    QPushButton* _back;
    BusyButton* _previewButton;
    QPushButton* _apply;
};

/// Shows the dialog over `screen`; the confirmed choice, or none when cancelled.
QCoro::Task<std::optional<FindReplaceChoice>> showFindReplaceDialog(
    QWidget* screen, FindReplaceDialog::TasksSource tasks);

}  // namespace velmora
