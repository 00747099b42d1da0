// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/typed_date_field.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "todo/features/preferences/date_style.h"
#include "todo/features/task_editor/editor_parts.h"

namespace velmora {

namespace {

// The locale's short format with the year in full, so typed dates are never a century off.
QString fullYearFormat(QString format) {
    // A format that already has "yyyy" is left alone, since the replace would turn both pairs in
    // it into "yyyyyyyy". "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy"))) {
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    return format;
}

}  // namespace

TypedDateField::TypedDateField(QDate first, QDate last, QWidget* parent)
    : QWidget(parent),
      _first(first),
      _last(last),
      _format(fullYearFormat(defaultDateLocale().dateFormat(QLocale::ShortFormat))),
      _shortFormat(defaultDateLocale().dateFormat(QLocale::ShortFormat)),
      _edit(new QLineEdit(this)),
      _hint(new QLabel(this)) {
    QVBoxLayout* layout = columnOf(this, 2);
    _edit->setObjectName(QStringLiteral("editor-due-typed"));
    _edit->setPlaceholderText(_format);
    _edit->setAccessibleName(tr("Type a date"));
    _edit->setToolTip(tr("Type a date as %1").arg(_format));
    _edit->setMaximumWidth(160);
    _edit->installEventFilter(this);
    layout->addWidget(_edit);
    _hint->setObjectName(QStringLiteral("editor-due-typed-hint"));
    _hint->setTextFormat(Qt::PlainText);
    _hint->setWordWrap(true);
    _hint->setForegroundRole(QPalette::PlaceholderText);
    _hint->hide();
    layout->addWidget(_hint);
    connect(_edit, &QLineEdit::textChanged, this, &TypedDateField::_check);
    // The event filter swallows Return and Enter, so in practice this signal reports the focus
    // leaving the field.
    connect(_edit, &QLineEdit::editingFinished, this, &TypedDateField::_pick);
}

// The full-year format is tried first. The locale's own format is a second try, skipped when it
// already has four digits and so equals the first. With "dd.MM.yy", "05.03.26" fails the first
// try, is read as 1926 by the second and becomes 2026.
std::optional<QDate> TypedDateField::date() const {
    const QString text = _edit->text().trimmed();
    const QLocale locale = defaultDateLocale();
    QDate date = locale.toDate(text, _format);
    if (!date.isValid() && _shortFormat != _format) {
        // A two-digit year means this century.
        date = locale.toDate(text, _shortFormat);
        if (date.isValid() && date.year() < 2000) {
            date = date.addYears(100);
        }
    }
    // Both ends of the range are allowed. Empty, unreadable and out-of-range text all give the
    // same empty result, so _check() has to tell an empty field apart itself.
    if (!date.isValid() || date < _first || date > _last) {
        return std::nullopt;
    }
    return date;
}

void TypedDateField::_check() {
    const bool wrong = !_edit->text().trimmed().isEmpty() && !date();
    _hint->setText(wrong ? tr("Write the date as %1").arg(_format) : QString());
    _hint->setVisible(wrong);
    _edit->setAccessibleDescription(_hint->text());
}

void TypedDateField::_pick() {
    if (const std::optional<QDate> typed = date()) {
        // Cleared before the signal, so a focus change caused by a receiver finds an empty field
        // and cannot pick the same date twice. Clearing also runs _check(), which hides the hint.
        _edit->clear();
        emit picked(*typed);
    }
}

// Enter is consumed even when _pick() finds no valid date; the text and its hint then stay as they
// are.
bool TypedDateField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The date is what Enter is for here, not the dialog's default button.
            _pick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
