// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/lists_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/router/router_view.h"
#include "core/tests/support/event_loop.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/name_dialog.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/lists_screen/list_tiles.h"
#include "todo/features/lists_screen/share_dialog.h"
#include "todo/features/offline/tests/sync_devices.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/shell/sync_status_button.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::namesIn;

// Tests the lists screen from the user's side: startApp builds it in a real window, mouse and key
// events drive it, and the tests check tiles, dialogs, snack bar messages and the router's
// location. A second engine opened through device() often shows what has reached the server.
// Calling startApp again closes the running app and opens a new one on the same store, which is
// how a test goes from online to offline and back. Syncing runs asynchronously, so checks that
// depend on it first wait for a condition with waitUntil or for a task with awaitTask.
constexpr qint64 kDay = 86'400'000;
// Nothing listens there: an engine pointed at it works offline.
const QString kNowhere = QStringLiteral("http://127.0.0.1:9/api");

// The sign-in state as the test sets it, in place of the server's session check.
class SetAuth : public AuthController {
public:
    explicit SetAuth(AuthState first) : _first(std::move(first)) {}
    AuthState build() override { return _first; }

private:
    AuthState _first;
};

// Stands for a page that is not under test. The key is also the object name, which is what page()
// returns, so a test can tell which route is showing.
QWidget* placeholder(const QString& key, QWidget* parent) {
    auto* page = new QLabel(key, parent);
    page->setObjectName(key);
    return page;
}

// The lists screen of one device under a router, with the app's providers over the real server
// and a real store on disk. Other people's devices are plain engines.
class ListsScreenTest : public ::testing::Test {
protected:
    // Ana has an account in each test; other people are registered by the tests that need them.
    ListsScreenTest() { account("ana@example.com"); }
    // Closes the app while the store and the server still exist, as both are members destroyed
    // after this body.
    ~ListsScreenTest() override { closeApp(); }

    // Has to run before startApp or device() is given this address, since both look up its token
    // in _tokens.
    QString account(const QString& email) {
        const QString token = _server.registerUser(email);
        _tokens.insert(email, token);
        return token;
    }

    /// Starts the app signed in as `email` (or as a guest when empty) on this device's store,
    /// talking to `baseUrl`, and shows "/lists" once the engine has finished its first run.
    void startApp(const QString& email, const QString& baseUrl = {}) {
        // Lets a test call startApp repeatedly. The store belongs to _device and survives, so the
        // next app starts from what the last one saved.
        closeApp();
        // The user id has the same form as in device(), so the app and a plain engine act as the
        // same user for one address.
        const AuthState state = email.isEmpty() ? AuthState::guest()
                                                : AuthState::signedIn(User("user-" + email, email));
        _app = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            authProvider.overrideWith([state] { return std::make_unique<SetAuth>(state); }),
            apiBaseUrlProvider.overrideWithValue(baseUrl.isEmpty() ? _server.baseUrl() : baseUrl),
            tokenStoreProvider.overrideWithValue(
                std::make_shared<MemoryTokenStore>(_tokens.value(email))),
            cacheStoreProvider.overrideWithValue(std::shared_ptr<CacheStore>(_device.store)),
            syncIntervalProvider.overrideWithValue(std::chrono::microseconds::zero()),
        });
        // The route builder keeps this bare pointer, so the container has to outlive the router
        // and the view. closeApp takes them down in that order.
        ProviderContainer* app = _app.get();
        _router = std::make_unique<Router>(
            QList<Route>{
                {"/lists",
                 [app](const RouteMatch&, Router& router, QWidget* parent) {
                     return new ListsScreen(*app, router, parent);
                 }},
                {"/lists/:listId",
                 [](const RouteMatch& m, Router&, QWidget* parent) {
                     return placeholder("list-page-" + m.params.value("listId"), parent);
                 }},
                {"/login", [](const RouteMatch&, Router&,
                              QWidget* parent) { return placeholder("login-page", parent); }},
            },
            [](const Location&) { return std::nullopt; }, "/lists");
        _view = std::make_unique<RouterView>(*_router);
        _view->resize(480, 720);
        _view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_view.get()));
        // Ready means loaded, not syncing and, except for a guest, with a last sync on record. The
        // tests that pass kNowhere first start once against the real server on the same store.
        ASSERT_TRUE(waitUntil(
            [this] {
                const auto sync = engine();
                return sync && sync->loaded() && !sync->syncing() &&
                       (sync->isGuest() || sync->lastSync());
            },
            15000));
        settle();
    }

    // Ends what startApp began and also works when nothing was started. The order matters: dialogs
    // are rejected first so that what awaits them can finish, then the view goes, whose pages use
    // the router and the container, then the router, and the container last.
    void closeApp() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        _view.reset();
        _router.reset();
        // Waits for the engine's pending writes, so a following startApp finds them in the store.
        // The shared pointer ends with this block, before the container is released.
        if (auto sync = _app ? _app->read(todoSyncProvider) : nullptr) {
            awaitTask(sync->whenSaved());
        }
        _app.reset();
        QApplication::processEvents();
    }

    // Asks the container each time, because every startApp makes a new one; an engine kept from
    // before a restart would be the old one.
    std::shared_ptr<TodoSync> engine() { return _app->read(todoSyncProvider); }
    /// Lets queued redraws and layouts run.
    void settle() {
        QTest::qWait(10);
        QApplication::processEvents();
    }
    QString location() const { return _router->location().toString(); }
    QString page() const { return _view->currentPage()->objectName(); }

    template <class W = QWidget>
    W* find(const QString& key) const {
        return _view->findChild<W*>(key);
    }
    ListTile* tile(const QString& listId) const { return find<ListTile>("list-tile-" + listId); }
    // Joins name and subtitle in the order of the tiles, such as "Errands | 1 to do", so one
    // comparison covers content, order and number of tiles.
    QStringList tileTexts() const {
        QStringList texts;
        for (ListTile* t : find<ListTiles>("list-tiles")->tiles()) {
            texts.append(t->data().name + " | " + t->data().subtitle());
        }
        return texts;
    }
    // Settles first so the layout has given the widget its final size, then clicks at half the
    // width, 12 pixels below the top edge. It returns void because a fatal assertion needs a void
    // function; a failure ends this helper, not the calling test.
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        settle();
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, 12));
    }
    /// Chooses an entry of a tile's actions menu with the mouse; false when it has none.
    bool chooseAction(const QString& listId, const QString& key) {
        // Goes through the tile's own button, as a user would, and then waits for the menu to
        // show.
        click(find("list-actions-" + listId));
        ListTile* t = tile(listId);
        if (!t || !waitUntil([t] { return t->actionsMenu() && t->actionsMenu()->isVisible(); })) {
            return false;
        }
        QMenu* menu = t->actionsMenu();
        auto* action = menu->findChild<QAction*>(key);
        if (!action) {
            // An open menu would take the clicks that follow, so it is closed before reporting
            // that the entry is missing.
            menu->close();
            return false;
        }
        // An action has no widget of its own, so the click goes to the menu at the middle of the
        // entry's rectangle.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }
    /// The window-modal dialog open now, once it is there.
    template <class D = QDialog>
    D* dialog() {
        // A modal widget of another type counts as none, so this also checks which dialog opened.
        // It gives null when the wait runs out, and a test that expects no dialog looks at
        // activeModalWidget directly instead.
        D* found = nullptr;
        waitUntil([&found] {
            found = qobject_cast<D*>(QApplication::activeModalWidget());
            return found != nullptr;
        });
        return found;
    }
    QString snack() const {
        auto* bar = _view->findChild<SnackBar*>();
        // Empty when there is no bar, which lets tests wait for a message by waiting for text.
        return bar ? bar->text() : QString();
    }
    /// Answers the open name dialog by typing `text` and pressing Enter.
    void typeName(const QString& text, bool clear = true) {
        auto* name = dialog<NameDialog>();
        ASSERT_NE(name, nullptr);
        auto* field = name->findChild<QLineEdit*>("list-name");
        ASSERT_NE(field, nullptr);
        // Without clear the text goes in at the cursor, so a test can add to a name that is
        // already there.
        if (clear) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
        }
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // The dialog has to be gone before the caller checks the result. A name that the dialog
        // refuses would keep it open and fail here.
        ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        settle();
    }
    // Gives a copy of the first match, so the result stays valid, though possibly outdated, when
    // the engine's lists change.
    static std::optional<TodoList> listNamed(TodoSync& sync, const QString& name) {
        for (const TodoList& list : sync.lists()) {
            if (list.name() == name) {
                return list;
            }
        }
        return std::nullopt;
    }
    // Saves the tasks with one call instead of one save per task.
    static void addTasks(TodoSync& sync, const QString& listId, const QStringList& names) {
        QList<Task> tasks;
        for (const QString& name : names) {
            tasks.append(sync.newTask(listId).withName(name));
        }
        sync.save(tasks);
    }
    // Opens an engine for this person against the same server but with the other device's own
    // store. Callers read its lists right after it returns, without a sync of their own.
    TodoSync& device(Device& other, const QString& email) {
        return other.open("user-" + email, _server.baseUrl(), _tokens.value(email));
    }

    // The order of these members counts: they are destroyed from the last to the first, so the
    // view goes before the router, the router before the container, and the store and server after
    // them.
    ReferenceServer _server;
    QHash<QString, QString> _tokens;
    Device _device;
    std::unique_ptr<ProviderContainer> _app;
    std::unique_ptr<Router> _router;
    std::unique_ptr<RouterView> _view;
};

// Four tasks go into the default list, but only the two plain ones count. The completed one is
// done, and the one due in 30 days with 7 available days is not to do yet, so the tile says 2.
TEST_F(ListsScreenTest, EachListShowsHowManyTasksAreStillToDo) {
    startApp("ana@example.com");
    const auto sync = engine();
    const QString inbox = *sync->defaultListId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    addTasks(*sync, inbox, {"Water plants", "Buy soil"});
    const Task done = sync->newTask(inbox).withName("Repot").withCompleted(now);
    const Task later = sync->newTask(inbox)
                           .withName("Renew passport")
                           .withDue(QDateTime::currentDateTime().addDays(30))
                           .withAvailableDays(7);
    sync->save({done, later});
    const QString errands = *sync->createList("Errands");
    addTasks(*sync, errands, {"Post office"});
    settle();
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 2 to do", "Errands | 1 to do"}));
    // Plain text keeps markup in a list's name from being rendered.
    EXPECT_EQ(_view->findChild<ElidedLabel*>()->textFormat(), Qt::PlainText);

    // The tiles follow the engine in place rather than being built again.
    ListTile* first = tile(inbox);
    // Checking off one of the two open tasks brings the count to 1, and the rename changes the
    // other half of the same tile.
    sync->checkOffTask(sync->tasksFor(inbox).first());
    sync->renameList(inbox, "Home");
    settle();
    // Comparing the pointers shows that the tile is the same widget, not an equal one built anew.
    EXPECT_EQ(tile(inbox), first);
    EXPECT_EQ(tileTexts(), QStringList({"Home | 1 to do", "Errands | 1 to do"}));

    click(tile(inbox));
    EXPECT_EQ(page(), "list-page-" + inbox);
}

// A list made on another device shows up only after the pull, which tells the pull's effect apart
// from what the app had at the start.
TEST_F(ListsScreenTest, PullingTheListDownSyncsNow) {
    startApp("ana@example.com");
    Device phone;
    TodoSync& other = device(phone, "ana@example.com");
    other.createList("From the phone");
    awaitTask(other.sync());
    settle();
    // The phone has pushed its list by now, yet the app still shows one tile.
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do"}));

    QWidget* viewport = find<ListTiles>("list-tiles")->viewport();
    const QPointF at(viewport->width() / 2, 20);
    // Three upward notches at the top of the list act as the pull. 120 is the angle Qt reports for
    // one step of an ordinary wheel.
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    // Checked right after the events, without settling, because the indicator disappears again
    // when the sync ends.
    EXPECT_TRUE(find("lists-syncing")->isVisible());
    ASSERT_TRUE(waitUntil([this] { return !find("lists-syncing")->isVisible(); }));
    settle();
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do", "From the phone | 0 to do"}));
}

// The object names are the keys by which other tests find these controls, so renaming one breaks
// more than this test.
TEST_F(ListsScreenTest, ControlsCarryTheirKeysAndNames) {
    startApp("ana@example.com");
    const QString inbox = *engine()->defaultListId();
    auto* actions = find<QToolButton>("list-actions-" + inbox);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->toolTip(), "List actions");
    EXPECT_EQ(actions->accessibleName(), "List actions");
    auto* newList = find<QPushButton>("new-list-button");
    ASSERT_NE(newList, nullptr);
    EXPECT_EQ(newList->text(), "New list");
    EXPECT_TRUE(newList->isVisible());
    // A screen reader gets the list's name from the tile.
    EXPECT_EQ(tile(inbox)->accessibleName(), "Todo");
    // The floating button sits at the bottom right of the page.
    const QRect button = newList->geometry();
    const QWidget* page = find("lists-screen");
    EXPECT_GT(button.left(), page->width() / 2);
    EXPECT_GT(button.top(), page->height() / 2);
    EXPECT_NE(find("keyboard-primer"), nullptr);
}

// The lists screen's bar carries the sync status too: icon only at this width, and the
// tooltip says who is signed in where.
TEST_F(ListsScreenTest, TheBarShowsTheSyncStatus) {
    startApp("ana@example.com");
    auto* status = find<SyncStatusButton>("sync-status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->accessibleName(), "Sync status");
    EXPECT_EQ(status->accessibleDescription(), "Synced just now");
    EXPECT_TRUE(status->compact());
    // The tooltip is read only after a ToolTip event has been delivered, as happens when the
    // pointer rests on the button.
    QHelpEvent ask(QEvent::ToolTip, QPoint(4, 4), status->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(status, &ask);
    EXPECT_EQ(status->toolTip(),
              "Synced just now\nSigned in as ana@example.com on " + _server.baseUrl());
    // Going from 480 to 1200 pixels wide is enough for the button to leave its compact form.
    _view->resize(1200, 720);
    settle();
    EXPECT_FALSE(status->compact());
}

// Covers both ways out of the dialog: Escape leaves only the default list, while Enter makes the
// list and opens its page.
TEST_F(ListsScreenTest, ANewListIsNamedCreatedAndOpened) {
    startApp("ana@example.com");
    click(find("new-list-button"));
    auto* name = dialog<NameDialog>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->windowTitle(), "New list");
    // Saving is disabled while the field is empty; "Home" is only a placeholder and does not count
    // as a name.
    EXPECT_FALSE(name->findChild<QPushButton*>("list-name-save")->isEnabled());
    EXPECT_EQ(name->findChild<QLineEdit*>("list-name")->placeholderText(), "Home");
    QTest::keyClick(name, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(engine()->lists().size(), 1);

    click(find("new-list-button"));
    // The list is then looked up as "Groceries", so the spaces around the typed name have been
    // dropped.
    typeName("  Groceries  ");
    const auto made = listNamed(*engine(), "Groceries");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->id().startsWith("local:"));
    EXPECT_EQ(page(), "list-page-" + made->id());
    // The id's colon is percent-encoded in the path.
    EXPECT_EQ(_router->location().path(), "/lists/local%3A" + made->id().mid(6));
    // Once the server has it, the old id still finds it.
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    // The lookup uses the old local id on purpose; a page opened with it has to keep working after
    // the server has given the list another one.
    EXPECT_EQ(engine()->list(made->id())->name(), "Groceries");
}

// Separates the lists Ana owns from those she can see: the button still works with 100 lists on
// the screen and refuses at 101, because one of them is Bob's.
TEST_F(ListsScreenTest, AHundredOwnedListsIsTheLimitAndSharedListsDoNotCount) {
    // Bob shares one of his lists with Ana.
    account("bob@example.com");
    Device bobs;
    TodoSync& bob = device(bobs, "bob@example.com");
    const QString bobsInbox = *bob.defaultListId();
    // Shares through the API with Bob's token, since the app under test belongs to Ana.
    auto repository = std::make_shared<TodoRepository>(std::make_shared<ApiClient>(
        _server.baseUrl(), std::make_shared<MemoryTokenStore>(_tokens.value("bob@example.com"))));
    awaitTask(repository->share(bobsInbox, "ana@example.com"));

    // Loaded once; then offline, where her new lists are not on the server yet, yet they count.
    startApp("ana@example.com");
    // The online start brings Bob's list into the store, so it is still there in the offline start
    // that follows.
    ASSERT_TRUE(engine()->list(bobsInbox));
    startApp("ana@example.com", kNowhere);
    EXPECT_TRUE(engine()->offline());
    // Runs from 1 to 98, which makes 98 lists. With the default list that is 99 of her own, and
    // with Bob's it is 100 in total.
    for (int i = 1; i < 99; ++i) {
        engine()->createList(QStringLiteral("List %1").arg(i));
    }
    settle();
    // 99 of her own and Bob's: one more may be made.
    ASSERT_EQ(engine()->lists().size(), 100);
    click(find("new-list-button"));
    ASSERT_NE(dialog<NameDialog>(), nullptr);
    typeName("List 99");
    ASSERT_EQ(engine()->lists().size(), 101);
    // Making a list opened its page, so the test returns to the screen that has the button.
    _router->go("/lists");
    settle();

    click(find("new-list-button"));
    // No dialog is expected, so this settles instead of calling dialog(), which would wait until
    // its time is up.
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(snack(), "You can have at most 100 lists. Delete one to make room.");
    EXPECT_EQ(engine()->lists().size(), 101);
}

// Renaming edits the present name in place and, unlike making a list, stays on the lists screen.
TEST_F(ListsScreenTest, RenamingStartsFromTheCurrentName) {
    startApp("ana@example.com");
    engine()->createList("Errands");
    // The tile is keyed by the list's id, which changes once the server gives it.
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    const QString errands = listNamed(*engine(), "Errands")->id();
    settle();
    ASSERT_TRUE(chooseAction(errands, "list-rename"));
    auto* name = dialog<NameDialog>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->windowTitle(), "Rename list");
    auto* field = name->findChild<QLineEdit*>("list-name");
    EXPECT_EQ(field->text(), "Errands");
    // Selected, so typing replaces it; End keeps it and appends.
    EXPECT_EQ(field->selectedText(), "Errands");
    EXPECT_EQ(name->findChild<QPushButton*>("list-name-save")->text(), "Save");
    QTest::keyClick(field, Qt::Key_End);
    typeName(" and more", false);
    EXPECT_EQ(engine()->list(errands)->name(), "Errands and more");
    EXPECT_EQ(location(), "/lists");

    // Another device sees the new name.
    Device phone;
    TodoSync& other = device(phone, "ana@example.com");
    // The new name has to be on the server first, otherwise the phone's sync could run too early
    // and miss it.
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    awaitTask(other.sync());
    EXPECT_TRUE(listNamed(other, "Errands and more"));
}

// The default list has the delete entry too, but choosing it brings a message and no question. For
// another list, nothing is removed until the question is confirmed.
TEST_F(ListsScreenTest, DeletingAsksFirstAndNeverTakesTheDefaultList) {
    startApp("ana@example.com");
    const QString inbox = *engine()->defaultListId();
    ASSERT_TRUE(chooseAction(inbox, "list-delete"));
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(snack(), "This is your default todo list, which can't be deleted.");

    // The markup in the name is there to show that the question prints it literally.
    engine()->createList("Errands <b>now</b>");
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    const QString errands = listNamed(*engine(), "Errands <b>now</b>")->id();
    addTasks(*engine(), errands, {"Post office"});
    settle();

    ASSERT_TRUE(chooseAction(errands, "list-delete"));
    QDialog* ask = dialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), "Delete \"Errands <b>now</b>\"?");
    QStringList texts;
    for (auto* label : ask->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        texts.append(label->text());
    }
    // Comparing the whole list of texts also fails when the dialog gains or loses a label.
    EXPECT_EQ(texts, QStringList({"Delete \"Errands <b>now</b>\"?",
                                  "Its tasks are deleted too, for everyone it is shared with. "
                                  "This cannot be undone."}));
    // Escape counts as a no, and the list has to be there afterwards.
    QTest::keyClick(ask, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(engine()->list(errands));

    ASSERT_TRUE(chooseAction(errands, "list-delete"));
    click(dialog()->findChild<QPushButton*>("confirm-delete-list"));
    ASSERT_TRUE(waitUntil([this, errands] { return !engine()->list(errands); }));
    settle();
    EXPECT_EQ(tile(errands), nullptr);
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do"}));
    // Gone on the server too.
    Device phone;
    // A new device with an empty store can only know what the server has, so a single list means
    // the deletion arrived there.
    TodoSync& other = device(phone, "ana@example.com");
    EXPECT_EQ(other.lists().size(), 1);
}

// Both actions need the server. Deleting asks first and fails afterwards with a reason, while
// sharing is turned down before its dialog opens.
TEST_F(ListsScreenTest, OfflineDeletingAndSharingSayWhy) {
    startApp("ana@example.com");
    const QString errands = *engine()->createList("Errands");
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    // The server has given the list another id by now. The tiles after the restart are looked up
    // by that one, not by the local id.
    const QString onServer = engine()->currentListId(errands);
    startApp("ana@example.com", kNowhere);
    ASSERT_TRUE(engine()->offline());

    ASSERT_TRUE(chooseAction(onServer, "list-delete"));
    click(dialog()->findChild<QPushButton*>("confirm-delete-list"));
    ASSERT_TRUE(waitUntil([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(),
              "Could not delete the list: Could not reach the server. Check your "
              "connection.");
    // A failed deletion must leave the list in place on the device.
    EXPECT_TRUE(engine()->list(onServer));

    ASSERT_TRUE(chooseAction(onServer, "list-share"));
    // The message about the failed deletion may still be showing, so waiting for just some text
    // could pass on the old one.
    ASSERT_TRUE(waitUntil([this] { return snack().startsWith("Sharing"); }));
    EXPECT_EQ(snack(), "Sharing needs a connection. Try again once you are online.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The same list goes through both states: made offline it has only a local id and cannot be
// shared, and after an online start it can.
TEST_F(ListsScreenTest, AListMadeOfflineIsSharedOnlyOnceTheServerHasIt) {
    startApp("ana@example.com");
    startApp("ana@example.com", kNowhere);
    const QString local = *engine()->createList("Trip");
    settle();
    ASSERT_TRUE(chooseAction(local, "list-share"));
    ASSERT_TRUE(waitUntil([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), "Sharing needs a connection. Try again once you are online.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The restart uses the same store, so the list made offline is still there. startApp returns
    // after the first sync, which has sent it to the server.
    startApp("ana@example.com");
    const auto trip = listNamed(*engine(), "Trip");
    ASSERT_TRUE(trip);
    ASSERT_FALSE(trip->id().startsWith("local:"));
    ASSERT_TRUE(chooseAction(trip->id(), "list-share"));
    auto* share = dialog<ListShareDialog>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->windowTitle(), "Share \"Trip\"");
    ASSERT_TRUE(waitUntil([share] { return share->members().has_value(); }));
    // A new list has its owner as the only member, so the owner is part of the members the dialog
    // loads.
    ASSERT_EQ(share->members()->size(), 1);
    EXPECT_EQ(share->members()->first().email(), "ana@example.com");
    EXPECT_TRUE(share->members()->first().isOwner());
}

// A guest has the one list and may not add more; the new list button asks for a sign-in instead of
// a name.
TEST_F(ListsScreenTest, AGuestHasNoListActionsAndIsAskedToSignInForMore) {
    startApp({});
    ASSERT_EQ(engine()->lists().size(), 1);
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do"}));
    // The guest's list has the fixed id "local". The button may be absent or hidden, as either
    // keeps the actions away.
    auto* actions = find("list-actions-local");
    EXPECT_TRUE(actions == nullptr || !actions->isVisible());
    EXPECT_NE(find("guest-banner"), nullptr);

    // The question is answered twice: first "Not now", after which the button has to work again,
    // then the sign-in, which leads to the login page.
    for (const char* answer : {"confirm-cancel", "guest-lists-sign-in"}) {
        click(find("new-list-button"));
        QDialog* ask = dialog();
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->windowTitle(), "Sign in to add lists");
        EXPECT_EQ(ask->findChild<QPushButton*>("confirm-cancel")->text(), "Not now");
        click(ask->findChild<QPushButton*>(answer));
        settle();
    }
    EXPECT_EQ(location(), "/login");
    // Two entries mean the login page was put on top of the lists screen, so going back returns
    // there.
    EXPECT_EQ(_router->stack().size(), 2);
    EXPECT_EQ(engine()->lists().size(), 1);
}

// Ana shares a list through the dialog; Bob's device sees it with its tasks after its next
// sync, and loses it once she takes his access away.
TEST_F(ListsScreenTest, SharingReachesTheOtherPersonAndRevokingTakesItBack) {
    account("bob@example.com");
    startApp("ana@example.com");
    const QString local = *engine()->createList("Trip");
    addTasks(*engine(), local, {"Book train", "Pack"});
    // Waits until the list and its tasks are on the server, since sharing needs the server's id
    // for the list.
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    const QString trip = engine()->currentListId(local);
    settle();

    ASSERT_TRUE(chooseAction(trip, "list-share"));
    auto* share = dialog<ListShareDialog>();
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(waitUntil([share] { return share->members().has_value(); }));
    auto* email = share->findChild<QLineEdit*>("share-email");
    QTest::keyClicks(email, "bob@example.com");
    QTest::keyClick(email, Qt::Key_Return);
    // Waits for both conditions: the dialog stays busy until it has reloaded the members, so two
    // members and not busy mean the share is complete.
    ASSERT_TRUE(waitUntil([share] { return !share->busy() && share->members()->size() == 2; }));
    EXPECT_EQ(email->text(), "");
    // A copy, because the dialog replaces its member list with each reload and the user id is
    // needed again below.
    const TodoMember bobMember = share->members()->at(1);
    EXPECT_EQ(bobMember.email(), "bob@example.com");
    EXPECT_EQ(bobMember.role(), "editor");

    Device phone;
    TodoSync& bob = device(phone, "bob@example.com");
    // Bob's device is opened only after the share, so its first data already includes the list.
    ASSERT_TRUE(bob.list(trip));
    EXPECT_EQ(bob.list(trip)->role(), "editor");
    EXPECT_EQ(namesIn(bob, trip), QStringList({"Book train", "Pack"}));

    // A second share of the same address is refused with the server's words.
    QTest::keyClicks(email, "BOB@example.com");
    QTest::keyClick(email, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([share] { return !share->busy() && share->errorText(); }));
    EXPECT_EQ(*share->errorText(), "This person already has this list.");

    QApplication::processEvents();
    // The button's name contains the user id, so this takes away Bob's access and nobody else's.
    // The owner's row has no such button.
    auto* remove = share->findChild<QToolButton*>("remove-member-" + bobMember.userId());
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([share] { return !share->busy() && share->members()->size() == 1; }));
    QTest::mouseClick(share->findChild<QPushButton*>("share-done"), Qt::LeftButton);

    // Bob's engine learns of the removal only by syncing. The list and its tasks then go from his
    // device, and his own default list stays.
    awaitTask(bob.sync());
    EXPECT_FALSE(bob.list(trip));
    EXPECT_TRUE(bob.tasksFor(trip).isEmpty());
    EXPECT_EQ(bob.lists().size(), 1);
}

// Bob's lists screen: a list shared with him shows as such, offers only "People", and goes
// away when his access does.
TEST_F(ListsScreenTest, AListSharedWithYouComesAndGoesOnTheScreen) {
    account("bob@example.com");
    Device laptop;
    // Ana acts through a plain engine here, because the app under test is signed in as Bob.
    TodoSync& ana = device(laptop, "ana@example.com");
    const QString local = *ana.createList("Trip");
    // The list has to reach the server before its id there can be read and used for the tasks and
    // the share.
    awaitTask(ana.sync());
    const QString trip = ana.currentListId(local);
    addTasks(ana, trip, {"Book train"});
    awaitTask(ana.sync());
    auto repository = std::make_shared<TodoRepository>(std::make_shared<ApiClient>(
        _server.baseUrl(), std::make_shared<MemoryTokenStore>(_tokens.value("ana@example.com"))));
    // The returned member is kept for its user id, which revoking needs later.
    const TodoMember bob = awaitTask(repository->share(trip, "bob@example.com"));

    startApp("bob@example.com");
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do", "Trip | 1 to do · shared with you"}));
    click(find("list-actions-" + trip));
    ASSERT_TRUE(waitUntil([this, trip] { return tile(trip)->actionsMenu() != nullptr; }));
    // Reads the menu itself instead of using chooseAction, because the point is the full set of
    // entries: no renaming or deleting for someone who does not own the list.
    QMenu* menu = tile(trip)->actionsMenu();
    QStringList entries;
    for (QAction* action : menu->actions()) {
        entries.append(action->objectName() + "=" + action->text());
    }
    EXPECT_EQ(entries, QStringList({"list-share=People"}));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    auto* people = dialog<ListShareDialog>();
    ASSERT_NE(people, nullptr);
    ASSERT_TRUE(waitUntil([people] { return people->members().has_value(); }));
    // The address field is created only for someone who can manage the list, so here it does not
    // exist at all instead of being disabled.
    EXPECT_EQ(people->findChild<QLineEdit*>("share-email"), nullptr);
    EXPECT_EQ(people->members()->size(), 2);
    people->accept();

    awaitTask(repository->revoke(trip, bob.userId()));
    // Syncing by hand makes the revocation arrive at a known moment, before the tiles are checked.
    awaitTask(engine()->sync());
    settle();
    EXPECT_EQ(tile(trip), nullptr);
    EXPECT_EQ(tileTexts(), QStringList({"Todo | 0 to do"}));
    EXPECT_FALSE(engine()->list(trip));
}

// Someone can be added before having an account and finds the list on signing up with that
// address. It also shows that the default list can be shared, although it cannot be deleted.
TEST_F(ListsScreenTest, AnAddressWithoutAnAccountGetsTheListOnSigningUp) {
    startApp("ana@example.com");
    const QString inbox = *engine()->defaultListId();
    addTasks(*engine(), inbox, {"Call the plumber"});
    ASSERT_TRUE(waitUntil([this] { return engine()->pendingCount() == 0; }));
    ASSERT_TRUE(chooseAction(inbox, "list-share"));
    auto* share = dialog<ListShareDialog>();
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(waitUntil([share] { return share->members().has_value(); }));
    auto* email = share->findChild<QLineEdit*>("share-email");
    QTest::keyClicks(email, "later@example.com");
    // Uses the Share button where the other sharing test presses Enter, so both ways of submitting
    // are covered.
    click(share->findChild<QPushButton*>("share-submit"));
    ASSERT_TRUE(waitUntil([share] { return !share->busy() && share->members()->size() == 2; }));
    // The address is listed as a member at once, before anyone has signed up with it.
    EXPECT_EQ(share->members()->at(1).email(), "later@example.com");
    share->accept();

    // Signing up comes after the share on purpose; registering earlier would make this an ordinary
    // share with an existing account.
    account("later@example.com");
    Device theirs;
    TodoSync& later = device(theirs, "later@example.com");
    ASSERT_TRUE(later.list(inbox));
    EXPECT_EQ(later.list(inbox)->role(), "editor");
    EXPECT_EQ(namesIn(later, inbox), QStringList({"Call the plumber"}));
}

}  // namespace
}  // namespace velmora
