// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <set>

class QToolButton;

namespace velmora {

/// A caption above a wrapping row of toggle chips, one per number; the selected chips make a set.
class ChipGroup : public QWidget {
    Q_OBJECT
public:
    using Chips = QList<QPair<int, QString>>;

    /// Each chip is keyed "editor-" + `kind` + "-" + its number.
    ChipGroup(const QString& caption, const QString& kind, const Chips& chips,
              QWidget* parent = nullptr);

    /// Selects the chips whose numbers are in `numbers`; numbers without a chip are kept.
    void setSelected(const std::set<int>& numbers);
    const std::set<int>& selected() const { return _selected; }
    /// The chips, in order, for the focus chain.
    const QList<QToolButton*>& chips() const { return _chips; }

signals:
    void changed();

private:
    void _toggle(int number, bool on);

    QList<QToolButton*> _chips;
    std::set<int> _selected;
};

/// The chips of the three groups of the repeat section.
ChipGroup::Chips monthChips();
ChipGroup::Chips monthdayChips();
ChipGroup::Chips weekdayChips();

}  // namespace velmora
