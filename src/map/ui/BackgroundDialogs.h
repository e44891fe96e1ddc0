// The two dialogs of the background files: "Load BackGround File" (the file
// type, the display style and how ASCII columns are read) and "Remove
// BackGround Files" (which of the loaded files go).
#pragma once

#include "map/BackgroundFiles.h"
#include "map/BackgroundList.h"

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace z31 {

class BackgroundLoadDialog : public QDialog {
    Q_OBJECT
public:
    // `loaded`: the number of files on the map now.
    BackgroundLoadDialog(QWidget* parent, const BackgroundLoadValues& values, int loaded);
    // The seven list choices at OK; nothing at Cancel.
    static std::optional<BackgroundLoadValues> ask(QWidget* parent, const BackgroundLoadValues& values, int loaded);

public slots:
    void accept() override;

private:
    void typeChanged(int type);

    BackgroundLoadValues values_;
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
    // One entry per loaded slot, ticked for removal; nothing at Cancel.
    static std::optional<std::vector<bool>> ask(QWidget* parent, const BackgroundList& list);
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
