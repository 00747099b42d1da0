// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/linked_text.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolTip>
#include <cmath>

#include "core/async/detach.h"
#include "core/core_log.h"
#include "core/platform/link_opener_service.h"

namespace velmora {

namespace {

// A candidate address: "http://", "https://" or "www." up to white space, "<", ">" or '"'.
// The white space is that of "\s" in the common regular expression dialect.
const QRegularExpression& linkPattern() {
    // Built on first use and then shared. The Unicode spaces are listed because "\s" covers only
    // the ASCII ones unless Unicode properties are switched on.
    static const QRegularExpression pattern(
        QStringLiteral("(?:https?://|www\\.)[^\\s\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}"
                       "\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}<>\"]+"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Punctuation that ends the sentence rather than the address.
const QRegularExpression& trailingPattern() {
    // The whole closing run goes, so an address followed by ")." loses both characters.
    static const QRegularExpression pattern(QStringLiteral("[.,;:!?'\")\\]}]+$"));
    return pattern;
}

std::optional<QUrl> parseLink(const QString& address) {
    // Only the parsed URL gains the scheme; the text on screen stays as typed.
    const bool bare = address.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    const QUrl url(bare ? QStringLiteral("https://") + address : address, QUrl::StrictMode);
    // An address that was nothing but a scheme and punctuation has no host left after trimming, so
    // it stays plain text.
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

// Cuts the text into plain and link pieces, in order. Joined together, the pieces give back
// exactly the input, so no character is lost when an address is trimmed or refused. An empty text
// gives an empty list.
QList<TextPiece> splitLinks(const QString& text) {
    QList<TextPiece> pieces;
    qsizetype pos = 0;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString address = match.captured();
        address.remove(trailingPattern());
        const std::optional<QUrl> url = parseLink(address);
        if (!url) {
            // `pos` stays where it was, so the refused match becomes part of the next plain piece.
            continue;
        }
        if (pos < match.capturedStart()) {
            pieces.append({text.mid(pos, match.capturedStart() - pos), std::nullopt});
        }
        pieces.append({address, url});
        // Counting from the trimmed address returns its punctuation to the text. For a match from
        // 4 to 15 that ends in a comma, `pos` becomes 14 and the comma opens the next plain piece.
        pos = match.capturedStart() + address.size();
    }
    if (pos < text.size()) {
        pieces.append({text.mid(pos), std::nullopt});
    }
    return pieces;
}

// Allows web addresses with a host and mail addresses with a recipient part; other schemes, such
// as "file", are refused. `splitLinks` finds no mail addresses, but an opener can be given a URL
// from elsewhere.
bool isOpenableLink(const QUrl& url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        return !url.path().isEmpty();
    }
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

LinkOpener linkOpenerFor(std::shared_ptr<LinkOpenerService> service) {
    // The lambda holds its own shared pointer, so the service lives as long as the opener does.
    return [service](const QUrl& url) {
        if (!isOpenableLink(url)) {
            qCWarning(lcCore) << "refused to open a link with the scheme" << url.scheme();
            return;
        }
        if (!service) {
            QDesktopServices::openUrl(url);
            return;
        }
        // The answer only says whether a program took the link; there is nothing to do with it.
        detach(service->open(url), [](const std::exception& e) {
            qCWarning(lcCore) << "the link opener failed:" << e.what();
        });
    };
}

const Provider<LinkOpener> linkOpenerProvider(QStringLiteral("linkOpenerProvider"),
                                              [](Ref&) { return linkOpenerFor(nullptr); });

// `_pieces` is the parsed text, and `_build` derives `_document` and `_links` from it. Two kinds
// of index are in use: `_pressedLink` and `_linkIndexAt` count in `_pieces`, while `_focusedLink`
// counts in `_links`, whose `piece` field leads back. `_anchor` and `_position` are document
// positions that bound the selection.
LinkedText::LinkedText(const QString& text, LinkOpener opener, QWidget* parent)
    : QWidget(parent), _opener(std::move(opener)) {
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _document.setDocumentMargin(0);
    _document.setUndoRedoEnabled(false);
    setText(text);
}

void LinkedText::setText(const QString& text) {
    _text = text;
    _pieces = splitLinks(text);
    // The selection and link indexes refer to the old text, so they are reset before the new
    // document is built.
    _anchor = _position = 0;
    _focusedLink = -1;
    _pressedLink = -1;
    // Text with a link can be reached by Tab; text without one takes the focus only by a click,
    // which is enough for selecting and copying.
    setFocusPolicy(std::any_of(_pieces.begin(), _pieces.end(),
                               [](const TextPiece& piece) { return piece.link.has_value(); })
                       ? Qt::StrongFocus
                       : Qt::ClickFocus);
    setAccessibleName(text);
    _build();
}

void LinkedText::_build() {
    _document.clear();
    _document.setDefaultFont(font());
    QTextOption option = _document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _document.setDefaultTextOption(option);
    _links.clear();
    QTextCursor cursor(&_document);
    for (int i = 0; i < _pieces.size(); ++i) {
        const TextPiece& piece = _pieces[i];
        QTextCharFormat format;
        if (piece.link) {
            format.setAnchor(true);
            // The anchor carries the piece's index rather than its address, and `_linkIndexAt`
            // turns it back into a number.
            format.setAnchorHref(QString::number(i));
            format.setForeground(palette().color(QPalette::Link));
            format.setFontUnderline(true);
        }
        const int start = cursor.position();
        cursor.insertText(piece.text, format);
        if (piece.link) {
            _links.append({i, start, cursor.position()});
        }
    }
    _document.setTextWidth(width() > 0 ? width() : -1);
    // The cached height belongs to the previous content or font.
    _measured.reset();
    updateGeometry();
    update();
}

int LinkedText::heightForWidth(int width) const {
    if (width == int(_document.textWidth())) {
        return int(std::ceil(_document.size().height()));
    }
    if (!_measured || _measured->first != width) {
        // Another width is measured on a clone, so the document on screen keeps its own line
        // breaks. The last such result is cached, since layouts tend to ask for the same width
        // repeatedly.
        std::unique_ptr<QTextDocument> copy(_document.clone());
        copy->setTextWidth(width);
        _measured = {width, int(std::ceil(copy->size().height()))};
    }
    return _measured->second;
}

QSize LinkedText::sizeHint() const {
    std::unique_ptr<QTextDocument> copy(_document.clone());
    copy->setTextWidth(-1);
    const int natural = int(std::ceil(copy->idealWidth()));
    // The hint is the unwrapped width, capped at 60 average characters. At 7 pixels each the cap
    // is 420: a text 300 wide keeps 300, and one 1000 wide is wrapped at 420 and takes the height
    // for that width.
    const int width = std::min(natural, fontMetrics().averageCharWidth() * 60);
    return {width, heightForWidth(width)};
}

QSize LinkedText::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 4, fontMetrics().height()};
}

void LinkedText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int before = int(std::ceil(_document.size().height()));
    _document.setTextWidth(width());
    // The layout is asked again only when the new wrapping changed the height.
    if (int(std::ceil(_document.size().height())) != before) {
        updateGeometry();
    }
}

void LinkedText::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        const int anchor = _anchor;
        const int position = _position;
        // The font and link colour are stored in the document, so a change to either needs a
        // rebuild. The text is the same, so the selection positions still fit.
        _build();
        _anchor = anchor;
        _position = position;
    }
}

void LinkedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document layout draws plain text in the Text colour, so the widget's own foreground role
    // is copied there.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    auto select = [&](int from, int to) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(&_document);
        selection.cursor.setPosition(from);
        selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    };
    if (_hasSelection()) {
        select(_anchor, _position);
    }
    if (_focusedLink >= 0 && hasFocus()) {
        // The focused link is highlighted in the same way as a selection, and only while the
        // widget has the focus.
        select(_links[_focusedLink].start, _links[_focusedLink].end);
    }
    _document.documentLayout()->draw(&painter, context);
}

int LinkedText::_positionAt(QPoint pos) const {
    // A fuzzy hit gives the nearest position, so a drag beyond the end of a line still selects up
    // to it.
    const int position = _document.documentLayout()->hitTest(pos, Qt::FuzzyHit);
    return position < 0 ? 0 : position;
}

int LinkedText::_linkIndexAt(QPoint pos) const {
    const QString href = _document.documentLayout()->anchorAt(pos);
    bool ok = false;
    const int index = href.toInt(&ok);
    // Outside a link the anchor is an empty string, which fails to convert and gives -1.
    return ok && index >= 0 && index < _pieces.size() && _pieces[index].link ? index : -1;
}

std::optional<QUrl> LinkedText::linkAt(QPoint pos) const {
    const int index = _linkIndexAt(pos);
    return index < 0 ? std::nullopt : _pieces[index].link;
}

QString LinkedText::selectedText() const {
    // QTextCursor takes a non-const document, though this one is only read.
    QTextCursor cursor(const_cast<QTextDocument*>(&_document));
    cursor.setPosition(_anchor);
    cursor.setPosition(_position, QTextCursor::KeepAnchor);
    // QTextCursor separates paragraphs with U+2029, which is turned into a normal line break for
    // the clipboard.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void LinkedText::_open(int pieceIndex) {
    if (_opener && _pieces[pieceIndex].link) {
        _opener(*_pieces[pieceIndex].link);
    }
}

void LinkedText::_copy(const QString& text) {
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

void LinkedText::_focusLink(int linkNumber) {
    _focusedLink = linkNumber;
    // Moving to a link drops the text selection, so the two are not highlighted together.
    _anchor = _position = 0;
    update();
}

bool LinkedText::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto url = linkAt(help->pos())) {
            // The tooltip shows the parsed address, including a scheme that was added to it.
            QToolTip::showText(help->globalPos(), url->toDisplayString(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void LinkedText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    _pressedLink = _linkIndexAt(pos);
    _dragging = false;
    _focusedLink = -1;
    _position = _positionAt(pos);
    // With Shift held the old anchor stays, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        _anchor = _position;
    }
    update();
}

void LinkedText::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    setCursor(_linkIndexAt(pos) >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const int position = _positionAt(pos);
    // Movement within the same character position is not a drag, so a slightly unsteady click
    // still opens the link.
    if (position != _anchor) {
        _dragging = true;
    }
    _position = position;
    update();
}

void LinkedText::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int pressed = std::exchange(_pressedLink, -1);
    // A link opens only when press and release fall on the same one with no drag between them.
    if (!_dragging && pressed >= 0 && _linkIndexAt(event->position().toPoint()) == pressed) {
        _anchor = _position;
        update();
        _open(pressed);
    }
    _dragging = false;
}

void LinkedText::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    QTextCursor cursor(&_document);
    cursor.setPosition(_positionAt(event->position().toPoint()));
    cursor.select(QTextCursor::WordUnderCursor);
    _anchor = cursor.anchor();
    _position = cursor.position();
    _pressedLink = -1;
    _dragging = true;  // the release of a double click opens nothing
    update();
}

void LinkedText::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // A focused link takes precedence over a selection, and its full address is copied rather
        // than the text shown.
        _copy(_focusedLink >= 0 ? _pieces[_links[_focusedLink].piece].link->toString()
                                : selectedText());
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        _focusedLink = -1;
        _anchor = 0;
        // The count includes the final paragraph separator: "abc" counts 4, and its last cursor
        // position is 3.
        _position = _document.characterCount() - 1;
        update();
        return;
    }
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Space;
    if (activate && _focusedLink >= 0 && event->modifiers() == Qt::NoModifier) {
        _open(_links[_focusedLink].piece);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LinkedText::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (_links.isEmpty()) {
        return;
    }
    // Tab enters at the first link and Shift+Tab at the last, so the links are walked in the
    // direction of travel.
    if (event->reason() == Qt::TabFocusReason) {
        _focusLink(0);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        _focusLink(int(_links.size()) - 1);
    }
}

void LinkedText::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Opening a menu also takes the focus away; the selection is kept then, so its Copy action
    // still has something to copy.
    if (event->reason() != Qt::PopupFocusReason) {
        _focusedLink = -1;
        _anchor = _position;
        update();
    }
}

bool LinkedText::focusNextPrevChild(bool next) {
    if (hasFocus() && _focusedLink >= 0) {
        const int target = _focusedLink + (next ? 1 : -1);
        // While another link remains in that direction, the focus stays in this widget and true
        // tells Qt the key was used. Past either end the base class moves on to the neighbouring
        // widget.
        if (target >= 0 && target < _links.size()) {
            _focusLink(target);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void LinkedText::contextMenuEvent(QContextMenuEvent* event) {
    const int link = _linkIndexAt(event->pos());
    QMenu menu(this);
    if (link >= 0) {
        // The actions use the link under the pointer, which need not be the one with the keyboard
        // focus.
        menu.addAction(tr("Open link"), this, [this, link] { _open(link); });
        menu.addAction(tr("Copy link address"), this,
                       [this, link] { _copy(_pieces[link].link->toString()); });
        menu.addSeparator();
    }
    QAction* copy = menu.addAction(tr("Copy"), this, [this] { _copy(selectedText()); });
    copy->setEnabled(_hasSelection());
    menu.addAction(tr("Select all"), this, [this] {
        _anchor = 0;
        _position = _document.characterCount() - 1;
        update();
    });
    menu.exec(event->globalPos());
}

}  // namespace velmora
