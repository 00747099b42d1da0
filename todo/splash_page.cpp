#include "todo/splash_page.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/widgets/spinner.h"

namespace velmora {

SplashPage::SplashPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splash"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    auto* word = new QLabel(QStringLiteral("<b>Velmora</b>"), this);
    word->setAlignment(Qt::AlignCenter);
    QFont font = word->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    word->setFont(font);
    layout->addWidget(word);
    layout->addSpacing(24);
    layout->addWidget(new Spinner(32, this), 0, Qt::AlignHCenter);
    layout->addStretch();
}

}  // namespace velmora
