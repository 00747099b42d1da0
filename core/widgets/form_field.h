// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace velmora {

/// A labelled one-line field with a check whose message shows under it.
class FormField : public QWidget {
    Q_OBJECT

public:
    using Check = std::function<std::optional<QString>(const QString&)>;

    FormField(const QString& label, const QString& key, Check check, QWidget* parent = nullptr);

    QLineEdit* edit() const { return _edit; }
    QString text() const { return _edit->text(); }
    void setHidden(bool hiddenInput) {
        _edit->setEchoMode(hiddenInput ? QLineEdit::Password : QLineEdit::Normal);
    }
    /// Runs the check, shows or clears its message, and tells whether the text passed.
    bool validate();
    /// The message shown under the field, if any.
    QString errorText() const;

private:
    QLineEdit* _edit;
    QLabel* _error;
    Check _check;
};

}  // namespace velmora
