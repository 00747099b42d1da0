// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QWidget>

namespace velmora {

/// Whether the child `key` of `window` is shown whole without scrolling: inside the window and,
/// when it sits in a scroll area, inside the area's visible part.
inline ::testing::AssertionResult inView(QWidget* window, const char* key) {
    auto* part = window->findChild<QWidget*>(QString::fromLatin1(key));
    if (!part || !part->isVisible()) {
        return ::testing::AssertionFailure() << key << " is not shown";
    }
    const QRect inWindow(part->mapTo(window, QPoint(0, 0)), part->size());
    if (!window->rect().contains(inWindow)) {
        return ::testing::AssertionFailure() << key << " lies outside the window";
    }
    for (QWidget* up = part->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            const QRect inViewport(part->mapTo(area->viewport(), QPoint(0, 0)), part->size());
            if (!area->viewport()->rect().contains(inViewport)) {
                return ::testing::AssertionFailure() << key << " is scrolled out of view";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace velmora
