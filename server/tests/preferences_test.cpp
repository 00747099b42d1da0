// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using PreferencesTest = ServerTest;

Reply patchPreferences(ApiClient c, const Json& patch) {
    return c.patch("/v1/todo/preferences", patch);
}

TEST_P(PreferencesTest, PatchesMergeAsClientsExpect) {
    const auto ann = signUp("ann");
    // The steps run in order on one account, and each expected value is the state after all
    // patches so far, so adding or moving a step changes what the later ones must expect. In the
    // second step, for example, only `time` is sent: it goes from 900 to 1730 while `sound` stays
    // true from the first.
    const std::pair<Json, Json> steps[] = {
        {{{"historydays", 30}, {"dateformat", "iso"}, {"notify", {{"time", 900}, {"sound", true}}}},
         {{"historydays", 30},
          {"dateformat", "iso"},
          {"notify", {{"time", 900}, {"sound", true}}}}},
        // "notify" is merged one level down; its nulls remove members too.
        {{{"notify", {{"time", 1730}}}},
         {{"historydays", 30},
          {"dateformat", "iso"},
          {"notify", {{"time", 1730}, {"sound", true}}}}},
        {{{"notify", {{"sound", nullptr}}}, {"dateformat", nullptr}},
         {{"historydays", 30}, {"notify", {{"time", 1730}}}}},
        // Any other object replaces the stored value whole.
        {{{"extra", {{"a", 1}}}},
         {{"historydays", 30}, {"notify", {{"time", 1730}}}, {"extra", {{"a", 1}}}}},
        {{{"extra", {{"b", 2}}}, {"notify", 5}},
         {{"historydays", 30}, {"notify", 5}, {"extra", {{"b", 2}}}}},
        {Json::object(), {{"historydays", 30}, {"notify", 5}, {"extra", {{"b", 2}}}}},
    };
    for (const auto& [patch, expected] : steps) {
        const auto reply = patchPreferences(client(ann), patch);
        ASSERT_EQ(reply.status, 200) << reply.text;
        EXPECT_EQ(reply.body, (Json{{"preferences", expected}})) << patch.dump();
        // The state is read back separately, so the merged object in the reply must also be the
        // one that was stored.
        EXPECT_EQ(sync(ann)["preferences"], expected);
    }
}

TEST_P(PreferencesTest, PreferencesBelongToOneUser) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    patchPreferences(client(ann), Json{{"historydays", 30}});
    // A user who has set nothing gets an empty object, not null.
    EXPECT_EQ(sync(bob)["preferences"], Json::object());
}

TEST_P(PreferencesTest, UnusablePatchesAreRefusedAndChangeNothing) {
    const auto ann = signUp("ann");
    const Json stored{{"historydays", 30}};
    patchPreferences(client(ann), stored);
    // The limit lies between two sizes used here: 9,000 characters fit, while 17 * 1024 = 17,408
    // are refused in a single patch.
    const Json halfFull{{"notes", std::string(9000, 'x')}};

    const std::pair<const char*, std::string> cases[] = {
        {"array", "[1, 2]"},
        {"text", "\"historydays\""},
        {"null", "null"},
        {"too large", Json{{"big", std::string(17 * 1024, 'x')}}.dump()},
    };
    // Each body is valid JSON, sent as raw text; the first three are refused for not being an
    // object and the last for its size.
    for (const auto& [what, body] : cases) {
        const auto reply = client(ann).patchText("/v1/todo/preferences", body);
        EXPECT_EQ(reply.status, 400) << what;
        EXPECT_EQ(reply.errorCode(), "invalid_preferences") << what;
    }
    // Two patches that fit alone but not together: the stored object never grows past the limit.
    ASSERT_EQ(patchPreferences(client(ann), halfFull).status, 200);
    // The size that counts is that of the merged result: 9,000 + 9,000 characters are too many
    // although this patch alone would fit.
    const auto reply = patchPreferences(client(ann), Json{{"more", std::string(9000, 'y')}});
    EXPECT_EQ(reply.errorCode(), "invalid_preferences");
    // The refused patch is dropped whole, while `historydays` and the accepted `notes` stay as
    // they were.
    EXPECT_EQ(sync(ann)["preferences"],
              (Json{{"historydays", 30}, {"notes", std::string(9000, 'x')}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
