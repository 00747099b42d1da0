/*
 * Sets up a bare settings widget that keeps references to its container and sync engine, which
 * must both outlive it.
 */
#include "todo/features/reminders/reminder_settings.h"

#include "todo/features/offline/todo_sync.h"

namespace velmora {

ReminderSettings::ReminderSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent)
    : QWidget(parent), _container(container), _sync(sync) {
    setObjectName(QStringLiteral("reminder-settings"));
}

ReminderSettings::~ReminderSettings() = default;

}  // namespace velmora
