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

std::optional<std::string> QtFilePicker::openFile(const OpenFileRequest& request)
{
    // The filter's own text may hold commas; the patterns Qt matches are the
    // last parenthesised group, in both cases since file names on this side
    // keep the case they were written with.
    QStringList patterns;
    for (const QString& p : QString::fromStdString(request.filterPattern).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.toUpper() << p.toLower();
    patterns.removeDuplicates();
    const QString filter = QString::fromStdString(request.filterName) + QStringLiteral(" (") +
                           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    QFileDialog dialog(owner_, QString(), QString::fromStdString(request.initialFolder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

} // namespace z31
