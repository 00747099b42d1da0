#pragma once

#include <QDialog>

namespace velmora {

class FilterPanel;

/// The narrow layout's filter: a modal sheet rising from the bottom of the window with a
/// `FilterPanel`, which its screen keeps in step with the current filter.
class FilterSheet : public QDialog {
    Q_OBJECT

public:
    explicit FilterSheet(QWidget* parent);

    FilterPanel* panel() const { return _panel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _place();

    FilterPanel* _panel;
};

}  // namespace velmora
