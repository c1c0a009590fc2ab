#pragma once

#include <QString>

class QObject;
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
// Writes the PDF into a folder of its own (see HandOffFolder) and hands it
// to the mail program as an attachment, the slip named in the subject. The
// folder goes with `dono`, the window, when the program ends: the mail
// program reads the file while the user writes the message.
bool enviarPorEmail(const SlipReport& relatorio, QObject* dono);

// The folder the save dialog opens in.
QString pastaInicial();

} // namespace GuiaPdf
