// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLineEdit;

namespace velmora {

/// The "Series" section of the editor: the names of the tasks to do after this one, with one
/// empty field to type the next name into, up to 25 fields.
class EditorSeriesSection : public QWidget {
    Q_OBJECT
public:
    EditorSeriesSection(const QStringList& entries, QWidget* parent = nullptr);

    /// The texts of the fields, in order.
    QStringList entries() const;
    const QList<QLineEdit*>& fields() const { return _fields; }

signals:
    void changed();

private:
    void _addField(const QString& text);
    void _typed(QLineEdit* field);

    QGridLayout* _grid;
    QList<QLineEdit*> _fields;
};

}  // namespace velmora
