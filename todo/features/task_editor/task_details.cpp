// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/task_details.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/theme/app_theme.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {

namespace {

// Result codes of the sheet: one per action, clear of Accepted and Rejected.
constexpr int firstActionCode = 100;

// Ties an action to its button. The label is kept untranslated and looked up when the button is
// made.
struct ActionButton {
    DetailsAction action;
    const char* label;
    const char* icon;
};

// The order here is the order of the buttons. QT_TRANSLATE_NOOP only marks the labels for
// extraction, so its context has to match the "TaskDetails" that buttonRow() passes to
// translate().
constexpr ActionButton actionButtons[] = {
    {DetailsAction::edit, QT_TRANSLATE_NOOP("TaskDetails", "Edit"), "edit"},
    {DetailsAction::copy, QT_TRANSLATE_NOOP("TaskDetails", "Copy"), "content_copy"},
    {DetailsAction::move, QT_TRANSLATE_NOOP("TaskDetails", "Move"), "drive_file_move"},
    {DetailsAction::remove, QT_TRANSLATE_NOOP("TaskDetails", "Delete"), "delete"},
};

// The selectors depend on what the widgets set themselves: the properties "outlined" and "heading"
// and the object name "details-due". Renaming one of those silently drops its style.
QString styleSheetFor(const AppTheme& theme) {
    QColor hover = theme.primary;
    // The alpha of 0.08 becomes 20 of 255, written as "#14" before the colour digits. That needs
    // the HexArgb form below, since a plain name() leaves the alpha out.
    hover.setAlphaF(0.08f);
    return QStringLiteral(
               "QPushButton[outlined=\"true\"] { background: transparent; color: %1;"
               " border: 1px solid %2; border-radius: 18px; padding: 0 16px 0 12px;"
               " min-height: 36px; outline: none; }"
               "QPushButton[outlined=\"true\"]:hover { background: %3; }"
               // The thicker border is the focus ring; the style's own ring inside would double it.
               "QPushButton[outlined=\"true\"]:focus { border: 2px solid %1; }"
               "QLabel[heading=\"true\"] { color: %4; font-weight: 600; }"
               "QLabel#details-due { color: %4; }")
        .arg(theme.primary.name(), theme.outline.name(), hover.name(QColor::HexArgb),
             theme.onSurfaceVariant.name());
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("heading", true);
    // With the column's spacing of 8 this leaves 20 above the heading and 8 below it, so it reads
    // as belonging to the text that follows.
    label->setContentsMargins(0, 12, 0, 0);
    return label;
}

QString historyLine(const HistoryEntry& entry, const QString& currentName,
                    std::optional<DateStyle> dateStyle) {
    QString line =
        QCoreApplication::translate("TaskDetails", "Completed %1")
            .arg(shortDate(defaultDateLocale(), dateStyle, fromMillis(entry.completedAt)));
    // The name is added only where it differs from today's. A task now called "Water plants" but
    // completed as "Water cactus" gives "Completed", the date and ": Water cactus".
    if (entry.taskName != currentName) {
        line += QStringLiteral(": ") + entry.taskName;
    }
    return line;
}

// Makes one button per table entry, leaving out "Move" when it is not allowed. Each click closes
// the sheet with a code that showTaskDetails() turns back into the action.
QWidget* buttonRow(BottomSheet* sheet, bool moveAllowed) {
    auto* row = new QWidget(sheet);
    auto* flow = new FlowLayout(row, 8);
    const QColor color = themeOf(sheet->palette()).primary;
    for (const ActionButton& entry : actionButtons) {
        if (entry.action == DetailsAction::move && !moveAllowed) {
            continue;
        }
        auto* button =
            new QPushButton(themedIcon(QString::fromLatin1(entry.icon), color, 18),
                            QCoreApplication::translate("TaskDetails", entry.label), row);
        // The name comes from nameOf(), so the button for `remove` is "details-delete".
        button->setObjectName(QStringLiteral("details-") + nameOf(entry.action));
        button->setProperty("outlined", true);
        button->setIconSize(QSize(18, 18));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed
        // elsewhere could then trigger an action.
        button->setAutoDefault(false);
        // The codes run from 100 for edit to 103 for remove.
        const int code = firstActionCode + int(entry.action);
        QObject::connect(button, &QPushButton::clicked, sheet,
                         [sheet, code] { sheet->done(code); });
        flow->addWidget(button);
    }
    return row;
}

// The sheet's content, top to bottom: name, due line, actions, notes, history.
QWidget* detailsContent(BottomSheet* sheet, const LinkOpener& opener, bool moveAllowed,
                        bool writeAllowed, std::optional<DateStyle> dateStyle,
                        const QList<HistoryEntry>& history, const QDateTime& now,
                        const Task& task) {
    auto* content = new QWidget(sheet);
    content->setObjectName(QStringLiteral("task-details"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 4, 24, 24);
    column->setSpacing(8);

    auto* name = new LinkedText(task.name(), opener, content);
    name->setObjectName(QStringLiteral("details-name"));
    QFont titleFont = name->font();
    // A font sized in pixels reports a point size of -1, so it is scaled by its pixels instead. 8
    // / 5 is the same factor of 1.6 in whole numbers: 16 pixels become 25.
    if (titleFont.pointSizeF() > 0) {
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    } else {
        titleFont.setPixelSize(titleFont.pixelSize() * 8 / 5);
    }
    titleFont.setWeight(QFont::Medium);
    name->setFont(titleFont);
    column->addWidget(name);

    if (const auto due = task.due()) {
        // The distance in days is measured from the caller's `now`, not from the system clock.
        const QDateTime day = fromMillis(*due);
        auto* line = new QLabel(QCoreApplication::translate("TaskDetails", "Due %1 (%2)")
                                    .arg(fullDate(defaultDateLocale(), dateStyle, day),
                                         formatDaysAway(daysAway(day, now))),
                                content);
        line->setObjectName(QStringLiteral("details-due"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // Without write access the whole row is left out, whatever moveAllowed says.
    if (writeAllowed) {
        column->addSpacing(8);
        // The row starts as a child of the sheet and becomes a child of `content` when the column
        // takes it in.
        column->addWidget(buttonRow(sheet, moveAllowed));
    }
    if (const auto notes = task.notes()) {
        column->addWidget(heading(QCoreApplication::translate("TaskDetails", "Notes"), content));
        auto* text = new LinkedText(*notes, opener, content);
        text->setObjectName(QStringLiteral("details-notes"));
        column->addWidget(text);
    }
    if (!history.isEmpty()) {
        column->addWidget(heading(QCoreApplication::translate("TaskDetails", "History"), content));
        QStringList lines;
        for (const HistoryEntry& entry : history) {
            lines.append(historyLine(entry, task.name(), dateStyle));
        }
        // The whole history is one text with a line per entry, in the order it was given.
        auto* text = new LinkedText(lines.join(QLatin1Char('\n')), opener, content);
        text->setObjectName(QStringLiteral("details-history"));
        column->addWidget(text);
    }
    column->addStretch();
    return content;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new action lacks a name. The return
// after it covers values outside the enum.
QString nameOf(DetailsAction action) {
    switch (action) {
        case DetailsAction::edit:
            return QStringLiteral("edit");
        case DetailsAction::copy:
            return QStringLiteral("copy");
        case DetailsAction::move:
            return QStringLiteral("move");
        case DetailsAction::remove:
            return QStringLiteral("delete");
    }
    return {};
}

// The parameters are taken by value because the coroutine pauses while the sheet is open;
// references could outlive what they refer to.
QCoro::Task<std::optional<DetailsAction>> showTaskDetails(QWidget* parent, LinkOpener opener,
                                                          bool moveAllowed, bool writeAllowed,
                                                          std::optional<DateStyle> dateStyle,
                                                          QList<HistoryEntry> history,
                                                          QDateTime now, Task task) {
    auto* sheet = new BottomSheet(parent);
    sheet->setObjectName(QStringLiteral("task-details-sheet"));
    sheet->setWindowTitle(task.name());
    sheet->setAccessibleName(QCoreApplication::translate("TaskDetails", "Task details"));
    sheet->setStyleSheet(styleSheetFor(themeOf(sheet->palette())));
    sheet->setContent(
        detailsContent(sheet, opener, moveAllowed, writeAllowed, dateStyle, history, now, task));
    // Without write access there is no action row to supply a button, so the result has to be
    // checked.
    if (auto* first = sheet->content()->findChild<QPushButton*>()) {
        first->setFocus();
    }
    const int code = co_await openSheet(sheet);
    // Codes outside 100 to 103, such as the ones for a dismissed sheet, mean that nothing was
    // chosen. `remove` must stay the last enumerator, or the codes of later ones would be turned
    // away here.
    if (code < firstActionCode || code > firstActionCode + int(DetailsAction::remove)) {
        co_return std::nullopt;
    }
    // Undoes the sum made in buttonRow(): 102 gives 2, which is `move`.
    co_return DetailsAction(code - firstActionCode);
}

}  // namespace velmora
