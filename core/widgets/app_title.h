// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>

namespace velmora {

class ElidedLabel;

/// The title row: the logo, then "Velmora" in bold and " · " + text, or the text alone.
class AppTitle : public QWidget {
    Q_OBJECT

public:
    explicit AppTitle(std::optional<QString> text = std::nullopt, bool textOnly = false,
                      QWidget* parent = nullptr);

    /// Replaces the text after the name (or the whole text, for a text-only title).
    void setText(const std::optional<QString>& text);
    /// The whole line as shown, before eliding.
    QString fullText() const;

private:
    bool _textOnly = false;
    QLabel* _word = nullptr;
    ElidedLabel* _rest = nullptr;
};

}  // namespace velmora
