// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/providers/provider.h"

namespace velmora {

class LinkOpenerService;

/// A run of a text: plain, or a web address with the link it opens.
struct TextPiece {
    QString text;
    std::optional<QUrl> link;
    bool operator==(const TextPiece&) const = default;
};

/// The text cut into plain runs and web addresses, in order; joined they give the text back.
QList<TextPiece> splitLinks(const QString& text);

/// Opens a link outside the app.
using LinkOpener = std::function<void(const QUrl&)>;

/// Whether a link may leave the app: http, https and mailto only.
bool isOpenableLink(const QUrl& url);

/// Opens links through the host's link opener service, or the desktop's handler when there is
/// none; links of other schemes are dropped.
LinkOpener linkOpenerFor(std::shared_ptr<LinkOpenerService> service);

/// The app's link opener; by default the desktop's handler opens the link. Links of other
/// schemes are never passed on.
extern const Provider<LinkOpener> linkOpenerProvider;

/// A text whose web addresses are underlined links in the palette's link colour. A click (or
/// Enter on a link reached with Tab) hands the address to the opener; the rest of the text can
/// be selected and copied. The text is never read as markup, and long words wrap anywhere.
class LinkedText : public QWidget {
    Q_OBJECT

public:
    LinkedText(const QString& text, LinkOpener opener, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    void setText(const QString& text);
    const QList<TextPiece>& pieces() const { return _pieces; }

    /// The link under a point of the widget, if any.
    std::optional<QUrl> linkAt(QPoint pos) const;
    /// The selected text, as plain text.
    QString selectedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void _build();
    int _positionAt(QPoint pos) const;
    int _linkIndexAt(QPoint pos) const;
    void _open(int pieceIndex);
    void _copy(const QString& text);
    void _focusLink(int linkNumber);
    bool _hasSelection() const { return _anchor != _position; }

    // Where a link piece sits in the document.
    struct LinkSpan {
        int piece;
        int start;
        int end;
    };

    QString _text;
    QList<TextPiece> _pieces;
    LinkOpener _opener;
    QList<LinkSpan> _links;
    // Laid out at the widget's width; heights for other widths are measured on a copy.
    QTextDocument _document;
    mutable std::optional<std::pair<int, int>> _measured;  // width, height
    // Selection as document positions; equal when nothing is selected.
    int _anchor = 0;
    int _position = 0;
    // The link under the mouse press, opened on release when the mouse did not select.
    int _pressedLink = -1;
    bool _dragging = false;
    // Position among the links while they are reached with Tab; -1 when none is focused.
    int _focusedLink = -1;
};

}  // namespace velmora
