// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

enum class TextCapitalization { None, Words, Sentences };

/// What a naming dialog asks for and how its controls are keyed.
struct NameDialogOptions {
    QString title;
    QString actionLabel;
    QString initial;
    QString fieldKey;
    QString actionKey;
    QString hint;
    int maxLength = 100;
    TextCapitalization capitalization = TextCapitalization::Sentences;
};

/// Asks for one name; the action is enabled only while the trimmed name is not empty.
class NameDialog : public QDialog {
    Q_OBJECT

public:
    NameDialog(NameDialogOptions options, QWidget* parent = nullptr);

    /// Opens the dialog over `parent` and gives the trimmed name, or nothing when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget* parent, NameDialogOptions options);

    QString name() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _update();

    NameDialogOptions _options;
    QLineEdit* _field;
    QLabel* _counter;
    QPushButton* _action;
};

}  // namespace velmora
