// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/chip_group.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/flow_layout.h"

namespace velmora {

namespace {

// Palette roles keep the chips right in both themes without restyling on a theme switch.
const char* const kChipStyle =
    "QToolButton { border: 1px solid palette(dark); border-radius: 8px; padding: 4px 8px;"
    " background: transparent; color: palette(button-text); }"
    "QToolButton:hover { background: palette(midlight); }"
    "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text);"
    " border-color: palette(highlight); }"
    "QToolButton:focus { border: 2px solid palette(link-visited); padding: 3px 7px; }";

}  // namespace

// Starts with nothing selected; setSelected() fills in the state later. Chips are laid out and
// stored in the order given.
ChipGroup::ChipGroup(const QString& caption, const QString& kind, const Chips& chips,
                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new QLabel(caption, this);
    layout->addWidget(label);
    auto* row = new QWidget(this);
    row->setAccessibleName(caption);
    // Set on the row rather than on the whole group, so that the style reaches the chips but not
    // the caption.
    row->setStyleSheet(QString::fromLatin1(kChipStyle));
    auto* flow = new FlowLayout(row, 6);
    for (const auto& [number, text] : chips) {
        auto* chip = new QToolButton(row);
        chip->setObjectName(QStringLiteral("editor-%1-%2").arg(kind).arg(number));
        // The number is stored twice: in the object name for lookup, and as a property that
        // setSelected() reads back.
        chip->setProperty("number", number);
        chip->setText(text);
        chip->setAccessibleName(text);
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setMinimumWidth(44);
        // toggled fires for clicks and for setChecked() alike, so code that checks chips itself
        // must block their signals.
        connect(chip, &QToolButton::toggled, this,
                [this, number = number](bool on) { _toggle(number, on); });
        flow->addWidget(chip);
        _chips.append(chip);
    }
    layout->addWidget(row);
}

// With {1, 40} and chips 1 to 31, chip 1 is checked and 40 stays in the set that selected()
// returns.
void ChipGroup::setSelected(const std::set<int>& numbers) {
    _selected = numbers;
    for (QToolButton* chip : _chips) {
        // Without the blocker each chip that changes would run _toggle() and emit changed() in the
        // middle of the update.
        const QSignalBlocker blocker(chip);
        chip->setChecked(numbers.contains(chip->property("number").toInt()));
    }
}

// Adds or removes just this number, so numbers without a chip survive the user's clicks.
void ChipGroup::_toggle(int number, bool on) {
    if (on) {
        _selected.insert(number);
    } else {
        _selected.erase(number);
    }
    emit changed();
}

ChipGroup::Chips monthChips() {
    // The names are only marked for translation here; tr() looks them up on each call, in the
    // language then in use.
    static const char* const names[] = {QT_TR_NOOP("Jan"), QT_TR_NOOP("Feb"), QT_TR_NOOP("Mar"),
                                        QT_TR_NOOP("Apr"), QT_TR_NOOP("May"), QT_TR_NOOP("Jun"),
                                        QT_TR_NOOP("Jul"), QT_TR_NOOP("Aug"), QT_TR_NOOP("Sep"),
                                        QT_TR_NOOP("Oct"), QT_TR_NOOP("Nov"), QT_TR_NOOP("Dec")};
    ChipGroup::Chips chips;
    for (int month = 1; month <= 12; ++month) {
        chips.append({month, ChipGroup::tr(names[month - 1])});
    }
    return chips;
}

ChipGroup::Chips monthdayChips() {
    ChipGroup::Chips chips;
    for (int day = 1; day <= 31; ++day) {
        chips.append({day, QString::number(day)});
    }
    // 32 is no real day but the key of the "Last" chip; code that reads the selection has to tell
    // it apart from 1 to 31.
    chips.append({32, ChipGroup::tr("Last")});
    return chips;
}

// Counts from Sunday = 0 to Saturday = 6, while QDate::dayOfWeek() runs from Monday = 1 to Sunday
// = 7. Taking that value modulo 7 converts it: Sunday's 7 becomes 0, and Monday stays 1.
ChipGroup::Chips weekdayChips() {
    static const char* const names[] = {QT_TR_NOOP("Sun"), QT_TR_NOOP("Mon"), QT_TR_NOOP("Tue"),
                                        QT_TR_NOOP("Wed"), QT_TR_NOOP("Thu"), QT_TR_NOOP("Fri"),
                                        QT_TR_NOOP("Sat")};
    ChipGroup::Chips chips;
    for (int day = 0; day <= 6; ++day) {
        chips.append({day, ChipGroup::tr(names[day])});
    }
    return chips;
}

}  // namespace velmora
