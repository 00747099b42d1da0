// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QProcess>

#include "host/command_line.h"

namespace velmora {
namespace {

// Checks the command line at two levels. The table cases call parseCommandLine() directly and
// compare five fields, so a field that a case leaves out is checked against its default.
// ProgramTest starts the built program through runProgram() and looks at its text and exit status,
// which covers the early returns in main().
struct LineCase {
    const char* name;
    QStringList arguments;
    CommandLine expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsWhatTheUserAsked) {
    const CommandLine line = parseCommandLine(GetParam().arguments);
    const CommandLine& expected = GetParam().expected;
    EXPECT_EQ(line.help, expected.help);
    EXPECT_EQ(line.version, expected.version);
    EXPECT_EQ(line.server, expected.server);
    EXPECT_EQ(line.add, expected.add);
    EXPECT_EQ(line.error, expected.error);
}

// The expected values fix the normalizing too: a trailing slash is dropped from the server
// address, and task text is trimmed. Blank task text yields both an empty add and an error, and
// main() acts on the error first.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"nothing", {}, {}}, LineCase{"help", {"--help"}, {.help = true}},
        LineCase{"version", {"--version"}, {.version = true}},
        LineCase{"server",
                 {"--server", "https://todo.example.org/api/"},
                 {.server = "https://todo.example.org/api"}},
        LineCase{"serverWithEquals",
                 {"--server=http://localhost:8787/api"},
                 {.server = "http://localhost:8787/api"}},
        LineCase{"plainHttpElsewhere",
                 {"--server", "http://todo.example.org/api"},
                 {.error = "The server address \"http://todo.example.org/api\" must use https "
                           "(plain http only for this computer)."}},
        LineCase{"serverWithoutValue", {"--server"}, {.error = "--server needs a value."}},
        LineCase{"add", {"--add", "  Buy milk tomorrow "}, {.add = "Buy milk tomorrow"}},
        LineCase{"addNothing",
                 {"--add", "   "},
                 {.add = "", .error = "--add needs the text of a task."}},
        LineCase{"unknown", {"--frobnicate"}, {.error = "Unknown option: --frobnicate"}}),
    [](const auto& info) { return std::string(info.param.name); });

QString runProgram(const QStringList& arguments, int* exitCode) {
    QProcess program;
    // No display: these must be answered before any window exists.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed along with the display variables, since a value such as offscreen would let
    // QApplication start without a display and the test would prove nothing.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORA_TODO_BIN), arguments);
    // EXPECT and not ASSERT, because ASSERT macros need a function that returns void.
    EXPECT_TRUE(program.waitForFinished(20000));
    *exitCode = program.exitCode();
    // Joins both streams, so a caller finds answers and errors in one string.
    return QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
}

TEST(ProgramTest, HelpAndVersionNeedNoDisplay) {
    int status = -1;
    EXPECT_TRUE(runProgram({"--help"}, &status).startsWith("Usage: velmora_todo [OPTION]..."));
    EXPECT_EQ(status, 0);
    // An exact match on the joined streams also shows that nothing went to stderr.
    EXPECT_EQ(runProgram({"--version"}, &status),
              QStringLiteral("velmora_todo %1\n").arg(QLatin1String(VELMORA_VERSION)));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(runProgram({"--bogus"}, &status).contains("Unknown option: --bogus"));
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace velmora
