// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/filter_panel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"

namespace velmora {

namespace {

// Builds the filter controls and turns each user action into a new filter. An action goes through
// _hand(), which remembers the filter and emits it; the owner answers with setFilter(), which
// brings the search text, tag lines and clear button in line. Widget updates made on that way back
// block their signals, or they would be taken for user actions and emitted again. Tag counts are
// cached between calls, because setFilter() also runs while the user types.
QPushButton* segment(const QString& text, const QString& key, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCheckable(true);
    // In a dialog a push button is auto-default, and Enter in the search field could click it.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Equal task lists, with most tasks the very same version: every keystroke asks this of the
// whole list.
bool sameTasks(const QList<Task>& a, const QList<Task>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Task& x, const Task& y) { return x.isSameVersion(y) || x == y; });
}

}  // namespace

// Widgets made without a parent get one when a layout or the scroll area takes them. The two
// segments are made in the body because their parent, _tagSection, must exist first.
FilterPanel::FilterPanel(QWidget* parent)
    : QWidget(parent),
      _column(new QWidget),
      _search(new QLineEdit),
      _tagSection(new QWidget),
      _exclusion(new QButtonGroup(this)),
      _tagLines(new QVBoxLayout),
      _clear(new QPushButton(tr("Show everything"))) {
    setObjectName(QStringLiteral("filter-panel"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* layout = new QVBoxLayout(_column);
    layout->setContentsMargins(16, 16, 16, footRoom);
    layout->setSpacing(12);

    _search->setObjectName(QStringLiteral("filter-search"));
    _search->setPlaceholderText(tr("Search"));
    _search->setAccessibleName(tr("Search"));
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(40);
    // _applyTheme() sets the icon on the field's first action, so this one has to be added before
    // the call that ends the constructor.
    _search->addAction(new QAction(_search), QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { _hand(TaskFilter(text, _filter.tags())); });
    layout->addWidget(_search);

    _showTagged = segment(tr("Show tagged"), QStringLiteral("filter-show-tagged"), _tagSection);
    _hideTagged = segment(tr("Hide tagged"), QStringLiteral("filter-hide-tagged"), _tagSection);
    _exclusion->setExclusive(true);
    _exclusion->addButton(_showTagged);
    _exclusion->addButton(_hideTagged);
    _showTagged->setChecked(true);
    connect(_showTagged, &QPushButton::clicked, this, [this] { _exclusionChosen(false); });
    connect(_hideTagged, &QPushButton::clicked, this, [this] { _exclusionChosen(true); });
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addWidget(_showTagged);
    segments->addWidget(_hideTagged);
    auto* tagLayout = new QVBoxLayout(_tagSection);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->setSpacing(8);
    tagLayout->addLayout(segments);
    _tagLines->setSpacing(0);
    tagLayout->addLayout(_tagLines);
    // Hidden until setFilter() brings tags to show.
    _tagSection->hide();
    layout->addWidget(_tagSection);

    _clear->setObjectName(QStringLiteral("filter-clear"));
    _clear->setFlat(true);
    _clear->setAutoDefault(false);
    _clear->hide();
    connect(_clear, &QPushButton::clicked, this, [this] { _hand(TaskFilter()); });
    layout->addWidget(_clear, 0, Qt::AlignLeft);
    layout->addStretch();

    scroll->setWidget(_column);
    // Has to follow setWidget(), which turns the column's background filling on.
    _column->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    _applyTheme();
}

void FilterPanel::setFilter(const TaskFilter& filter, const QList<Task>& tasks) {
    _filter = filter;
    // Replaced only when it differs, so the cursor stays put while the user types.
    if (_search->text() != filter.searchText()) {
        // Unblocked, textChanged would emit a filter in reply to the one being shown.
        const QSignalBlocker blocker(_search);
        _search->setText(filter.searchText());
    }
    const QStringList& selected = filter.tags().tags;
    // Typing changes neither the tasks nor the selected tags, so the old counts serve again.
    // _counted forces the first count, when the empty cache would match an empty list.
    if (!_counted || selected != _countedSelection || !sameTasks(tasks, _countedTasks)) {
        _counts = tagCounts(tasks, selected);
        _countedTasks = tasks;
        _countedSelection = selected;
        _counted = true;
    }
    _showTags(_counts);
    _clear->setVisible(filter.isActive());
}

void FilterPanel::_showTags(const QList<TagCount>& counts) {
    const TagFilter& tags = _filter.tags();
    // A single tag offers little to filter by, so it shows only while some tag is selected. A
    // selection keeps the section visible whatever the counts, so that the show or hide choice
    // stays in reach.
    _tagSection->setVisible(counts.size() > 1 || !tags.tags.isEmpty());
    {
        const QSignalBlocker show(_showTagged);
        const QSignalBlocker hide(_hideTagged);
        (tags.exclude ? _hideTagged : _showTagged)->setChecked(true);
    }
    // Boxes are reused by tag. Each one still needed is taken out of _tagBoxes, so what remains
    // there after the loop belongs to tags that are gone. Going from a, b, c to c, a, d takes c
    // and a, makes d and leaves b to be removed.
    QHash<QString, QCheckBox*> kept;
    for (int i = 0; i < counts.size(); ++i) {
        const TagCount& count = counts[i];
        QCheckBox* box = _tagBoxes.take(count.tag);
        if (!box) {
            box = new QCheckBox(_tagSection);
            box->setObjectName(QStringLiteral("filter-tag-") + count.tag);
            box->setMinimumHeight(36);
            connect(box, &QCheckBox::toggled, this,
                    [this, tag = count.tag](bool on) { _tagToggled(tag, on); });
            // A child made after its parent is shown stays hidden until told otherwise.
            box->show();
        }
        box->setText(QStringLiteral("#%1 (%2)").arg(count.tag).arg(count.count));
        {
            // toggled would otherwise reach _tagToggled() and emit a filter nobody chose.
            const QSignalBlocker blocker(box);
            box->setChecked(tags.tags.contains(count.tag));
        }
        // A new box has index -1 and is inserted; a box already in place is not touched. Going
        // from a, b to b, a moves b to 0, after which a already stands at 1.
        if (_tagLines->indexOf(box) != i) {
            _tagLines->removeWidget(box);
            _tagLines->insertWidget(i, box);
        }
        kept.insert(count.tag, box);
    }
    // A line may be going away from inside its own signal.
    for (QCheckBox* gone : std::as_const(_tagBoxes)) {
        _tagLines->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    _tagBoxes = kept;
}

void FilterPanel::_tagToggled(const QString& tag, bool on) {
    QStringList tags = _filter.tags().tags;
    // Removed first in either case, so a tag is never listed twice; a ticked one goes to the end.
    tags.removeAll(tag);
    if (on) {
        tags.append(tag);
    }
    _hand(TaskFilter(_search->text(), TagFilter{tags, _filter.tags().exclude}));
}

void FilterPanel::_exclusionChosen(bool exclude) {
    // clicked also fires on the segment that is already chosen, which changes nothing and needs no
    // new filter.
    if (exclude == _filter.tags().exclude) {
        return;
    }
    _hand(TaskFilter(_search->text(), TagFilter{_filter.tags().tags, exclude}));
}

void FilterPanel::_hand(const TaskFilter& filter) {
    // Kept until the screen answers, so a second action before that builds on this one.
    _filter = filter;
    emit filterChanged(filter);
}

QSize FilterPanel::sizeHint() const {
    return _column->sizeHint();
}

void FilterPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        _applyTheme();
    }
}

// Runs at construction and on each palette change, since the icon and the style rules have their
// colours baked in. The rules find the two halves by the object names passed to segment(), so a
// name changed there must change here too.
void FilterPanel::_applyTheme() {
    const AppTheme theme = themeOf(palette());
    _search->actions().constFirst()->setIcon(
        themedIcon(QStringLiteral("search"), theme.onSurfaceVariant, 20));
    // Two joined halves; the chosen one filled, without a check mark.
    const QString sheet =
        QStringLiteral(
            "QPushButton#filter-show-tagged, QPushButton#filter-hide-tagged {"
            " border: 1px solid %1; min-height: 34px; padding: 0 12px; background: transparent;"
            " color: %2; }"
            "QPushButton#filter-show-tagged { border-top-left-radius: 18px;"
            " border-bottom-left-radius: 18px; }"
            "QPushButton#filter-hide-tagged { border-left: none; border-top-right-radius: 18px;"
            " border-bottom-right-radius: 18px; }"
            "QPushButton#filter-show-tagged:checked, QPushButton#filter-hide-tagged:checked {"
            " background: %3; color: %4; }"
            "QPushButton#filter-show-tagged:focus, QPushButton#filter-hide-tagged:focus {"
            " border-color: %5; }")
            .arg(theme.outline.name(), theme.onSurface.name(), theme.secondaryContainer.name(),
                 theme.onSecondaryContainer.name(), theme.primary.name());
    // Setting the same rules again would repolish and report another palette change.
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
    }
}

}  // namespace velmora
