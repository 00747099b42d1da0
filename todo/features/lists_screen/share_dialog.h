// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "todo/features/todo_api/todo_member.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velmora {

/// What the sharing dialog shows and what it calls. It knows nothing of the server: the caller
/// binds the actions to one list.
struct ListShareOptions {
    QString listName;
    /// The viewer owns the list and may add and remove people.
    bool canManage = false;
    /// The most people besides the owner.
    int maxMembers = 10;
    std::function<QCoro::Task<QList<TodoMember>>()> loadMembers;
    std::function<QCoro::Task<void>(QString email)> onShare;
    std::function<QCoro::Task<void>(QString userId)> onRemove;
};

/// Who has access to one list; the owner adds people by e-mail address and removes them.
/// Server refusals show inside the dialog, which stays open.
class ListShareDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* noAnswerMessage = QT_TR_NOOP("The server did not answer.");
    static constexpr const char* unreadableMessage =
        QT_TR_NOOP("The server sent an answer that could not be read.");

    /// Starts loading the members at once.
    explicit ListShareDialog(ListShareOptions options, QWidget* parent = nullptr);

    /// The members as last loaded; none until the first load has finished.
    const std::optional<QList<TodoMember>>& members() const { return _members; }
    const std::optional<QString>& errorText() const { return _error; }
    bool busy() const { return _busy; }
    /// As many people besides the owner as the list may have.
    bool atListShareLimit() const;

signals:
    /// The members, the error or the busy state changed and were redrawn.
    void stateChanged();

private:
    using Action = std::function<QCoro::Task<void>()>;

    void _buildForm(QVBoxLayout* layout);
    QCoro::Task<void> _loadMembers();
    QCoro::Task<void> _share();
    QCoro::Task<void> _remove(QString userId);
    QCoro::Task<void> _change(Action action, std::function<void()> onDone = {});
    /// Shows the failure as the error text; false when it is not a failure to show.
    bool _showFailure(std::exception_ptr error);
    void _redraw();
    void _redrawMembers();
    QWidget* _memberRow(const TodoMember& member);

    ListShareOptions _options;
    std::optional<QList<TodoMember>> _members;
    std::optional<QString> _error;
    bool _busy = false;
    // The address field had the keyboard when it was last disabled (or the dialog just opened).
    bool _refocusEmail = true;
    int _loadsStarted = 0;
    int _loadsRunning = 0;

    QLabel* _limitNotice = nullptr;
    QLineEdit* _email = nullptr;
    QPushButton* _shareButton = nullptr;
    QLabel* _errorLabel;
    QPushButton* _retry;
    QWidget* _spinner;
    QVBoxLayout* _rows;
    std::optional<QList<TodoMember>> _rowsShown;
    QList<QToolButton*> _removeButtons;
};

/// Opens the sharing dialog window-modally and finishes once it is closed.
QCoro::Task<void> showListShareDialog(QWidget* parent, ListShareOptions options);

}  // namespace velmora
