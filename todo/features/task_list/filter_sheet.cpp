// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/filter_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"
#include "todo/features/task_list/filter_panel.h"

namespace velmora {

// Wraps a FilterPanel in a bottom sheet, under a row with a close button at its right end. The
// sheet neither fills the panel nor listens to it: its owner does both through panel(). Each time
// the sheet is shown, the search field takes the focus.
FilterSheet::FilterSheet(QWidget* parent) : BottomSheet(parent) {
    setObjectName(QStringLiteral("filter-sheet"));
    setWindowTitle(tr("Search and tags"));
    setAccessibleName(tr("Search and tags"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->addStretch(1);
    auto* close = new QToolButton(content);
    close->setObjectName(QStringLiteral("filter-close"));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    close->setAutoRaise(true);
    close->setIconSize(QSize(24, 24));
    close->setIcon(themedIcon(QStringLiteral("close"), themeOf(palette()).onSurfaceVariant, 24));
    connect(close, &QToolButton::clicked, this, &FilterSheet::reject);
    top->addWidget(close);
    column->addLayout(top);
    _panel = new FilterPanel(content);
    // The stretch gives the panel all the height the button row leaves.
    column->addWidget(_panel, 1);
    setContent(content);
}

void FilterSheet::showEvent(QShowEvent* event) {
    BottomSheet::showEvent(event);
    // Found by the object name FilterPanel gives its search field; under another name the focus
    // would simply stay where it was.
    if (auto* search = _panel->findChild<QLineEdit*>(QStringLiteral("filter-search"))) {
        search->setFocus();
    }
}

}  // namespace velmora
