// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/share_dialog.h"

#include <gtest/gtest.h>

#include <qcorotimer.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/api/api_exception.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/in_view.h"
#include "core/tests/support/screenshots.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/open_dialog.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Drives ListShareDialog through its widgets, which are found by object name, with an in-memory
// list in place of a server. The fixture wires the dialog's load, share and remove callbacks to
// coroutines over one SharedList; these record each call, pass through a common gate that can hold
// or fail them, and then read or change the members. A test sets up that list, opens the dialog,
// waits until it is idle, acts on it, and compares both the widgets and what the list recorded.
// The owner below is the list's starting member unless a test replaces it.
const TodoMember kOwner{"u-owner", "olga@example.com", "owner", QStringLiteral("Olga")};

TodoMember editor(int i) {
    return {QStringLiteral("u-%1").arg(i), QStringLiteral("person%1@example.com").arg(i),
            QStringLiteral("editor"), QStringLiteral("Person %1").arg(i)};
}

// The people of one list as the dialog's actions see them: shares and removals change them, and
// the test can hold every action or make the next one fail.
struct SharedList {
    QList<TodoMember> members{kOwner};
    bool hold = false;
    // Works once: passes() takes it out as it throws, so the action after the failed one succeeds.
    std::exception_ptr failNext;
    // Counts loads as they start, so held and failed ones are included.
    int loads = 0;
    // Addresses exactly as the dialog handed them over, noted before the gate, so a test can see a
    // call that is still held or that failed.
    QStringList shared;
    QStringList removed;
};

// Calls are made before they are awaited: GCC 12 may destroy temporaries of a co_await expression
// twice.
QCoro::Task<void> passes(std::shared_ptr<SharedList> list) {
    // Polling with a short sleep keeps the event loop running, so the test can go on clicking and
    // looking, and clearing the flag is enough to release the action.
    while (list->hold) {
        auto pause = QCoro::sleepFor(5ms);
        co_await std::move(pause);
    }
    // Checked after the hold, so an error set while an action is held still strikes that action.
    // The exchange empties the field before throwing.
    if (auto error = std::exchange(list->failNext, nullptr)) {
        std::rethrow_exception(error);
    }
}

QCoro::Task<QList<TodoMember>> loadFrom(std::shared_ptr<SharedList> list) {
    ++list->loads;
    auto passing = passes(list);
    co_await std::move(passing);
    // A copy: QCoro's return_value moves from an lvalue it is given.
    co_return QList<TodoMember>(list->members);
}

// The list and the address are taken by value, so they live in the coroutine's frame and stay
// valid while it is suspended, even after the dialog is destroyed.
QCoro::Task<void> shareOn(std::shared_ptr<SharedList> list, QString email) {
    list->shared.append(email);
    auto passing = passes(list);
    co_await std::move(passing);
    list->members.append({"u-" + email, email, "editor"});
}

QCoro::Task<void> removeFrom(std::shared_ptr<SharedList> list, QString userId) {
    list->removed.append(userId);
    auto passing = passes(list);
    co_await std::move(passing);
    list->members.removeIf([&userId](const TodoMember& m) { return m.userId() == userId; });
}

std::exception_ptr refusal(const QString& message) {
    return std::make_exception_ptr(ApiException(403, "share_limit", message));
}

class ShareDialogTest : public ::testing::Test {
protected:
    ListShareOptions optionsFor(bool canManage, const QString& name = "Groceries") {
        ListShareOptions options;
        options.listName = name;
        options.canManage = canManage;
        options.maxMembers = 10;
        // The callbacks capture this shared pointer rather than the fixture. Each lambda only
        // starts a coroutine and passes the pointer on by value, so a running action does not
        // depend on the lambda's own lifetime.
        auto list = _list;
        options.loadMembers = [list] { return loadFrom(list); };
        options.onShare = [list](QString email) { return shareOn(list, email); };
        options.onRemove = [list](QString userId) { return removeFrom(list, userId); };
        return options;
    }

    ListShareDialog& open(bool canManage = true, const QString& name = "Groceries") {
        // Opening again replaces the previous dialog, so references and widget pointers taken from
        // the earlier one are dead after this.
        _dialog = std::make_unique<ListShareDialog>(optionsFor(canManage, name));
        _dialog->show();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_dialog.get()));
        return *_dialog;
    }

    template <class W = QWidget>
    W* find(const QString& key) const {
        // Searches all descendants and gives null when there is no match; tests use that to check
        // that a row or button does not exist.
        return _dialog->findChild<W*>(key);
    }
    bool shown(const QString& key) const {
        // False both for a missing widget and for one that is hidden, itself or through a parent.
        QWidget* widget = find(key);
        return widget && widget->isVisible();
    }
    /// The two lines of a member's row.
    QStringList linesOf(const QString& userId) const {
        QStringList lines;
        // Reads the full text, so the result does not depend on how much of it fits the row's
        // width. The row must exist, as the pointer is not checked.
        for (auto* label : find(QStringLiteral("member-") + userId)->findChildren<ElidedLabel*>()) {
            lines.append(label->fullText());
        }
        return lines;
    }
    void waitIdle() {
        // Both conditions matter: after a failed first load the dialog is idle but has no members,
        // so this would time out. A failure here leaves only this helper, and the calling test
        // carries on.
        ASSERT_TRUE(waitUntil([this] { return !_dialog->busy() && _dialog->members(); }));
    }
    void click(const QString& key) {
        // Handles pending layout events first, so a row that was just added is in place before the
        // click is aimed at its button.
        QApplication::processEvents();
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void typeEmail(const QString& text) {
        auto* field = find<QLineEdit>("share-email");
        field->setFocus();
        // Types into whatever the field already holds, so tests clear it first when old text could
        // remain.
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // GoogleTest builds a new fixture for every test, so no list carries over. It does carry over
    // between several open() calls within one test.
    std::shared_ptr<SharedList> _list = std::make_shared<SharedList>();
    std::unique_ptr<ListShareDialog> _dialog;
};

// Over a narrow or a wide window the dialog fits inside it, with the field, the people and
// "Done" in view once the members have loaded.
TEST_F(ShareDialogTest, FitsItsWindowAndShowsThePeopleOnceLoaded) {
    _list->members = {kOwner, editor(1), editor(2)};
    for (const int width : {420, 1200}) {
        QWidget window;
        window.resize(width, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Declared after its parent window, so it is destroyed first; the other way round, the
        // window would delete a dialog that lives on the stack.
        ListShareDialog dialog(optionsFor(true), &window);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_TRUE(waitUntil([&] { return !dialog.busy() && dialog.members(); }));
        // Waits for the last person's row, since being loaded does not yet mean that the rows have
        // been laid out.
        ASSERT_TRUE(waitUntil([&] { return bool(inView(&dialog, "member-u-2")); })) << width;
        EXPECT_LE(dialog.width(), width);
        EXPECT_LE(dialog.height(), 720);
        for (const char* key : {"share-email", "share-submit", "member-u-owner", "share-done"}) {
            EXPECT_TRUE(inView(&dialog, key)) << key << " at " << width;
        }
    }
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(ShareDialogTest, Screenshots) {
    if (testing::screenshotFolder().isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    _list->members = {kOwner, editor(1), editor(2)};
    testing::inEachTheme([&](const QString& theme) {
        for (const int width : {420, 1200}) {
            QWidget window;
            window.resize(width, 720);
            window.show();
            // Inside the lambda, a failed assertion ends only the current theme's run.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ListShareDialog dialog(optionsFor(true), &window);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            ASSERT_TRUE(waitUntil([&] { return !dialog.busy() && dialog.members(); }));
            QApplication::processEvents();
            // The folder and theme fill the first two places and the width the third, giving a
            // name such as "share-<theme>-420.png" for the narrow window.
            dialog.grab().save(QStringLiteral("%1/share-%2-%3.png")
                                   .arg(testing::screenshotFolder(), theme)
                                   .arg(width));
        }
    });
}

TEST_F(ShareDialogTest, ShowsASpinnerUntilTheMembersArriveInTheirOrder) {
    _list->members = {kOwner, editor(1), TodoMember("u-2", "nameless@example.com", "editor")};
    // Set before opening, so the very first load is caught and the spinner can be seen.
    _list->hold = true;
    open();
    EXPECT_TRUE(shown("share-loading"));
    EXPECT_EQ(find("member-u-owner"), nullptr);
    // Before the first load nothing is at the limit.
    EXPECT_TRUE(find("share-email")->isEnabled());

    _list->hold = false;
    waitIdle();
    EXPECT_FALSE(shown("share-loading"));
    EXPECT_EQ(linesOf("u-owner"), QStringList({"Olga", "Owner · olga@example.com"}));
    EXPECT_EQ(linesOf("u-1"), QStringList({"Person 1", "Can edit · person1@example.com"}));
    // Without a display name, the address names the person.
    EXPECT_EQ(linesOf("u-2"),
              QStringList({"nameless@example.com", "Can edit · nameless@example.com"}));
    // Positions mean something only after the new rows have been laid out.
    QApplication::processEvents();
    QList<QWidget*> rows;
    for (const char* id : {"u-owner", "u-1", "u-2"}) {
        rows.append(find(QStringLiteral("member-") + id));
    }
    EXPECT_LT(rows[0]->y(), rows[1]->y());
    EXPECT_LT(rows[1]->y(), rows[2]->y());
}

TEST_F(ShareDialogTest, OnlyTheOwnerManagesWhoHasAccess) {
    struct Case {
        bool canManage;
        const char* explanation;
    };
    const Case cases[] = {
        {true,
         "People you add can view and edit this list. An address with no account gets one, "
         "without a password. Whoever signs up with that address first gets the list, so only "
         "share with people you know."},
        {false,
         "People on this list can view and edit it. Only the owner can change who has access."},
    };
    _list->members = {kOwner, editor(1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canManage ? "owner" : "member");
        open(c.canManage);
        waitIdle();
        QStringList texts;
        for (auto* label : _dialog->findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.explanation)));
        EXPECT_EQ(find("share-email") != nullptr, c.canManage);
        EXPECT_EQ(find("share-submit") != nullptr, c.canManage);
        EXPECT_EQ(find("remove-member-u-1") != nullptr, c.canManage);
        // Nobody can take the list from its owner.
        EXPECT_EQ(find("remove-member-u-owner"), nullptr);
        EXPECT_FALSE(shown("share-limit-notice"));
    }
}

TEST_F(ShareDialogTest, AFullListTakesNobodyMoreUntilSomeoneIsRemoved) {
    for (int i = 1; i <= 10; ++i) {
        // Ten editors join the owner, making eleven members against a maxMembers of 10.
        _list->members.append(editor(i));
    }
    open();
    waitIdle();
    EXPECT_TRUE(_dialog->atListShareLimit());
    ASSERT_TRUE(shown("share-limit-notice"));
    EXPECT_EQ(find<QLabel>("share-limit-notice")->text(),
              "This list is shared with the most people it can be (10). Remove someone to add "
              "more.");
    EXPECT_FALSE(find("share-email")->isEnabled());
    EXPECT_FALSE(find("share-submit")->isEnabled());

    // Keeps the removal in flight, so that the busy state can be examined.
    _list->hold = true;
    click("remove-member-u-4");
    EXPECT_EQ(_list->removed, QStringList({"u-4"}));
    // While busy, no second change can start.
    EXPECT_TRUE(_dialog->busy());
    EXPECT_FALSE(find("remove-member-u-5")->isEnabled());
    _list->hold = false;
    waitIdle();
    EXPECT_EQ(find("member-u-4"), nullptr);
    EXPECT_FALSE(shown("share-limit-notice"));
    EXPECT_TRUE(find("share-email")->isEnabled());
    EXPECT_TRUE(find("share-submit")->isEnabled());
    EXPECT_TRUE(find("remove-member-u-5")->isEnabled());
}

TEST_F(ShareDialogTest, EnterSharesATrimmedAddressThenClearsTheFieldAndReloads) {
    open();
    waitIdle();
    EXPECT_EQ(_dialog->focusWidget(), find("share-email")) << "typing starts in the field";
    // Only spaces, which trim to nothing: no share is recorded and the load count stays at the
    // initial 1.
    typeEmail("   ");
    EXPECT_TRUE(_list->shared.isEmpty());
    EXPECT_EQ(_list->loads, 1);

    find<QLineEdit>("share-email")->clear();
    typeEmail("  bo@example.com ");
    waitIdle();
    EXPECT_EQ(_list->shared, QStringList({"bo@example.com"}));
    EXPECT_EQ(find<QLineEdit>("share-email")->text(), "");
    // One load on opening and one after the share.
    EXPECT_EQ(_list->loads, 2);
    EXPECT_NE(find("member-u-bo@example.com"), nullptr);
    // Enter shared; it did not close the dialog.
    EXPECT_TRUE(_dialog->isVisible());
    // Zero is QDialog's result before it is accepted, so Enter did not trigger an accepting
    // button.
    EXPECT_EQ(_dialog->result(), 0);
}

TEST_F(ShareDialogTest, FailuresShowInsideTheDialogAndKeepTheAddress) {
    struct Case {
        const char* what;
        std::exception_ptr error;
        const char* shown;
    };
    const Case cases[] = {
        {"server refusal", refusal("A list can be shared with at most <b>10</b> people."),
         "A list can be shared with at most <b>10</b> people."},
        {"no connection", std::make_exception_ptr(ApiException::network()),
         "Could not reach the server. Check your connection."},
        {"no answer in time", std::make_exception_ptr(TimeoutException("late")),
         "The server did not answer."},
        {"unreadable answer", std::make_exception_ptr(TypeError("userId")),
         "The server sent an answer that could not be read."},
    };
    // The cases share one list, and each adds carla once through its successful second try. The
    // owner and four entries at the end stay below the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        waitIdle();
        // Set only after the first load is done; otherwise that load would use up the error
        // instead of the share.
        _list->failNext = c.error;
        find<QLineEdit>("share-email")->clear();
        typeEmail("carla@example.com");
        waitIdle();
        auto* error = find<QLabel>("share-error");
        ASSERT_TRUE(error->isVisible());
        EXPECT_EQ(error->text(), QString::fromUtf8(c.shown));
        // With plain text the "<b>" in the first case appears literally instead of turning the
        // number bold.
        EXPECT_EQ(error->textFormat(), Qt::PlainText);
        EXPECT_EQ(find<QLineEdit>("share-email")->text(), "carla@example.com");
        EXPECT_TRUE(find("share-submit")->isEnabled());

        // The next change starts with the error cleared.
        click("share-submit");
        waitIdle();
        EXPECT_FALSE(shown("share-error"));
        EXPECT_NE(find("member-u-carla@example.com"), nullptr);
    }
}

TEST_F(ShareDialogTest, AFailedLoadKeepsTheSpinnerAndCanBeTriedAgain) {
    _list->failNext = refusal("This list doesn't exist or isn't shared with you any more.");
    open();
    // waitIdle() cannot serve here, since it also waits for members, which a failed load never
    // brings.
    ASSERT_TRUE(waitUntil([this] { return _dialog->errorText().has_value(); }));
    EXPECT_EQ(find<QLabel>("share-error")->text(),
              "This list doesn't exist or isn't shared with you any more.");
    EXPECT_TRUE(shown("share-loading"));
    ASSERT_TRUE(shown("share-retry"));

    click("share-retry");
    waitIdle();
    EXPECT_FALSE(shown("share-error"));
    EXPECT_FALSE(shown("share-retry"));
    EXPECT_FALSE(shown("share-loading"));
    EXPECT_NE(find("member-u-owner"), nullptr);
}

TEST_F(ShareDialogTest, NamesFromOtherPeopleAreShownAsPlainText) {
    _list->members = {
        TodoMember("u-x", "x@example.com", "owner", QStringLiteral("<img src=x>Mallory"))};
    open(false, "<i>Shared</i> & co");
    waitIdle();
    EXPECT_EQ(_dialog->windowTitle(), "Share \"<i>Shared</i> & co\"");
    EXPECT_EQ(find<QLabel>("share-title")->text(), "Share \"<i>Shared</i> & co\"");
    EXPECT_EQ(find<QLabel>("share-title")->textFormat(), Qt::PlainText);
    for (auto* label : find("member-u-x")->findChildren<ElidedLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(linesOf("u-x").first(), "<img src=x>Mallory");
}

TEST_F(ShareDialogTest, ClosingWhileAnActionRunsEndsQuietly) {
    bool closed = false;
    // The coroutine reaches its captures through this closure, so the lambda is kept in a named
    // variable that outlives it. Calling a temporary lambda would leave them dangling after the
    // first suspension.
    auto run = [&]() -> QCoro::Task<> {
        auto shown = showListShareDialog(nullptr, optionsFor(true));
        co_await std::move(shown);
        closed = true;
    };
    auto running = run();
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    // This dialog is created by showListShareDialog and not by open(), so the fixture's helpers,
    // which use _dialog, do not apply. The pointer must not be used once closed is true.
    auto* dialog = qobject_cast<ListShareDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->members().has_value(); }));
    // Set after the members have arrived, so the share is held and not the load.
    _list->hold = true;
    auto* field = dialog->findChild<QLineEdit*>("share-email");
    QTest::keyClicks(field, "dan@example.com");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(dialog->findChild<QPushButton*>("share-done"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    // The share finishes after the dialog has gone.
    _list->hold = false;
    // The owner plus dan: the share still completes on the list, which the coroutine keeps alive.
    ASSERT_TRUE(waitUntil([this] { return _list->members.size() == 2; }));
    // Leaves time for a reload to begin, so that the count below would reveal one started after
    // closing.
    QTest::qWait(20);
    EXPECT_EQ(_list->loads, 1);
}

}  // namespace
}  // namespace velmora
