// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace velmora {

/// The keys of a page that work wherever the focus is: "n" or "+" adds a task, Ctrl+F (Cmd+F)
/// finds. It watches every key of the application and acts only while the page is the top of
/// its window (no dialog or menu above it) and, for "n" and "+", while no text field other
/// than the page's primer has the focus, so the letter goes to a field being typed in.
class PageKeys : public QObject {
    Q_OBJECT

public:
    /// `add` runs the add action and says whether there was one; `find` focuses the search.
    PageKeys(QWidget* page, QWidget* primer, std::function<bool()> add, std::function<void()> find);
    ~PageKeys() override;

    /// Whether `widget` takes typed text.
    static bool isTextField(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _isTop(QObject* target) const;
    /// Whether the key pressed on `target` goes to a text field.
    bool _typesText(QWidget* target) const;
    bool _handle(QObject* target, QKeyEvent* event);

    QPointer<QWidget> _page;
    QPointer<QWidget> _primer;
    std::function<bool()> _add;
    std::function<void()> _find;
};

}  // namespace velmora
