// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/dialog_fit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace velmora {

namespace {

// Space kept between a dialog and the edges of the window it sits over.
constexpr int kWindowMargin = 8;

// Falls back step by step: the parent's window, the dialog's screen, the primary screen, then a
// fixed size when there is no screen at all.
QRect roomFor(const QDialog& dialog) {
    if (const QWidget* parent = dialog.parentWidget()) {
        return parent->window()->geometry();
    }
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The scroll areas of the dialog itself, not those nested inside another one.
QList<QScrollArea*> outerScrollAreas(QDialog& dialog) {
    QList<QScrollArea*> outer;
    // findChildren() searches the whole tree, so areas inside other areas turn up too. Their
    // height is already part of the outer content and would be counted twice.
    for (QScrollArea* area : dialog.findChildren<QScrollArea*>()) {
        bool nested = false;
        for (QWidget* up = area->parentWidget(); up && up != &dialog; up = up->parentWidget()) {
            nested = nested || qobject_cast<QScrollArea*>(up) != nullptr;
        }
        if (!nested && area->widget() && area->widgetResizable()) {
            outer.append(area);
        }
    }
    return outer;
}

// How much taller the scroll areas' contents are than the room they got (negative: shorter).
int missingHeight(QDialog& dialog) {
    int missing = 0;
    for (QScrollArea* area : outerScrollAreas(dialog)) {
        // isVisibleTo() also answers for a dialog not shown yet, when isVisible() would be false
        // for every area.
        if (!area->isVisibleTo(&dialog)) {
            continue;
        }
        const int frame = 2 * area->frameWidth();
        const int inner = area->width() - frame;
        const QWidget* content = area->widget();
        const int needed = content->hasHeightForWidth() ? content->heightForWidth(inner)
                                                        : content->sizeHint().height();
        // Content of 300 in an area 200 high with a frame of 1 lacks 300 - (200 - 2) = 102.
        missing += needed - (area->height() - frame);
    }
    return missing;
}

// Owned by its dialog as a child object. It watches the dialog and the contents of the scroll
// areas that exist when it is built, so those need their widgets by then.
class DialogFitter : public QObject {
public:
    DialogFitter(QDialog* dialog, int preferredWidth)
        : QObject(dialog), _dialog(dialog), _preferredWidth(preferredWidth) {
        dialog->installEventFilter(this);
        for (QScrollArea* area : outerScrollAreas(*dialog)) {
            area->widget()->installEventFilter(this);
        }
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Show counts for the dialog alone, but a layout request from any watched content may mean
        // a new height.
        if (type == QEvent::LayoutRequest || (watched == _dialog && type == QEvent::Show)) {
            _scheduleFit();
        }
        return false;
    }

    // Works in two passes: the dialog first gets its width and a provisional height, so that the
    // scroll areas have real widths against which wrapped text can be measured; then the missing
    // height is added. In a window 400 wide, a preferred width of 480 becomes 400 - 16 = 384.
    void fit() {
        _pending = false;
        const QRect room = roomFor(*_dialog);
        const int roomWidth = std::max(0, room.width() - 2 * kWindowMargin);
        const int roomHeight = std::max(0, room.height() - 2 * kWindowMargin);
        // std::clamp is undefined when its lower bound exceeds the upper one, so a minimum width
        // larger than the room is lowered first.
        if (_dialog->minimumWidth() > roomWidth) {
            _dialog->setMinimumWidth(roomWidth);
        }
        const int width = std::clamp(_preferredWidth, _dialog->minimumWidth(), roomWidth);
        QLayout* layout = _dialog->layout();
        int height = _dialog->sizeHint().height();
        if (layout && layout->hasHeightForWidth()) {
            height = layout->totalHeightForWidth(width);
        }
        _dialog->resize(width, height);
        if (layout) {
            // Laid out now, also while hidden, when the resize event is still pending.
            layout->activate();
            layout->setGeometry(_dialog->rect());
        }
        height += missingHeight(*_dialog);
        const int least = layout ? layout->totalMinimumSize().height() : 0;
        // The room's limit is applied last and wins over the layout's minimum.
        height = std::min(std::max(height, least), roomHeight);
        _dialog->resize(width, height);
        if (_dialog->isVisible()) {
            // Grown or shrunk while open: kept over the middle of the window.
            const int top = room.top() + (room.height() - height) / 2;
            _dialog->move(_dialog->x(), std::max(room.top(), top));
        }
    }

private:
    void _scheduleFit() {
        // Several requests in one round of the event loop share a single fit. A direct fit()
        // clears the flag, and the queued call then does nothing.
        if (_pending) {
            return;
        }
        _pending = true;
        QTimer::singleShot(0, this, [this] {
            if (_pending) {
                fit();
            }
        });
    }

    QDialog* _dialog;
    int _preferredWidth;
    bool _pending = false;
};

}  // namespace

// The pointer is not kept because the dialog deletes the fitter. Each call adds another fitter, so
// call it once per dialog.
void fitDialogToContent(QDialog* dialog, int preferredWidth) {
    new DialogFitter(dialog, preferredWidth);
}

}  // namespace velmora
