// Small builders for the setup dialogs' label-and-control rows.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace z31 {

// An edit box with objectName "id<N>" holding `text`.
QLineEdit* makeEdit(QWidget* parent, int id, const QString& text);

// Adds `label` and `control` as one row of a two-column grid and ties the label
// to the control (its buddy). `labelId` names the label "id<N>" when given.
QLabel* addRow(QGridLayout* grid, int row, const char* label, QWidget* control, int labelId = 0);

} // namespace z31
