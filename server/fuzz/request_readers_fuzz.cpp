// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the request-body readers. The first byte picks the reader; a reader
// may refuse the input only with an ApiError, and what it accepts must survive the next steps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/api_error.h"
#include "server/http/request_readers.h"
#include "server/json/json_writers.h"
#include "server/rules/preference_rules.h"
#include "server/rules/text_rules.h"

namespace {

using namespace velmora::server;

void readOne(std::uint8_t which, std::string_view body) {
    switch (which % 8) {
        case 0: {
            const auto credentials = readCredentials(body);
            checkEmail(normaliseEmail(credentials.email));
            checkPassword(credentials.password);
            break;
        }
        case 1:
            for (const auto& change : readTaskChanges(body)) {
                // A stored task is answered as JSON text; it must read back as the same task.
                std::string text;
                appendJson(text, change.task);
                const auto again = parseJson(text);
                if (again.at("name").get<std::string>() != change.task.name ||
                    dumpJson(again.at("fields")) != change.task.fields) {
                    __builtin_trap();
                }
            }
            break;
        case 2:
            checkListName(readNewList(body).name);
            break;
        case 3:
            checkListName(readListRename(body).name);
            break;
        case 4:
            checkEmail(normaliseEmail(readShareEmail(body)));
            break;
        case 5:
            readMove(body);
            break;
        case 6:
            checkPreferences(
                mergePreferences(Json{{"notify", {{"time", 900}}}}, readPreferencesPatch(body)));
            break;
        default:
            readInteger(std::string(body), "value");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    try {
        readOne(data[0], std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (const ApiError&) {
    }
    return 0;
}
