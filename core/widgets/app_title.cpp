// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/app_title.h"

#include "core/widgets/elided_label.h"

#include <QHBoxLayout>

namespace velmora {

namespace {

// Family and size stay as the label inherits them; only the weight changes. The font is copied and
// set back because font() gives a read-only reference.
QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// With textOnly the name label is not created and _word stays null, which fullText() relies on.
AppTitle::AppTitle(std::optional<QString> text, bool textOnly, QWidget* parent)
    : QWidget(parent), _textOnly(textOnly) {
    setObjectName(QStringLiteral("app-title"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("app-logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png"))
                        .scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(28, 28);
    layout->addWidget(logo);
    layout->addSpacing(8);
    if (!textOnly) {
        _word = boldLabel(QStringLiteral("Velmora"), this);
        layout->addWidget(_word);
    }
    // Always there, empty without a text, so the row keeps its shape and a new text is set in
    // place (a list's title changes with every check-off).
    _rest = new ElidedLabel(QString(), this);
    if (textOnly) {
        QFont font = _rest->font();
        font.setBold(true);
        _rest->setFont(font);
    }
    // The stretch gives this label the leftover width, so a narrow row shortens the text and
    // leaves the logo and name whole.
    layout->addWidget(_rest, 1);
    setText(text);
}

// Only nullopt clears the label; a text that is present gets the separator unless the title is
// text-only.
void AppTitle::setText(const std::optional<QString>& text) {
    if (!text) {
        _rest->setFullText(QString());
        return;
    }
    _rest->setFullText(_textOnly ? *text : QStringLiteral(" · ") + *text);
}

// "Groceries" gives "Velmora · Groceries", or just "Groceries" for a text-only title.
QString AppTitle::fullText() const {
    QString text = _word ? _word->text() : QString();
    return text + _rest->fullText();
}

}  // namespace velmora
