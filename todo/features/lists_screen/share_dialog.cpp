// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/share_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "auth/auth_log.h"
#include "core/api/api_exception.h"
#include "core/async/detach.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/open_dialog.h"
#include "core/widgets/spinner.h"

namespace velmora {

namespace {

// Builds and drives the dialog that shows who has access to one list and lets its owner change
// that. Button clicks and Enter start coroutines through detach; _share and _remove both go
// through _change, which marks the dialog busy, awaits the bound action and then reloads the
// members with _loadMembers. What the widgets show is derived in _redraw from _members, _error and
// _busy, so code that changes one of these has to redraw afterwards. A coroutine can outlive the
// dialog, so _change and _loadMembers hold a QPointer to it and check that before touching a field
// after an await.
QLabel* paragraph(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Scales the size of the label's own font, so the title follows the application font: 10 pt
// becomes 13 pt.
QLabel* heading(const QString& text, QWidget* parent) {
    QLabel* label = paragraph(text, parent);
    label->setObjectName(QStringLiteral("share-title"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

// Receives what the coroutines rethrow: failures that _showFailure does not recognise, and those
// of a change whose dialog is gone by then.
void logUnshown(const std::exception& e) {
    qCWarning(lcAuth) << "a sharing action failed:" << e.what();
}

}  // namespace

ListShareDialog::ListShareDialog(ListShareOptions options, QWidget* parent)
    : QDialog(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("share-dialog"));
    const QString title = tr("Share \"%1\"").arg(_options.listName);
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);

    // The content scrolls while the Done button sits in the outer layout below it, so a long
    // member list cannot push the button out of view.
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(heading(title, content));
    layout->addSpacing(12);
    layout->addWidget(paragraph(
        _options.canManage
            ? tr("People you add can view and edit this list. An address with no account gets "
                 "one, without a password. Whoever signs up with that address first gets the "
                 "list, so only share with people you know.")
            : tr("People on this list can view and edit it. Only the owner can change who has "
                 "access."),
        content));
    // Without canManage the notice, the address field and the Share button stay null, so code
    // using them has to test canManage first, as _redraw does.
    if (_options.canManage) {
        _buildForm(layout);
    }

    // The label is plain text, so a message that comes from the server is shown literally, even if
    // it contains markup.
    _errorLabel = paragraph(QString(), content);
    _errorLabel->setObjectName(QStringLiteral("share-error"));
    QPalette red = _errorLabel->palette();
    red.setColor(QPalette::WindowText, themeOf(palette()).error);
    _errorLabel->setPalette(red);
    layout->addSpacing(8);
    layout->addWidget(_errorLabel);
    _retry = new QPushButton(tr("Try again"), content);
    _retry->setObjectName(QStringLiteral("share-retry"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the address field
    // would then click one of them.
    _retry->setAutoDefault(false);
    _retry->setFlat(true);
    connect(_retry, &QPushButton::clicked, this, [this] {
        // Cleared before the load starts, because _loadMembers redraws at once and the old message
        // should be gone while it runs.
        _error.reset();
        detach(_loadMembers(), logUnshown);
    });
    layout->addWidget(_retry, 0, Qt::AlignLeft);

    layout->addSpacing(12);
    _spinner = new Spinner(32, content);
    _spinner->setObjectName(QStringLiteral("share-loading"));
    layout->addWidget(_spinner, 0, Qt::AlignHCenter);
    // The rows get a layout of their own, so _redrawMembers can empty it without touching the
    // widgets around it.
    _rows = new QVBoxLayout();
    _rows->setSpacing(4);
    layout->addLayout(_rows);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Not in a button box, which would make it the default button: Enter in the address field
    // shares and must not close the dialog.
    auto* done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("share-done"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(done, 0, Qt::AlignRight);

    // The first redraw hides what does not apply yet, before the dialog is fitted. It and the load
    // come last because _redraw uses the error label, retry button, spinner and row layout, which
    // have no value until they are created above.
    _redraw();
    fitDialogToContent(this, 480);
    detach(_loadMembers(), logUnshown);
}

void ListShareDialog::_buildForm(QVBoxLayout* layout) {
    // Works because the layout was created on the content widget; a layout without a widget would
    // give null here.
    QWidget* content = layout->parentWidget();
    layout->addSpacing(12);
    _limitNotice = paragraph(tr("This list is shared with the most people it can be (%1). Remove "
                                "someone to add more.")
                                 .arg(_options.maxMembers),
                             content);
    _limitNotice->setObjectName(QStringLiteral("share-limit-notice"));
    layout->addWidget(_limitNotice);
    layout->addSpacing(8);
    auto* label = new QLabel(tr("Email address"), content);
    layout->addWidget(label);
    _email = new QLineEdit(content);
    _email->setObjectName(QStringLiteral("share-email"));
    _email->setAccessibleName(tr("Email address"));
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                Qt::ImhNoPredictiveText);
    label->setBuddy(_email);
    connect(_email, &QLineEdit::returnPressed, this, [this] { detach(_share(), logUnshown); });
    layout->addWidget(_email);
    layout->addSpacing(8);
    _shareButton = new QPushButton(tr("Share"), content);
    _shareButton->setObjectName(QStringLiteral("share-submit"));
    _shareButton->setProperty("filled", true);
    _shareButton->setAutoDefault(false);
    connect(_shareButton, &QPushButton::clicked, this, [this] { detach(_share(), logUnshown); });
    layout->addWidget(_shareButton, 0, Qt::AlignRight);
}

// Before the first load nobody is counted, so the form stays usable. The owner is left out: with
// maxMembers 10, an owner and 9 others are below the limit, an owner and 10 others have reached
// it.
bool ListShareDialog::atListShareLimit() const {
    if (!_members) {
        return false;
    }
    const auto others = std::count_if(_members->cbegin(), _members->cend(),
                                      [](const TodoMember& m) { return !m.isOwner(); });
    return others >= _options.maxMembers;
}

QCoro::Task<void> ListShareDialog::_loadMembers() {
    // Only the latest load counts: one started after a change knows more than an older one.
    const int load = ++_loadsStarted;
    // Counts loads in flight, whereas _loadsStarted only grows and numbers them. The retry button
    // stays hidden until this is back at 0.
    ++_loadsRunning;
    _redraw();
    QPointer<ListShareDialog> self(this);
    // A copy, so the action's captures outlive the dialog while it runs.
    const auto loadMembers = _options.loadMembers;
    try {
        auto loading = loadMembers();
        QList<TodoMember> members = co_await std::move(loading);
        if (!self) {
            co_return;
        }
        --_loadsRunning;
        // If load 1 and load 2 overlap and load 2 answers first, its members stay: load 1 then
        // finds 1 != 2 and drops its result.
        if (load == _loadsStarted) {
            _members = std::move(members);
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        --_loadsRunning;
        if (load != _loadsStarted) {
            co_return;
        }
        // A recognised failure ends here as error text, so a _change awaiting this reload still
        // finishes normally and keeps the message. Others are rethrown to that _change or to the
        // log.
        if (!_showFailure(std::current_exception())) {
            _redraw();
            throw;
        }
        co_return;
    }
    _redraw();
}

QCoro::Task<void> ListShareDialog::_share() {
    const QString email = _email->text().trimmed();
    // Checked here and not only through the disabled widgets, since both Enter and the button lead
    // here. An address of only spaces counts as empty.
    if (email.isEmpty() || _busy || atListShareLimit()) {
        co_return;
    }
    const auto share = _options.onShare;
    // The field dies with the dialog, but the callback below may run after that.
    QPointer<QLineEdit> field(_email);
    // Made before it is awaited: GCC 12 may destroy temporaries of a co_await expression twice.
    auto change = _change([share, email] { return share(email); },
                          [field] {
                              if (field) {
                                  field->clear();
                              }
                          });
    co_await std::move(change);
}

// The id is taken by value: the row whose button supplied it may be deleted by a redraw while the
// removal is still running.
QCoro::Task<void> ListShareDialog::_remove(QString userId) {
    if (_busy) {
        co_return;
    }
    const auto remove = _options.onRemove;
    auto change = _change([remove, userId] { return remove(userId); });
    co_await std::move(change);
}

// Runs one sharing action and then reloads the members. _busy stays true through the reload, so
// the controls come back only once the rows match the outcome. The action is a parameter by value
// and lives in the coroutine's frame, which keeps its captures alive while it runs.
QCoro::Task<void> ListShareDialog::_change(Action action, std::function<void()> onDone) {
    _busy = true;
    _error.reset();
    _redraw();
    QPointer<ListShareDialog> self(this);
    try {
        auto running = action();
        co_await std::move(running);
        // Called before the reload, so the address field is cleared even when only the reload
        // fails.
        if (onDone) {
            onDone();
        }
        if (self) {
            auto reloading = _loadMembers();
            co_await std::move(reloading);
        }
    } catch (...) {
        if (self) {
            // Reset before _showFailure, whose redraw would otherwise leave the controls disabled.
            _busy = false;
            if (_showFailure(std::current_exception())) {
                co_return;
            }
            _redraw();
        }
        throw;
    }
    if (self) {
        _busy = false;
        _redraw();
    }
}

// Rethrows the stored exception to sort it by type. An ApiException brings its own message;
// timeouts and unreadable answers get fixed texts. For other types it returns false with _error
// and the widgets untouched, and the caller has to redraw.
bool ListShareDialog::_showFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        _error = e.message();
    } catch (const TimeoutException&) {
        _error = tr(noAnswerMessage);
    } catch (const FormatException&) {
        _error = tr(unreadableMessage);
    } catch (const TypeError&) {
        _error = tr(unreadableMessage);
    } catch (...) {
        return false;
    }
    _redraw();
    return true;
}

void ListShareDialog::_redraw() {
    const bool limit = atListShareLimit();
    if (_options.canManage) {
        _limitNotice->setVisible(limit);
        // Typing starts in the address field when the dialog opens and goes back there once a
        // share or a load that disabled it is over.
        const bool enabled = !_busy && !limit;
        // Read before the field is disabled, because Qt moves the focus away from a widget that
        // gets disabled.
        if (!enabled && focusWidget() == _email) {
            _refocusEmail = true;
        }
        _email->setEnabled(enabled);
        if (enabled && _refocusEmail) {
            _refocusEmail = false;
            _email->setFocus(Qt::OtherFocusReason);
        }
        _shareButton->setEnabled(!_busy && !limit);
    }
    _errorLabel->setText(_error.value_or(QString()));
    _errorLabel->setVisible(_error.has_value());
    // A failed first load can be tried again; the spinner says nothing has arrived yet.
    _retry->setVisible(_error && !_members && _loadsRunning == 0);
    // Later loads show no spinner; the previous rows stay until the new members arrive.
    _spinner->setVisible(!_members);
    _redrawMembers();
    emit stateChanged();
}

void ListShareDialog::_redrawMembers() {
    // Rows are rebuilt only when the members differ, so a mere change of _busy keeps the buttons
    // and their keyboard focus.
    if (_rowsShown != _members) {
        // Emptied before the rows are deleted, since it holds bare pointers to buttons inside
        // them.
        _removeButtons.clear();
        while (QLayoutItem* item = _rows->takeAt(0)) {
            // A layout item does not own its widget, so both have to be deleted.
            delete item->widget();
            delete item;
        }
        for (const TodoMember& member : _members.value_or(QList<TodoMember>())) {
            _rows->addWidget(_memberRow(member));
        }
        _rowsShown = _members;
    }
    for (QToolButton* remove : std::as_const(_removeButtons)) {
        remove->setEnabled(!_busy);
    }
}

QWidget* ListShareDialog::_memberRow(const TodoMember& member) {
    // Created without a parent; adding it to _rows gives it one.
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("member-") + member.userId());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    // A missing or blank display name falls back to the address, so the first line has text to
    // show.
    const QString shown = member.displayName() && !member.displayName()->trimmed().isEmpty()
                              ? *member.displayName()
                              : member.email();
    lines->addWidget(new ElidedLabel(shown, row));
    auto* second = new ElidedLabel(
        (member.isOwner() ? tr("Owner") : tr("Can edit")) + QStringLiteral(" · ") + member.email(),
        row);
    second->setForegroundRole(QPalette::PlaceholderText);
    lines->addWidget(second);
    layout->addLayout(lines, 1);
    if (_options.canManage && !member.isOwner()) {
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("remove-member-") + member.userId());
        remove->setIcon(
            themedIcon(QStringLiteral("person_remove"), palette().color(QPalette::Text)));
        remove->setToolTip(tr("Remove access"));
        remove->setAccessibleName(tr("Remove access"));
        remove->setAutoRaise(true);
        // Copied because the member reference points into a temporary list that is gone when the
        // button is clicked.
        const QString userId = member.userId();
        connect(remove, &QToolButton::clicked, this,
                [this, userId] { detach(_remove(userId), logUnshown); });
        layout->addWidget(remove);
        _removeButtons.append(remove);
    }
    return row;
}

QCoro::Task<void> showListShareDialog(QWidget* parent, ListShareOptions options) {
    auto shown = openDialog(new ListShareDialog(std::move(options), parent));
    co_await std::move(shown);
}

}  // namespace velmora
