// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_array_elements.h"

namespace velmora {
namespace {

// Builds each element with the library's own tree builder, one element at a time.
class ElementReader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    // `_dom` builds into `_element` by reference, so `_element` must stay declared before it.
    // `false` turns off the builder's own exceptions. `take` is held by reference too and must
    // outlive the reader.
    explicit ElementReader(const std::function<void(Json&)>& take)
        : _take(take), _dom(_element, false) {}

    bool null() {
        return _value([this] { return _dom.null(); });
    }
    bool boolean(bool value) {
        return _value([&] { return _dom.boolean(value); });
    }
    bool number_integer(Json::number_integer_t value) {
        return _value([&] { return _dom.number_integer(value); });
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return _value([&] { return _dom.number_unsigned(value); });
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return _value([&] { return _dom.number_float(value, text); });
    }
    bool string(std::string& value) {
        return _value([&] { return _dom.string(value); });
    }
    bool binary(Json::binary_t& value) {
        return _value([&] { return _dom.binary(value); });
    }

    bool start_object(std::size_t size) {
        return _depth++ > 0 && _dom.start_object(size);  // an object at the top is no array
    }
    bool end_object() { return _dom.end_object() && _closed(); }
    // The outer array is counted but not passed to the builder, which therefore sees each element
    // as a root value of its own.
    bool start_array(std::size_t size) { return _depth++ == 0 || _dom.start_array(size); }
    bool end_array() {
        // The outer array ends here; its elements were handed over one by one, so nothing is left
        // to deliver.
        if (_depth == 1) {
            --_depth;
            return true;
        }
        return _dom.end_array() && _closed();
    }
    bool key(std::string& key) { return _dom.key(key); }

    // Returning false stops the parse and becomes the result of `sax_parse`, so bad text is
    // reported without a throw.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    template <class Add>
    bool _value(Add add) {
        if (_depth == 0 || !add()) {
            return false;  // a lone value at the top is no array
        }
        // At depth 1 a plain value is a whole element; deeper down it is part of a container still
        // being built.
        if (_depth == 1) {
            _handOver();
        }
        return true;
    }

    // Closing back to depth 1 completes an element. In `[{"a":1},2]` the object's end takes the
    // depth from 2 to 1 and hands the object over; the 2 goes through `_value`.
    bool _closed() {
        if (--_depth == 1) {
            _handOver();
        }
        return true;
    }

    void _handOver() {
        _take(_element);
        // Reset in place, whatever `take` did to it, since the builder keeps referring to this
        // same object.
        _element = Json();
    }

    const std::function<void(Json&)>& _take;
    Json _element;
    Dom _dom;
    int _depth = 0;  // containers open, the array itself included
};

}  // namespace

bool forEachArrayElement(std::string_view text, const std::function<void(Json&)>& take) {
    ElementReader reader(take);
    return Json::sax_parse(text.begin(), text.end(), &reader);
}

}  // namespace velmora
