// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_array_elements.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// What the reader hands over, or none when it refuses the text.
std::optional<Json> elementsOf(std::string_view text) {
    // Each element is copied as it is handed over, so the result can be compared with a whole
    // parse. Copies taken before a refusal are dropped.
    Json taken = Json::array();
    if (!forEachArrayElement(text, [&taken](Json& element) { taken.push_back(element); })) {
        return std::nullopt;
    }
    return taken;
}

TEST(JsonArrayElements, HandsOverEachElementAsTheParserBuildsIt) {
    const char* const arrays[] = {
        "[]",
        "[1, -2, 3.5, true, false, null, \"text\"]",
        R"([{"a": [1, {"b": []}], "c": {}}, [], [[2]], {"": null}])",
        " \n[ {\"a\" : 1} ] \t",
    };
    for (const char* text : arrays) {
        SCOPED_TRACE(text);
        // An empty array has to give an empty array and not none, which is kept for refused text.
        EXPECT_EQ(elementsOf(text), Json::parse(text));
    }
}

TEST(JsonArrayElements, RefusesWhatIsNotOneArray) {
    const char* const texts[] = {
        "",        "{}",   "{\"a\": [1]}", "7",           "\"[1]\"", "null",
        "[1] [2]", "[1],", "[1, 2",        "[{\"a\": }]", "[1] x",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(elementsOf(text), std::nullopt);
    }
}

TEST(JsonArrayElements, ElementsBeforeAFaultAreHandedOverAlready) {
    int taken = 0;
    EXPECT_FALSE(forEachArrayElement("[{}, 2, [3], {\"a\": ", [&taken](Json&) { ++taken; }));
    // The text breaks off inside the fourth element, so {}, 2 and [3] have already been handed
    // over when false comes back. A caller has to undo their effects itself.
    EXPECT_EQ(taken, 3);
}

}  // namespace
}  // namespace velmora
