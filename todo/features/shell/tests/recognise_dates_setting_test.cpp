// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/recognise_dates_setting.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "core/providers/provider_container.h"
#include "core/storage/sqlite_key_value_store.h"
#include "todo/features/reminders/settings/toggle_switch.h"
#include "todo/features/shell/recognise_dates_store.h"

namespace velmora {
namespace {

// Checks one preference through its whole life: on when nothing is stored, switched off by a
// click, and still off after the database is closed and opened again. The provider, the switch and
// the file are each checked, because they could disagree.
TEST(RecogniseDatesSettingTest, OnByDefaultAndTheSwitchIsStoredOnTheDevice) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
    {
        // This block ends the widget, the container and the store before the file is opened again,
        // so the later checks read what was written to disk and not a value left in memory.
        std::shared_ptr<KeyValueStore> store = SqliteKeyValueStore::open(path);
        ASSERT_TRUE(store);
        ProviderContainer container({recogniseDatesStoreProvider.overrideWithValue(
            RecogniseDatesStore::preferences(store))});
        EXPECT_TRUE(container.read(recogniseDatesProvider));
        RecogniseDatesSetting setting(container);
        setting.show();
        auto* toggle = setting.findChild<ToggleSwitch*>(QStringLiteral("settings-recognise-dates"));
        ASSERT_TRUE(toggle);
        EXPECT_TRUE(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_FALSE(container.read(recogniseDatesProvider));
    }
    std::shared_ptr<KeyValueStore> reopened = SqliteKeyValueStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getBool(QString::fromLatin1(RecogniseDatesStore::key)), false);
    ProviderContainer container({recogniseDatesStoreProvider.overrideWithValue(
        RecogniseDatesStore::preferences(reopened))});
    // With nothing stored the provider gives true, as seen above, so false can only come from the
    // saved value.
    EXPECT_FALSE(container.read(recogniseDatesProvider));
}

}  // namespace
}  // namespace velmora
