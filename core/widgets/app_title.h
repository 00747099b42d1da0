#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>

namespace velmora {

/// The title row: the logo, then "Velmora" in bold and " · " + text, or the text alone.
class AppTitle : public QWidget {
public:
    explicit AppTitle(std::optional<QString> text = std::nullopt, bool textOnly = false,
                      QWidget* parent = nullptr);

    /// The whole line as shown, before eliding.
    QString fullText() const;

private:
    QLabel* _word = nullptr;
    QLabel* _rest = nullptr;
};

}  // namespace velmora
