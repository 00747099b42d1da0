// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/providers/provider_container.h"
#include "todo/features/offline/todo_sync.h"

class QComboBox;
class QVBoxLayout;

namespace velmora {

/// The app's part of the settings dialog: date format, reminders and, for an account, how long
/// completed tasks are kept. Every choice is a preferences patch of the engine, so it syncs to
/// the user's other devices.
class TodoSettings : public QWidget {
    Q_OBJECT

public:
    /// The day counts offered for keeping completed tasks.
    static const QList<int> historyChoices;

    TodoSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent = nullptr);

    /// "1 day", "1 year", "2 years", "5 years", "Everything" or n followed by " days".
    static QString historyLabel(int days);

private:
    void _update();
    void _build();
    void _showDateFormat();
    void _showHistory();
    void _chooseDateFormat(int index);
    void _chooseHistory(int index);

    ProviderContainer& _container;
    // Guarded: the dialog may outlive an engine closed by a change of session.
    QPointer<TodoSync> _sync;
    QVBoxLayout* _layout;
    QComboBox* _dateFormat = nullptr;
    QComboBox* _history = nullptr;
};

}  // namespace velmora
