// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/router/paths.h"
#include "core/router/route.h"

namespace velmora {
namespace {

// Ids come from the server or the device: none may reach another page or add a query.
TEST(PathsTest, AListPathNamesThatListWhateverItsId) {
    // The page builder can be null because the test only matches locations and builds no page.
    const Route listPage{QStringLiteral("/lists/:listId"), nullptr};
    const QString ids[] = {
        QStringLiteral("l1"),         QStringLiteral("local:7f3a"), QStringLiteral("a/b"),
        QStringLiteral("x?tags=a"),   QStringLiteral("50%#top"),    QStringLiteral("../lists"),
        QStringLiteral("Einkäufe 2"), QStringLiteral("+&="),
    };
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        // An id such as "a/b" has to come out as one path segment. With a bare slash the path
        // would have three segments and the one-parameter pattern below would not match it.
        const QString path = paths::list(id);
        const Location location = Location::parse(path);
        EXPECT_EQ(location.path(), path);
        EXPECT_TRUE(location.query().isEmpty());
        const auto match = listPage.match(location);
        // Stops here when nothing matched, since the next check dereferences the match.
        ASSERT_TRUE(match);
        EXPECT_EQ(match->params.value(QStringLiteral("listId")), id);
        EXPECT_EQ(paths::listIdIn(path), id);
    }
}

TEST(PathsTest, OtherPathsNameNoList) {
    // "/lists/" has an empty id, "/lists/a/b" one segment too many, and "/listsx/a" shares only
    // the first letters of the prefix.
    for (const char* path : {"/", "/lists", "/lists/", "/login", "/lists/a/b", "/listsx/a"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(paths::listIdIn(QString::fromLatin1(path)), std::nullopt);
    }
}

}  // namespace
}  // namespace velmora
