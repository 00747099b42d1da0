// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/command_line.h"

#include <QCoreApplication>

#include "core/api/api_base_url.h"
#include "core/base/errors.h"

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct Texts {
    // Turns the argument list into a CommandLine record and supplies the help text.
    // parseCommandLine walks the arguments once, and valueOf fetches an option's value, moving the
    // loop's index when that value is a separate argument. Problems are reported through the error
    // field rather than thrown.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Splits "--name=value"; a bare "--name" takes the next argument as its value.
std::optional<QString> valueOf(const QString& argument, const QString& name,
                               const QStringList& arguments, qsizetype& index) {
    // Only the first equals sign separates: "--add=a=b" gives "a=b", and "--add=" gives an empty
    // value instead of taking the next argument.
    if (argument.startsWith(name + QLatin1Char('='))) {
        return argument.mid(name.size() + 1);
    }
    if (index + 1 >= arguments.size()) {
        return std::nullopt;
    }
    // Advances the caller's index, so the loop does not read the value as an option. Whatever
    // follows is taken, even if it starts with dashes: "--add --help" names a task "--help".
    return arguments.at(++index);
}

}  // namespace

// Stops at the first error, but fields filled before it stay set, so error has to be looked at
// first. When an option is repeated, the last value wins.
CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size() && !line.error; ++i) {
        const QString& argument = arguments.at(i);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        // Compares the whole argument, so a flag given a value, such as "--help=1", ends up as an
        // unknown option.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.help = true;
        } else if (argument == QLatin1String("--version")) {
            line.version = true;
        } else if (name == QLatin1String("--server") || name == QLatin1String("--add")) {
            const std::optional<QString> value = valueOf(argument, name, arguments, i);
            if (!value) {
                line.error = Texts::tr("%1 needs a value.").arg(name);
            } else if (name == QLatin1String("--add")) {
                if (value->trimmed().isEmpty()) {
                    line.error = Texts::tr("--add needs the text of a task.");
                }
                line.add = value->trimmed();
            } else {
                try {
                    line.server = checkApiBaseUrl(*value);
                } catch (const FormatException& e) {
                    // A refused address becomes an ordinary error text, and server stays as it
                    // was.
                    line.error = e.message();
                }
            }
        } else {
            line.error = Texts::tr("Unknown option: %1").arg(argument);
        }
    }
    return line;
}

QString usageText() {
    return Texts::tr(
        "Usage: velmora_todo [OPTION]...\n"
        "To-do lists grouped by urgency, synced between devices.\n"
        "\n"
        "  --server URL   talk to the server at URL in this run only (https, or plain\n"
        "                 http on this computer); the chosen server stays as it is\n"
        "  --add TEXT     add a task named TEXT to the current list of the running app,\n"
        "                 starting it when it does not run yet\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n");
}

}  // namespace velmora
