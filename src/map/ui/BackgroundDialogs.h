// The two dialogs of the background files: "Load BackGround File" (the file
// type, the display style and how ASCII columns are read) and "Remove
// BackGround Files" (which of the loaded files go).
#pragma once

#include "config/SurveyConfig.h"
#include "map/BackgroundList.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace z31 {

class BackgroundLoadDialog : public QDialog {
    Q_OBJECT
public:
    // `loaded`: the number of files on the map now.
    BackgroundLoadDialog(QWidget* parent, SurveyConfig& cfg, int loaded);

public slots:
    // Stores the seven list choices in the settings (the caller writes the file).
    void accept() override;

private:
    void typeChanged(int type);

    SurveyConfig& cfg_;
    QComboBox* type_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* datum_ = nullptr;
    QComboBox* display_ = nullptr;
    QComboBox* coordinates_ = nullptr;
    QComboBox* easting_ = nullptr;
    QComboBox* northing_ = nullptr;
    QComboBox* delimiter_ = nullptr;
    QComboBox* labels_ = nullptr;
};

class BackgroundRemoveDialog : public QDialog {
    Q_OBJECT
public:
    BackgroundRemoveDialog(QWidget* parent, const BackgroundList& list);
    // One entry per loaded slot: ticked for removal.
    std::vector<bool> ticked() const;

public slots:
    // OK with nothing ticked is a Cancel.
    void accept() override;

private:
    std::array<QCheckBox*, MAX_BACKGROUND_FILES> boxes_{};
    int count_ = 0;
};

} // namespace z31
