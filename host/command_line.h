// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

/// What the command line of velmora_todo asks for.
struct CommandLine {
    bool help = false;
    bool version = false;
    /// "--server URL": the server for this run only, checked.
    std::optional<QString> server = std::nullopt;
    /// "--add TEXT": a task for the running instance's current list.
    std::optional<QString> add = std::nullopt;
    /// Why the command line cannot be followed; the program then stops.
    std::optional<QString> error = std::nullopt;
};

/// Reads `arguments` (without the program name). Accepts "--option value" and "--option=value".
CommandLine parseCommandLine(const QStringList& arguments);

/// The text of "--help".
QString usageText();

}  // namespace velmora
