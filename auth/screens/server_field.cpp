// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/screens/server_field.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/api/api_base_url.h"
#include "core/api/api_providers.h"
#include "core/base/errors.h"
#include "core/widgets/form_field.h"

namespace velmora {

namespace {

// Lets a form offer another server address without applying it. The field starts closed behind a
// text button, and _open() swaps the two and fills in the current address. addressProblem() turns
// the exception of checkApiBaseUrl() into the message the field shows, and changedAddress() uses
// the same check, so both agree on what is usable. The caller makes the switch.
std::optional<QString> addressProblem(const QString& text) {
    try {
        checkApiBaseUrl(text);
        return std::nullopt;
    } catch (const FormatException& e) {
        return e.message();
    }
}

}  // namespace

ServerField::ServerField(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    auto* layout = new QVBoxLayout(this);
    // The top margin of 12 stands in for the gap addField() would add, as addServerField() adds
    // none.
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    _toggle = new QPushButton(tr("Use another server"), this);
    _toggle->setObjectName(QStringLiteral("use-another-server"));
    _toggle->setFlat(true);
    _toggle->setCursor(Qt::PointingHandCursor);
    connect(_toggle, &QPushButton::clicked, this, &ServerField::_open);
    layout->addWidget(_toggle, 0, Qt::AlignLeft);
    _field = new FormField(tr("Server address"), QStringLiteral("server-address"), &addressProblem,
                           this);
    _field->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // The reasons name the address, which may be long.
    if (auto* message = _field->findChild<QLabel*>(QStringLiteral("server-address-message"))) {
        message->setWordWrap(true);
    }
    // textEdited fires for typing but not for setText(), so opening the field does not run the
    // check.
    connect(_field->edit(), &QLineEdit::textEdited, this, [this] { _field->validate(); });
    _field->hide();
    layout->addWidget(_field);
}

void ServerField::_open() {
    _field->edit()->setText(_container.read(apiBaseUrlProvider));
    _toggle->hide();
    _field->show();
    // Focusing the field after a refused address puts the cursor in the address.
    setFocusProxy(_field->edit());
    _field->edit()->setFocus();
}

bool ServerField::isOpen() const {
    // isHidden() looks at the field's own flag, so an open field still counts as open while the
    // guest warning covers the form.
    return !_field->isHidden();
}

bool ServerField::validate() {
    return !isOpen() || _field->validate();
}

std::optional<QString> ServerField::changedAddress() const {
    if (!isOpen() || addressProblem(_field->text())) {
        return std::nullopt;
    }
    // The checked form is compared, not the raw text, so the comparison and the result use what
    // checkApiBaseUrl() returns.
    const QString address = checkApiBaseUrl(_field->text());
    if (address == _container.read(apiBaseUrlProvider)) {
        return std::nullopt;
    }
    return address;
}

}  // namespace velmora
