#pragma once

#include <QWidget>

#include "core/providers/provider_container.h"

namespace velmora {

class TodoSync;

/// The settings block where the user turns the daily reminder on or off for this device and
/// picks its time of day. Empty on a device that cannot show reminders.
class ReminderSettings : public QWidget {
    Q_OBJECT

public:
    ReminderSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent = nullptr);
    ~ReminderSettings() override;

private:
    ProviderContainer& _container;
    TodoSync& _sync;
};

}  // namespace velmora
