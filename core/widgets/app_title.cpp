#include "core/widgets/app_title.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTextDocument>

namespace velmora {

namespace {

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QString text, QWidget* parent) : QLabel(parent), _full(std::move(text)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // List names are user text: never read as HTML, on the label or in its tooltip.
        setTextFormat(Qt::PlainText);
        setToolTip(Qt::convertFromPlainText(_full));
        _elide();
    }
    const QString& full() const { return _full; }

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

AppTitle::AppTitle(std::optional<QString> text, bool textOnly, QWidget* parent) : QWidget(parent) {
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
    if (text) {
        auto* rest = new ElidedLabel(textOnly ? *text : QStringLiteral(" · ") + *text, this);
        if (textOnly) {
            QFont font = rest->font();
            font.setBold(true);
            rest->setFont(font);
        }
        _rest = rest;
        layout->addWidget(_rest, 1);
    } else {
        layout->addStretch(1);
    }
}

QString AppTitle::fullText() const {
    QString text = _word ? _word->text() : QString();
    if (auto* rest = dynamic_cast<ElidedLabel*>(_rest)) {
        text += rest->full();
    }
    return text;
}

}  // namespace velmora
