// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "core/widgets/icons.h"

namespace velmora {
namespace {

// Draws every icon name in this list at 24 by 24 in one colour and inspects the pixels, one test
// case for each name. A separate test checks that an unknown name gives a null icon.
const char* const kIconNames[] = {
    "list",          "search",        "add",           "add_circle",
    "close",         "chevron_down",  "chevron_right", "drag_handle",
    "sticky_note",   "repeat",        "calendar",      "event_busy",
    "playlist_add",  "edit",          "content_copy",  "drive_file_move",
    "delete",        "more_vert",     "checklist",     "filter",
    "share",         "person_remove", "person_add",    "refresh",
    "settings",      "logout",        "login",         "info",
    "notifications", "schedule",      "upload",        "download",
    "find_replace",  "cloud_off",
};

class BundledIconTest : public ::testing::TestWithParam<const char*> {};

// An icon that is missing from the resources, or whose SVG does not parse, comes out blank;
// a drawn one has pixels in the colour asked for.
TEST_P(BundledIconTest, DrawsInRequestedColour) {
    const QColor colour(QStringLiteral("#1e88e5"));
    const QIcon icon = themedIcon(QString::fromLatin1(GetParam()), colour, 24);
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only fully opaque pixels are compared, because the smoothed edges of a shape are
            // partly transparent and their colour can shift slightly through rounding.
            if (pixel.alpha() == 255) {
                EXPECT_EQ(pixel.rgb(), colour.rgb()) << "at " << x << "," << y;
                ++drawn;
            }
        }
    }
    // A blank image leaves the count at 0, and the loop above would then have compared nothing, so
    // this check is what catches it.
    EXPECT_GT(drawn, 10);
}

INSTANTIATE_TEST_SUITE_P(AllNames, BundledIconTest, ::testing::ValuesIn(kIconNames),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The icon name becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores and no duplicates. A
                             // hyphen in a new icon name would break this.
                             return std::string(info.param);
                         });

TEST(ThemedIconTest, UnknownNameGivesEmptyIcon) {
    EXPECT_TRUE(themedIcon(QStringLiteral("no_such_icon"), Qt::black).isNull());
}

}  // namespace
}  // namespace velmora
