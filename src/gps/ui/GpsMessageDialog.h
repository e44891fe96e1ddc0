// "Send Message to GPS Receiver" (template "GetGPSMessage"): the command
// typed in the GPS monitor, shown for a last look or edit before it is sent.
// exec(): 1 after OK, 0 after Cancel.
#pragma once

#include <QDialog>

class QLineEdit;

namespace z31 {

class GpsMessageDialog : public QDialog {
    Q_OBJECT
public:
    GpsMessageDialog(QWidget* parent, const QString& command);

    // The edited command, at most 99 characters.
    QString command() const;

private:
    QLineEdit* edit_ = nullptr;
};

} // namespace z31
