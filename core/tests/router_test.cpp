// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>

#include "core/router/router.h"
#include "core/router/router_view.h"

namespace velmora {
namespace {

// Checks routing from address text up to widgets: locations are parsed and written, routes match
// them, the router applies redirects and keeps a stack, and the view turns the top of that stack
// into a page. The router tests share a route table and a redirect that reads the signedIn flag
// whenever it is called. A test therefore sets the flag before creating the router, or calls
// refresh() after changing it.
TEST(LocationTest, ParsesAndWritesQueriesWithEncoding) {
    const Location splash(QStringLiteral("/splash"), {{QStringLiteral("to"), QStringLiteral("/")}});
    EXPECT_EQ(splash.toString(), QStringLiteral("/splash?to=%2F"));
    // The inner "?" and "=" are encoded, so the whole target "/lists/abc?x=1" stays one query
    // value and is not split into a second query.
    const Location back = Location::parse(QStringLiteral("/splash?to=%2Flists%2Fabc%3Fx%3D1"));
    EXPECT_EQ(back.path(), QStringLiteral("/splash"));
    EXPECT_EQ(back.queryValue(QStringLiteral("to")), QStringLiteral("/lists/abc?x=1"));
    EXPECT_EQ(Location::parse(back.toString()), back);
    EXPECT_EQ(Location::parse(QString()).path(), QStringLiteral("/"));
}

TEST(RouteTest, MatchesPatternsWithParameters) {
    const Route lists{QStringLiteral("/lists/:listId"), nullptr};
    // An encoded slash belongs to its segment and is decoded only in the parameter, so "a%2Fb"
    // matches as one id. The plain "/lists/a/b" below has one segment too many.
    const auto match = lists.match(Location::parse(QStringLiteral("/lists/a%2Fb?q=x")));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->params.value(QStringLiteral("listId")), QStringLiteral("a/b"));
    EXPECT_FALSE(lists.match(Location::parse(QStringLiteral("/lists"))));
    EXPECT_FALSE(lists.match(Location::parse(QStringLiteral("/lists/a/b"))));
    const Route root{QStringLiteral("/"), nullptr};
    // The query takes no part in matching.
    EXPECT_TRUE(root.match(Location::parse(QStringLiteral("/?tags=a"))));
}

// Builds a stand-alone label for any route. The page key becomes the object name, so a test can
// tell pages apart without knowing their widgets.
QWidget* labelPage(const RouteMatch& match, Router&, QWidget* parent) {
    auto* label = new QLabel(match.location.toString(), parent);
    label->setObjectName(match.pageKey());
    return label;
}

class RouterTest : public ::testing::Test {
protected:
    QList<Route> routes{{QStringLiteral("/login"), labelPage},
                        {QStringLiteral("/"), labelPage},
                        {QStringLiteral("/lists/:listId"), labelPage}};
    bool signedIn = false;
    // Captures the fixture, so changes to signedIn are seen by a router that already exists. The
    // two rules cannot chase each other: for either value of the flag, the target of the redirect
    // is itself left alone, which ends the chain.
    Router::Redirect redirect = [this](const Location& l) -> std::optional<QString> {
        if (!signedIn && l.path() != QStringLiteral("/login")) {
            return QStringLiteral("/login");
        }
        if (signedIn && l.path() == QStringLiteral("/login")) {
            return QStringLiteral("/");
        }
        return std::nullopt;
    };
};

TEST_F(RouterTest, RedirectsAtStartAndOnRefresh) {
    Router router(routes, redirect);
    EXPECT_EQ(router.location().path(), QStringLiteral("/login"));
    signedIn = true;
    // Changing the flag tells the router nothing; refresh() makes it ask the redirect again for
    // the current location.
    router.refresh();
    EXPECT_EQ(router.location().path(), QStringLiteral("/"));
}

TEST_F(RouterTest, PushKeepsPageBelowAndPopReturns) {
    signedIn = true;
    Router router(routes, redirect);
    router.go(QStringLiteral("/lists/a"));
    router.push(QStringLiteral("/lists/b"));
    ASSERT_EQ(router.stack().size(), 2);
    router.pop();
    EXPECT_EQ(router.location().toString(), QStringLiteral("/lists/a"));
    // go() replaced the start page and did not stack on it, so once the pushed page is popped
    // nothing is left below.
    EXPECT_FALSE(router.canPop());
}

TEST_F(RouterTest, RedirectLoopStops) {
    // Each answer leads to the other page, so no location ever settles. The constructor has to
    // give up and return, and the test only asks that some path is left.
    Router::Redirect pingPong = [](const Location& l) -> std::optional<QString> {
        return l.path() == QStringLiteral("/") ? QStringLiteral("/login") : QStringLiteral("/");
    };
    Router router(routes, pingPong);
    EXPECT_FALSE(router.location().path().isEmpty());
}

TEST_F(RouterTest, ViewReusesPageForSameParametersAndBuildsFreshForOthers) {
    signedIn = true;
    Router router(routes, redirect);
    RouterView view(router);
    router.go(QStringLiteral("/lists/a"));
    // A guarded pointer, because the view may delete this page when it moves on; it then reads as
    // null instead of dangling.
    QPointer<QWidget> first = view.currentPage();
    // Only the query differs, so the page must be kept, along with whatever state its widget
    // holds.
    router.go(QStringLiteral("/lists/a?q=milk"));
    EXPECT_EQ(view.currentPage(), first.data());
    router.go(QStringLiteral("/lists/b"));
    EXPECT_NE(view.currentPage(), first.data());
    // No route matches this path, so the view has to supply a page of its own.
    router.go(QStringLiteral("/nowhere"));
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("not-found"));
}

}  // namespace
}  // namespace velmora
