// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/recognise_dates_setting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "todo/features/reminders/settings/toggle_switch.h"
#include "todo/features/shell/recognise_dates_store.h"

namespace velmora {

namespace {

// Lined up with the reminder row above it.
constexpr int kInset = 12;

}  // namespace

// Builds the row and ties the switch to recogniseDatesProvider in both directions: a click writes
// to the provider through _flip, and the listener copies the provider's value back, so a change
// made elsewhere shows here too.
RecogniseDatesSetting::RecogniseDatesSetting(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container), _switch(new ToggleSwitch(this)) {
    setObjectName(QStringLiteral("recognise-dates-setting"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, 6, kInset, 6);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(tr("Recognise dates in task names"), this);
    auto* subtitle = new QLabel(
        tr("Words such as \"tomorrow\" or \"every monday\" in a new task set its due date and "
           "repeat"),
        this);
    subtitle->setWordWrap(true);
    // A palette role instead of a fixed colour, so the text follows a theme switch.
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* label : {title, subtitle}) {
        label->setTextFormat(Qt::PlainText);
        // The row's text turns the switch too, as in a list of settings.
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    _switch->setObjectName(QStringLiteral("settings-recognise-dates"));
    // The labels are separate widgets, so their texts are handed to the switch for assistive
    // tools.
    _switch->setAccessibleName(title->text());
    _switch->setAccessibleDescription(subtitle->text());
    row->addWidget(_switch, 0, Qt::AlignVCenter);
    connect(_switch, &ToggleSwitch::clicked, this, &RecogniseDatesSetting::_flip);
    _changes =
        container.listen(recogniseDatesProvider, [this](bool on) { _switch->setChecked(on); });
    _switch->setChecked(container.read(recogniseDatesProvider));
}

// The new value is the opposite of the provider's, not of what the switch shows, so the provider
// stays the reference: when it holds true, choose gets false.
void RecogniseDatesSetting::_flip() {
    _container.notifier(recogniseDatesProvider).choose(!_container.read(recogniseDatesProvider));
}

// A release on either label becomes a click on the switch and so takes the same path through
// _flip. Returning true keeps the release from the label itself; other events pass through
// untouched.
bool RecogniseDatesSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _switch && event->type() == QEvent::MouseButtonRelease) {
        _switch->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
