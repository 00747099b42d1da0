#pragma once

#include <QWidget>

namespace velmora {

/// Shown while the session is not known yet: the logo, the product word and a spinner.
class SplashPage : public QWidget {
public:
    explicit SplashPage(QWidget* parent = nullptr);
};

}  // namespace velmora
