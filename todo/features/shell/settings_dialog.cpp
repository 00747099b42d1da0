// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/settings_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/theme/theme_mode_provider.h"
#include "core/widgets/dialog_heading.h"

namespace velmora {

namespace {

// Lays out theme radio buttons and an optional view from the caller in a scroll area. The kChoices
// table drives the buttons, and each ThemeMode doubles as its button's id in the group. A click
// turns the id back into a mode for themeModeProvider, whose listener calls _show to check the
// matching button, so a change made elsewhere is shown as well.
struct ModeChoice {
    ThemeMode mode;
    const char* label;
    const char* key;
};

// The labels are only marked for translation here and looked up by tr in the constructor, so the
// context string has to match the class name.
constexpr ModeChoice kChoices[] = {
    {ThemeMode::Light, QT_TRANSLATE_NOOP("velmora::SettingsDialog", "Light"), "theme-light"},
    {ThemeMode::Dark, QT_TRANSLATE_NOOP("velmora::SettingsDialog", "Dark"), "theme-dark"},
    {ThemeMode::System, QT_TRANSLATE_NOOP("velmora::SettingsDialog", "Auto"), "theme-auto"},
};

}  // namespace

SettingsDialog::SettingsDialog(ProviderContainer& container,
                               const std::function<QWidget*(QWidget*)>& settings, QWidget* parent)
    : QDialog(parent), _modes(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("settings-dialog"));
    setWindowTitle(tr("Settings"));
    setModal(true);
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(dialogHeading(tr("Settings"), this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settings-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized with the viewport, so it should fit the width; anything wider is cut
    // off with no bar to reach it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);

    auto* colors = new QLabel(tr("Colors"), content);
    column->addWidget(colors);
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    for (const ModeChoice& choice : kChoices) {
        auto* button = new QRadioButton(tr(choice.label), content);
        button->setObjectName(QString::fromLatin1(choice.key));
        _modes->addButton(button, int(choice.mode));
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    // An empty function leaves the section out. Otherwise it is called once, during construction,
    // with the content widget as parent.
    if (settings) {
        column->addSpacing(8);
        column->addWidget(settings(content));
    }
    column->addStretch(1);
    scroll->setWidget(content);
    // Takes the spare height, so long settings scroll while the heading and the Done button stay
    // in view.
    layout->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("settings-done"));
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The click handler outlives the constructor and keeps this pointer, so the container has to
    // outlive the dialog.
    ProviderContainer* c = &container;
    // idClicked comes from clicks and not from setChecked, so _show does not lead back into
    // choose.
    connect(_modes, &QButtonGroup::idClicked, this,
            [c](int id) { c->notifier(themeModeProvider).choose(ThemeMode(id)); });
    _modeChanges = container.listen(themeModeProvider, [this](ThemeMode mode) { _show(mode); });
    _show(container.read(themeModeProvider));
}

void SettingsDialog::_show(ThemeMode mode) {
    // A mode without a button leaves the current selection as it is.
    if (QAbstractButton* button = _modes->button(int(mode))) {
        button->setChecked(true);
    }
}

}  // namespace velmora
