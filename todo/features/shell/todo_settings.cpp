// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/todo_settings.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "todo/features/offline/todo_sync.h"
#include "todo/features/preferences/date_style.h"
#include "todo/features/reminders/settings/reminder_settings.h"
#include "todo/features/shell/recognise_dates_setting.h"

namespace velmora {

namespace {

// The settings page shows the engine's preferences in drop-downs and sends the user's choices back
// as small patches. The engine's change signal leads to _update(), which builds the controls once,
// as soon as the engine has loaded, and from then on only refreshes their choices and selection.
// The controls never store a value themselves: a choice goes to the engine, and the page shows
// what the engine then reports.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Fills the box only when its choices changed, so a redraw never closes an open drop-down.
void showChoices(QComboBox* box, const QList<QPair<QString, QVariant>>& choices, int current) {
    // Refilling and selecting from code is not a choice by the user, so the box stays silent
    // meanwhile.
    const QSignalBlocker blocker(box);
    bool same = box->count() == choices.size();
    // Stops at the first difference. Labels and data are both compared, as either can change
    // alone.
    for (int i = 0; same && i < choices.size(); ++i) {
        same = box->itemText(i) == choices[i].first && box->itemData(i) == choices[i].second;
    }
    if (!same) {
        box->clear();
        for (const auto& [label, data] : choices) {
            box->addItem(label, data);
        }
    }
    box->setCurrentIndex(current);
}

}  // namespace

// Has to stay in ascending order, because _showHistory() finds the place for an extra value by
// binary search.
const QList<int> TodoSettings::historyChoices = {7, 30, 90, 180, 365, 730, 1825, 36500};

// If the engine has not loaded yet, this first _update() does nothing, and the page stays empty
// until a change signal finds it loaded.
TodoSettings::TodoSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent)
    : QWidget(parent), _container(container), _sync(&sync), _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("todo-settings"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(8);
    connect(&sync, &TodoSync::changed, this, &TodoSettings::_update);
    _update();
}

// Also has to name values outside historyChoices, since any stored number can be shown: 1 gives "1
// day", 45 gives "45 days".
QString TodoSettings::historyLabel(int days) {
    switch (days) {
        case 1:
            return tr("1 day");
        case 365:
            return tr("1 year");
        case 730:
            return tr("2 years");
        case 1825:
            return tr("5 years");
        case 36500:
            return tr("Everything");
        default:
            return QString::number(days) + tr(" days");
    }
}

void TodoSettings::_update() {
    if (!_sync || !_sync->loaded()) {
        return;
    }
    // The date box doubles as the sign that the page is built; without this test each change would
    // add a second set of controls.
    if (!_dateFormat) {
        _build();
    }
    _showDateFormat();
    _showHistory();
}

void TodoSettings::_build() {
    _layout->addWidget(caption(tr("Date format"), this));
    _dateFormat = new QComboBox(this);
    _dateFormat->setObjectName(QStringLiteral("settings-date-format"));
    _dateFormat->setAccessibleName(tr("Date format"));
    _layout->addWidget(_dateFormat);
    // activated is sent only when the user picks an entry, so a redraw never writes a preference
    // back.
    connect(_dateFormat, &QComboBox::activated, this, &TodoSettings::_chooseDateFormat);
    _layout->addSpacing(8);
    _layout->addWidget(new ReminderSettings(_container, *_sync, this));
    _layout->addWidget(new RecogniseDatesSetting(_container, this));

    // Guests get no history choice. _history then stays null, which _showHistory() checks. This is
    // decided once, when the page is built.
    if (_sync->isGuest()) {
        return;
    }
    _layout->addSpacing(8);
    _layout->addWidget(caption(tr("Completed tasks to keep"), this));
    _history = new QComboBox(this);
    _history->setObjectName(QStringLiteral("settings-history"));
    _history->setAccessibleName(tr("Completed tasks to keep"));
    _layout->addWidget(_history);
    connect(_history, &QComboBox::activated, this, &TodoSettings::_chooseHistory);
    auto* note = caption(tr("The list shows completed tasks for up to a year. Older ones show in "
                            "the history of repeating tasks."),
                         this);
    note->setObjectName(QStringLiteral("settings-history-note"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    QFont small = note->font();
    // 85 percent of the normal size, so 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);
    _layout->addWidget(note);
}

void TodoSettings::_showDateFormat() {
    const QDateTime now = QDateTime::currentDateTime();
    // The empty key marks the automatic choice; _chooseDateFormat() turns it into null.
    QList<QPair<QString, QVariant>> choices{{tr("Automatic"), QString()}};
    for (const DateStyle style : DateStyle::values()) {
        // Each style is labelled with the current date written in that style, while its key
        // travels as the item's data.
        choices.append({style.format(now), style.key()});
    }
    const std::optional<DateStyle> current = _sync->preferences().dateStyle();
    // Row 0 is Automatic, so the styles are shifted by one: index 2 is row 3. This relies on
    // index() following the order of values().
    showChoices(_dateFormat, choices, current ? current->index() + 1 : 0);
}

void TodoSettings::_showHistory() {
    if (!_history) {
        return;
    }
    const int current = _sync->preferences().historyDays();
    // A copy, so that a value added below does not stay in the shared list.
    QList<int> days = historyChoices;
    if (!days.contains(current)) {
        // A stored value that is not on offer gets a row of its own in the right place. 45 goes
        // between 30 and 90 and is selected as row 2, so the box shows the true setting.
        days.insert(std::upper_bound(days.begin(), days.end(), current), current);
    }
    QList<QPair<QString, QVariant>> choices;
    for (int n : days) {
        choices.append({historyLabel(n), n});
    }
    showChoices(_history, choices, int(days.indexOf(current)));
}

void TodoSettings::_chooseDateFormat(int index) {
    const QString key = _dateFormat->itemData(index).toString();
    Json patch = Json::object();
    // The key is always sent: null takes the stored style back to automatic, whereas an empty
    // patch would say nothing about it.
    patch["dateformat"] = key.isEmpty() ? Json(nullptr) : Json(toStdString(key));
    if (_sync) {
        _sync->changePreferences(patch);
    }
}

void TodoSettings::_chooseHistory(int index) {
    Json patch = Json::object();
    // The number of days comes from the item's data, not from historyChoices, as an added value
    // shifts the rows.
    patch["historydays"] = _history->itemData(index).toInt();
    if (_sync) {
        _sync->changePreferences(patch);
    }
}

}  // namespace velmora
