// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class QVBoxLayout;

namespace velmora {

// Small pieces the editor's sections share, so that every field looks and reads alike.

/// A section's heading, in a larger bold type.
QLabel* sectionHeading(const QString& text, QWidget* parent);

/// A caption above `field`, which takes it as its accessible name.
QLabel* fieldCaption(const QString& text, QWidget* field, QWidget* parent);

/// A one-line field for a whole number of days, keyed `key`.
QLineEdit* numberField(const QString& key, const QString& text, QWidget* parent);

/// An on/off switch with its text beside it, keyed `key`.
QCheckBox* switchBox(const QString& key, const QString& text, bool on, QWidget* parent);

/// A vertical layout without margins, as every group of controls in a section uses.
QVBoxLayout* columnOf(QWidget* widget, int spacing = 4);

/// A widget holding a caption above `field`, to show or hide the two together.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent);

}  // namespace velmora
