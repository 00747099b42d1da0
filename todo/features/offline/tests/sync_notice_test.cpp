// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_notice.h"

#include <gtest/gtest.h>

#include <QTranslator>

namespace velmora {
namespace {

// Shows the texts of notices as a translation would, in capitals.
class CapitalsTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        // A null string tells Qt that this translator has no text, so other contexts keep their
        // source text. Capitals leave %1 and %2 intact.
        return QByteArray(context) == "SyncNotice" ? QString::fromUtf8(sourceText).toUpper()
                                                   : QString();
    }
};

// The macro only marks the text for extraction and yields it untranslated, so the lookup is left
// to shown().
const char* const kSaveFailed = QT_TRANSLATE_NOOP("SyncNotice", "Could not save %1: %2");

TEST(SyncNotice, IsTranslatedWhenShownNotWhenRaised) {
    const SyncNotice notice(kSaveFailed, {"\"Pack\"", "No."});
    EXPECT_EQ(notice.shown(), "Could not save \"Pack\": No.");
    CapitalsTranslator capitals;
    QCoreApplication::installTranslator(&capitals);
    // Only the template passes through the translator; the values keep their case.
    EXPECT_EQ(notice.shown(), "COULD NOT SAVE \"Pack\": No.");
    QCoreApplication::removeTranslator(&capitals);
}

TEST(SyncNotice, ShowsAValueHoldingAPlaceAsItIs) {
    // Filling the places one after another would fail here: once %1 is in, the %2 inside "50%2
    // off" would also become "No.".
    EXPECT_EQ(SyncNotice(kSaveFailed, {"\"50%2 off\"", "No."}).shown(),
              "Could not save \"50%2 off\": No.");
}

TEST(SyncNotice, ManyAreShownByNameUpToTheLimitThenCounted) {
    QList<SyncNotice> notices;
    for (const char* name : {"A", "B", "C", "D"}) {
        notices.append(SyncNotice(kSaveFailed, {name, "No."}));
    }
    // Two notices at a limit of two fit exactly, so no counting line follows.
    EXPECT_EQ(shownTogether(notices.mid(0, 2), 2), "Could not save A: No.\nCould not save B: No.");
    EXPECT_EQ(shownTogether(notices, 2),
              "Could not save A: No.\nCould not save B: No.\n…and 2 more.");
    EXPECT_EQ(notices[0], SyncNotice(kSaveFailed, {"A", "No."}));
    // These two differ only in their first value, so equality has to compare values as well as the
    // template.
    EXPECT_FALSE(notices[0] == notices[1]);
}

}  // namespace
}  // namespace velmora
