// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <optional>

namespace velmora {

/// A plain-text field that grows with its text from `minLines` to `maxLines` lines and then
/// scrolls, with an optional limit in UTF-16 code units. In `singleParagraph` mode Enter does not
/// break the line but reports `enterPressed`, and pasted line breaks become spaces.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    GrowingTextEdit(int minLines, int maxLines, bool singleParagraph, QWidget* parent = nullptr);

    /// Typing and pasting stop at `limit` code units; none for no limit.
    void setMaxLength(std::optional<qsizetype> limit);
    std::optional<qsizetype> maxLength() const { return _maxLength; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void enterPressed(Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _noteChange(int position, int removed, int added);
    void _enforceLimit();
    void _fitHeight();
    int _visualLines() const;
    int _heightFor(int lines) const;

    int _minLines;
    int _maxLines;
    bool _singleParagraph;
    std::optional<qsizetype> _maxLength;
    int _insertedEnd = -1;
    bool _cutting = false;
};

}  // namespace velmora
