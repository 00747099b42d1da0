// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <memory>

#include "core/platform/file_dialog_provider.h"
#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/widgets/provider_scope.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora::testing {

/// The host's file dialogs, answered by the test: the path to give, or none for a cancel.
class FakeFileDialogs : public FileDialogService {
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override {
        ++opened;
        co_return openAnswer;
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString suggestedName,
                                                 QStringList filters) override {
        suggested = suggestedName;
        saveFilters = filters;
        co_return saveAnswer;
    }

    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    QString suggested;
    QStringList saveFilters;
    int opened = 0;
};

/// A guest engine on a device of its own (preferences in memory), started.
struct GuestDevice {
    std::shared_ptr<MemoryKeyValueStore> device = std::make_shared<MemoryKeyValueStore>();
    TodoSync sync{nullptr, std::make_shared<PrefsCacheStore>(device), std::chrono::seconds(20),
                  QString::fromLatin1(TodoSync::guestUser)};

    GuestDevice() { awaitTask(sync.start()); }
    // Stops the engine first, then waits for its outstanding writes. This body runs before any
    // member is destroyed, so `sync` and `device` still exist while the last write finishes.
    ~GuestDevice() {
        sync.dispose();
        awaitTask(sync.whenSaved());
    }
    // Dereferences the result directly, so a default list must exist; the constructor has already
    // waited for the engine to start by then.
    QString listId() const { return *sync.defaultListId(); }
    // Does not wait for the write to storage; a test that reads `device` directly has to wait for
    // the save itself.
    Task add(const QString& name) {
        Task task = sync.newTask(listId()).withName(name);
        sync.save({task});
        return task;
    }
};

/// A screen inside a provider scope whose file dialogs are the test's, shown in a window.
class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        auto container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{fileDialogServiceProvider.overrideWithValue(dialogs)});
        scope = std::make_unique<ProviderScope>(std::move(container),
                                                [this](ProviderContainer&, QWidget* parent) {
                                                    screen = new QWidget(parent);
                                                    screen->setObjectName(QStringLiteral("screen"));
                                                    return screen;
                                                });
        scope->resize(800, 600);
        scope->show();
    }
    void TearDown() override {
        // Deleting one dialog may delete others with it (a drop-down's list is a window of its
        // own), so each is looked at only while it still exists.
        QList<QPointer<QDialog>> open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget)) {
                open.append(dialog);
            }
        }
        for (const QPointer<QDialog>& dialog : open) {
            delete dialog.data();
        }
    }

    /// The dialog with `key` once it is shown.
    template <class D = QDialog>
    D* dialog(const QString& key) {
        D* found = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == key && widget->isVisible()) {
                    // A widget with the right key but another type casts to null, so the wait goes
                    // on. If nothing fits before the wait gives up, the caller gets null.
                    found = qobject_cast<D*>(widget);
                }
            }
            return found != nullptr;
        });
        return found;
    }

    /// Whether a dialog with `key` is still shown.
    bool shown(const QString& key) {
        // Looks once without waiting, which suits checks that a dialog has gone or never came up.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == key && widget->isVisible()) {
                return true;
            }
        }
        return false;
    }

    template <class W>
    static W* part(QWidget* dialog, const char* key) {
        W* found = dialog->findChild<W*>(QString::fromLatin1(key));
        // EXPECT is used because ASSERT needs a function returning void. A missing part is
        // reported here but null still goes back, so callers check before using it.
        EXPECT_NE(found, nullptr) << key;
        return found;
    }

    static void click(QWidget* dialog, const char* key) {
        // Handles queued events first, so that a pending change to the button's enabled state is
        // in effect when it is checked below.
        QApplication::processEvents();
        auto* button = part<QAbstractButton>(dialog, key);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// The text of the message bar at the bottom of the window, once one shows.
    QString snackText() {
        SnackBar* bar = nullptr;
        waitUntil([&] { return (bar = scope->findChild<SnackBar*>()) != nullptr; });
        return bar ? bar->text() : QString();
    }

    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    QWidget* screen = nullptr;
    std::unique_ptr<ProviderScope> scope;
    QTemporaryDir folder;
};

}  // namespace velmora::testing
