// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/json/json_body.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::server {
namespace {

// Builds the value directly: nlohmann's own builder looks keys up linearly in ordered maps,
// which makes an object with many keys quadratic.
class DomBuilder : public nlohmann::json_sax<Json> {
public:
    explicit DomBuilder(int maxDepth) : _maxDepth(maxDepth) {}

    // Moves the root out, so call it once, after a successful parse.
    Json take() { return std::move(_root); }
    const std::string& error() const { return _error; }

    // Returning true tells the parser to go on. place() gives the address of a stored value, so
    // the scalar handlers return false only when they call fail().
    bool null() override { return place(nullptr) != nullptr; }
    bool boolean(bool value) override { return place(value) != nullptr; }
    bool number_integer(number_integer_t value) override { return place(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return place(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override {
        if (!std::isfinite(value)) {
            return fail("a number is out of range");
        }
        return place(value) != nullptr;
    }
    bool string(string_t& value) override { return place(std::move(value)) != nullptr; }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    // Finds or adds the member and points the frame's slot at it; the value arrives in the next
    // event and place() writes it there.
    bool key(string_t& key) override {
        Frame& frame = _stack.back();
        auto& members = frame.value->get_ref<Json::object_t&>();
        // The map holds indexes, not pointers, because the member vector may reallocate as it
        // grows.
        auto [it, added] = frame.keys.try_emplace(key, members.size());
        if (added) {
            // Calling the vector base directly skips the linear key search of the ordered map's
            // own emplace.
            members.Container::emplace_back(std::move(key), nullptr);
        }
        // For {"a":1,"b":2,"a":3} the third key finds index 0 again, so 3 overwrites 1 and "a"
        // stays first.
        frame.slot = &members.Container::operator[](it->second).second;
        return true;
    }

    // The parser's own message quotes the input, which may hold a password.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        return fail("not valid JSON at byte " + std::to_string(position));
    }

private:
    // One container still open, with what is needed to put its next child in place.
    struct Frame {
        Json* value;
        std::unordered_map<std::string, std::size_t> keys;
        // Where the next value of an object goes; set by key() and unused for arrays.
        Json* slot = nullptr;
    };

    // Stores a value as the root, the next array item or the pending member, and returns where it
    // now lives.
    Json* place(Json value) {
        if (_stack.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& frame = _stack.back();
        if (frame.value->is_array()) {
            auto& items = frame.value->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *frame.slot = std::move(value);
        return frame.slot;
    }

    bool open(Json container) {
        // With maxDepth 64, the 64th nested container opens while 63 are on the stack, and the
        // 65th is refused.
        if (static_cast<int>(_stack.size()) >= _maxDepth) {
            return fail("the value is nested too deeply");
        }
        // The frame points into the parent container. That stays valid because the parent gains no
        // further child until this frame is popped.
        _stack.push_back(Frame{place(std::move(container)), {}, nullptr});
        return true;
    }

    bool close() {
        _stack.pop_back();
        return true;
    }

    // Keeps the first message, and its false result stops the parser.
    bool fail(std::string message) {
        if (_error.empty()) {
            _error = std::move(message);
        }
        return false;
    }

    int _maxDepth;
    Json _root;
    std::vector<Frame> _stack;
    std::string _error;
};

}  // namespace

Json parseJson(std::string_view text, int maxDepth) {
    DomBuilder builder(maxDepth);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        throw JsonSyntaxError(builder.error().empty() ? "not valid JSON" : builder.error());
    }
    return builder.take();
}

std::string dumpJson(const Json& value) {
    // Indent -1 gives compact text. Invalid UTF-8 is replaced with U+FFFD, where the default
    // handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace velmora::server
