#include "gui/platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

struct State
{
    bool testMode = false;
    QList<QString> names;
    QList<FileDialog::Shown> shown;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QString FileDialog::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter)
{
    State& s = state();
    if (s.testMode) {
        s.shown.append({ caption, proposedPath, filter });
        return s.names.isEmpty() ? QString() : s.names.takeFirst();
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

void FileDialog::setTestMode(bool on)
{
    state().testMode = on;
    state().names.clear();
    state().shown.clear();
}

bool FileDialog::testMode()
{
    return state().testMode;
}

void FileDialog::setNextFileName(const QString& fileName)
{
    state().names.append(fileName);
}

QList<FileDialog::Shown> FileDialog::shown()
{
    return state().shown;
}
