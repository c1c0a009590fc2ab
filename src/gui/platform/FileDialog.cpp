#include "gui/platform/FileDialog.h"

#include "gui/platform/TestSeam.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The queued answers are file names; an empty one stands for Cancel.
TestSeam<FileDialog::Shown, QString>& seam()
{
    static TestSeam<FileDialog::Shown, QString> s;
    return s;
}

} // namespace

QString FileDialog::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter)
{
    if (seam().testMode()) {
        seam().record({ caption, proposedPath, filter });
        return seam().next(QString());
    }
    // Qt's dialog takes its texts from Qt's Portuguese translation; the
    // desktop's own would follow the desktop's language instead.
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    const QFileInfo proposed(proposedPath);
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (seam().testMode()) {
        seam().record({ caption, folder, filter });
        return seam().next(QString());
    }
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void FileDialog::setTestMode(bool on)
{
    seam().setTestMode(on);
}

bool FileDialog::testMode()
{
    return seam().testMode();
}

void FileDialog::setNextFileName(const QString& fileName)
{
    seam().queue(fileName);
}

QList<FileDialog::Shown> FileDialog::shown()
{
    return seam().shown();
}
