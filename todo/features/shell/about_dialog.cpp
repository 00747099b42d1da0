// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/app_version.h"
#include "core/widgets/dialog_heading.h"

namespace velmora {

namespace {
// Builds a modal dialog with a heading, a logo, a version line and an OK button. The constructor
// creates the version label before it subscribes to appVersionProvider, so the callback has a
// label to write to. Both the subscription and the direct read turn the provider's state into text
// through versionText, which keeps the wording the same on either route.
constexpr int kLogoSize = 112;
}  // namespace

AboutDialog::AboutDialog(ProviderContainer& container, const QString& appName, QWidget* parent)
    : QDialog(parent), _version(new QLabel(this)) {
    setObjectName(QStringLiteral("about-dialog"));
    const QString title = tr("About ") + appName;
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(dialogHeading(title, this));
    layout->addSpacing(16);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("about-logo"));
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels: at a ratio of 1.5 the box is 112 * 1.5 = 168 pixels. The ratio set
    // afterwards makes those 168 pixels cover 112 logical ones; without it the picture would
    // overflow the fixed-size label.
    QPixmap pixmap = QPixmap(QStringLiteral(":/images/logo.png"))
                         .scaled(QSize(kLogoSize, kLogoSize) * ratio, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    logo->setPixmap(pixmap);
    logo->setFixedSize(kLogoSize, kLogoSize);
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(appName);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    _version->setObjectName(QStringLiteral("version-number"));
    _version->setTextFormat(Qt::PlainText);
    _version->setAlignment(Qt::AlignCenter);
    _version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(_version);
    layout->addSpacing(16);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("about-ok"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The listener covers a version that arrives while the dialog is open; the read after it fills
    // the label without waiting for a change.
    _versionChanges = container.listen(appVersionProvider, [this](const AsyncValue<QString>& v) {
        _version->setText(versionText(v));
    });
    _version->setText(versionText(container.read(appVersionProvider)));
}

// A value is tested before an error, so it wins if both are present; with neither, the text is the
// loading one.
QString AboutDialog::versionText(const AsyncValue<QString>& version) {
    if (version.hasValue()) {
        return tr("Version ") + version.value();
    }
    if (version.hasError()) {
        return tr("The version could not be read.");
    }
    return tr("Loading…");
}

}  // namespace velmora
