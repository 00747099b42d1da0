// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace velmora {

/// A field for typing a date in the locale's short format (the year in full or in two digits),
/// checked as it is typed. Enter or leaving the field picks a valid date; a wrong one stays
/// there with a hint, and Enter never closes the dialog around it.
class TypedDateField : public QWidget {
    Q_OBJECT
public:
    TypedDateField(QDate first, QDate last, QWidget* parent = nullptr);

    QLineEdit* edit() const { return _edit; }
    /// The date the text names within the allowed days; none while it names none.
    std::optional<QDate> date() const;

signals:
    void picked(QDate date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _check();
    void _pick();

    QDate _first;
    QDate _last;
    QString _format;
    QString _shortFormat;
    QLineEdit* _edit;
    QLabel* _hint;
};

}  // namespace velmora
