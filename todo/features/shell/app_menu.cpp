// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/app_menu.h"

#include <QPointer>

#include "core/app_name.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/shell/todo_settings.h"

namespace velmora {

namespace {

// Connects a sync engine to the callbacks of the main menu. The constructor hands MainMenu the
// options built by optionsFor, whose callbacks hold the engine through a QPointer. Once the engine
// is destroyed, refresh does nothing and sign-out reports success. The container is held by plain
// pointer and has to outlive the menu.
QCoro::Task<void> refresh(QPointer<TodoSync> sync) {
    if (sync) {
        co_await sync->sync();
    }
}

// An engine that is already gone has handed its data over; nothing is left to warn about.
QCoro::Task<bool> signOut(QPointer<TodoSync> sync) {
    if (!sync) {
        co_return true;
    }
    co_return co_await sync->signOut();
}

// The guest flag is sampled here once; a later change in the engine does not alter these options.
MainMenuOptions optionsFor(ProviderContainer& container, TodoSync& sync,
                           QList<MainMenuItem> extra) {
    QPointer<TodoSync> engine(&sync);
    ProviderContainer* c = &container;
    return {
        .appName = appName(),
        .isGuest = sync.isGuest(),
        .onRefresh = [engine] { return refresh(engine); },
        .onSignOut = [engine] { return signOut(engine); },
        .items = std::move(extra),
        .settings = [c, engine](QWidget* parent) -> QWidget* {
            // The settings dialog adds the result to its layout unchecked, so an empty widget
            // stands in.
            if (!engine) {
                return new QWidget(parent);
            }
            return new TodoSettings(*c, *engine, parent);
        },
    };
}

}  // namespace

AppMenu::AppMenu(ProviderContainer& container, Router& router, TodoSync& sync,
                 QList<MainMenuItem> extra, QWidget* parent)
    : MainMenu(container, router, optionsFor(container, sync, std::move(extra)), parent) {}

}  // namespace velmora
