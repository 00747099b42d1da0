// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace velmora {

/// Tells code that resumes after a wait whether its owner is still there: the owner holds a
/// Lifetime, the waiting code a Watch taken before it waits. For owners that are not QObjects;
/// a QObject is watched through QPointer.
class Lifetime {
public:
    class Watch {
    public:
        /// Whether the lifetime the watch was taken from goes on.
        explicit operator bool() const { return !_token.expired(); }

    private:
        friend class Lifetime;
        explicit Watch(std::weak_ptr<const int> token) : _token(std::move(token)) {}

        std::weak_ptr<const int> _token;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Watch watch() const { return Watch(_token); }
    /// Ends every watch taken so far; the watches taken from now on belong to a new lifetime.
    void renew() { _token = std::make_shared<const int>(0); }

private:
    std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

}  // namespace velmora
