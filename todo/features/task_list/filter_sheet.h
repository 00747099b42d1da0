// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/widgets/bottom_sheet.h"

namespace velmora {

class FilterPanel;

/// The narrow layout's filter: a bottom sheet with a `FilterPanel`, which its screen keeps in
/// step with the current filter, and a close button ("filter-close"). Like every bottom sheet it
/// also closes on a click outside it, on Escape and when dragged down by its handle.
class FilterSheet : public BottomSheet {
    Q_OBJECT

public:
    explicit FilterSheet(QWidget* parent);

    FilterPanel* panel() const { return _panel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    FilterPanel* _panel;
};

}  // namespace velmora
