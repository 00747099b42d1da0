// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/settings/reminder_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/screenshots.h"
#include "core/theme/app_theme.h"
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/reminders/settings/reminder_time_picker.h"
#include "todo/features/reminders/settings/row_button.h"
#include "todo/features/reminders/settings/toggle_switch.h"
#include "todo/features/reminders/tests/reminder_fakes.h"

namespace velmora {
namespace {

using testing::RecordingDevice;
using testing::TestStore;

// Drives the reminder settings block with clicks and keys, and checks what it shows, what it asks
// of the device and what reaches the synced preferences. The fixture's `show` builds device,
// store, container and window in that order, and the small helpers then find the block's children
// by object name. Whether reminders are on is read from the container, while the reminder time
// lives in the store's preferences. Turning on goes through an asynchronous permission request, so
// tests wait for its result in the event loop.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
// Expected when the device's `schedules()` is false; a device that schedules gets the same text
// without the last clause.
const char* const kLive =
    "A notification listing your overdue and current tasks, while the app is open";

// The settings block in a window, over a real guest store, with a recording device and a time
// picker that answers as the test says.
class ReminderSettingsTest : public ::testing::Test {
protected:
    // Can be called repeatedly in one test: each call replaces the device, the store, the
    // container and the window, so no state carries over from the case before.
    void show(bool available = true, bool schedules = false) {
        // The old block goes before the container it listens to.
        _window.reset();
        _app.reset();
        _device = std::make_shared<RecordingDevice>(available, schedules);
        // `open` closes the previous store and starts one with empty preferences, so the reminder
        // time is back at its default. The old block was built on a reference to the previous
        // store, which is one more reason to drop the window first.
        _store.open({TodoList("list-1", "Todo", "owner")}, {Task(1, "list-1", "Water plants")});
        _app = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            reminderDeviceProvider.overrideWithValue(_device),
            reminderTimePickerProvider.overrideWithValue(
                [this](QWidget*, QTime initial) -> QCoro::Task<std::optional<QTime>> {
                    // Kept so that a test can tell that the picker was opened, and with which
                    // time.
                    _pickerOpenedAt = initial;
                    // A copy: co_return moves from a member given as it is.
                    co_return std::as_const(_picked);
                }),
        });
        _window = std::make_unique<QWidget>();
        // Fixed here so that the expected time texts do not depend on the machine's locale; child
        // widgets inherit it from the window.
        _window->setLocale(kUs);
        _window->resize(420, 240);
        auto* layout = new QVBoxLayout(_window.get());
        layout->addWidget(new QLabel("Date format", _window.get()));
        _settings = new ReminderSettings(*_app, *_store.sync, _window.get());
        layout->addWidget(_settings);
        layout->addStretch(1);
        _window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }

    ToggleSwitch* toggle() const {
        return _settings->findChild<ToggleSwitch*>("settings-reminder");
    }
    RowButton* timeRow() const {
        return _settings->findChild<RowButton*>("settings-reminder-time");
    }
    QLabel* message() const { return _settings->findChild<QLabel*>("settings-reminder-message"); }
    QString timeShown() const {
        return _settings->findChild<QLabel*>("settings-reminder-time-value")->text();
    }
    bool on() const { return _app->read(remindersOnProvider); }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Holds the next permission answer until `release`.
    void holdPermission() {
        _device->gate = std::make_shared<QPromise<void>>();
        _device->gate->start();
    }
    // The switch being enabled again is the sign that the block has taken in the answer. The gate
    // is dropped only after that, and later permission requests are then answered without waiting.
    void release() {
        _device->gate->finish();
        ASSERT_TRUE(waitUntil([&] { return toggle()->isEnabled(); }));
        _device->gate.reset();
    }

    // Members are destroyed from the last to the first, so the window and its block go before the
    // container, and the container before the store, the same order that `show` keeps.
    TestStore _store;
    std::shared_ptr<RecordingDevice> _device;
    std::unique_ptr<ProviderContainer> _app;
    std::unique_ptr<QWidget> _window;
    // Owned by `_window` through Qt's parent link, so it must not be used between resetting the
    // window and building the next block.
    ReminderSettings* _settings = nullptr;
    // The fake picker's answer; empty stands for a cancelled dialog.
    std::optional<QTime> _picked;
    std::optional<QTime> _pickerOpenedAt;
};

TEST_F(ReminderSettingsTest, ADeviceWithoutRemindersShowsNothingUntilItHasThem) {
    show(false);
    EXPECT_FALSE(_settings->isVisible());
    EXPECT_EQ(_settings->sizeHint().height() > 0 && _settings->isVisible(), false);
    // This emits `changed`, and the block has to appear within that call, as the event loop does
    // not run before the checks.
    _device->becomeAvailable();
    EXPECT_TRUE(_settings->isVisible());
    EXPECT_TRUE(toggle()->isVisible());
}

TEST_F(ReminderSettingsTest, OpeningTheSettingsTriesTheSetUpAgain) {
    show(false);
    // The test makes no retry itself, so the one counted comes from building the block.
    EXPECT_EQ(_device->retries, 1);
    EXPECT_FALSE(_settings->isVisible());

    // The service has come up since start: the block shows as soon as the settings open.
    _window.reset();
    _app.reset();
    auto device = std::make_shared<RecordingDevice>(false, true);
    // The device starts out unavailable and becomes available only inside `retrySetUp`, so a
    // visible block proves that opening it made that call.
    device->readyOnRetry = true;
    _app = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{reminderDeviceProvider.overrideWithValue(device)});
    _window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(_window.get());
    _settings = new ReminderSettings(*_app, *_store.sync, _window.get());
    layout->addWidget(_settings);
    _window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    EXPECT_TRUE(_settings->isVisible());
    EXPECT_TRUE(toggle()->isVisible());
}

TEST_F(ReminderSettingsTest, TheSecondLineSaysWhenRemindersCome) {
    for (const bool schedules : {false, true}) {
        show(true, schedules);
        const auto labels = _settings->findChildren<QLabel*>();
        QStringList texts;
        for (const QLabel* label : labels) {
            texts.append(label->text());
        }
        EXPECT_TRUE(texts.contains("Daily reminder on this device"));
        EXPECT_TRUE(texts.contains(
            schedules ? "A notification listing your overdue and current tasks" : kLive));
        EXPECT_EQ(toggle()->accessibleName(), "Daily reminder on this device");
        // The time row waits for the switch.
        EXPECT_FALSE(timeRow()->isVisible());
    }
}

TEST_F(ReminderSettingsTest, TurningOnAsksForPermissionFirstAndGreysOutMeanwhile) {
    show();
    // Freezes the request between the click and the answer, so that the state in between can be
    // checked: permission asked for, switch disabled and still off.
    holdPermission();
    click(toggle());
    EXPECT_EQ(_device->calls, QStringList({"askPermission"}));
    EXPECT_FALSE(toggle()->isEnabled());
    EXPECT_FALSE(toggle()->isChecked());
    EXPECT_FALSE(on());
    release();
    EXPECT_TRUE(on());
    EXPECT_TRUE(toggle()->isChecked());
    EXPECT_TRUE(timeRow()->isVisible());
    // The store was opened without a saved time, so the default of 9:00 shows.
    EXPECT_EQ(timeShown(), kUs.toString(QTime(9, 0), QLocale::ShortFormat));
    EXPECT_FALSE(message()->isVisible());

    // Off needs no permission.
    click(toggle());
    EXPECT_FALSE(on());
    EXPECT_FALSE(toggle()->isChecked());
    EXPECT_FALSE(timeRow()->isVisible());
    // Still the single request from turning on; turning off added none.
    EXPECT_EQ(_device->calls, QStringList({"askPermission"}));
}

// Covers both ways to stay off: the request is answered with no, or it throws, in which case the
// exception's text follows a fixed lead-in.
TEST_F(ReminderSettingsTest, ARefusalOrAFailureLeavesTheSwitchOffAndSaysWhy) {
    struct Case {
        bool permission;
        std::optional<QString> error;
        QString message;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt,
         "Notifications are blocked. Allow them for Velmora Todo in your device or browser "
         "settings."},
        {true, "Notifications could not be set up.",
         "Could not turn on notifications: Notifications could not be set up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        show();
        _device->permission = c.permission;
        _device->permissionError = c.error;
        click(toggle());
        ASSERT_TRUE(waitUntil([&] { return message()->isVisible(); }));
        EXPECT_EQ(message()->text(), c.message);
        // The message can carry error text from the device, which QLabel's automatic format
        // detection might otherwise take for rich text.
        EXPECT_EQ(message()->textFormat(), Qt::PlainText);
        EXPECT_EQ(message()->palette().color(QPalette::WindowText),
                  themeOf(_settings->palette()).error);
        EXPECT_FALSE(on());
        EXPECT_FALSE(toggle()->isChecked());
        EXPECT_TRUE(toggle()->isEnabled());

        // Trying again clears the message first.
        _device->permission = true;
        _device->permissionError.reset();
        // Holds the second try before its answer, the moment at which the old message must already
        // be gone.
        holdPermission();
        click(toggle());
        EXPECT_FALSE(message()->isVisible());
        release();
        EXPECT_TRUE(on());
    }
}

TEST_F(ReminderSettingsTest, TheKeyboardAndTheRowsTextTurnTheSwitchToo) {
    show();
    toggle()->setFocus();
    QTest::keyClick(toggle(), Qt::Key_Space);
    // Turning on passes through the permission request, so the result has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return on(); }));
    const auto labels = _settings->findChildren<QLabel*>();
    const auto title = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == "Daily reminder on this device";
    });
    ASSERT_NE(title, labels.end());
    click(*title);
    // Turning off asks nothing, so the state has changed by the time the click on the title label
    // returns.
    EXPECT_FALSE(on());
}

TEST_F(ReminderSettingsTest, APickedTimeBecomesTheSyncedReminderTime) {
    show();
    // Turns reminders on directly in the container, without the switch or the permission request,
    // as only the time row matters here.
    _app->notifier(remindersOnProvider).choose(true);
    ASSERT_TRUE(timeRow()->isVisible());

    // First a cancelled picker: it opens at the default time, and afterwards the preferences must
    // have no `notify` entry, not even one holding the default.
    _picked.reset();
    click(timeRow());
    ASSERT_TRUE(waitUntil([&] { return _pickerOpenedAt.has_value(); }));
    EXPECT_EQ(*_pickerOpenedAt, QTime(9, 0));
    EXPECT_FALSE(_store.sync->preferences().values().contains("notify"));

    _picked = QTime(7, 5);
    click(timeRow());
    // The time is stored as hours times 100 plus minutes: 7:05 becomes 7 * 100 + 5 = 705.
    ASSERT_TRUE(waitUntil([&] { return _store.sync->preferences().reminderTime() == 705; }));
    EXPECT_EQ(_store.sync->preferences().values()["notify"], Json({{"time", 705}}));
    EXPECT_EQ(timeShown(), kUs.toString(QTime(7, 5), QLocale::ShortFormat));
    // The comparison above takes its expected form from QLocale; this one pins the digits
    // themselves.
    EXPECT_TRUE(timeShown().startsWith("7:05"));
    EXPECT_EQ(timeRow()->accessibleName(), "Reminder time");
}

TEST_F(ReminderSettingsTest, TheTimeIsWrittenInTheLocalesHoursAndMinutes) {
    show();
    _app->notifier(remindersOnProvider).choose(true);
    const struct {
        QLocale locale;
        QString shown;
    } cases[] = {
        {kUs, "9:00 AM"},
        {QLocale(QLocale::German, QLocale::Germany), "09:00"},
        // The C locale's own short form has seconds.
        {QLocale::c(), "09:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Only the window's locale changes. The block is not rebuilt, so it has to rewrite the
        // time when the inherited locale changes.
        _window->setLocale(c.locale);
        EXPECT_EQ(timeShown(), c.shown);
    }
}

// The real picker: a dialog over the settings, answered with real clicks and keys.
TEST_F(ReminderSettingsTest, TheTimePickerDialogGivesTheTimeOrNothing) {
    show();
    // `show` installed the fake picker, so the block is rebuilt on a container without that
    // override. It is deleted first because it listens to the container that the next line
    // replaces; the window and the store stay.
    delete _settings;
    _app = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{reminderDeviceProvider.overrideWithValue(_device)});
    _settings = new ReminderSettings(*_app, *_store.sync, _window.get());
    _window->layout()->addWidget(_settings);
    _app->notifier(remindersOnProvider).choose(true);

    // Waits for the dialog to be visible; null if it does not appear in time.
    auto picker = [&]() -> QDialog* {
        QDialog* dialog = nullptr;
        waitUntil([&] {
            dialog = _window->findChild<QDialog*>("reminder-time-picker");
            return dialog && dialog->isVisible();
        });
        return dialog;
    };
    click(timeRow());
    QDialog* dialog = picker();
    ASSERT_TRUE(dialog);
    auto* edit = dialog->findChild<QTimeEdit*>("reminder-time-edit");
    EXPECT_EQ(edit->time(), QTime(9, 0));
    EXPECT_EQ(edit->displayFormat(), kUs.timeFormat(QLocale::ShortFormat));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The dialog must be gone, not merely hidden, or the next search by the same name could find
    // the old one.
    ASSERT_TRUE(waitUntil([&] { return !_window->findChild<QDialog*>("reminder-time-picker"); }));
    // Escape leaves the default in place: 9:00 reads as 900.
    EXPECT_EQ(_store.sync->preferences().reminderTime(), 900);

    click(timeRow());
    dialog = picker();
    ASSERT_TRUE(dialog);
    dialog->findChild<QTimeEdit*>("reminder-time-edit")->setTime(QTime(18, 45));
    click(dialog->findChild<QWidget*>("reminder-time-ok"));
    // 18:45 is stored as 18 * 100 + 45 = 1845.
    ASSERT_TRUE(waitUntil([&] { return _store.sync->preferences().reminderTime() == 1845; }));
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(ReminderSettingsTest, Screenshots) {
    const QString folder = testing::screenshotFolder();
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    testing::inEachTheme([&](const QString& name) {
        for (const int width : {300, 520}) {
            show();
            _window->resize(width, 260);
            // Refuses first, to get a picture with the message, then allows it below for a picture
            // with the time row.
            _device->permission = false;
            click(toggle());
            ASSERT_TRUE(waitUntil([&] { return message()->isVisible(); }));
            _window->grab().save(
                QStringLiteral("%1/reminders-refused-%2-%3.png").arg(folder, name).arg(width));
            _device->permission = true;
            click(toggle());
            ASSERT_TRUE(waitUntil([&] { return on(); }));
            // Puts the pointer over the row so that the picture includes its hover highlight.
            QTest::mouseMove(timeRow());
            _window->grab().save(
                QStringLiteral("%1/reminders-on-%2-%3.png").arg(folder, name).arg(width));
        }
    });
}

}  // namespace
}  // namespace velmora
