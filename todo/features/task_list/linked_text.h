#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/providers/provider.h"

class QLabel;

namespace velmora {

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

/// The app's link opener; by default the desktop's handler opens the link. Links of other
/// schemes are never passed on.
extern const Provider<LinkOpener> linkOpenerProvider;

/// A text whose web addresses are underlined links in the palette's link colour; a click (or
/// Enter on a focused link) hands the address to the opener. The text is never read as markup.
class LinkedText : public QWidget {
    Q_OBJECT

public:
    LinkedText(const QString& text, LinkOpener opener, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    void setText(const QString& text);
    const QList<TextPiece>& pieces() const { return _pieces; }

    /// The label that draws the text, for alignment and sizing.
    QLabel* label() const { return _label; }

private:
    void _open(const QString& anchor);

    QString _text;
    QList<TextPiece> _pieces;
    LinkOpener _opener;
    QLabel* _label;
};

}  // namespace velmora
