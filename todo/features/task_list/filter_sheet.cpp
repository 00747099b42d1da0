/*
 * Shows a FilterPanel in a frameless dialog set along the bottom edge of its parent's window.
 * Showing the sheet first places it from the window's current geometry and then moves the focus to
 * the panel's search field.
 */
#include "todo/features/task_list/filter_sheet.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "todo/features/task_list/filter_panel.h"

namespace velmora {

namespace {
constexpr int kMaxWidth = 640;
}  // namespace

FilterSheet::FilterSheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), _panel(new FilterPanel(this)) {
    setObjectName(QStringLiteral("filter-sheet"));
    setWindowTitle(tr("Search and tags"));
    setAccessibleName(tr("Search and tags"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QDialog#filter-sheet { border-top-left-radius: 16px;"
                       " border-top-right-radius: 16px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 0);
    layout->addWidget(_panel);
}

void FilterSheet::showEvent(QShowEvent* event) {
    _place();
    QDialog::showEvent(event);
    // Found by object name, so the name here must match the one FilterPanel sets; if they differ,
    // the focus is simply not moved.
    if (auto* search = _panel->findChild<QLineEdit*>(QStringLiteral("filter-search"))) {
        search->setFocus();
    }
}

void FilterSheet::_place() {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window) {
        return;
    }
    // Example: a window 1000 by 800 at 0,0 gives a sheet 640 wide and 480 high at left 180, top
    // 320. QRect::bottom() is one less than top plus height, hence the + 1. Windows lower than 400
    // get the minimum height of 240.
    const QRect area = window->geometry();
    const int width = std::min(kMaxWidth, area.width());
    const int height = std::max(240, area.height() * 3 / 5);
    setGeometry(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width,
                height);
}

}  // namespace velmora
