#include "core/widgets/app_title.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTextDocument>

namespace velmora {

namespace {

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QString text, QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // List names are user text: never read as HTML, on the label or in its tooltip.
        setTextFormat(Qt::PlainText);
        setFull(std::move(text));
    }
    const QString& full() const { return _full; }
    void setFull(QString text) {
        _full = std::move(text);
        setToolTip(_full.isEmpty() ? QString() : Qt::convertFromPlainText(_full));
        _elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        _elide();
    }

private:
    void _elide() { setText(fontMetrics().elidedText(_full, Qt::ElideRight, qMax(width(), 1))); }
    QString _full;
};

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

AppTitle::AppTitle(std::optional<QString> text, bool textOnly, QWidget* parent)
    : QWidget(parent), _textOnly(textOnly) {
    setObjectName(QStringLiteral("app-title"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("app-logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png"))
                        .scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(28, 28);
    layout->addWidget(logo);
    layout->addSpacing(8);
    if (!textOnly) {
        _word = boldLabel(QStringLiteral("Velmora"), this);
        layout->addWidget(_word);
    }
    // Always there, empty without a text, so the row keeps its shape and a new text is set in
    // place (a list's title changes with every check-off).
    _rest = new ElidedLabel(QString(), this);
    if (textOnly) {
        QFont font = _rest->font();
        font.setBold(true);
        _rest->setFont(font);
    }
    layout->addWidget(_rest, 1);
    setText(text);
}

void AppTitle::setText(const std::optional<QString>& text) {
    if (!text) {
        static_cast<ElidedLabel*>(_rest)->setFull(QString());
        return;
    }
    static_cast<ElidedLabel*>(_rest)->setFull(_textOnly ? *text : QStringLiteral(" · ") + *text);
}

QString AppTitle::fullText() const {
    QString text = _word ? _word->text() : QString();
    return text + static_cast<ElidedLabel*>(_rest)->full();
}

}  // namespace velmora
