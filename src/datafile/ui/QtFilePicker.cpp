#include "datafile/ui/QtFilePicker.h"

#include <QDir>
#include <QFileDialog>

namespace z31 {

std::optional<std::string> QtFilePicker::saveFile(const SaveFileRequest& request)
{
    QFileDialog dialog(owner_, QString::fromStdString(request.title), QString::fromStdString(request.initialFolder),
                       QString::fromStdString(request.filterName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The same dialog on every desktop, and one a key script can type into.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

} // namespace z31
