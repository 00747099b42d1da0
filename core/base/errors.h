// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

/// Base of the project's named errors; carries a user-readable message.
class VelmoraError : public std::runtime_error {
public:
    explicit VelmoraError(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

/// A value had the wrong kind (for example a JSON member that should be a number).
class TypeError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// Text that should follow a format does not (JSON, a pattern, an import).
class FormatException : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// An operation was called in a state that does not allow it.
class StateError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// An operation did not finish within its time limit.
class TimeoutException : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// A piece the program must supply is missing (for example a provider without its override).
class UnimplementedError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// The device's storage failed to read or write.
class StorageException : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

/// The one way an error becomes text for the user: a named error's message, else what the
/// library said.
inline QString userMessage(const std::exception& error) {
    if (const auto* known = dynamic_cast<const VelmoraError*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace velmora
