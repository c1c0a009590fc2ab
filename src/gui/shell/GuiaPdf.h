#pragma once

#include <QString>

class QWidget;
class SlipReport;

// The preview's PDF actions on the page as last generated: Salvar PDF and
// Enviar por e-mail. Failures are told in the notice window; the slip stays
// on the preview either way.
namespace GuiaPdf {

// Asks where to save, offering the slip's file name in the folder used last
// (this session), else the documents folder, and writes the file, never
// onto the register `arquivoCadastro`. False when nothing was written
// (cancelled or failed).
bool salvar(QWidget* parent, const SlipReport& relatorio, const QString& arquivoCadastro);

// Whether the desktop's mail hand-over (xdg-email) is on the PATH.
bool emailDisponivel();
// Writes the PDF under the temporary folder and hands it to the mail
// program as an attachment, the slip named in the subject. The file stays:
// the mail program may read it after this program has ended.
bool enviarPorEmail(const SlipReport& relatorio);

// The folder the save dialog opens in.
QString pastaInicial();

} // namespace GuiaPdf
