// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QTextCursor>
#include <QWidget>
#include <functional>

#include "todo/features/preferences/date_style.h"
#include "todo/features/tasks/quick_add.h"

namespace velmora {

class GrowingTextEdit;

/// Quick add in the editor's name field: reads dates and repeats as the user types, highlights
/// them in the field and lists them below it as chips. Removing a chip keeps its words in the
/// name. Words the name held before the user typed are never read.
class EditorQuickAdd : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    /// Reads `field` in `locale`'s language; chips show dates in `dateStyle`.
    EditorQuickAdd(GrowingTextEdit* field, Clock clock, QLocale locale,
                   std::optional<DateStyle> dateStyle, QWidget* parent = nullptr);

    /// What the field's text sets now.
    const QuickAdd& recognised() const { return _recognised; }
    /// Takes the phrase of `kind` out of the recognised ones; its words stay in the name.
    void keepAsWords(QuickAddKind kind);
    /// The chips' remove buttons, in order, for the focus chain.
    QList<QWidget*> focusOrder() const;

signals:
    /// The recognised phrases or what they set changed.
    void recognisedChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    // A phrase left as words. Its ends are two cursors that move with edits around them; the
    // end stays put when the user types right after the phrase, so the phrase does not grow.
    struct Kept {
        QTextCursor start;
        QTextCursor end;
        QString text;
    };

    void _keep(const QuickAddSpan& span);

    void _keepAllPhrases();
    void _read();
    QList<QuickAddRange> _keptRanges();
    void _highlight();
    void _showChips();
    QWidget* _chip(const QuickAddSpan& span);

    GrowingTextEdit* _field;
    Clock _clock;
    QLocale _locale;
    std::optional<DateStyle> _dateStyle;
    QList<Kept> _kept;
    QuickAdd _recognised;
    QList<QWidget*> _chips;
};

}  // namespace velmora
