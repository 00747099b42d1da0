// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QStringList>

#include "core/async/detach.h"
#include "core/base/errors.h"

namespace velmora {
namespace {

// Checks what becomes of an exception thrown inside a detached coroutine: with no handler it is
// logged as one warning, and with a handler it goes there and nothing is logged. Each test swaps
// in a Qt message handler that collects warnings in a shared list, read as soon as detach()
// returns.
QStringList warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) {
        warnings.append(text);
    }
}

QCoro::Task<int> failing() {
    // The co_return below is never reached, but it makes this function a coroutine, so the
    // exception is kept in the task instead of reaching the caller directly.
    throw StateError(QStringLiteral("The list is gone."));
    co_return 0;
}

class DetachTest : public ::testing::Test {
protected:
    void SetUp() override {
        warnings.clear();
        _previous = qInstallMessageHandler(keepWarnings);
    }
    void TearDown() override { qInstallMessageHandler(_previous); }

private:
    QtMessageHandler _previous = nullptr;
};

TEST_F(DetachTest, AFailureWithoutAHandlerIsLogged) {
    detach(failing());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("The list is gone.")));
}

TEST_F(DetachTest, AFailureGoesToItsHandlerAlone) {
    QString handled;
    detach(failing(), [&](const std::exception& e) { handled = userMessage(e); });
    EXPECT_EQ(handled, QStringLiteral("The list is gone."));
    EXPECT_TRUE(warnings.isEmpty());
}

}  // namespace
}  // namespace velmora
